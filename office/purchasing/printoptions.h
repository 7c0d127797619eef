#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;
class QVBoxLayout;

// "Print Options:" of the purchasing documents: one choice from the given list, the given one
// checked when the dialog opens; a window may add its own fields beneath the choices.
class PrintOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    PrintOptionsDialog(const QStringList &choices, int checked, QWidget *parent = nullptr);

    int Choice() const;
    void SetChoice(int index);

    QLabel *PanelTop = nullptr;
    QButtonGroup *RadioGroup1 = nullptr;

protected:
    // Places a field between the choices and OK / Cancel.
    void AddBelowChoices(QWidget *field);

private:
    QVBoxLayout *m_layout = nullptr;
};
