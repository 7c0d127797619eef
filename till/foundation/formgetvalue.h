#pragma once

#include "core/money.h"

#include "common/forms/keypreview.h"
#include <QList>

class QAbstractButton;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class TDMHWS;

// The till's touch keypad for an amount of money (the float, pay outs and pay ins). The entry
// takes digits and one decimal point only, never a sign, and refuses a key that would make an
// amount too large for Money.
class TFormGetValue : public KeyPreviewDialog
{
    Q_OBJECT

public:
    explicit TFormGetValue(TDMHWS &hws, QWidget *parent = nullptr);

    void SetCaptions(const QString &title, const QString &label);
    bool ExecuteMoney(bool allowZero);
    // Empties the entry and shows the keypad modally; true when closed by ButtonEnter.
    bool Execute(bool allowZero);

    // The entry as Money (0 when it is no number); with absolute, never negative.
    Money GetCurrency(bool absolute) const;
    double GetFloat(bool absolute) const;
    // The entry rewritten as its amount with two decimals.
    void FormatValue();

    // Whether text may stand in the entry: digits with at most one point, within Money's range.
    static bool IsAcceptableEntry(const QString &text);

    void ButtonPad0Click(int tag);  // every digit key; tag 10 is "00"
    void ButtonPadDotClick();
    void ButtonPadDelClick();
    void ButtonEnterClick();
    void ButtonCloseClick();

    bool MoneyMode = true;
    bool AllowZero = false;

protected:
    void showEvent(QShowEvent *event) override;
    // Only the form's own keys close it; Escape does not. Return is the Enter key.
    bool FormKeyDown(QKeyEvent *event) override;

private:
    QLabel *PanelTop = nullptr;
    QAbstractButton *ButtonClose = nullptr;
    QLabel *LabelValue = nullptr;
    QLineEdit *EditValue = nullptr;
    QList<QAbstractButton *> ButtonPad;  // ButtonPad0 ... ButtonPad9, then ButtonPad00
    QAbstractButton *ButtonPadDot = nullptr;
    QAbstractButton *ButtonPadDel = nullptr;
    QAbstractButton *ButtonEnter = nullptr;
    QFrame *ShapePad = nullptr;
    QLabel *Image1 = nullptr;

    void SetKeypadTags();
    void appendToEntry(const QString &text);

    TDMHWS &m_hws;
};
