/*
 * Lets the user choose suppliers for a stock report. The dates are checked first, then the
 * suppliers are loaded and shown in a check list, and the ticked ones are returned. An empty
 * optional tells the caller to stop; a list with no entries means OK was pressed with nothing
 * ticked.
 */
#include "reports/stock/supplierpick/supplierpick.h"

#include "core/nameid.h"
#include "office/framework/dmdb.h"
#include "office/framework/officeapplication.h"
#include "office/framework/pickdialogs/formsupplierchecklist.h"
#include "platform/db/dbquery.h"
#include "platform/messages/messages.h"

#include <QApplication>

// The ID settles the order of suppliers with equal names, so the list comes out the same each
// time.
QList<PickedSupplier> LoadSuppliers(const ReportQueryRunner &runQuery, DbQuery &query)
{
    runQuery(QStringLiteral("SELECT ID, NAME FROM PARAMETERS WHERE TYPE = :TYPE ORDER BY NAME, ID"),
             {{QStringLiteral(":TYPE"), QStringLiteral("SUPPLIER")}}, query);
    QList<PickedSupplier> suppliers;
    for (; !query.eof(); query.next())
        suppliers.append({query.integer(QStringLiteral("ID")), query.text(QStringLiteral("NAME"))});
    return suppliers;
}

std::optional<QList<PickedSupplier>> PickSuppliers(Office::Reports::TFormSuppliers &dialog,
                                                   const ReportQueryRunner &runQuery, DbQuery &query)
{
    const QList<PickedSupplier> suppliers = LoadSuppliers(runQuery, query);
    // Without suppliers there is nothing to choose, so after the message the program is told to
    // end.
    if (suppliers.isEmpty()) {
        Messages::show(QStringLiteral("There is no Suppliers!"), QApplication::applicationDisplayName());
        EndOfficeProgram();
        return std::nullopt;
    }
    QStringList lines;
    for (const PickedSupplier &supplier : suppliers)
        lines << NameIdItem::format(supplier.name, QString::number(supplier.id));
    dialog.SetItems(lines);
    if (Dialogs::exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The dialog's lines were built in the order of suppliers, so an index in one fits the other
    // and the text need not be parsed back.
    QList<PickedSupplier> ticked;
    for (int index = 0; index < suppliers.size(); ++index) {
        if (dialog.Checked(index))
            ticked.append(suppliers[index]);
    }
    return ticked;
}

std::optional<QList<PickedSupplier>> CheckDatesAndPickSuppliers(const QDate &first, const QDate &second,
                                                                const QString &dateMessage,
                                                                Office::Reports::TFormSuppliers &dialog)
{
    // Equal dates pass, which makes a one-day range possible.
    if (first > second) {
        Office::DMDB->ShowMsg(dateMessage);
        return std::nullopt;
    }
    return PickSuppliers(dialog, ReportShellForm::QueryRunner(), Office::DMDB->DBQueryRemote1);
}
