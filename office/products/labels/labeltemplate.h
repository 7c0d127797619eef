#pragma once

#include "office/products/labels/customlabel.h"
#include "office/products/labels/labelrow.h"
#include "platform/report/bandedreport.h"

#include <QImage>
#include <QSet>
#include <QStringList>

#include <array>

namespace Labels {

// What the print takes besides the layout and the labels.
struct LabelPrintSettings {
    QString labelsFolder;     // where the layout's background picture lives
    QString imagesFolder;     // product pictures <first 8 characters of the PLU>.jpg
    bool picturesOn = false;  // LOUseImages
    bool showPrice = false;   // the price boxes are placed and filled only then
    int startLabel = 0;       // label positions left blank at the start of the first page
};

// The label print form: a report of one detail band per label, as many across as the layout
// has columns, filled across a row and then down, shaped from the layout. The labels are asked
// for one at a time; the blank start positions come first, keeping the background picture.
// The preview, printer and PDF lay the labels out page by page as they draw them
// (QuickRepTicket() streams), so no print holds more than a few pages of labels; where the
// source can say where it stands, an earlier page is laid out again from near it.
class TFormTemplate {
public:
    TFormTemplate(const TFCustomLabel &layout, const LabelPrintSettings &settings, LabelSource &labels);
    TFormTemplate(const TFormTemplate &) = delete;
    TFormTemplate &operator=(const TFormTemplate &) = delete;

    BandedReport &QuickRepTicket() { return m_report; }
    ReportDocument layout() { return m_report.layout(); }

    // Goes through the print's PLUs (not its labels) so refusedPlus() names every PLU without a
    // barcode before the first page is drawn.
    void checkBarcodes();

    // The PLUs whose barcode text makes no EAN-13 (their labels print without a barcode), in
    // the order first met, at most MaxRefusedListed of them; refusedCount() counts them all.
    static constexpr int MaxRefusedListed = 20;
    const QStringList &refusedPlus() const { return m_refusedListed; }
    int refusedCount() const { return int(m_refused.size()); }

    // The twelve digits the barcode encodes (the check digit is computed when drawn): "99" and
    // the PLU for an extended layout, the PLU zero-padded to twelve digits otherwise.
    static QString barcodeText(const QString &plu, bool extended);

    // The picture of the PLU's style (its first eight characters), when there is one.
    QImage productPicture(const QString &plu);

private:
    void shape();
    void beforePrint();
    bool needData();
    void fill(const LabelRow &row);
    bool barcodeRefused(const QString &plu);

    const TFCustomLabel &m_layout;
    LabelPrintSettings m_settings;
    LabelSource &m_labels;
    BandedReport m_report;
    ReportElement *m_background = nullptr;
    std::array<ReportElement *, 6> m_fields{};
    ReportElement *m_price = nullptr;
    ReportElement *m_size = nullptr;
    ReportElement *m_picture = nullptr;
    ReportElement *m_barcode = nullptr;
    int m_blankCounter = -1;
    QSet<QString> m_refused;
    QStringList m_refusedListed;
    QString m_pictureRoot;
    QImage m_pictureImage;
};

} // namespace Labels
