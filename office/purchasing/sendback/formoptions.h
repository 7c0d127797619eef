#pragma once

#include "office/purchasing/printoptions.h"

namespace Sendback {

// "Print Options:": the list of all returns (0) or the note of the shown return (1, chosen
// when the dialog opens).
class TFormOptions : public PrintOptionsDialog
{
    Q_OBJECT

public:
    explicit TFormOptions(QWidget *parent = nullptr);
};

} // namespace Sendback
