#pragma once

#include "core/money.h"
#include "platform/report/bandedreport.h"

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The one layout of the purchasing programs' printed documents (the purchase order, the
// goods-in note, the returns note and the two lists of orders and returns): a page header with
// the title, the totals or fields beside and below it and the logo at the top right, the
// captions of the line table, one detail band per line, and a page footer with the print time,
// the signing fields, the page number and the company's details. Each document gives only its
// texts, fonts, margins and column widths.

// A caption with its value. Fields stand in rows across equal slots of the page width.
struct NoteField
{
    QString caption;
    QString text;
    int span = 1;  // how many slots of its row it takes
    int lines = 1;  // text lines of its value (word-wrapped when more than one)
};
using NoteFieldRow = QList<NoteField>;

// A column of the line table: the caption over it and its width; a box column holds a small
// empty box framed on all sides, to tick by hand.
struct NoteColumn
{
    QString caption;
    double widthMm = 0;
    bool right = false;
    bool box = false;
};

struct NoteFonts
{
    double title = 18;
    double caption = 8;        // the captions of the fields, totals and footer
    double value = 8;          // their values
    double columnCaption = 8;  // the line table's captions (bold)
    double cell = 7;           // the line table's cells
    double footer = 8;         // print time and page number
};

struct NoteDocument
{
    QString title;
    QMarginsF marginsMm{10, 10, 10, 10};  // on landscape A4
    NoteFonts fonts;
    QSizeF logoMm;  // empty: no logo
    QImage logo;
    double captionMm = 25;  // the width of a field's caption
    bool captionsRight = false;
    int slotCount = 4;   // slots across the page for the fields
    int titleSlots = 2;  // slots the title takes; totals follow it on the title line
    NoteFieldRow totals;
    QList<NoteFieldRow> fields;
    QList<NoteColumn> columns;
    QList<QStringList> rows;  // one text per column that is no box
    bool signing = false;     // "Authorised By:", "Print Name:", "Date:" with blank lines to sign
    QList<NoteFieldRow> company;  // the company's details under the signing fields
};

namespace NoteLayout {

// Lays the document out on the report: page set-up, its three bands and the table feed.
void apply(BandedReport &report, const NoteDocument &document);

// "dd/MM/yyyy", or empty for no date.
QString dateText(const QDate &date);

// A list of summaries (orders or returns), one row each from lineTexts, with the totals of
// their quantity, cost and retail on the title line.
template <typename Summary, typename Texts>
NoteDocument summaryList(const QString &title, const QList<Summary> &items, Texts lineTexts)
{
    NoteDocument list;
    list.title = title;
    list.captionMm = 24;
    list.slotCount = 5;
    qint64 quantity = 0;
    Money cost;
    Money retail;
    list.rows.reserve(items.size());
    for (const Summary &item : items) {
        quantity += item.quantity;
        cost += item.cost;
        retail += item.retail;
        list.rows.append(lineTexts(item));
    }
    list.totals = {{QStringLiteral("TOTAL QTY:"), QString::number(quantity)},
                   {QStringLiteral("TOTAL COST:"), cost.toText()},
                   {QStringLiteral("TOTAL RETAIL:"), retail.toText()}};
    return list;
}

} // namespace NoteLayout
