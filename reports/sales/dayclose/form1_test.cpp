#include "reports/sales/dayclose/form1.h"
#include "testsupport/longtexts.h"
#include "reports/shell/testing/previewcapture.h"

#include "platform/messages/messages.h"
#include "platform/report/reportpreview.h"
#include "platform/report/testing/pdftext.h"
#include "reports/shell/testing/reportdatabasetest.h"
#include "platform/report/testing/pagecheck.h"

#include <QComboBox>
#include <QHash>

#include <algorithm>
#include <QDateEdit>
#include <QDir>

namespace {

class Dayclose : public ReportDatabaseTest
{
protected:
    void SetUp() override
    {
        ReportDatabaseTest::SetUp();
        addBranch(1, QStringLiteral("Harbour"));
        addBranch(2, QStringLiteral("Uptown"));
        DbQuery department(session(), QStringLiteral("INSERT INTO PARAMETERS (ID, TYPE, NAME, PARENT_NAME) "
                                                     "VALUES (10, :TYPE, :NAME, :PARENT)"));
        department.bindValue(QStringLiteral("TYPE"), QStringLiteral("DEPARTMENT"));
        department.bindValue(QStringLiteral("NAME"), QStringLiteral("Shirts"));
        department.bindValue(QStringLiteral("PARENT"), QStringLiteral("Menswear"));
        department.exec();
        for (int item = 1; item <= 3; ++item) {
            DbQuery line(session(), QStringLiteral(
                "INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO, BRANCH_ID, POS_ID, DATE, CASHIER, DEPT_ID, PLU, "
                "DESCRIPTION, QUANTITY, TOTAL_PRICE, DISCOUNT) VALUES (:NO, :ITEM, 1, 1, :DATE, 1, 10, :PLU, :DESCRIPTION, "
                "1, :TOTAL, :DISCOUNT)"));
            line.bindValue(QStringLiteral("NO"), QStringLiteral("010100000007"));
            line.bindValue(QStringLiteral("ITEM"), item);
            line.bindValue(QStringLiteral("DATE"), QDate(2026, 12, 15));
            line.bindValue(QStringLiteral("PLU"), QStringLiteral("100000010%1").arg(item));
            line.bindValue(QStringLiteral("DESCRIPTION"), QStringLiteral("Oxford shirt"));
            line.bindValue(QStringLiteral("TOTAL"), Money::fromText(QStringLiteral("25.00")));
            line.bindValue(QStringLiteral("DISCOUNT"), Money());
            line.exec();
        }
        DbQuery tender(session(), QStringLiteral("INSERT INTO TENDERS (TYPE, AMOUNT, NAME, DATE, BRANCH_ID, POS_ID) "
                                                 "VALUES (:TYPE, :AMOUNT, :NAME, :DATE, 1, 1)"));
        tender.bindValue(QStringLiteral("TYPE"), QStringLiteral("CREDITCARD"));
        tender.bindValue(QStringLiteral("AMOUNT"), Money::fromText(QStringLiteral("75.00")));
        tender.bindValue(QStringLiteral("NAME"), QStringLiteral("VISA"));
        tender.bindValue(QStringLiteral("DATE"), QDate(2026, 12, 15));
        tender.exec();
    }

    std::unique_ptr<TForm1> shownForm()
    {
        auto form = std::make_unique<TForm1>();
        form->FormShow();
        form->DateTimePicker1->setDate(QDate(2026, 12, 14));
        form->DateTimePicker2->setDate(QDate(2026, 12, 20));
        return form;
    }
};

TEST_P(Dayclose, StartsWithTheTillOneAndNoBranchAndRefusesARunWithoutBranch)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), QStringLiteral("Z Takings Report"));
    EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(form->ComboBox1->itemText(0), QStringLiteral("Harbour=1"));
    EXPECT_EQ(form->ComboBox2->currentText(), QStringLiteral("1"));
    EXPECT_EQ(form->ComboBox2->count(), 21);
    EXPECT_EQ(form->ComboBox2->itemText(20), QStringLiteral("99"));
    EXPECT_EQ(form->Grid->rowCount(), 2);
    EXPECT_EQ(form->Grid->columnWidth(0), 350);
    EXPECT_EQ(form->Grid->columnWidth(1), 100);

    form->SpeedButton2Click();
    EXPECT_EQ(script.texts(), QStringList{"Please select a branch."});
    EXPECT_FALSE(form->ReportHasRun());
    form->ButtonPrintOnClick();
    EXPECT_EQ(script.texts().last(), QStringLiteral("Please Run Report first!"));
}

TEST_P(Dayclose, RunsPreviewsAndPrintsTheGridAndItsTexts)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBox1->setCurrentIndex(0);
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    EXPECT_EQ(form->Grid->row(2), (QStringList{"Smith, Anna  3", "75.00"}));
    EXPECT_EQ(form->BranchText, QStringLiteral("Harbour - Till 1"));
    EXPECT_EQ(form->StartDateText, QLocale().toString(QDate(2026, 12, 14), QLocale::ShortFormat));

    QStringList previewTexts;
    int pages = 0;
    script.handleNextDialog([&](QDialog &dialog) {
        const ReportDocument &document = dynamic_cast<ReportPreview &>(dialog).document();
        pages = document.pageCount();
        expectCleanPages(document);
        for (const ReportPage &page : document.pages())
            previewTexts << page.texts();
        return int(QDialog::Accepted);
    });
    form->ButtonPrintOnClick();
    EXPECT_GE(pages, 1);
    EXPECT_EQ(previewTexts.mid(0, 7), (QStringList{"Z Takings Report", "Start Date:", form->StartDateText, "End Date:",
                                                   form->EndDateText, "Harbour - Till 1", ""}));
    EXPECT_TRUE(previewTexts.contains(QStringLiteral("... VISA THEORY:")));

    // The PDF holds every row of the grid, caption and amount on one line.
    QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/dayclose-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    ASSERT_TRUE(writeCheckedPdf(form->QuickReport1, pdf));
    // Blanks count as one: the PDF's text keeps words, not their spacing.
    const QString text = pdfText(pdf).simplified();
    for (int row = 1; row < form->Grid->rowCount(); ++row) {
        const QString caption = form->Grid->cell(0, row).simplified();
        if (caption.isEmpty())
            continue;
        const QString amount = form->Grid->cell(1, row);
        SCOPED_TRACE(caption.toStdString());
        EXPECT_TRUE(text.contains(amount.isEmpty() ? caption : caption + QLatin1Char(' ') + amount));
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Harbour - Till 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1")));
}

TEST_P(Dayclose, ASecondRunWithAnotherTillReplacesTheListAndTheBranchText)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBox1->setCurrentIndex(0);
    form->SpeedButton2Click();
    const int firstRows = form->Grid->rowCount();
    form->ComboBox2->setCurrentIndex(20);  // till 99
    form->SpeedButton2Click();
    EXPECT_EQ(form->Grid->rowCount(), firstRows - 3);  // no cashier, no department, no card name
    EXPECT_EQ(form->Grid->row(2), (QStringList{"TOTALS:", "0.00"}));
    EXPECT_EQ(form->BranchText, QStringLiteral("Harbour - Till 99"));
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(Dayclose, TheLongestTextsStayInTheirColumnsOnPaper)
{
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBox1->setCurrentIndex(0);
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/dayclose-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    EXPECT_GE(preview.pages, 1);

    // Each cashier and department count prints whole in a text of its own, and a department's
    // category and name each keep a share of the name's room.
    QStringList printed;
    for (const QStringList &page : preview.pageTexts)
        printed << page;
    const QHash<int, ZTakingsNameLine> &lines = form->QuickReport1.NameLines;
    ASSERT_FALSE(lines.isEmpty());
    // The branch's long name is cut, never the till after it.
    EXPECT_EQ(printed.filter(QStringLiteral(" - Till 1")).size(), preview.pages);
    int departments = 0;
    for (const ZTakingsNameLine &line : lines) {
        EXPECT_TRUE(printed.contains(QString::number(line.count))) << line.count;
        if (line.names.size() < 2)
            continue;
        ++departments;
        const auto starts = [&](const QString &prefix) {
            return std::any_of(printed.cbegin(), printed.cend(), [&](const QString &text) { return text.startsWith(prefix); });
        };
        EXPECT_TRUE(starts(line.names.at(0).left(8))) << line.names.at(0).toStdString();
        EXPECT_TRUE(starts(QStringLiteral("- ") + line.names.at(1).left(8))) << line.names.at(1).toStdString();
    }
    EXPECT_GE(departments, 1);
}

INSTANTIATE_DATABASE_TEST(Dayclose);

} // namespace
