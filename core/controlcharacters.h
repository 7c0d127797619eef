#pragma once

#include <QString>

// The characters below 32 (escape, tab, NUL, the printer's cut and reset commands ...). None
// belongs in a stored text: sent to the receipt printer or the pole display such a character
// is a command (ESC ! changes the print mode, GS V cuts the paper, DLE answers a status
// request), and PostgreSQL refuses NUL in a text outright.
namespace ControlCharacters {

// The position of the first control character in the text, or -1 when there is none. With
// lineBreaks, the CR and LF that end the lines of a several-line text are allowed.
qsizetype find(const QString &text, bool lineBreaks = false);

// The text without its control characters.
QString removed(const QString &text);

// How a refusal names the character found: "code 27".
QString describe(QChar character);

// The refusal of a text that holds one ("The Description may not hold control characters: code
// 27 at character 7."), or empty when it holds none.
QString refusal(const QString &caption, const QString &text, bool lineBreaks = false);

} // namespace ControlCharacters
