/*
 * Sorts a transaction's payment rows into sums by kind: add() takes one row at a time and finds
 * its kind through tenderKindOf(), which matches the whole text, case included.
 */
#include "reports/shell/tendersplit.h"

#include <QHash>

TenderKind tenderKindOf(const QString &type)
{
    static const QHash<QString, TenderKind> kinds = {
        {QStringLiteral("CASH"), TenderKind::Cash},
        {QStringLiteral("LAYOVER CASH"), TenderKind::Cash},
        {QStringLiteral("ACCOUNT CASH"), TenderKind::Cash},
        {QStringLiteral("CHEQUE"), TenderKind::Cheque},
        {QStringLiteral("LAYOVER CHEQUE"), TenderKind::Cheque},
        {QStringLiteral("ACCOUNT CHEQUE"), TenderKind::Cheque},
        {QStringLiteral("CREDITCARD"), TenderKind::Card},
        {QStringLiteral("LAYOVER CREDIT CARD"), TenderKind::Card},
        {QStringLiteral("ACCOUNT CREDIT CARD"), TenderKind::Card},
        {QStringLiteral("CREDITNOTE"), TenderKind::CreditNote},
        {QStringLiteral("GIFTVOUCHER"), TenderKind::GiftVoucher},
        {QStringLiteral("ACCOUNT"), TenderKind::Account},
        {QStringLiteral("LAYOVER"), TenderKind::Layover},
    };
    return kinds.value(type, TenderKind::Other);
}

void TenderSplit::add(const QString &type, const Money &amount)
{
    m_total += amount;
    // The first row is kept as change whatever its type and marks no kind: CASH rows of -5.00,
    // 50.00 and 60.00 give change -5.00, Cash 110.00, total 105.00.
    if (m_rows++ == 0) {
        m_change = amount;
        return;
    }
    // The enum value is the index, so a further kind needs both arrays enlarged.
    const size_t kind = size_t(tenderKindOf(type));
    m_amounts[kind] += amount;
    m_present[kind] = true;
}
