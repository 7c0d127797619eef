/*
 * Loads and saves the switches through one table that pairs each key with its member, so reading
 * and writing use the same keys in the same order. Loading starts from the member defaults and
 * lays the file's values over them. Saving writes one key at a time and stops at the first that
 * fails.
 */
#include "xzswitches.h"

#include "platform/files/inifile.h"

#include <QDir>

const QString XZSwitches::FileName = QStringLiteral("XZConfig.ini");
const QString XZSwitches::Section = QStringLiteral("XZConfig");
const QString XZSwitches::CashierKey = QStringLiteral("CashierRep");
const QString XZSwitches::DepartmentsKey = QStringLiteral("DepartmentsRep");
const QString XZSwitches::GiftVoucherKey = QStringLiteral("GiftVoucherRep");
const QString XZSwitches::ProductsKey = QStringLiteral("ProductsRep");
const QString XZSwitches::TotalsKey = QStringLiteral("TotalsRep");
const QString XZSwitches::VatKey = QStringLiteral("VATRep");

namespace {

struct Switch
{
    const QString &key;
    bool XZSwitches::*value;
};

// The file's order, which is also the order of the X/Z Config check list.
const Switch switches[] = {
    {XZSwitches::CashierKey, &XZSwitches::cashier},         {XZSwitches::DepartmentsKey, &XZSwitches::departments},
    {XZSwitches::GiftVoucherKey, &XZSwitches::giftVouchers}, {XZSwitches::ProductsKey, &XZSwitches::products},
    {XZSwitches::TotalsKey, &XZSwitches::totals},            {XZSwitches::VatKey, &XZSwitches::vat},
};

} // namespace

QString XZSwitches::filePath(const QString &folder)
{
    return QDir(folder).filePath(FileName);
}

XZSwitches XZSwitches::load(const QString &folder, QString *problem)
{
    const IniSnapshot ini(filePath(folder));
    // The problem text is left untouched when the file reads well, so the caller passes in an
    // empty string to tell the two apart.
    if (problem && !ini.problem().isEmpty())
        *problem = QStringLiteral("Settings file ") + QDir::toNativeSeparators(filePath(folder)) + u' ' + ini.problem();
    XZSwitches loaded;
    // The member's default goes in as the fallback: a file with only GiftVoucherRep=1 turns that
    // switch on, and cashier stays off.
    for (const Switch &s : switches)
        loaded.*s.value = ini.readBool(Section, s.key, loaded.*s.value);
    return loaded;
}

bool XZSwitches::save(const QString &folder, QString *error) const
{
    IniFile ini(filePath(folder));
    for (const Switch &s : switches) {
        if (!ini.writeBool(Section, s.key, this->*s.value)) {
            if (error)
                *error = QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(ini.fileName()));
            return false;
        }
    }
    return true;
}
