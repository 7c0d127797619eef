#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;

namespace Sendback {

// "Print Options:": the list of all returns (0) or the note of the shown return (1, chosen
// when the dialog opens).
class TFormOptions : public QDialog
{
    Q_OBJECT

public:
    explicit TFormOptions(QWidget *parent = nullptr);

    int Choice() const;
    void SetChoice(int index);

    QLabel *PanelTop = nullptr;
    QButtonGroup *RadioGroup1 = nullptr;
};

} // namespace Sendback
