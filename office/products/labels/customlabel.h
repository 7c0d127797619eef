#pragma once

#include <QSizeF>
#include <QString>

#include <array>

namespace Labels {

// A box on the label, millimetres from the label's top-left corner, with its font size in points.
struct LabelBox {
    float Height = 0;
    float Width = 0;
    float Left = 0;
    float Top = 0;
    float FontSize = 0;
};

// One label layout (*.LBL): the page, its margins and columns, the size of one label, its
// background picture, and where the six fields, the barcode, the price, the size and the product
// picture go. An INI file; section and key names are matched ignoring case, unknown keys are
// ignored, a missing or unreadable value keeps the default. Numbers take "." or "," as the
// decimal point. Millimetres throughout, font sizes in points, Angle in degrees.
class TFCustomLabel {
public:
    TFCustomLabel() { SetDefaults(); }

    void SetDefaults();
    // Reads the file over the defaults; always 0. What makes the layout unprintable (a file
    // over 1 MB or not text, a number not finite or beyond 2 m) is kept for PrintFault.
    int LoadFromFile(const QString &path);

    // Why this layout cannot print, or empty: the label's width or height not above 0, fewer
    // than one column, a row of labels wider or a label taller than the printable area, or a
    // fault found while reading.
    QString PrintFault() const;

    // The paper in its orientation, in millimetres: A4 and A3 at their sizes, "Custom" at
    // PaperWidth by PaperHeight (turned for landscape).
    QSizeF OrientedPaperMm() const;
    bool IsPortrait() const { return Orientation == QLatin1String("PORTRAIT"); }
    bool IsCustomPaper() const { return PaperSize == QLatin1String("Custom"); }
    int Columns() const { return int(ColCount); }
    int FontPoints(const LabelBox &box) const { return int(box.FontSize); }
    // Angle as a whole number; 0 when it is not one.
    int AngleDegrees() const;
    bool ShowsDigits() const { return ShowLabel == QLatin1String("YES"); }
    bool IsExtended() const { return CodeExtend == QLatin1String("YES"); }

    float MarginTop = 0;
    float MarginBottom = 0;
    float MarginLeft = 0;
    float MarginRight = 0;
    QString Orientation;
    QString PaperSize;
    float PaperWidth = 0;
    float PaperHeight = 0;
    float ColCount = 0;
    float ColSpacing = 0;
    float Height = 0;
    float Width = 0;
    QString ImageFile;
    QString Currency;
    std::array<LabelBox, 6> Fields;
    LabelBox BCode;  // FontSize unused
    QString Angle;
    QString ShowLabel;
    QString CodeExtend;
    int CodeType = 1;
    LabelBox Price;
    LabelBox Size;
    LabelBox ItemImage;  // FontSize unused; Width 0 = no product picture

private:
    QString m_readFault;
};

// The paper's size in millimetres, portrait: "A4" and "A3" (exactly), any other text A4.
QSizeF standardPaperMm(const QString &paperSize);

} // namespace Labels
