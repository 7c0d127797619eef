/*
 * Tests the label dialogs directly and LabelPrintRun from end to end, with real layout files in a
 * temporary folder. A ScriptedMessages object takes the place of the user: each handler queued
 * with handleNextDialog answers one dialog, in the order the run opens them. The tests then
 * compare the dialogs asked for, the messages shown, the callbacks made and the pages previewed.
 * Handlers therefore have to be queued before run() and in the order of the print.
 */
#include "office/products/labels/labelprinting.h"

#include "office/products/labels/labeldialogs.h"
#include "office/products/labels/testing/labelfixtures.h"
#include "platform/messages/messages.h"
#include "platform/report/reportpreview.h"
#include "testsupport/qstringprinter.h"
#include "platform/report/testing/pagecheck.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Labels::LabelPrintRequest;
using Labels::LabelPrintRun;

// Three columns of 70 mm fill the 210 mm width of A4. No custom paper size is set, so this layout
// leads to the start label question.
const QByteArray A4Sheet = "[PageColumns]\nColCount=3\n[Label]\nWidth=70\nHeight=37\n"
                           "[Field1]\nWidth=60\nHeight=5\nLeft=2\nTop=2\n[FieldBCode]\nWidth=40\nHeight=15\nLeft=5\nTop=15\n";
// One 58 x 38 label on custom 60 x 40 paper, so each label takes a page of its own and no start
// position is asked.
const QByteArray Roll = "[Page]\nPaperSize=Custom\nPaperWidth=60\nPaperHeight=40\n[PageColumns]\nColCount=1\n"
                        "[Label]\nWidth=58\nHeight=38\n[FieldBCode]\nWidth=40\nHeight=15\nLeft=5\nTop=15\n";

// Picks the file at the index in the layout chooser and presses OK.
Dialogs::Handler choose(int index)
{
    return [index](QDialog &dialog) {
        auto &chooser = dynamic_cast<Labels::TFormCustom &>(dialog);
        chooser.SelectFile(index);
        chooser.BitBtnOKClick();
        // Returns the dialog's own result, so an OK that the chooser refuses does not count as
        // accepted.
        return dialog.result();
    };
}

// The position has to be set inside the handler, because showing the dialog puts the box back to
// 0.
Dialogs::Handler startAt(int position)
{
    return [position](QDialog &dialog) {
        auto &start = dynamic_cast<Labels::TFormStartLabel &>(dialog);
        start.ComboBoxStart->setCurrentIndex(position);
        return int(QDialog::Accepted);
    };
}

// Each test starts with a fresh folder of three layouts and one other file. In the chooser's order
// A4 SHEET.LBL is index 0, BROKEN.LBL is 1 and ROLL.lbl is 2, and the tests pick by these numbers,
// so a new layout file can shift them.
class LabelPrintRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        request.labelsFolder = dir.filePath(QStringLiteral("labels"));
        request.imagesFolder = dir.filePath(QStringLiteral("images"));
        QDir().mkpath(request.labelsFolder);
        writeFile(QDir(request.labelsFolder).filePath(QStringLiteral("A4 SHEET.LBL")), A4Sheet);
        writeFile(QDir(request.labelsFolder).filePath(QStringLiteral("ROLL.lbl")), Roll);
        // Has a width but no height, so it loads and then fails the print check.
        writeFile(QDir(request.labelsFolder).filePath(QStringLiteral("BROKEN.LBL")), "[Label]\nWidth=70\n");
        writeFile(QDir(request.labelsFolder).filePath(QStringLiteral("notes.txt")), "not a layout");
    }

    // Uses a new LabelPrintRun, and so a new chooser, on each call. The callbacks only record what
    // they were given, so a test can also show that they did not run.
    bool run(QList<Labels::LabelRow> labels = numberedLabels(4))
    {
        return LabelPrintRun().run(
            request, [this](int index) { chosenIndexes << index; },
            [this, labels]() -> std::unique_ptr<Labels::LabelSource> {
                // Counts the requests for labels; 0 proves that a run stopped before it fetched
                // them.
                ++made;
                return std::make_unique<ListLabelSource>(labels);
            },
            nullptr);
    }

    // Keeps the preview's page record and closes it.
    Dialogs::Handler keepPreview()
    {
        return [this](QDialog &dialog) {
            auto &preview = dynamic_cast<ReportPreview &>(dialog);
            // Kept in the fixture because the preview is gone by the time run() returns and the
            // test looks at the pages.
            previewed = preview.document();
            expectCleanPages(previewed);
            // The run ignores the preview's result, so closing it with Rejected still gives true.
            return int(QDialog::Rejected);
        };
    }

    QTemporaryDir dir;
    LabelPrintRequest request;
    QList<int> chosenIndexes;
    int made = 0;
    ReportDocument previewed;
    ScriptedMessages messages;
};

// The text file is left out and the lower-case extension is accepted.
TEST_F(LabelPrintRunTest, ChooserListsTheLayoutsByName)
{
    Labels::TFormCustom chooser;
    chooser.LoadLabelList(request.labelsFolder);
    EXPECT_EQ(chooser.Files(), (QStringList{QStringLiteral("A4 SHEET.LBL"), QStringLiteral("BROKEN.LBL"), QStringLiteral("ROLL.lbl")}));
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Custom Labels Options"));
}

TEST_F(LabelPrintRunTest, TheStartLabelOffersNoughtToOneHundredAndNinetyNine)
{
    Labels::TFormStartLabel start;
    // The dialog has to be visible for the reject() check below, which would otherwise prove
    // nothing.
    start.show();
    EXPECT_EQ(start.windowTitle(), QStringLiteral("Start Label"));
    ASSERT_EQ(start.ComboBoxStart->count(), 200);
    EXPECT_EQ(start.ComboBoxStart->itemText(199), QStringLiteral("199"));
    EXPECT_EQ(start.StartLabel(), 0);
    start.ComboBoxStart->setCurrentIndex(17);
    EXPECT_EQ(start.StartLabel(), 17);
    start.Reset();
    EXPECT_EQ(start.StartLabel(), 0);
    // Escape does not close it: only OK does.
    static_cast<QDialog &>(start).reject();
    EXPECT_TRUE(start.isVisible());
    QDir().mkpath(QStringLiteral(LABEL_TEST_OUTPUT));
    // The pictures are only written out for viewing; no check depends on them.
    start.grab().save(QStringLiteral(LABEL_TEST_OUTPUT "/startlabel.png"));
    Labels::TFormCustom chooser;
    chooser.LoadLabelList(request.labelsFolder);
    chooser.SelectFile(0);
    chooser.show();
    chooser.grab().save(QStringLiteral(LABEL_TEST_OUTPUT "/chooser.png"));
}

// The first load gives three rows. The second stops at the folder check, before the list is
// cleared, so the three remain.
TEST_F(LabelPrintRunTest, AMissingLabelsFolderIsNamedAndTheListStaysAsItWas)
{
    Labels::TFormCustom chooser;
    chooser.LoadLabelList(request.labelsFolder);
    const QString gone = dir.filePath(QStringLiteral("gone"));
    chooser.LoadLabelList(gone);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Unable to create directory: ") + gone});
    EXPECT_EQ(chooser.FileCount(), 3);
}

// The run returns before either callback, so the caller has no choice to save and no labels are
// read.
TEST_F(LabelPrintRunTest, CancelPrintsNothing)
{
    messages.handleNextDialog([](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(run());
    EXPECT_TRUE(chosenIndexes.isEmpty());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(messages.dialogsAsked(), QStringList{QStringLiteral("Labels::TFormCustom")});
}

TEST_F(LabelPrintRunTest, OkWithoutALayoutAsksForOneAndKeepsTheChooserOpen)
{
    messages.handleNextDialog([](QDialog &dialog) {
        auto &chooser = dynamic_cast<Labels::TFormCustom &>(dialog);
        // Makes the empty selection explicit, so the test does not depend on what the chooser
        // preselects.
        chooser.FileListBox1->clearSelection();
        chooser.BitBtnOKClick();
        const bool stillOpen = dialog.isVisible() && dialog.result() != QDialog::Accepted;
        EXPECT_TRUE(stillOpen);
        // The refused OK leaves the dialog open, so the handler has to end it by cancelling, which
        // makes run() false.
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(run());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Please select a label to print")});
}

TEST_F(LabelPrintRunTest, ASheetAsksForTheStartLabelAndPreviewsFromThere)
{
    request.customLabelIndex = 2;  // preselected: the roll
    messages.handleNextDialog([](QDialog &dialog) {
        auto &chooser = dynamic_cast<Labels::TFormCustom &>(dialog);
        EXPECT_EQ(chooser.SelectedFile(), QStringLiteral("ROLL.lbl"));
        // Moving from the preselected 2 to 0 shows that the request's index is overwritten with
        // the new choice.
        chooser.SelectFile(0);
        chooser.BitBtnOKClick();
        return dialog.result();
    });
    messages.handleNextDialog(startAt(5));
    messages.handleNextDialog(keepPreview());
    EXPECT_TRUE(run());
    EXPECT_EQ(chosenIndexes, QList<int>{0});
    EXPECT_EQ(request.customLabelIndex, 0);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(messages.dialogsAsked(),
              (QStringList{QStringLiteral("Labels::TFormCustom"), QStringLiteral("Labels::TFormStartLabel"), QStringLiteral("ReportPreview")}));
    ASSERT_EQ(previewed.pageCount(), 1);
    // Five blank positions, then the four labels.
    const QStringList texts = previewed.page(0).texts();
    // Each position gives eight texts, blank ones included: 5 blank and 4 printed positions make 9
    // * 8 = 72. Index 4 * 8 = 32 is the first text of the last blank position, and 5 * 8 = 40 that
    // of the first label.
    ASSERT_EQ(texts.size(), 9 * 8);
    EXPECT_EQ(texts.at(4 * 8), QString());
    EXPECT_EQ(texts.at(5 * 8), QStringLiteral("F1 0000100001"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(LabelPrintRunTest, ACustomPaperStartsAtTheFirstPositionWithoutAsking)
{
    messages.handleNextDialog(choose(2));
    messages.handleNextDialog(keepPreview());
    EXPECT_TRUE(run());
    EXPECT_EQ(chosenIndexes, QList<int>{2});
    EXPECT_EQ(messages.dialogsAsked(), (QStringList{QStringLiteral("Labels::TFormCustom"), QStringLiteral("ReportPreview")}));
    // Four labels at one to a page make four pages.
    EXPECT_EQ(previewed.pageCount(), 4);
    EXPECT_EQ(previewed.paperSizeMm(), QSizeF(60, 40));
}

// The refusal comes after the choice is reported but before the start label question and the
// labels, so the chooser is the only dialog asked.
TEST_F(LabelPrintRunTest, ALayoutThatCannotPrintIsRefusedNamingFileAndFault)
{
    messages.handleNextDialog(choose(1));
    EXPECT_FALSE(run());
    EXPECT_EQ(chosenIndexes, QList<int>{1});  // the choice is kept all the same
    EXPECT_EQ(made, 0);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("The label layout BROKEN.LBL cannot be printed: the label height is not above 0.")});
    EXPECT_EQ(messages.dialogsAsked(), QStringList{QStringLiteral("Labels::TFormCustom")});
}

TEST_F(LabelPrintRunTest, ALayoutThatHasGoneIsRefusedAsItsDefaultsCannotPrint)
{
    messages.handleNextDialog([this](QDialog &dialog) {
        // Removed while the chooser is open, so the list still offers the name but the file is
        // missing when the run looks for it. The message names the width, where BROKEN.LBL, which
        // sets one, gets as far as the height.
        QFile::remove(QDir(request.labelsFolder).filePath(QStringLiteral("A4 SHEET.LBL")));
        auto &chooser = dynamic_cast<Labels::TFormCustom &>(dialog);
        chooser.SelectFile(0);
        chooser.BitBtnOKClick();
        return dialog.result();
    });
    EXPECT_FALSE(run());
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("The label layout A4 SHEET.LBL cannot be printed: the label width is not above 0.")});
}

TEST_F(LabelPrintRunTest, PlusWithoutABarcodeAreNamedBeforeThePreview)
{
    messages.handleNextDialog(choose(2));
    messages.handleNextDialog(keepPreview());
    EXPECT_TRUE(run({labelOf(QStringLiteral("0000100001")), labelOf(QStringLiteral("ABC")), labelOf(QStringLiteral("ABC"))}));
    // ABC is on two labels but is named once, with no "more" added.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("No barcode could be printed for PLU: ABC")});
    // All three labels get a page: a refused barcode does not drop its label.
    EXPECT_EQ(previewed.pageCount(), 3);
}

TEST_F(LabelPrintRunTest, AnErrorWhileBuildingIsShownNotSwallowed)
{
    messages.handleNextDialog(choose(2));
    // Passing no chosen callback also covers the run's check for an empty one. The exception
    // leaves makeLabels inside the try block, and its text is added to the message.
    const bool printed = LabelPrintRun().run(
        request, nullptr, []() -> std::unique_ptr<Labels::LabelSource> { throw std::runtime_error("the queue could not be read"); },
        nullptr);
    EXPECT_FALSE(printed);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("The labels could not be printed: the queue could not be read")});
}

} // namespace
