#pragma once

#include "common/forms/focuscolour.h"
#include "common/forms/look.h"
#include "common/forms/uppercasevalidator.h"

#include <QColor>
#include <QList>
#include <QString>

class QAbstractButton;
class QDialog;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QWidget;

// The one look of the till's touch dialogs: light blue background, a white title panel in bold
// Verdana, and large square keys that never take the keyboard focus (so the edit being typed
// into keeps it while the cashier presses keys on the screen).
class TouchLook
{
public:
    static constexpr int KeySize = 83;

    // A touch dialog: a title bar without a close button (the dialog's own keys close it), over
    // the light blue background.
    static void dialogFrame(QDialog *dialog);
    // A white title panel of the given height, its caption in bold 29-pixel Verdana.
    static QLabel *titlePanel(QWidget *parent, const QString &objectName, const QString &caption, int height);
    // A touch key with its caption in large Verdana.
    static QAbstractButton *key(QWidget *parent, const QString &objectName, const QString &caption);
    // A key of the sale screen: words in small bold Verdana, digits and signs in large.
    static QAbstractButton *saleKey(QWidget *parent, const QString &objectName, const QString &caption);
    // A touch key with a picture and a small caption under it.
    static QAbstractButton *pictureKey(QWidget *parent, const QString &objectName, const QIcon &picture,
                                       const QString &caption);
    // The Close picture key, ButtonClose, at the right end of a title panel; atLeft, when given,
    // stands at the panel's left end.
    static QAbstractButton *closeKey(QLabel *titlePanel, QWidget *atLeft = nullptr);
    // Makes the caption's font smaller, as far as needed, until the caption fits inside the
    // key as it is sized now, with a margin all round.
    static void fitCaption(QAbstractButton *key);
    // True when the caption fits inside the key with that margin.
    static bool captionFits(const QAbstractButton *key);
    // The digit keys ButtonPad0 ... ButtonPad9, then ButtonPad00, placed as on a till keypad in
    // the first three columns of the pad's rows 0 to 3: 7 8 9 / 4 5 6 / 1 2 3 / 0 00.
    static QList<QAbstractButton *> digitKeys(QWidget *parent, QGridLayout *pad);
    // Turns an edit or list yellow while it has the focus and white when it loses it.
    static FocusColour *highlightFocus(QWidget *widget);
    // The edit shows "*" for each character.
    static void passwordStars(QLineEdit *edit);
    // For a dialog with an Enter key: the keyboard's Return (or the number pad's Enter) does what
    // the Enter key on the screen does. True when the key was one of them.
    static bool isReturn(const QKeyEvent *event);
    static bool returnPressesEnter(const QKeyEvent *event, QAbstractButton *enterKey);
};
