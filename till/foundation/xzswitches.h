#pragma once

#include <QString>

// The six on/off switches that say which groups of sections the X read produces. Each till
// keeps them in XZConfig.ini in its work folder (the training folder in training mode), so the
// live till and the training till have switches of their own. The manager's X/Z Config window
// writes them; the X read reads them each time its window opens. No other program touches them.
struct XZSwitches
{
    static const QString FileName;  // "XZConfig.ini"
    static const QString Section;   // "XZConfig"

    // The keys of section "XZConfig", in the order the file and the check list hold them.
    static const QString CashierKey;      // "CashierRep"
    static const QString DepartmentsKey;  // "DepartmentsRep"
    static const QString GiftVoucherKey;  // "GiftVoucherRep": our own name for the sixth switch
    static const QString ProductsKey;     // "ProductsRep"
    static const QString TotalsKey;       // "TotalsRep"
    static const QString VatKey;          // "VATRep"

    // Defaults: a missing file or key, or a value that is no whole number, reads as these.
    bool cashier = false;
    bool departments = true;
    bool giftVouchers = false;
    bool products = true;
    bool totals = true;
    bool vat = true;

    // <folder>/XZConfig.ini, read once as a plain file of a bounded size. Any whole number but 0
    // is on. A file that is there but cannot be used (a FIFO or link in its place, binary data)
    // reads as the defaults, and problem then names the file and what is wrong with it.
    static XZSwitches load(const QString &folder, QString *problem = nullptr);
    // Writes all six keys as 1 or 0 in the order above. False with the reason in error when
    // the file cannot be written; the keys written before the fault stay written.
    bool save(const QString &folder, QString *error = nullptr) const;

    static QString filePath(const QString &folder);

    bool operator==(const XZSwitches &) const = default;
};
