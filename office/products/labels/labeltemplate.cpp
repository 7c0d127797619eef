#include "office/products/labels/labeltemplate.h"

#include "platform/barcode/ean13barcode.h"
#include "platform/files/paths.h"
#include "platform/files/picturefile.h"

#include <QFile>

namespace Labels {

namespace {

// A background named by the layout must be a file of the labels folder itself: a name with a
// folder part, a drive or a parent step gets no background.
bool isBareName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1Char(':')) && name != QLatin1String(".") && name != QLatin1String("..");
}

QRectF boxRect(const LabelBox &box)
{
    return QRectF(box.Left, box.Top, box.Width, box.Height);
}

QString findFile(const QString &folder, const QString &name)
{
    const QString exact = Paths::join(folder, name);
    if (QFile::exists(exact))
        return exact;
    return Paths::findCaseInsensitive(folder, name);
}

} // namespace

TFormTemplate::TFormTemplate(const TFCustomLabel &layout, const LabelPrintSettings &settings, LabelSource &labels)
    : m_layout(layout), m_settings(settings), m_labels(labels)
{
    shape();
    m_report.setBeforePrint([this] { beforePrint(); });
    m_report.setNeedData([this] { return needData(); });
    // A position: the blank start positions given so far and the source's own position.
    m_report.setDataMarks(
        [this]() -> QVariant {
            const QVariant source = m_labels.position();
            if (!source.isValid())
                return QVariant();
            return QVariantList{m_blankCounter, source};
        },
        [this](const QVariant &mark) {
            const QVariantList parts = mark.toList();
            m_blankCounter = parts.value(0).toInt();
            m_labels.seek(parts.value(1));
        });
}

void TFormTemplate::checkBarcodes()
{
    m_labels.forEachPlu([this](const QString &plu) {
        if (!plu.isEmpty())
            barcodeRefused(plu);
    });
}

QString TFormTemplate::barcodeText(const QString &plu, bool extended)
{
    if (extended)
        return QStringLiteral("99") + plu;
    return plu.size() < 12 ? plu.rightJustified(12, QLatin1Char('0')) : plu;
}

void TFormTemplate::shape()
{
    m_report.setTitle(QStringLiteral("Labels"));
    ReportPageSetup &page = m_report.pageSetup();
    page.orientation = m_layout.IsPortrait() ? QPageLayout::Portrait : QPageLayout::Landscape;
    if (m_layout.IsCustomPaper()) {
        page.paper = QPageSize::Custom;
        page.customPaperMm = QSizeF(m_layout.PaperWidth, m_layout.PaperHeight);
    } else {
        page.paper = m_layout.PaperSize == QLatin1String("A3") ? QPageSize::A3 : QPageSize::A4;
    }
    page.marginsMm = QMarginsF(m_layout.MarginLeft, m_layout.MarginTop, m_layout.MarginRight, m_layout.MarginBottom);
    page.columns = m_layout.Columns();
    page.columnSpacingMm = m_layout.ColSpacing;
    page.columnWidthMm = m_layout.Width;
    page.acrossThenDown = true;

    ReportBand &band = m_report.band(BandKind::Detail);
    band.setHeight(m_layout.Height);

    // Drawn first, under everything else; the same picture on every label, blank ones included.
    const QString backgroundName = m_layout.ImageFile.trimmed();
    if (isBareName(backgroundName)) {
        const QString file = findFile(m_settings.labelsFolder, backgroundName);
        const QImage background = file.isEmpty() ? QImage() : PictureFile::read(file);
        if (!background.isNull()) {
            m_background = band.addImage(QRectF(0, 0, m_layout.Width, m_layout.Height), background);
            m_background->setStretched(true);
        }
    }

    for (int i = 0; i < int(m_fields.size()); ++i) {
        const LabelBox &box = m_layout.Fields[i];
        m_fields[i] = band.addLabel(boxRect(box));
        m_fields[i]->setFont(QStringLiteral("Arial Narrow"), m_layout.FontPoints(box) > 0 ? m_layout.FontPoints(box) : 8);
        m_fields[i]->setWordWrap(true);
        m_fields[i]->setClipped(true);
    }
    // Without "Show Price" the price box stays where the form has it and prints nothing.
    m_price = band.addLabel(m_settings.showPrice ? boxRect(m_layout.Price) : QRectF());
    const int pricePoints = m_settings.showPrice ? m_layout.FontPoints(m_layout.Price) : 0;
    m_price->setFont(QStringLiteral("Arial"), pricePoints > 0 ? pricePoints : 8, true);
    m_price->setClipped(true);
    m_size = band.addLabel(boxRect(m_layout.Size));
    const int sizePoints = m_layout.FontPoints(m_layout.Size);
    m_size->setFont(QStringLiteral("Arial"), sizePoints > 0 ? sizePoints : 8, true);
    m_size->setClipped(true);
    m_picture = band.addImage(boxRect(m_layout.ItemImage));
    m_picture->setStretched(true);
    m_barcode = band.addBarcode(boxRect(m_layout.BCode));
    m_barcode->setAngle(m_layout.AngleDegrees());
    m_barcode->setShowsDigits(m_layout.ShowsDigits());
}

void TFormTemplate::beforePrint()
{
    m_blankCounter = -1;
    m_labels.rewind();
}

bool TFormTemplate::needData()
{
    ++m_blankCounter;
    if (m_blankCounter < m_settings.startLabel) {
        fill(LabelRow());
        return true;
    }
    LabelRow row;
    if (!m_labels.next(row))
        return false;
    fill(row);
    return true;
}

void TFormTemplate::fill(const LabelRow &row)
{
    for (int i = 0; i < int(m_fields.size()); ++i)
        m_fields[i]->setText(row.fields[i]);
    m_price->setText(m_settings.showPrice ? row.price : QString());
    m_size->setText(row.size);
    m_picture->setImage(row.plu.isEmpty() ? QImage() : productPicture(row.plu));
    if (row.plu.isEmpty()) {
        m_barcode->setText(QString());
        return;
    }
    m_barcode->setText(barcodeRefused(row.plu) ? QString() : barcodeText(row.plu, m_layout.IsExtended()));
}

bool TFormTemplate::barcodeRefused(const QString &plu)
{
    if (Barcode::encodeEan13(barcodeText(plu, m_layout.IsExtended()), m_layout.ShowsDigits()))
        return false;
    if (!m_refused.contains(plu)) {
        m_refused.insert(plu);
        if (m_refusedListed.size() < MaxRefusedListed)
            m_refusedListed << plu;
    }
    return true;
}

QImage TFormTemplate::productPicture(const QString &plu)
{
    if (!m_settings.picturesOn || !(m_layout.ItemImage.Width > 0))
        return QImage();
    // The labels of one product come together: keep the last picture.
    const QString root = plu.left(8);
    if (root == m_pictureRoot)
        return m_pictureImage;
    m_pictureRoot = root;
    m_pictureImage = QImage();
    if (isBareName(root)) {
        const QString file = findFile(m_settings.imagesFolder, root + QStringLiteral(".jpg"));
        if (!file.isEmpty())
            m_pictureImage = PictureFile::read(file);
    }
    return m_pictureImage;
}

} // namespace Labels
