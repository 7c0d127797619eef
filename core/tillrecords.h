#pragma once

#include <QString>

// Texts the till writes into its sale records and every reader of those records (the X and Z
// reads, the back office's takings) matches exactly: one definition for all of them.
namespace TillRecords {

// The DESCRIPTION of a gift-voucher sale line, and the tender row of the vouchers taken.
inline const QString GiftVoucher = QStringLiteral("GIFT VOUCHER");

} // namespace TillRecords
