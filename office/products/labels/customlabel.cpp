#include "office/products/labels/customlabel.h"

#include "platform/files/inifile.h"
#include "platform/files/regularfile.h"

#include <QLocale>

#include <cmath>

namespace Labels {

namespace {

constexpr qint64 MaxFileBytes = 1024 * 1024;
constexpr double MaxMillimetres = 2000.0;  // no page, label or gap is longer than 2 m
constexpr double SpareMm = 0.5;            // rounding room when a row just fills the page

// Text as a layout designer writes it: lines of printable characters, tabs and line ends.
bool looksLikeText(const QByteArray &bytes)
{
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\r' && u != '\n')
            return false;
    }
    return true;
}

// Reads the layout's keys in order, each over the value it already has, from the file as read
// once.
class LayoutReader {
public:
    explicit LayoutReader(const QString &path) : m_ini(path) {}

    void number(const QString &section, const QString &key, float &value)
    {
        static const QString Missing = QStringLiteral("\x01missing");
        QString text = m_ini.readString(section, key, Missing);
        if (text == Missing)
            return;
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double read = QLocale::c().toDouble(text.trimmed(), &ok);
        if (!ok)
            return;
        if (!std::isfinite(read) || std::fabs(read) > MaxMillimetres) {
            if (m_fault.isEmpty())
                m_fault = QStringLiteral("[%1] %2 is not a finite number of at most 2000").arg(section, key);
            return;
        }
        value = float(read);
    }

    void text(const QString &section, const QString &key, QString &value) { value = m_ini.readString(section, key, value); }
    void integer(const QString &section, const QString &key, int &value) { value = m_ini.readInteger(section, key, value); }

    void box(const QString &section, LabelBox &box, bool withFont)
    {
        number(section, QStringLiteral("Height"), box.Height);
        number(section, QStringLiteral("Width"), box.Width);
        number(section, QStringLiteral("Left"), box.Left);
        number(section, QStringLiteral("Top"), box.Top);
        if (withFont)
            number(section, QStringLiteral("FontSize"), box.FontSize);
    }

    const QString &fault() const { return m_fault; }

private:
    IniSnapshot m_ini;
    QString m_fault;
};

QString mm(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

QSizeF standardPaperMm(const QString &paperSize)
{
    if (paperSize == QLatin1String("A3"))
        return {297, 420};
    return {210, 297};
}

void TFCustomLabel::SetDefaults()
{
    MarginTop = MarginBottom = MarginLeft = MarginRight = 0;
    Orientation = QStringLiteral("PORTRAIT");
    PaperSize = QStringLiteral("A4");
    PaperWidth = 210;
    PaperHeight = 297;
    ColCount = 3;
    ColSpacing = 0;
    Height = Width = 0;
    ImageFile.clear();
    Currency.clear();
    Fields.fill(LabelBox());
    BCode = Price = Size = ItemImage = LabelBox();
    Angle = QStringLiteral("0");
    ShowLabel = QStringLiteral("NO");
    CodeType = 1;
    CodeExtend = QStringLiteral("YES");
    m_readFault.clear();
}

int TFCustomLabel::LoadFromFile(const QString &path)
{
    SetDefaults();
    // The labels folder is shared: a FIFO or a link in a layout's place is refused, never waited on.
    const RegularFile::Result file = RegularFile::read(path, MaxFileBytes);
    if (file.status == RegularFile::Status::Missing)
        return 0;  // a layout that has gone keeps the defaults
    if (file.status == RegularFile::Status::TooLarge) {
        m_readFault = QStringLiteral("the file is larger than 1 MB");
        return 0;
    }
    if (!file.ok()) {
        m_readFault = QStringLiteral("the file is ") + file.why;
        return 0;
    }
    if (!looksLikeText(file.data)) {
        m_readFault = QStringLiteral("the file is not text");
        return 0;
    }

    LayoutReader read(path);
    const QString margin = QStringLiteral("PageMargin");
    read.number(margin, QStringLiteral("Top"), MarginTop);
    read.number(margin, QStringLiteral("Bottom"), MarginBottom);
    read.number(margin, QStringLiteral("Left"), MarginLeft);
    read.number(margin, QStringLiteral("Right"), MarginRight);
    const QString page = QStringLiteral("Page");
    read.text(page, QStringLiteral("Orientation"), Orientation);
    read.text(page, QStringLiteral("PaperSize"), PaperSize);
    read.number(page, QStringLiteral("PaperWidth"), PaperWidth);
    read.number(page, QStringLiteral("PaperHeight"), PaperHeight);
    read.number(QStringLiteral("PageColumns"), QStringLiteral("ColCount"), ColCount);
    read.number(QStringLiteral("PageColumns"), QStringLiteral("ColSpacing"), ColSpacing);
    const QString label = QStringLiteral("Label");
    read.number(label, QStringLiteral("Height"), Height);
    read.number(label, QStringLiteral("Width"), Width);
    read.text(label, QStringLiteral("ImageFile"), ImageFile);
    read.text(label, QStringLiteral("Currency"), Currency);
    for (int i = 0; i < int(Fields.size()); ++i)
        read.box(QStringLiteral("Field%1").arg(i + 1), Fields[i], true);
    const QString bcode = QStringLiteral("FieldBCode");
    read.box(bcode, BCode, false);
    read.text(bcode, QStringLiteral("Angle"), Angle);
    read.text(bcode, QStringLiteral("ShowLabel"), ShowLabel);
    read.integer(bcode, QStringLiteral("CodeType"), CodeType);
    read.text(bcode, QStringLiteral("CodeExtend"), CodeExtend);
    read.box(QStringLiteral("FieldPrice"), Price, true);
    read.box(QStringLiteral("FieldSize"), Size, true);
    read.box(QStringLiteral("ItemImage"), ItemImage, false);
    m_readFault = read.fault();
    return 0;
}

QSizeF TFCustomLabel::OrientedPaperMm() const
{
    if (IsCustomPaper()) {
        // A roll lies as given when portrait, turned when landscape.
        QSizeF size(PaperWidth, PaperHeight);
        if (!IsPortrait())
            size.transpose();
        return size;
    }
    QSizeF size = standardPaperMm(PaperSize);
    if (!IsPortrait())
        size.transpose();
    return size;
}

int TFCustomLabel::AngleDegrees() const
{
    bool ok = false;
    const int degrees = Angle.trimmed().toInt(&ok);
    return ok ? degrees : 0;
}

QString TFCustomLabel::PrintFault() const
{
    if (!m_readFault.isEmpty())
        return m_readFault;
    if (!(Width > 0))
        return QStringLiteral("the label width is not above 0");
    if (!(Height > 0))
        return QStringLiteral("the label height is not above 0");
    if (Columns() < 1)
        return QStringLiteral("it has fewer than one column");
    const QSizeF paper = OrientedPaperMm();
    if (!(paper.width() > 0) || !(paper.height() > 0))
        return QStringLiteral("the paper has no size");
    const double printableWidth = paper.width() - MarginLeft - MarginRight;
    const double printableHeight = paper.height() - MarginTop - MarginBottom;
    const double rowWidth = double(Columns()) * Width + double(Columns() - 1) * ColSpacing;
    if (rowWidth > printableWidth + SpareMm)
        return QStringLiteral("a row of labels (%1 mm) is wider than the printable area (%2 mm)")
            .arg(mm(rowWidth), mm(printableWidth));
    if (Height > printableHeight + SpareMm)
        return QStringLiteral("a label (%1 mm) is taller than the printable area (%2 mm)")
            .arg(mm(Height), mm(printableHeight));
    return QString();
}

} // namespace Labels
