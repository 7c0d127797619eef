/*
 * Builds a page of title, captions, detail row and footer in the constructor, then fills the row
 * while printing. The before-print callback rewinds the row counter, and the need-data callback
 * moves to the next log line, splits it and puts its parts in the three detail labels. SetLog only
 * stores the lines, so it has to run before printing starts. The title label gets a font here but
 * no text.
 */
#include "distribution/harvester/quickreport1.h"

namespace Harvester {

namespace {

// A run-log line "yyyy-MM-dd HH:mm:ss: text" as its date, time and entry.
struct LogLine
{
    QString date;
    QString time;
    QString entry;
};

LogLine split(const QString &line)
{
    // Ten characters of date, a space, eight of time and the colon with its space make 21, so the
    // entry starts at index 21.
    static const int stampLength = int(QStringLiteral("yyyy-MM-dd HH:mm:ss: ").size());
    // The length test comes first because at(10) needs that character to exist. Only the
    // separators are checked, not the digits.
    if (line.size() >= stampLength && line.at(10) == QLatin1Char(' ') && line.mid(19, 2) == QLatin1String(": "))
        return {line.left(10), line.mid(11, 8), line.mid(stampLength)};
    // A line without a stamp is still printed, whole, in the entry column.
    return {QString(), QString(), line};
}

} // namespace

TQuickReport1::TQuickReport1()
{
    pageSetup().orientation = QPageLayout::Portrait;
    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(20);
    QRLabelTitle = header.addLabel({0, 0, 180, 9});
    QRLabelTitle->setFont(QStringLiteral("Arial"), 18, true);
    const QList<QPair<double, QString>> captions = {{0, QStringLiteral("DATE:")}, {24, QStringLiteral("TIME:")},
                                                    {42, QStringLiteral("ENTRY:")}};
    for (const auto &[left, caption] : captions)
        header.addLabel({left, 13, 20, 5}, caption)->setFont(QStringLiteral("Arial"), 9, true);
    header.addLine({0, 19, 180, 0});

    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(4.5);
    QRLabelDate = detail.addLabel({0, 0, 22, 4.5});
    QRLabelTime = detail.addLabel({24, 0, 16, 4.5});
    QRLabelID = detail.addLabel({42, 0, 138, 4.5});
    for (ReportElement *label : {QRLabelDate, QRLabelTime, QRLabelID})
        label->setFont(QStringLiteral("Arial"), 8);
    QRLabelID->setWordWrap(true);
    QRLabelID->setStretches(true);

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(6);
    footer.addPrintDateTime({0, 1, 60, 5})->setFont(QStringLiteral("Arial"), 8);
    footer.addPageNumber({120, 1, 60, 5}, QStringLiteral("Page %1 of %2"))->setAlignment(Qt::AlignRight | Qt::AlignTop);

    // Starting at -1 lets the first increment land on row 0, and a repeated print begins at the
    // top again.
    setBeforePrint([this] { m_row = -1; });
    setNeedData([this] {
        ++m_row;
        // An empty log ends here on the first call, before at() is reached.
        if (m_row >= m_lines.size())
            return false;
        const LogLine line = split(m_lines.at(m_row));
        QRLabelDate->setText(line.date);
        QRLabelTime->setText(line.time);
        QRLabelID->setText(line.entry);
        return true;
    });
}

void TQuickReport1::SetLog(const QStringList &lines)
{
    m_lines = lines;
}

} // namespace Harvester
