/*
 * Builds complete demo shops in temporary folders and then opens the resulting databases, ini
 * files and folders directly to check what is in them. A test first runs create(), and only then
 * connects to the embedded databases under the back-office and till folders, so the checks see
 * what was really written and not what DemoShop reports. Back office and till are compared table
 * by table, the sample takings are checked with SQL over whole tables, and the supplier returns
 * are run through ReturnStore as real data. The tests share no state, only two small query
 * helpers.
 */
#include "tools/demoshop/demoshop.h"

#include "core/masterdatadelivery.h"
#include "distribution/harvester/tilllist.h"
#include "office/purchasing/sendback/returnstore.h"

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/files/inifile.h"
#include "platform/files/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

namespace {
// The text is appended as it stands after FROM, so callers may pass a condition along with the
// table: "TENDERS WHERE TYPE = 'CHEQUE'" counts just those rows. Nothing is quoted or bound, so it
// is meant for fixed text written in the tests. COUNT gives one row even for an empty table, which
// is why the result is read without checking eof().
int countRows(DbSession &session, const QString &table)
{
    DbQuery query(session, QStringLiteral("SELECT COUNT(*) AS N FROM ") + table);
    query.exec();
    return query.integer(QStringLiteral("N"));
}
}

TEST(DemoShopTest, TillReceivesTheBackOfficeMasterDataAndSettingsPointAtIt)
{
    QTemporaryDir root;
    DemoShop shop(root.path());
    ASSERT_TRUE(shop.create()) << shop.errorText().toStdString();

    // The live and the training database have the same folder name on both sides, so one name
    // finds the pair to compare.
    for (const QString &name : {QStringLiteral("DATARETAIL"), QStringLiteral("DATARETAILTRAIN")}) {
        DbSession office;
        office.connect(DbConnectionSettings::embedded(Paths::join(shop.backOfficeFolder(), name)));
        DbSession till;
        till.connect(DbConnectionSettings::embedded(Paths::join(shop.tillRootFolder(), name)));
        // The table list is the delivery's own, so a table added to the delivery is checked here
        // without a change to the test.
        for (const QString &table : MasterDataDelivery::tables()) {
            const int rows = countRows(office, table);
            // Needed before the comparison below, since two empty tables would also agree, 0 with
            // 0.
            EXPECT_GT(rows, 0) << table.toStdString();
            EXPECT_EQ(countRows(till, table), rows) << table.toStdString();
        }
        // Sales never travel to the till with the master data.
        EXPECT_EQ(countRows(till, QStringLiteral("PAPERMONEY")), 0);
    }

    IniFile till(Paths::join(shop.tillRootFolder(), QStringLiteral("SetupPOS.ini")));
    // The connection is made from the DBHost and DBName found in the till's ini, not from the
    // folder the test already knows. It therefore fails if the settings lead anywhere but to a
    // database with staff in it.
    const auto settings = DbConnectionSettings::fromSettings(
        till.readString(QStringLiteral("Database"), QStringLiteral("DBHost"), QString()),
        till.readString(QStringLiteral("Database"), QStringLiteral("DBName"), QString()), QString(), QString());
    DbSession fromTill;
    fromTill.connect(settings);
    EXPECT_GT(countRows(fromTill, QStringLiteral("STAFF")), 0);

    // The data poll's till list names the demo till by its root folder, ready to receive.
    TillList tills;
    ASSERT_TRUE(tills.load(Paths::join(shop.programDataFolder(), QStringLiteral("Quorlan/BriskoBO/harvester/Tills.txt"))));
    // Must stop the test on failure, because the next check reads entry 0.
    ASSERT_EQ(tills.count(), 1);
    // tillRoot() gives the folder with a closing slash and tillRootFolder() without one, hence the
    // added character.
    EXPECT_EQ(TillList::tillRoot(tills.tillShare(0)), shop.tillRootFolder() + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(Paths::join(shop.tillRootFolder(), MasterDataDelivery::PollFolderName)).isDir());

    // The sample label layouts wait in the back office's labels folder.
    const QDir labels(Paths::join(shop.programDataFolder(), QStringLiteral("Quorlan/BriskoBO/labels")));
    // The whole list is compared in name order, so an additional layout fails the test just as a
    // missing one does. A layout added to the samples has to be added here too.
    EXPECT_EQ(labels.entryList({QStringLiteral("*.LBL")}, QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("A4-3x8.LBL"), QStringLiteral("ROLL-58x40.LBL")}));
    // The background picture is not matched by the *.LBL filter above, so it is looked for by
    // itself.
    EXPECT_TRUE(labels.exists(QStringLiteral("A4-3x8.png")));
}

TEST(DemoShopTest, MakingItAgainReplacesTheOldShop)
{
    QTemporaryDir root;
    DemoShop shop(root.path());
    ASSERT_TRUE(shop.create());
    {
        // This session lives in its own block so that it is destroyed before create() runs again
        // and replaces the database it was connected to.
        DbSession office;
        office.connect(DbConnectionSettings::embedded(Paths::join(shop.backOfficeFolder(), QStringLiteral("DATARETAIL"))));
        // Emptying the table marks the old shop: if the second create() kept the old database, the
        // final count would still be 0.
        office.execute(QStringLiteral("DELETE FROM PRODUCTS"));
    }
    ASSERT_TRUE(shop.create()) << shop.errorText().toStdString();
    DbSession office;
    office.connect(DbConnectionSettings::embedded(Paths::join(shop.backOfficeFolder(), QStringLiteral("DATARETAIL"))));
    EXPECT_GT(countRows(office, QStringLiteral("PRODUCTS")), 0);
}

TEST(DemoShopTest, CardTerminalIsChosenAndTheFileExchangeHasItsFolders)
{
    EXPECT_EQ(DemoShop::cardTerminalType(QString()), 0);
    EXPECT_EQ(DemoShop::cardTerminalType(QStringLiteral("files")), 3);
    EXPECT_EQ(DemoShop::cardTerminalType(QStringLiteral("modem")), -1);

    QTemporaryDir root;
    DemoShop shop(root.path(), DemoShop::cardTerminalType(QStringLiteral("library")));
    ASSERT_TRUE(shop.create()) << shop.errorText().toStdString();
    IniFile till(Paths::join(shop.tillRootFolder(), QStringLiteral("SetupPOS.ini")));
    // The default of -1 is no terminal type, so a missing key fails here instead of passing for a
    // real setting.
    EXPECT_EQ(till.readInteger(QStringLiteral("PDQ"), QStringLiteral("PDQTypeID"), -1), 2);
    // The till has type 2 here, not the file exchange, yet the exchange's settings and folders are
    // still expected to be there.
    IniFile files(shop.cardTerminalSettingsFile());
    const QString commands = files.readString(QStringLiteral("general"), QStringLiteral("CmdDir"), QString());
    // PdqResponder forms its paths by joining folder and file name as plain text, so the folder is
    // expected to bring its own slash.
    EXPECT_TRUE(commands.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(commands).isDir());
    EXPECT_TRUE(QFileInfo(files.readString(QStringLiteral("receipt"), QStringLiteral("RctDir"), QString())).isDir());
}

TEST(DemoShopTest, BackOfficeHoldsSixMonthsOfTakingsWhoseTendersPayEachSale)
{
    QTemporaryDir root;
    DemoShop shop(root.path());
    ASSERT_TRUE(shop.create()) << shop.errorText().toStdString();
    DbSession office;
    office.connect(DbConnectionSettings::embedded(Paths::join(shop.backOfficeFolder(), QStringLiteral("DATARETAIL"))));

    // Six months up to today at two tills of each selling branch.
    DbQuery days(office, QStringLiteral("SELECT COUNT(DISTINCT DATE) AS N, MIN(DATE) AS FIRST, MAX(DATE) AS LAST "
                                        "FROM TRANSACTIONS WHERE BRANCH_ID = :BRANCH AND POS_ID = :TILL"));
    // One query serves the four tills; only the bound values change between runs.
    for (const auto &[branch, till] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{3, 1}, std::pair{3, 2}}) {
        days.bindValue(QStringLiteral("BRANCH"), branch);
        days.bindValue(QStringLiteral("TILL"), till);
        days.exec();
        // Today and the 182 days before it make 183 dates. With the first and last date fixed by
        // the next two checks, a count of 183 proves that no day in between is missing.
        EXPECT_EQ(days.integer(QStringLiteral("N")), 183) << branch << "/" << till;
        EXPECT_EQ(days.date(QStringLiteral("FIRST")), QDate::currentDate().addDays(-182)) << branch << "/" << till;
        EXPECT_EQ(days.date(QStringLiteral("LAST")), QDate::currentDate()) << branch << "/" << till;
    }
    // The demo till's own numbers stay free.
    DbQuery demoTill(office, QStringLiteral("SELECT COUNT(*) AS N FROM TRANSACTIONS WHERE BRANCH_ID = 1 AND POS_ID = 1"));
    demoTill.exec();
    EXPECT_EQ(demoTill.integer(QStringLiteral("N")), 0);

    // Every kind of line, tender and drawer event the sales reports list.
    const QStringList present = {
        QStringLiteral("TRANSACTIONS WHERE RETURN IS NOT NULL AND QUANTITY < 0"),
        QStringLiteral("TRANSACTIONS WHERE DISCOUNT > 0 AND RETAIL_PRICE = EACH_SOLD_PRICE + DISCOUNT"),
        QStringLiteral("TRANSACTIONS WHERE PLU IS NULL AND DESCRIPTION = 'GIFT VOUCHER'"),
        QStringLiteral("TRANSACTIONS WHERE PLU IS NULL AND DESCRIPTION = 'OPEN DEPARTMENT' AND DEPT_ID IS NOT NULL"),
        QStringLiteral("TENDERS WHERE TYPE = 'CASH' AND AMOUNT < 0"),
        QStringLiteral("TENDERS WHERE TYPE = 'CREDITCARD' AND NAME = 'VISA'"),
        QStringLiteral("TENDERS WHERE TYPE = 'CREDITCARD' AND NAME = 'MASTERCARD'"),
        QStringLiteral("TENDERS WHERE TYPE = 'CHEQUE'"),
        QStringLiteral("TENDERS WHERE TYPE = 'GIFTVOUCHER'"),
        QStringLiteral("TENDERS WHERE TYPE = 'CREDITNOTE' AND AMOUNT < 0"),
        QStringLiteral("TENDERS WHERE TYPE = 'CREDITNOTE' AND AMOUNT > 0"),
        QStringLiteral("OPENTILL WHERE TYPE = 'NOSALE'"),
        QStringLiteral("OPENTILL WHERE TYPE = 'PAYOUT' AND AMOUNT < 0"),
        QStringLiteral("OPENTILL WHERE TYPE = 'PAYIN' AND AMOUNT > 0"),
    };
    for (const QString &rows : present)
        EXPECT_GT(countRows(office, rows), 0) << rows.toStdString();

    // Saturday is the busiest day; sales fall within opening hours.
    DbQuery busiest(office, QStringLiteral("SELECT DATE, COUNT(DISTINCT TRANSACTION_NO) AS N FROM TRANSACTIONS "
                                           "WHERE BRANCH_ID = 1 AND POS_ID = 2 GROUP BY DATE ORDER BY N DESC, DATE"));
    // The first row is the busiest day because of the descending count, and the earlier date wins
    // a tie. Distinct transaction numbers are counted, as a sale with three lines would otherwise
    // count three times.
    busiest.exec();
    EXPECT_EQ(busiest.date(QStringLiteral("DATE")).dayOfWeek(), Qt::Saturday);
    // The opening time itself is allowed and the closing time is not: 09:00:00 passes, 17:30:00
    // does not.
    EXPECT_EQ(countRows(office, QStringLiteral("TRANSACTIONS WHERE TIME < '09:00:00' OR TIME >= '17:30:00'")), 0);

    // Branch 3 sells the jacket at its own price.
    EXPECT_EQ(countRows(office, QStringLiteral("TRANSACTIONS WHERE BRANCH_ID = 3 AND PLU = '0000000400' "
                                               "AND ABS(QUANTITY * EACH_SOLD_PRICE + DISCOUNT) <> ABS(QUANTITY) * 119")), 0);
    // A sold line's DISCOUNT is what the whole line takes off its list price.
    EXPECT_GT(countRows(office, QStringLiteral("TRANSACTIONS WHERE QUANTITY > 1 AND DISCOUNT > 0")), 0);
    // Two items at 10.00 with a DISCOUNT of 3.00 must total 17.00; a discount taken per item would
    // give 14.00. At a quantity of 1 both readings agree, so the check before this one first makes
    // sure that discounted lines of more than one item exist.
    EXPECT_EQ(countRows(office, QStringLiteral("TRANSACTIONS WHERE QUANTITY > 0 "
                                               "AND QUANTITY * RETAIL_PRICE - DISCOUNT <> TOTAL_PRICE")), 0);
    // A returned line is stored as the till stores it: its prices negated, so that what its
    // figures say and its DISCOUNT agree on every line, returns included.
    EXPECT_GT(countRows(office, QStringLiteral("TRANSACTIONS WHERE QUANTITY < 0 AND EACH_SOLD_PRICE < 0 "
                                               "AND RETAIL_PRICE < 0 AND TOTAL_PRICE < 0 AND COST_PRICE <= 0")), 0);
    // The check above shows that such negated lines exist; this one shows that no returned line
    // breaks the rule. A price of zero is accepted.
    EXPECT_EQ(countRows(office, QStringLiteral("TRANSACTIONS WHERE QUANTITY < 0 "
                                               "AND (EACH_SOLD_PRICE > 0 OR RETAIL_PRICE > 0 OR TOTAL_PRICE > 0)")), 0);
    // One formula covers both signs. Two items returned at a list price of 10.00 hold RETAIL_PRICE
    // -10.00 and TOTAL_PRICE -20.00, so 2 * -10.00 + 20.00 gives a DISCOUNT of 0. Without ABS the
    // same line would come to 40.00.
    EXPECT_EQ(countRows(office, QStringLiteral("TRANSACTIONS WHERE ABS(QUANTITY) * RETAIL_PRICE - TOTAL_PRICE "
                                               "<> DISCOUNT")), 0);

    // Only the staff whose rights allow it appear: SAM (no security level) sells nothing, and the
    // drawer's manager functions are ANNA's.
    EXPECT_EQ(countRows(office, QStringLiteral("TRANSACTIONS WHERE CASHIER NOT IN (1, 2)")), 0);
    EXPECT_EQ(countRows(office, QStringLiteral("TENDERS WHERE STAFF NOT IN (1, 2)")), 0);
    EXPECT_EQ(countRows(office, QStringLiteral("OPENTILL WHERE STAFF <> 1")), 0);

    // Every sale is paid exactly by its tenders (change rows included).
    DbQuery sales(office, QStringLiteral("SELECT TRANSACTION_NO, SUM(TOTAL_PRICE) AS TOTAL FROM TRANSACTIONS "
                                         "GROUP BY TRANSACTION_NO ORDER BY TRANSACTION_NO"));
    sales.exec();
    // The column name is quoted because TRANSACTION is a reserved word in SQL. A quoted name is
    // also matched by case, so it must stay in lower case.
    DbQuery paid(office, QStringLiteral("SELECT SUM(AMOUNT) AS PAID FROM TENDERS WHERE \"transaction\" = :NO"));
    int count = 0;
    for (; !sales.eof(); sales.next(), ++count) {
        paid.bindValue(QStringLiteral("NO"), sales.text(QStringLiteral("TRANSACTION_NO")));
        paid.exec();
        // Change is a negative tender: a sale of 17.00 paid with a 20.00 note has the rows 20.00
        // and -3.00, which add up to 17.00.
        EXPECT_EQ(paid.money(QStringLiteral("PAID")), sales.money(QStringLiteral("TOTAL")))
            << sales.text(QStringLiteral("TRANSACTION_NO")).toStdString();
    }
    // Four tills, 183 days and seven sales a day on average make at least 5124 sales. This also
    // keeps the loop above from passing on an empty result.
    EXPECT_GE(count, 4 * 183 * 7);
    EXPECT_GE(countRows(office, QStringLiteral("OPENTILL")), 4 * 183);
}

TEST(DemoShopTest, AFewProductsHavePicturesInTheBackOfficeAndAtTheTill)
{
    QTemporaryDir root;
    DemoShop shop(root.path());
    ASSERT_TRUE(shop.create()) << shop.errorText().toStdString();
    DbSession office;
    office.connect(DbConnectionSettings::embedded(Paths::join(shop.backOfficeFolder(), QStringLiteral("DATARETAIL"))));
    DbQuery named(office, QStringLiteral("SELECT PLU, IMAGE_FILENAME FROM PRODUCTS WHERE IMAGE_FILENAME <> '' ORDER BY PLU"));
    named.exec();
    int pictures = 0;
    for (; !named.eof(); named.next(), ++pictures) {
        const QString name = named.text(QStringLiteral("IMAGE_FILENAME"));
        // The picture is named after the product, so PLU 0000000400 would have 0000000400.jpg.
        EXPECT_EQ(name, named.text(QStringLiteral("PLU")) + QStringLiteral(".jpg"));
        // The same file name must be found in both folders, since the product row holds a name
        // without a path.
        for (const QString &folder : {Paths::join(shop.backOfficeFolder(), QStringLiteral("Images")),
                                      Paths::join(shop.tillRootFolder(), MasterDataDelivery::ImagesFolderName)}) {
            QFile file(Paths::join(folder, name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            // A JPEG file begins with these three bytes, so an empty file or another format under
            // a .jpg name fails.
            EXPECT_TRUE(file.read(3) == QByteArray("\xFF\xD8\xFF", 3)) << name.toStdString();
        }
    }
    EXPECT_GE(pictures, 3);
}

namespace {
// A branch without a stock row for the product counts as 0. The checks on the holding branch
// therefore accept both a row brought down to zero and no row at all.
qint64 stockAt(DbSession &session, const QString &plu, qint64 branch)
{
    DbQuery query(session);
    query.run(QStringLiteral("SELECT STOCK_QUANTITY FROM BRANCHSTOCK WHERE PLU = :plu AND BRANCH_ID = :branch"),
              {{QStringLiteral("plu"), plu}, {QStringLiteral("branch"), branch}});
    return query.eof() ? 0 : query.integer(QStringLiteral("STOCK_QUANTITY"));
}
}

// The demo's returns are saved as Sendback saves them: what they took off their source branch
// waits at the holding branch, and returning them to stock empties it again.
TEST(DemoShopTest, SupplierReturnsHoldTheirStockAtTheHoldingBranchUntilReturnedToStock)
{
    QTemporaryDir root;
    DemoShop shop(root.path());
    ASSERT_TRUE(shop.create()) << shop.errorText().toStdString();
    DbSession office;
    office.connect(DbConnectionSettings::embedded(Paths::join(shop.backOfficeFolder(), QStringLiteral("DATARETAIL"))));

    struct Line {
        QString number, plu;
        qint64 quantity, source;
    };
    QList<Line> lines;
    // Rows of one return for the same product are added together, so quantities of 2 and 3 become
    // one line of 5. MIN(SOURCE) picks a single branch for the group, which relies on those rows
    // sharing their source.
    DbQuery returns(office, QStringLiteral("SELECT NO, PLU, SUM(QTY) AS QTY, MIN(SOURCE) AS SOURCE FROM RETURNS "
                                           "WHERE STATUS IS NULL GROUP BY NO, PLU ORDER BY NO, PLU"));
    returns.exec();
    for (; !returns.eof(); returns.next())
        lines.append({returns.text(QStringLiteral("NO")), returns.text(QStringLiteral("PLU")),
                      returns.integer(QStringLiteral("QTY")), returns.integer(QStringLiteral("SOURCE"))});
    // Keeps the loops below from passing without doing anything, and makes lines[0] valid at the
    // end.
    ASSERT_GE(lines.size(), 2);

    QList<qint64> sourceBefore;
    for (const Line &line : lines) {
        EXPECT_NE(line.source, ReturnStore::HoldingBranch) << line.number.toStdString();
        // The holding stock must equal this one line's quantity, so the demo data may have a
        // product in only one open return; a second would raise the stock above it.
        EXPECT_EQ(stockAt(office, line.plu, ReturnStore::HoldingBranch), line.quantity) << line.plu.toStdString();
        // Taken for all lines before the first return is undone, in the order of lines, so that
        // the same index fits both lists later.
        sourceBefore.append(stockAt(office, line.plu, line.source));
    }

    ReturnStore store(office);
    QStringList numbers;
    for (const Line &line : lines)
        if (!numbers.contains(line.number))
            numbers.append(line.number);
    // returnToStock() works on a return number, and a return with several products has several
    // lines, so the numbers are first reduced to one of each.
    for (const QString &number : numbers)
        ASSERT_TRUE(store.returnToStock(number).done()) << number.toStdString();
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(stockAt(office, lines[i].plu, ReturnStore::HoldingBranch), 0) << lines[i].plu.toStdString();
        // With 8 in stock at the source and 3 on the return, 11 are expected afterwards.
        EXPECT_EQ(stockAt(office, lines[i].plu, lines[i].source), sourceBefore[i] + lines[i].quantity)
            << lines[i].plu.toStdString();
    }

    // The till's copy of the stock is the back office's as it was made.
    DbSession till;
    till.connect(DbConnectionSettings::embedded(Paths::join(shop.tillRootFolder(), QStringLiteral("DATARETAIL"))));
    // The returns were undone in the back-office database only, after the till had received its
    // data, so the till still shows the quantity held at first.
    EXPECT_EQ(stockAt(till, lines[0].plu, ReturnStore::HoldingBranch), lines[0].quantity);
}

// A shop made once is kept: choosing another card terminal changes that setting only.
TEST(DemoShopTest, AnExistingShopKeepsItsDataWhenItsCardTerminalChanges)
{
    QTemporaryDir root;
    DemoShop none(root.path());
    EXPECT_FALSE(none.exists());
    // In an empty folder the change must be refused, not answered by making a shop.
    EXPECT_FALSE(none.chooseCardTerminal());
    // Nothing in this test looks at sales, so the shop is made without them.
    none.setSampleTakings(false);
    ASSERT_TRUE(none.create()) << none.errorText().toStdString();
    EXPECT_TRUE(none.exists());
    const QString tillSettings = Paths::join(none.tillRootFolder(), QStringLiteral("SetupPOS.ini"));
    // Together with the emptied PRODUCTS table below, this marks the shop as used: a fresh
    // create() would fill the table again.
    IniFile(tillSettings).writeString(QStringLiteral("Till"), QStringLiteral("TillPOSID"), QStringLiteral("4"));
    {
        DbSession office;
        office.connect(DbConnectionSettings::embedded(Paths::join(none.backOfficeFolder(), QStringLiteral("DATARETAIL"))));
        office.execute(QStringLiteral("DELETE FROM PRODUCTS"));
    }

    // A second object on the same folder stands for a later run of the tool with another terminal,
    // so what it knows of the shop has to come from the disk.
    DemoShop files(root.path(), DemoShop::cardTerminalType(QStringLiteral("files")));
    ASSERT_TRUE(files.exists());
    ASSERT_TRUE(files.chooseCardTerminal()) << files.errorText().toStdString();

    // Read through a new IniFile made after the change, so the values come from the settings as
    // they are now.
    IniFile till(tillSettings);
    EXPECT_EQ(till.readInteger(QStringLiteral("PDQ"), QStringLiteral("PDQTypeID"), -1), 3);
    EXPECT_EQ(till.readInteger(QStringLiteral("Till"), QStringLiteral("TillPOSID"), -1), 4);
    EXPECT_TRUE(QFileInfo::exists(files.cardTerminalSettingsFile()));
    DbSession office;
    office.connect(DbConnectionSettings::embedded(Paths::join(files.backOfficeFolder(), QStringLiteral("DATARETAIL"))));
    // Still 0, so the products deleted earlier were not put back and the database was left as it
    // was.
    EXPECT_EQ(countRows(office, QStringLiteral("PRODUCTS")), 0);
}
