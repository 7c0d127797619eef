#pragma once

#include <QString>

namespace Labels {

// A message of the label print, shown and written to the program's daily log (when the
// program has its data module).
void showMessage(const QString &text);
// A failure: its text logged as an error, then shown.
void showFailure(const QString &text);

} // namespace Labels
