#pragma once

#include <QDialog>

class QAbstractButton;
class QLabel;
class TDMHWS;

// The change dialog: the change to give and the tender it is given in. OK confirms the sale;
// Cancel goes back to the tenders, which a card-terminal payment as the last tender refuses.
// Escape and closing the window act as Cancel; Return, the keypad's Enter and Space press OK.
class TFormChange : public QDialog
{
    Q_OBJECT

public:
    explicit TFormChange(TDMHWS &hws, QWidget *parent = nullptr);

    // The tender the change is given in and the change's amount text.
    void ShowChange(const QString &tenderText, const QString &changeText);
    // Shows the dialog modally; true when OK confirmed the change.
    bool Execute();

    void SpeedButtonOKClick();
    void SpeedButtonCancelClick();

    int Confirmed = 0;       // 1 after OK
    bool CardTaken = false;  // set by the caller before showing

public slots:
    // Escape and closing the window: as Cancel.
    void reject() override { SpeedButtonCancelClick(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *PanelTop = nullptr;
    QLabel *PanelChangeTender = nullptr;
    QLabel *PanelChange = nullptr;
    QAbstractButton *SpeedButtonOK = nullptr;
    QAbstractButton *SpeedButtonCancel = nullptr;

    TDMHWS &m_hws;
};
