#pragma once

#include "common/forms/keypreview.h"
#include "till/foundation/windowkeys.h"

#include <QList>

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QLineEdit;
namespace Till { class TDMDB; }

// The till's touch login. A cashier swipes a staff card (the reader types the number into the
// user field and ends it with Enter) or keys a user name and password; a successful login
// leaves the user in Till::TDMDB. Both fields turn letters to upper case as they are entered.
// A card signs on without a password only as the reader sends it: digits typed into the empty
// user field as one run at the reader's pace and ended by Enter at that pace. A number typed by
// hand, or keyed on the pad, is a user name, and the password is asked for.
class TFormLogin : public KeyPreviewDialog
{
    Q_OBJECT

public:
    explicit TFormLogin(Till::TDMDB &db, QWidget *parent = nullptr);

    // Signs the current user off, shows the login modally and answers whether a user signed on.
    bool Execute();

    void ClearEdits();
    void TryLogin();
    bool CheckStaffCard();
    bool CheckUserPassword();

    void ButtonPad0Click(int tag);  // every digit key; tag 10 is "00"
    void ButtonPadDelClick();
    void ButtonEnterClick();
    void ButtonCloseClick();

    QLineEdit *ActiveEdit() const { return m_activeEdit; }

protected:
    void showEvent(QShowEvent *event) override;  // FormShow
    // Only the form's own keys close it; Escape does not. Return is the Enter key, but for a
    // swiped card in the user field, which logs in at once.
    bool FormKeyDown(QKeyEvent *event) override;

private:
    QLabel *PanelTop = nullptr;
    QAbstractButton *ButtonClose = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *EditUser = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *EditPass = nullptr;
    QList<QAbstractButton *> ButtonPad;  // ButtonPad0 ... ButtonPad9, then ButtonPad00
    QAbstractButton *ButtonPadDel = nullptr;
    QAbstractButton *ButtonEnter = nullptr;

    void SetKeypadTags();
    void focusEdit(QLineEdit *edit);  // the keypad writes where the focus went
    bool EditUserKeyPress(QKeyEvent *event);
    // Follows the keys typed into the user field: were they a card reader's?
    void followUserKeys(const QKeyEvent *event);

    Till::TDMDB &m_db;
    QLineEdit *m_activeEdit = nullptr;
    // The password of a recognised staff card, kept only until the login check that follows.
    QString m_cardPassword;
    bool m_cardRecognised = false;
    // The user field as the card reader sent it, and the entry then taken as a card.
    ReaderRun m_userRun;
    bool m_cardSwiped = false;
};
