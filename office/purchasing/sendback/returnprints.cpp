/*
 * Turns returns into two printed documents: a list with one row per return and a note for a single
 * one. Each constructor fills a NoteDocument with margins, fonts, columns and rows, then hands it
 * to NoteLayout::apply(), which sets up the report. The texts of a row come from the lineTexts()
 * functions, whose order has to match the columns.
 */
#include "office/purchasing/sendback/returnprints.h"

#include "office/purchasing/notelayout.h"

QStringList ReturnsListReport::lineTexts(const ReturnSummary &summary)
{
    return {summary.supplierName, summary.number, summary.reference, NoteLayout::dateText(summary.returnDate),
            summary.reason, summary.returnedBy, QString::number(summary.quantity), summary.cost.toText(),
            summary.retail.toText()};
}

ReturnsListReport::ReturnsListReport(const QList<ReturnSummary> &returns)
{
    // The layout code gets lineTexts as a function and calls on it for the row texts, so this
    // class adds no rows itself.
    NoteDocument list = NoteLayout::summaryList(QStringLiteral("Returns To Supplier"), returns, &lineTexts);
    list.marginsMm = QMarginsF(12.7, 12.7, 12.7, 12.7);
    list.fonts = {18, 8, 10, 8, 7, 8};
    // The widths add up to 271.6 mm, which is the 297 mm of A4 landscape less two margins of 12.7;
    // widening one column means narrowing another.
    list.columns = {
        {QStringLiteral("SUPPLIER:"), 38},         {QStringLiteral("NO:"), 42},
        {QStringLiteral("INV NO/REF:"), 36},       {QStringLiteral("DATE:"), 19},
        {QStringLiteral("REASON:"), 46},           {QStringLiteral("RETURNED BY:"), 26},
        {QStringLiteral("TOTAL QTY:"), 20, true},  {QStringLiteral("TOTAL COST:"), 22, true},
        {QStringLiteral("TOTAL RETAIL:"), 22.6, true},
    };
    NoteLayout::apply(*this, list);
}

// Department comes before brand here, as in the note's columns, unlike the order of the fields in
// ReturnProduct.
QStringList ReturnNoteReport::lineTexts(const ReturnLine &line)
{
    return {line.product.plu, line.product.sku, line.product.category, line.product.department, line.product.brand,
            line.product.description, QString::number(line.quantity), line.cost.toText(), QString()};
}

ReturnNoteReport::ReturnNoteReport(const SupplierReturn &ret, const ReturnsAddress &address, const QImage &logo)
{
    NoteDocument note;
    note.title = QStringLiteral("RETURN TO SUPPLIER");
    note.marginsMm = QMarginsF(12, 12, 12, 12);
    note.fonts = {18, 8, 8, 8, 7, 8};
    // 188 x 62 screen pixels at the form's 96 dots an inch.
    note.logoMm = QSizeF(49.7, 16.4);
    note.logo = logo;
    note.captionMm = 32;
    note.captionsRight = true;
    // The left half: supplier, number, address, invoice; the right half: dates, totals, reason.
    note.fields = {
        {{QStringLiteral("SUPPLIER:"), ret.supplierName, 2},
         {QStringLiteral("RETURN DATE:"), NoteLayout::dateText(ret.returnDate)},
         {QStringLiteral("RETURNED BY:"), ret.returnedBy}},
        {{QStringLiteral("RETURN NO:"), ret.number, 2},
         {QStringLiteral("TOTAL QTY:"), QString::number(ret.totalQuantity())},
         {QStringLiteral("TOTAL COST:"), ret.totalCost().toText()}},
        {{QStringLiteral("RETURN ADDRESS:"), address.addressLine(), 2, 2},
         {QStringLiteral("REASON:"), ret.reason, 2, 3}},
        {{QStringLiteral("INV NO/REF:"), ret.reference},
         {QStringLiteral("INV DATE:"), NoteLayout::dateText(ret.invoiceDate)}},
    };
    // These widths add up to 273 mm, the 297 mm page less two margins of 12.
    note.columns = {
        {QStringLiteral("PLU:"), 26},          {QStringLiteral("SKU:"), 32},        {QStringLiteral("CATEGORY:"), 32},
        {QStringLiteral("DEPARTMENT:"), 32},   {QStringLiteral("BRAND:"), 30},      {QStringLiteral("DESCRIPTION:"), 62},
        {QStringLiteral("QTY:"), 16, true},    {QStringLiteral("COST:"), 22, true}, {QStringLiteral("CHECKED:"), 21, false, true},
    };
    note.rows.reserve(ret.lineCount());
    // Only the first eight texts go into the row; the ninth is the empty one for the box under
    // CHECKED.
    for (const ReturnLine &line : ret.lines())
        note.rows.append(lineTexts(line).mid(0, 8));
    note.signing = true;
    NoteLayout::apply(*this, note);
}
