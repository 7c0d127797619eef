#include "reports/shell/printforms.h"

#include "office/framework/testing/privateappdata.h"
#include "platform/messages/messages.h"
#include "platform/report/testing/pdftext.h"
#include "reports/shell/testing/reportdatabasetest.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QImage>

namespace {

QStringList detailTexts(const ReportDocument &document)
{
    QStringList texts;
    for (const ReportPage &page : document.pages()) {
        for (const ReportItem &item : page.items) {
            if (item.band == BandKind::Detail)
                texts << item.text;
        }
    }
    return texts;
}

void fillGrid(ReportGrid &grid, const QList<QStringList> &rows)
{
    grid.setColCount(2);
    grid.setRowCount(0);
    for (const QStringList &row : rows)
        grid.appendRow(row);
}

class ListForm : public ReportForm
{
public:
    ListForm()
    {
        ReportBand &header = band(BandKind::PageHeader);
        header.setHeight(30);
        QRLabelTitle = header.addLabel(QRectF(50, 0, 150, 8));
        QRImage1 = header.addImage(QRectF(0, 0, 40, 17));
        QRLabelBranchName = header.addLabel(QRectF(50, 10, 150, 6));
        HeaderLabels = {header.addLabel(QRectF(0, 22, 80, 6)), header.addLabel(QRectF(80, 22, 30, 6))};
        ReportBand &detail = band(BandKind::Detail);
        DetailLabels = {{0, detail.addLabel(QRectF(0, 0, 80, 5))}, {1, detail.addLabel(QRectF(80, 0, 30, 5))}};
    }
};

class BoldTotalsForm : public Report1Form
{
public:
    BoldTotalsForm()
    {
        QRLabelTitle = band(BandKind::PageHeader).addLabel(QRectF(0, 0, 150, 8));
        ReportBand &detail = band(BandKind::Detail);
        DetailLabels = {{0, detail.addLabel(QRectF(0, 0, 80, 5))}, {1, detail.addLabel(QRectF(80, 0, 30, 5))}};
    }
    QList<bool> boldRows;

protected:
    void FillDetail(int row) override
    {
        copyRow(row);
        const bool bold = Grid->cell(0, row).endsWith(QLatin1Char(':'));
        SetLabelBold(DetailLabels[0], bold);
        SetLabelBold(DetailLabels[1], bold);
        boldRows << DetailLabels[0]->font().bold();
    }
};

TEST(PrintForms, ReportFormPrintsRowsOneToTheLastWithTheHeaderFromRowZero)
{
    ReportGrid grid;
    fillGrid(grid, {{"Item", "Amount"}, {"Shirt", "20.00"}, {"TOTALS:", "20.00"}});
    ListForm form;
    form.Grid = &grid;
    form.setTitle(QStringLiteral("Sales"));
    form.BranchText = QStringLiteral("Harbour - Till 1");
    const ReportDocument document = form.layout();
    EXPECT_EQ(detailTexts(document), (QStringList{"Shirt", "20.00", "TOTALS:", "20.00", "", ""}));
    EXPECT_EQ(document.page(0).texts().mid(0, 4), (QStringList{"Sales", "Harbour - Till 1", "Item", "Amount"}));

    // Printing again after a new run shows the new rows only.
    fillGrid(grid, {{"", ""}});
    EXPECT_EQ(detailTexts(form.layout()), (QStringList{"", ""}));  // one empty detail line
}

TEST(PrintForms, Report1FormStartsWithTheHeaderRowAndPrintsTotalsBold)
{
    ReportGrid grid;
    fillGrid(grid, {{"Item", "Amount"}, {"Shirt", "20.00"}, {"TOTALS:", "20.00"}});
    BoldTotalsForm form;
    form.Grid = &grid;
    form.setTitle(QStringLiteral("Stock"));
    const ReportDocument document = form.layout();
    EXPECT_EQ(detailTexts(document), (QStringList{"Item", "Amount", "Shirt", "20.00", "TOTALS:", "20.00", "", ""}));
    EXPECT_EQ(form.boldRows, (QList<bool>{false, false, true, false}));
    EXPECT_EQ(document.page(0).texts().first(), QStringLiteral("Stock"));
    EXPECT_EQ(&form.QuickRep1, static_cast<BandedReport *>(&form));

    // A grid of the header row and the empty last row: the header and one empty line.
    fillGrid(grid, {{"Item", "Amount"}});
    form.boldRows.clear();
    EXPECT_EQ(detailTexts(form.layout()), (QStringList{"Item", "Amount", "", ""}));
}

TEST(PrintForms, SetLabelBoldSetsBoldAloneOrNoStyle)
{
    BandedReport report;
    ReportElement *label = report.band(BandKind::Detail).addLabel(QRectF(0, 0, 10, 5));
    label->setFont(QStringLiteral("Arial"), 9);
    QFont font = label->font();
    font.setItalic(true);
    font.setUnderline(true);
    label->setFont(font.family(), font.pointSizeF());
    SetLabelBold(label, true);
    EXPECT_TRUE(label->font().bold());
    EXPECT_FALSE(label->font().italic());
    EXPECT_FALSE(label->font().underline());
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 9);
    SetLabelBold(label, false);
    EXPECT_FALSE(label->font().bold());
}

TEST(PrintForms, TheLogoShowsOnlyWithPicturesOnAndALoadableFile)
{
    PrivateAppData appData;
    const QString images = appData.dataFolder() + QStringLiteral("Images/");
    QDir().mkpath(images);
    QImage logo(30, 10, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(images + QStringLiteral("logo.jpg"), "JPG"));  // any letter case

    BandedReport report;
    ReportElement *image = report.band(BandKind::PageHeader).addImage(QRectF(0, 0, 40, 17));
    LoadReportLogo(image, images, false);
    EXPECT_FALSE(image->isVisible());
    LoadReportLogo(image, images, true);
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->image().size(), QSize(30, 10));
    LoadReportLogo(image, appData.dataFolder(), true);  // no Logo.jpg there
    EXPECT_FALSE(image->isVisible());
}

class PrintFormFailure : public ReportDatabaseTest {};

TEST_P(PrintFormFailure, AnErrorWhileFillingIsLoggedAndShownAndNoPreviewOpens)
{
    ScriptedMessages script;
    ASSERT_TRUE(Office::DMDB->StartUp());
    const bool shown = PrintWithNewForm<BoldTotalsForm>([](BoldTotalsForm &) {
        throw std::runtime_error("the grid went away");
    });
    EXPECT_FALSE(shown);
    EXPECT_TRUE(script.dialogsAsked().isEmpty());
    EXPECT_EQ(script.texts(), QStringList{"The report could not be printed: the grid went away"});
    QFile log(Office::DMDB->LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("the grid went away"));
}

TEST_P(PrintFormFailure, AFormMadeWhenPrintingIsPreviewedAndFreed)
{
    ScriptedMessages script;
    ReportGrid grid;
    fillGrid(grid, {{"Item", "Amount"}, {"Shirt", "20.00"}});
    QStringList previewed;
    script.handleNextDialog([&](QDialog &dialog) {
        previewed << dialog.windowTitle();
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(PrintWithNewForm<BoldTotalsForm>([&](BoldTotalsForm &form) {
        form.Grid = &grid;
        form.setTitle(QStringLiteral("Stock"));
    }));
    EXPECT_EQ(previewed, QStringList{"Stock"});
    EXPECT_EQ(script.dialogsAsked(), QStringList{"ReportPreview"});
}

INSTANTIATE_DATABASE_TEST(PrintFormFailure);

} // namespace
