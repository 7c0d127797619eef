#include "reports/shell/printforms.h"

#include "office/framework/dmdb.h"
#include "platform/files/paths.h"
#include "platform/files/picturefile.h"
#include "platform/messages/messages.h"

#include "platform/report/reportfonts.h"

#include <QFileInfo>
#include <algorithm>
#include <QImage>

void FitLabelText(ReportElement *label)
{
    label->setText(ReportFonts::elidedText(label->text(), label->font(), label->rect().width()));
}

QString FitKeepingFigures(const ReportElement *label, const QString &head, const QString &name, const QString &tail)
{
    const ReportFonts::DotFont &font = ReportFonts::cachedDotFont(label->font());
    const double fixedMm = font.metrics.horizontalAdvance(head + tail) / ReportFonts::DotsPerMm;
    // A millimetre to spare: the whole is measured again when it is laid out.
    const double roomMm = std::max(0.0, label->rect().width() - fixedMm - 1);
    return head + ReportFonts::elidedText(name, label->font(), roomMm) + tail;
}

void SetLabelBold(ReportElement *label, bool bold)
{
    QFont font = label->font();
    font.setBold(bold);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    label->setFont(font.family(), font.pointSizeF(), bold);
}

void LoadReportLogo(ReportElement *image, const QString &imagesFolder, bool useImages)
{
    if (!image)
        return;
    image->setVisible(false);
    if (!useImages)
        return;
    const QString path = Paths::resolveCaseInsensitive(Paths::join(imagesFolder, QStringLiteral("Logo.jpg")));
    const QImage logo = PictureFile::read(path);
    if (!logo.isNull()) {
        image->setImage(logo);
        image->setVisible(true);
    }
}

ReportElement *AddPrintLabel(ReportBand &band, const QRectF &rectMm, double points, bool bold, const QString &text,
                             Qt::Alignment alignment, const QString &family)
{
    ReportElement *label = band.addLabel(rectMm, text, alignment);
    label->setFont(family, points, bold);
    // A name longer than its column ends in "…" there rather than running over its neighbour.
    label->setElides(true);
    return label;
}

ReportElement *AddPrintFooterLine(ReportBand &footer, double topMm, double widthMm)
{
    ReportElement *printed = footer.addPrintDateTime(QRectF(0, topMm, 60, 4));
    printed->setFont(QStringLiteral("Arial"), 7);
    ReportElement *title = AddPrintLabel(footer, QRectF(60, topMm, widthMm - 120, 4), 7, false, QString(), Qt::AlignHCenter | Qt::AlignTop);
    ReportElement *page = footer.addPageNumber(QRectF(widthMm - 60, topMm, 60, 4), QStringLiteral("Page %1 of %2"));
    page->setFont(QStringLiteral("Arial"), 7);
    page->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return title;
}

void ReportPrintFailure(const QString &message)
{
    const QString text = QStringLiteral("The report could not be printed: ") + message;
    if (Office::DMDB) {
        Office::DMDB->LogException(message, QStringLiteral("Print form"));
        Office::DMDB->ShowMsg(text);
    } else {
        Messages::show(text, QString(), MessageKind::Error);
    }
}

void HandOverRun(PrintForm &form, const ReportGrid *grid, const QString &title)
{
    form.Grid = grid;
    form.setTitle(title);
    form.ImagesFolder = Office::DMDB->Settings->GetImagesPath();
    form.UseImages = Office::DMDB->Settings->LOUseImages;
}

PrintForm::PrintForm()
{
    setBeforePrint([this] { BeforePrint(); });
    setNeedData([this] { return NeedData(); });
}

void PrintForm::copyRow(int row)
{
    for (auto it = DetailLabels.begin(); it != DetailLabels.end(); ++it)
        it.value()->setText(Grid->cell(it.key(), row));
    spreadIntoEmptyCells();
}

void PrintForm::spreadIntoEmptyCells()
{
    if (m_cellRects.isEmpty()) {
        for (ReportElement *label : std::as_const(DetailLabels))
            m_cellRects.insert(label, label->rect());
        m_cellsByPlace = DetailLabels.values();
        std::sort(m_cellsByPlace.begin(), m_cellsByPlace.end(),
                  [](const ReportElement *a, const ReportElement *b) { return a->rect().left() < b->rect().left(); });
    }
    for (int index = 0; index < m_cellsByPlace.size(); ++index) {
        ReportElement *label = m_cellsByPlace[index];
        QRectF rect = m_cellRects.value(label);
        if ((label->alignment() & Qt::AlignLeft) && !label->text().isEmpty()) {
            for (int next = index + 1; next < m_cellsByPlace.size() && m_cellsByPlace[next]->text().isEmpty(); ++next)
                rect.setRight(m_cellRects.value(m_cellsByPlace[next]).right());
        }
        label->setRect(rect);
    }
}

void ReportForm::BeforePrint()
{
    RowCounter = 0;
    if (QRLabelTitle)
        QRLabelTitle->setText(title());
    if (QRLabelBranchName)
        QRLabelBranchName->setText(BranchText);
    for (int column = 0; column < HeaderLabels.size(); ++column)
        HeaderLabels[column]->setText(Grid ? Grid->cell(column, 0) : QString());
    LoadReportLogo(QRImage1, ImagesFolder, UseImages);
}

bool ReportForm::NeedData()
{
    ++RowCounter;
    if (RowCounter >= gridRowCount())
        return false;
    copyRow(RowCounter);
    return true;
}

void Report1Form::BeforePrint()
{
    RowCounter = m_counterStart;
    if (QRLabelTitle)
        QRLabelTitle->setText(title());
    LoadReportLogo(QRImage1, ImagesFolder, UseImages);
}

bool Report1Form::NeedData()
{
    ++RowCounter;
    if (RowCounter >= gridRowCount())
        return false;
    FillDetail(RowCounter);
    return true;
}
