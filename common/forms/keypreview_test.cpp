/*
 * Checks the key preview with simulated key presses, sent to a small dialog holding one edit and
 * to a plain window with its own handler. The dialog records what its handler saw, so a test can
 * compare that with what reached the control.
 */
#include "common/forms/keypreview.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Takes F2 and Escape; every other key goes on to the controls.
class PreviewingDialog : public KeyPreviewDialog
{
public:
    PreviewingDialog()
    {
        auto *layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
    }

    QLineEdit *edit;
    QStringList seen;
    int f2 = 0;

protected:
    bool FormKeyDown(QKeyEvent *event) override
    {
        seen.append(QKeySequence(event->key()).toString());
        if (event->key() == Qt::Key_F2) {
            ++f2;
            return true;
        }
        return IgnoreEscape(event);
    }
};

TEST(KeyPreview, TheFormSeesEveryKeyBeforeTheControl)
{
    PreviewingDialog dialog;
    QTest::keyClicks(dialog.edit, "ab");
    QTest::keyClick(dialog.edit, Qt::Key_F2);
    EXPECT_EQ(dialog.edit->text(), "ab");
    EXPECT_EQ(dialog.f2, 1);
    // The key code is recorded, not the typed text, so "a" shows as "A". The F2 that follows is
    // left out by mid().
    EXPECT_EQ(dialog.seen.mid(0, 2), QStringList({"A", "B"}));

    // A control made after the form still previews.
    auto *later = new QLineEdit(&dialog);
    QTest::keyClick(later, Qt::Key_F2);
    EXPECT_EQ(dialog.f2, 2);
    // Sent to the dialog itself, the key passes the filter as the form, not as one of its
    // descendants.
    QTest::keyClick(&dialog, Qt::Key_F2);
    EXPECT_EQ(dialog.f2, 3);
}

TEST(KeyPreview, EscapeTakenByTheFormLeavesTheDialogOpen)
{
    PreviewingDialog dialog;
    dialog.show();
    QTest::keyClick(dialog.edit, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // A rejected dialog has result 0 too, so it is the visibility check above that shows Escape
    // closed nothing.
    EXPECT_EQ(dialog.result(), 0);
}

TEST(KeyPreview, AnotherWindowKeepsItsKeys)
{
    PreviewingDialog dialog;
    QMessageBox box(QMessageBox::Information, "Caption", "Text", QMessageBox::Ok, &dialog);
    // The box is a child of the dialog but a window of its own, so isAncestorOf() answers false
    // and the handler is not called.
    QTest::keyClick(&box, Qt::Key_F2);
    EXPECT_EQ(dialog.f2, 0);
    EXPECT_TRUE(dialog.seen.isEmpty());
}

TEST(KeyPreview, APlainWindowPreviewsThroughTheHelper)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    int taken = 0;
    new KeyPreview(&window, [&taken](QKeyEvent *event) {
        if (event->key() != Qt::Key_Escape)
            return false;
        ++taken;
        return true;
    });
    QTest::keyClicks(edit, "x");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "x");
    EXPECT_EQ(taken, 1);
}

} // namespace
