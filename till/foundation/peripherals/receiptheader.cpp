#include "till/foundation/peripherals/receiptheader.h"

#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"

bool ReceiptHeader::Load(DbSession &session, const QString &branchId, ReceiptHeader &header, QString *error)
{
    try {
        DbQuery company(session, QStringLiteral("SELECT COMPANY_NAME, VAT_NO FROM COMPANY ORDER BY ID"));
        company.exec();
        if (!company.eof()) {
            header.companyName = company.text(QStringLiteral("COMPANY_NAME"));
            header.vatNo = company.text(QStringLiteral("VAT_NO"));
        }

        DbQuery branch(session, QStringLiteral(
            "SELECT TELEPHONE, ADDRESS, VAT_NO, COMPANY_NAME FROM BRANCHES WHERE ID = :ID"));
        branch.bindValue(QStringLiteral(":ID"), branchId.toLongLong());
        branch.exec();
        header.branchAddress = branch.text(QStringLiteral("ADDRESS"));
        header.telephone = branch.text(QStringLiteral("TELEPHONE"));
        const QString branchVatNo = branch.text(QStringLiteral("VAT_NO"));
        const QString branchCompany = branch.text(QStringLiteral("COMPANY_NAME"));
        if (!branchVatNo.isEmpty())
            header.vatNo = branchVatNo;
        if (!branchCompany.isEmpty())
            header.companyName = branchCompany;
        return true;
    } catch (const DbError &failure) {
        if (error)
            *error = failure.message();
        return false;
    }
}
