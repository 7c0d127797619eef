#pragma once

#include <QString>

class DbSession;

// The company and branch texts printed at the top of every till receipt: COMPANY's name and
// VAT number, overridden by the branch's own when its BRANCHES row has them, and the branch's
// address and telephone. POS reads them at start-up into TDMHWS::Header; the receipt printing
// takes them from there (ReceiptSite::header).
struct ReceiptHeader
{
    QString companyName;
    QString branchAddress;
    QString telephone;
    QString vatNo;

    // Reads the texts for the branch into header. A failure stops the reading: what was read
    // before it stays, and the reason is given in error.
    static bool Load(DbSession &session, const QString &branchId, ReceiptHeader &header, QString *error = nullptr);
};
