/*
 * Fills the print dialog with its two choices and preselects index 1, the shown return.
 */
#include "office/purchasing/sendback/formoptions.h"

namespace Sendback {

TFormOptions::TFormOptions(QWidget *parent)
    : PrintOptionsDialog({QStringLiteral("All returns to suppliers"), QStringLiteral("Only this return to supplier")}, 1,
                         parent)
{
}

} // namespace Sendback
