#include "till/sale/checkout/tillpapermoney.h"

#include "platform/db/dbcatalog.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/databasetest.h"
#include "platform/files/codepage1252.h"
#include "platform/messages/messages.h"
#include "testsupport/programdata.h"
#include "testsupport/qstringprinter.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/peripherals/receiptprinting.h"
#include "till/foundation/peripherals/simulatedprinter.h"
#include "till/foundation/peripherals/tillperipheraldevices.h"
#include "till/sale/checkout/receipttext.h"
#include "till/sale/checkout/salerecords.h"
#include "till/sale/checkout/tendering.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>

namespace {

const QString dashes(56, u'-');

// Where a till reaches the back office: the test's database, as DBHost and DBName name it.
void pointAtOffice(TPOSSetupClass &settings, const DbConnectionSettings &office)
{
    if (office.isEmbedded()) {
        const QFileInfo folder(office.embeddedFolder);
        settings.DBHost = folder.absolutePath();
        settings.DBName = folder.fileName();
    } else {
        settings.DBHost = office.host + u':' + QString::number(office.port);
        settings.DBName = office.databaseName;
        settings.DBUser = office.userName;
        settings.DBPassword = office.password;
    }
}

// One till around its tender keys: its own local database, the back office under test, a sale
// of the lines given, and the real tendering, paper money and sale records. Every message goes
// to the test's script.
class PaperMoneyTill : public TenderingSite
{
public:
    PaperMoneyTill(int tillId, const DbConnectionSettings &office)
        : tendering(*this, outstanding)
        , m_tillId(tillId)
        , m_office(office)
    {
        const QString localFolder = local.filePath(QStringLiteral("DATARETAIL"));
        DbSession::createEmbeddedDatabase(localFolder);
        open();
        SchemaLoader(SchemaLoader::findSchemaFile()).createTables(db->SessionLocal);
    }

    ~PaperMoneyTill() override { close(); }

    // POS ends without warning (its objects are simply dropped) and starts again on the same
    // local database, sending what waits as its start-up does.
    void restart()
    {
        close();
        stopAt = Stop::Never;
        stopped = false;
        open();
        lines.clear();
        tendering.InitTenderGrid();
    }

    // The till's own database made afresh (after a repair): its sale numbers start again.
    void makeDatabaseAfresh()
    {
        close();
        const QString localFolder = local.filePath(QStringLiteral("DATARETAIL"));
        QDir(localFolder).removeRecursively();
        DbSession::createEmbeddedDatabase(localFolder);
        open();
        SchemaLoader(SchemaLoader::findSchemaFile()).createTables(db->SessionLocal);
        saved.clear();
        lines.clear();
        tendering.InitTenderGrid();
    }

    void startSale(const QList<Money> &prices, bool giftVoucher = false)
    {
        lines.clear();
        for (const Money &price : prices) {
            SaleLine line;
            line.kind = giftVoucher ? SaleLine::Kind::GiftVoucher : SaleLine::Kind::Product;
            line.description = giftVoucher ? QStringLiteral("GIFT VOUCHER") : QStringLiteral("SHIRT");
            line.priceEach = price;
            line.retail = price;
            lines << line;
        }
        tendering.InitTenderGrid();
        entry.clear();
    }

    int localCount(const QString &table)
    {
        DbQuery query(db->SessionLocal, QStringLiteral("SELECT COUNT(*) AS N FROM ") + table);
        query.exec();
        return int(query.integer(QStringLiteral("N")));
    }

    // TenderingSite.
    bool IsSaleEmpty() override { return lines.isEmpty(); }
    Money SaleTotal() override
    {
        Money total;
        for (const SaleLine &line : std::as_const(lines))
            total += line.lineTotal();
        return total;
    }
    void CalcTotals() override
    {
        outstanding = SaleTotal();
        entry.clear();
    }
    void FillSale(FinishedSale &sale) override
    {
        sale.lines = lines;
        sale.subTotal = SaleTotal();
    }
    void NewSale() override
    {
        lines.clear();
        tendering.InitTenderGrid();
    }
    QString EntryText() override { return entry; }
    void SetEntry(const QString &value, bool) override { entry = value; }
    void ShowTenders(bool) override {}
    void TendersChanged() override {}
    void SetSyncFlag(bool) override {}
    QString PaperMoneyRefusal() override { return hws->Settings->PaperMoneyRefusal(); }
    bool CheckSecurity(const QString &right) override
    {
        rightsAsked << right;
        return !refusedRights.contains(right);
    }
    void ShowMsg(const QString &value, const QString &caption) override { hws->ShowMsg(value, caption); }
    bool ShowConfirm(const QString &value) override { return hws->ShowConfirm(value); }
    void LogException(const QString &value) override { hws->LogException(value); }
    void DisplayValues(const QString &, const QString &, const QString &) override {}
    QStringList CardTypeNames(bool) override { return {}; }
    std::optional<QString> ChooseCardType() override { return std::nullopt; }
    bool AskChange(const QString &changeType, const QString &changeText, bool) override
    {
        if (stopped)
            return false;
        changeDialogs << changeType + u' ' + changeText;
        return changeAnswers.isEmpty() ? true : changeAnswers.takeFirst();
    }
    bool SaveSale(FinishedSale &sale, QString &error) override
    {
        if (stopAt == Stop::BeforeSave)
            stopped = true;
        if (stopped)
            return false;
        if (!SaleRecords(*db).Save(sale, error))
            return false;
        saved << sale;
        return true;
    }
    std::optional<QString> AskPaperMoneyNumber(const QString &title) override
    {
        dialogTitles << title;
        if (typedNumbers.isEmpty())
            return std::nullopt;
        return typedNumbers.takeFirst();
    }
    std::optional<Money> CheckPaperMoney(const QString &serial, const QString &type) override
    {
        return paper->Check(serial, type);
    }
    bool RedeemPaperMoney(const PaperMoneyQueues &queues, QString &refusedType) override
    {
        return paper->RedeemTendered(queues, refusedType) != TillPaperMoney::Redemption::Refused;
    }
    void UndoPaperMoney() override
    {
        if (!stopped)
            paper->UndoRedemptions();
    }
    void SyncPaperMoney(const FinishedSale &sale, PaperMoneyQueues &) override
    {
        if (stopAt == Stop::AfterSave)
            stopped = true;
        if (!stopped)
            paper->Sync(sale);
    }
    void PrintReceipt(const FinishedSale &) override {}

    // Where the till stops dead during a sale: from there on it does nothing more until it is
    // restarted.
    enum class Stop { Never, BeforeSave, AfterSave };
    Stop stopAt = Stop::Never;
    bool stopped = false;
    // The retry rule's clock.
    QDateTime now = QDateTime(QDate(2026, 12, 18), QTime(9, 0));

    QTemporaryDir local;
    std::unique_ptr<TDMHWS> hws;
    std::unique_ptr<Till::TDMDB> db;
    ReceiptText text;
    std::unique_ptr<TillPaperMoney> paper;
    Money outstanding;
    Tendering tendering;
    QList<SaleLine> lines;
    QString entry;
    QStringList rightsAsked;
    QStringList refusedRights;
    QStringList dialogTitles;
    QStringList typedNumbers;
    QStringList changeDialogs;
    QList<bool> changeAnswers;
    QList<FinishedSale> saved;

private:
    void open()
    {
        hws = std::make_unique<TDMHWS>();
        EXPECT_TRUE(hws->InitSettings());
        hws->Settings->TillBranchID = 1;
        hws->Settings->TillPOSID = m_tillId;
        pointAtOffice(*hws->Settings, m_office);
        db = std::make_unique<Till::TDMDB>(*hws);
        db->SetSetup(hws->Settings.get());
        db->SessionLocal.connect(DbConnectionSettings::embedded(local.filePath(QStringLiteral("DATARETAIL"))));
        db->UserID = QStringLiteral("2");
        db->FirstName = QStringLiteral("TOM");
        db->SecurityLevel = QStringLiteral("1");
        text.MemoRctHead = {QStringLiteral("QUORLAN"), QStringLiteral("1 HIGH STREET")};
        text.MemoRctFoot = {QStringLiteral("THANK YOU")};
        paper = std::make_unique<TillPaperMoney>(*hws, *db, text, [this] { return now; });
    }

    void close()
    {
        paper.reset();
        db.reset();
        hws.reset();
    }

    int m_tillId;
    DbConnectionSettings m_office;
};

Money money(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

// The back office under test (SQLite or PostgreSQL) with every table, and the tills on it.
class PaperMoneyTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        ASSERT_TRUE(programData.isValid());
        QDir().mkpath(programData.filePath(QStringLiteral("Quorlan/briskopos")));
    }

    void TearDown() override
    {
        tills.clear();
        SchemaDatabaseTest::TearDown();
    }

    PaperMoneyTill &till(int tillId = 1)
    {
        tills.push_back(std::make_unique<PaperMoneyTill>(tillId, settings()));
        return *tills.back();
    }

    void addNote(const QString &serial, const QString &type, const char *amount, const QVariant &redeemed = false,
                 const QDate &redeemedOn = QDate())
    {
        DbQuery query(session());
        query.run(QStringLiteral("INSERT INTO PAPERMONEY (SERIAL_NO, TYPE, AMOUNT, REDEEMED, REDEEMED_DATE) "
                                 "VALUES (:SERIAL, :TYPE, :AMOUNT, :REDEEMED, :DATE)"),
                  {{"SERIAL", serial}, {"TYPE", type}, {"AMOUNT", QVariant::fromValue(money(amount))},
                   {"REDEEMED", redeemed}, {"DATE", redeemedOn}});
    }

    // Every PAPERMONEY row as "serial type amount redeemed", in serial order.
    QStringList notes()
    {
        DbQuery query(session(), QStringLiteral("SELECT * FROM PAPERMONEY ORDER BY SERIAL_NO"));
        query.exec();
        QStringList rows;
        for (; !query.eof(); query.next()) {
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(query.text("SERIAL_NO"), query.text("TYPE"), query.money("AMOUNT").toText(),
                             !query.isNull("REDEEMED") && query.boolean("REDEEMED") ? QStringLiteral("redeemed")
                                                                                      : QStringLiteral("open"));
        }
        return rows;
    }

    // The till cannot reach its back office.
    static void cutOff(PaperMoneyTill &till)
    {
        till.hws->Settings->DBHost = QStringLiteral("/nonexistent/backoffice");
        till.hws->Settings->DBName = QStringLiteral("DATARETAIL");
    }

    // A gift voucher of 20.00 sold while the back office is away, the cashier giving up on it.
    void sellVoucherWhileCutOff(PaperMoneyTill &till)
    {
        cutOff(till);
        till.startSale({money("20.00")}, true);
        messages.answerNext(false);
        till.entry = "20";
        till.tendering.ButtonTendCashClick();
    }

    static QStringList receiptFile(PaperMoneyTill &till, const QString &type, const QString &serial)
    {
        QFile file(till.hws->ReceiptsFolder(type) + serial + QStringLiteral(".txt"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = CodePage1252::decodeFile(file.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    ScopedProgramData programData;
    ScriptedMessages messages;
    std::vector<std::unique_ptr<PaperMoneyTill>> tills;
};

TEST_P(PaperMoneyTest, FirstCreditNoteOfAnEmptyTableWithItsReceiptLineByLine)
{
    PaperMoneyTill &till1 = till(1);
    till1.startSale({money("-5.00")});
    till1.tendering.ButtonTendCNoteClick();  // a refund paid out as a credit note

    ASSERT_EQ(till1.saved.size(), 1);
    EXPECT_EQ(notes(), QStringList{"0101100001 CREDITNOTE 5.00 open"});
    DbQuery issued(session(), QStringLiteral("SELECT * FROM PAPERMONEY"));
    issued.exec();
    EXPECT_EQ(issued.integer("ISSUED_BY"), 2);
    EXPECT_EQ(issued.integer("ISSUED_BRANCH"), 1);
    EXPECT_EQ(issued.text("TRANSACTION_NO"), till1.saved.first().transactionNo);
    EXPECT_EQ(issued.date("ISSUED_DATE"), QDate::currentDate());

    const QStringList lines = receiptFile(till1, "CREDITNOTE", "0101100001");
    ASSERT_EQ(lines.size(), 16);
    const QStringList expected = {"QUORLAN", "1 HIGH STREET", dashes, lines.at(3), dashes,
                                  QString(21, u' ') + "CREDITNOTE RECEIPT", dashes, QString(), "AMOUNT   : 5.00",
                                  "SERIAL NO: 0101100001", QString(), dashes, "PRINTED BY: TOM", dashes, "THANK YOU"};
    for (int index = 0; index < 16; ++index)
        EXPECT_EQ(lines.at(index), expected.value(index, "0101100001")) << index;
    EXPECT_TRUE(lines.at(3).endsWith(" B1 T1 ")) << lines.at(3).toStdString();
    EXPECT_TRUE(till1.paper->ReceiptLines("CREDITNOTE", "0101100001", money("5"), "TOM").endsWith("0101100001"));
    // The new row is in the till log, field by field.
    QFile log(till1.hws->LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logText.contains("PAPERMONEY")) << logText.toStdString();
    EXPECT_TRUE(logText.contains("0101100001")) << logText.toStdString();
}

TEST_P(PaperMoneyTest, NumberFollowsTheLastSerialsIdAndStepsPastStoredSerials)
{
    DbQuery query(session());
    query.run("INSERT INTO PAPERMONEY (ID, SERIAL_NO, TYPE, AMOUNT, REDEEMED) VALUES (41, '0101199999', 'CREDITNOTE', 1, :F)",
              {{"F", false}});
    query.run("INSERT INTO PAPERMONEY (ID, SERIAL_NO, TYPE, AMOUNT, REDEEMED) VALUES (7, '0101100042', 'CREDITNOTE', 1, :F)",
              {{"F", false}});
    DbCatalog::resetAutoIncrement(session(), "PAPERMONEY");

    PaperMoneyOffice office(session(), {1, 1, 2});
    EXPECT_EQ(office.Issue("CREDITNOTE", money("3"), "010100000001", 1, QDateTime::currentDateTime()), "0101100043");
    EXPECT_EQ(PaperMoneyOffice::Serial(1, 2, "GIFTVOUCHER", 18), "0102200018");
    EXPECT_EQ(PaperMoneyOffice::Serial(1, 2, "CREDITNOTE", 18), "0102100018");
    EXPECT_EQ(PaperMoneyOffice::Serial(100, 2, "CREDITNOTE", 123456), "100021123456");  // never cut
}

TEST_P(PaperMoneyTest, VoucherWorthMoreThanTheSaleIsRedeemedAndTheChangeIsANewVoucher)
{
    addNote("0101200002", "GIFTVOUCHER", "25.00");
    PaperMoneyTill &till1 = till(1);
    till1.startSale({money("10.00")});
    till1.typedNumbers = {"0101200002"};
    till1.tendering.ButtonTendGiftVClick();

    EXPECT_EQ(till1.dialogTitles, QStringList{"Gift Voucher"});
    EXPECT_EQ(till1.rightsAsked, QStringList{"Gift Voucher"});
    EXPECT_EQ(till1.changeDialogs, QStringList{"GIFTVOUCHER 15.00"});
    ASSERT_EQ(till1.saved.size(), 1);
    EXPECT_EQ(notes(), (QStringList{"0101200002 GIFTVOUCHER 25.00 redeemed", "0101200003 GIFTVOUCHER 15.00 open"}));
    EXPECT_EQ(receiptFile(till1, "GIFTVOUCHER", "0101200003").value(9), "SERIAL NO: 0101200003");
    DbQuery redeemed(session(), "SELECT * FROM PAPERMONEY WHERE SERIAL_NO = '0101200002'");
    redeemed.exec();
    EXPECT_EQ(redeemed.integer("REDEEMED_BY"), 2);
    EXPECT_EQ(redeemed.integer("REDEEMED_BRANCH"), 1);
    EXPECT_EQ(redeemed.date("REDEEMED_DATE"), QDate::currentDate());
}

TEST_P(PaperMoneyTest, CreditNoteThenCashGivesCashChangeAndNoNewNote)
{
    addNote("0101100001", "CREDITNOTE", "10.00");
    PaperMoneyTill &till1 = till(1);
    till1.startSale({money("30.00")});
    till1.entry = "0101100001";  // scanned from the note
    till1.tendering.ButtonTendCNoteClick();
    EXPECT_TRUE(till1.dialogTitles.isEmpty());
    EXPECT_EQ(till1.outstanding, money("20.00"));
    till1.entry = "50";
    till1.tendering.ButtonTendCashClick();

    EXPECT_EQ(till1.changeDialogs, QStringList{"CASH 30.00"});
    EXPECT_EQ(notes(), QStringList{"0101100001 CREDITNOTE 10.00 redeemed"});
}

TEST_P(PaperMoneyTest, RefundByCreditNoteKeyAndItsLimit)
{
    PaperMoneyTill &till1 = till(1);
    till1.startSale({money("-12.00")});
    till1.entry = "15";
    till1.tendering.ButtonTendCNoteClick();
    EXPECT_TRUE(messages.sawText("Credit Note amount cannot be greater than refund amount."));
    EXPECT_TRUE(till1.saved.isEmpty());
    EXPECT_EQ(till1.outstanding, money("-12.00"));

    till1.entry.clear();
    till1.tendering.ButtonTendCNoteClick();
    ASSERT_EQ(till1.saved.size(), 1);
    EXPECT_EQ(notes(), QStringList{"0101100001 CREDITNOTE 12.00 open"});
    // The change row (0.00 as a credit note) first, then the tender.
    DbQuery tender(till1.db->SessionLocal, "SELECT AMOUNT FROM TENDERS WHERE TYPE = 'CREDITNOTE' ORDER BY ID");
    tender.exec();
    ASSERT_EQ(tender.recordCount(), 2);
    EXPECT_TRUE(tender.money("AMOUNT").isZero());
    tender.next();
    EXPECT_EQ(tender.money("AMOUNT"), money("-12.00"));
}

TEST_P(PaperMoneyTest, RefusedTendersTakeNothing)
{
    addNote("0101100001", "CREDITNOTE", "10.00");
    addNote("0101100005", "CREDITNOTE", "10.00", true, QDate(2024, 3, 4));
    addNote("0101200009", "GIFTVOUCHER", "10.00");
    PaperMoneyTill &till1 = till(1);
    till1.startSale({money("30.00")});

    struct Case
    {
        const char *serial;
        bool giftVoucher;
        QString message;
    };
    const QString redeemedOn = QLocale::system().toString(QDate(2024, 3, 4), QLocale::ShortFormat);
    const Case cases[] = {
        {"0101999999", false, "Serial number not recognized, please check and try again."},
        {"0101100005", false, "CREDITNOTE has already been Redeemed on: " + redeemedOn},
        {"0101200009", false, "Serial number not recognized, please check and try again."},  // not a credit note
        {"0101100001", true, "Serial number not recognized, please check and try again."},   // not a voucher
    };
    for (const Case &test : cases) {
        messages.clear();
        till1.entry = test.serial;
        test.giftVoucher ? till1.tendering.ButtonTendGiftVClick() : till1.tendering.ButtonTendCNoteClick();
        EXPECT_EQ(messages.texts(), QStringList{test.message}) << test.serial;
        EXPECT_EQ(till1.entry, test.serial);
        EXPECT_EQ(till1.outstanding, money("30.00"));
    }

    messages.clear();
    till1.entry = "0101100001";
    till1.tendering.ButtonTendCNoteClick();
    till1.entry = "0101100001";
    till1.tendering.ButtonTendCNoteClick();
    EXPECT_EQ(messages.texts(), QStringList{"This credit note is already tendered in this sale."});
    EXPECT_EQ(till1.outstanding, money("20.00"));

    // The dialog given up, a right refused, an empty sale: nothing is taken.
    till1.entry.clear();
    till1.tendering.ButtonTendGiftVClick();
    EXPECT_EQ(till1.outstanding, money("20.00"));
    till1.refusedRights = {"Credit Note"};
    till1.entry = "0101100001";
    till1.tendering.ButtonTendCNoteClick();
    EXPECT_EQ(till1.rightsAsked.last(), "Credit Note");
    EXPECT_EQ(till1.outstanding, money("20.00"));
    EXPECT_EQ(notes().first(), "0101100001 CREDITNOTE 10.00 open");

    PaperMoneyTill &till2 = till(2);
    till2.startSale({});
    messages.clear();
    till2.tendering.ButtonTendCNoteClick();
    EXPECT_EQ(messages.texts(), QStringList{"Please enter an item first."});
}

TEST_P(PaperMoneyTest, EmptyRedeemedCountsAsNotRedeemed)
{
    addNote("0101100001", "CREDITNOTE", "8.00", QVariant());
    PaperMoneyTill &till1 = till(1);
    till1.startSale({money("8.00")});
    till1.entry = "0101100001";
    till1.tendering.ButtonTendCNoteClick();
    ASSERT_EQ(till1.saved.size(), 1);
    EXPECT_EQ(notes(), QStringList{"0101100001 CREDITNOTE 8.00 redeemed"});
}

TEST_P(PaperMoneyTest, TwoTillsTenderOneNoteAndOnlyTheFirstSaleIsSaved)
{
    addNote("0101100001", "CREDITNOTE", "10.00");
    addNote("0101200002", "GIFTVOUCHER", "5.00");
    PaperMoneyTill &till1 = till(1);
    PaperMoneyTill &till2 = till(2);
    till1.startSale({money("20.00")});
    till2.startSale({money("20.00")});
    till1.entry = "0101100001";
    till1.tendering.ButtonTendCNoteClick();
    till2.entry = "0101200002";
    till2.tendering.ButtonTendGiftVClick();
    till2.entry = "0101100001";
    till2.tendering.ButtonTendCNoteClick();  // both tills accepted the note

    till1.entry = "10";
    till1.tendering.ButtonTendCashClick();
    ASSERT_EQ(till1.saved.size(), 1);

    messages.clear();
    till2.entry = "5";
    till2.tendering.ButtonTendCashClick();
    EXPECT_TRUE(till2.saved.isEmpty());
    EXPECT_EQ(till2.localCount("TRANSACTIONS"), 0);
    EXPECT_EQ(till2.localCount("TENDERS"), 0);
    EXPECT_TRUE(messages.sawText("CREDITNOTE has already been Redeemed on: ")) << messages.texts().join('|').toStdString();
    // The credit-note row is cleared; the voucher stays tendered and is not redeemed yet.
    EXPECT_TRUE(till2.tendering.Grid().row(TenderGrid::CreditNoteRow).amount.isZero());
    EXPECT_EQ(till2.tendering.Grid().row(TenderGrid::GiftVoucherRow).amount, money("5.00"));
    EXPECT_TRUE(till2.tendering.PaperMoney.CreditNotesToRedeem.isEmpty());
    EXPECT_EQ(till2.outstanding, money("10.00"));
    EXPECT_EQ(notes(), (QStringList{"0101100001 CREDITNOTE 10.00 redeemed", "0101200002 GIFTVOUCHER 5.00 open"}));

    // Another tender finishes the sale at till 2 with the voucher.
    till2.entry = "10";
    till2.tendering.ButtonTendCashClick();
    ASSERT_EQ(till2.saved.size(), 1);
    EXPECT_EQ(notes(), (QStringList{"0101100001 CREDITNOTE 10.00 redeemed", "0101200002 GIFTVOUCHER 5.00 redeemed"}));
}

TEST_P(PaperMoneyTest, FailedLocalSaveTakesTheRedemptionBack)
{
    addNote("0101100001", "CREDITNOTE", "10.00");
    PaperMoneyTill &till1 = till(1);
    till1.db->SessionLocal.execute("DROP TABLE TENDERSZREAD");
    till1.startSale({money("10.00")});
    till1.changeAnswers = {true, false};  // OK fails to save; then Cancel
    till1.entry = "0101100001";
    till1.tendering.ButtonTendCNoteClick();

    EXPECT_TRUE(till1.saved.isEmpty());
    EXPECT_EQ(notes(), QStringList{"0101100001 CREDITNOTE 10.00 open"});
    DbQuery row(session(), "SELECT * FROM PAPERMONEY");
    row.exec();
    EXPECT_TRUE(row.isNull("REDEEMED_DATE"));
    EXPECT_TRUE(row.isNull("REDEEMED_BY"));
}

TEST_P(PaperMoneyTest, TwoTillsIssuingAtOnceGetDistinctSerials)
{
    constexpr int perTill = 15;
    std::atomic<int> failures = 0;
    const DbConnectionSettings office = settings();
    QStringList serials[2];
    const auto issueMany = [&](int tillIndex) {
        try {
            DbSession session;
            session.connect(office);
            // Both tills number the same type at the same branch, so they race for one serial.
            PaperMoneyOffice notes(session, {1, 1, 2});
            for (int index = 0; index < perTill; ++index) {
                const QString serial =
                    notes.Issue("GIFTVOUCHER", money("1"), "T", tillIndex * perTill + index + 1, QDateTime::currentDateTime());
                if (serial.isEmpty())
                    ++failures;
                serials[tillIndex] << serial;
            }
        } catch (const std::exception &) {
            ++failures;
        }
    };
    std::thread first(issueMany, 0);
    std::thread second(issueMany, 1);
    first.join();
    second.join();

    EXPECT_EQ(failures, 0);
    QStringList all = serials[0] + serials[1];
    all.removeDuplicates();
    EXPECT_EQ(all.size(), 2 * perTill);
    EXPECT_EQ(notes().size(), 2 * perTill);
}

TEST_P(PaperMoneyTest, BackOfficeDownAtTenderTimeTakesNothing)
{
    addNote("0101100001", "CREDITNOTE", "10.00");
    PaperMoneyTill &till1 = till(1);
    cutOff(till1);
    till1.startSale({money("10.00")});
    till1.entry = "0101100001";
    till1.tendering.ButtonTendCNoteClick();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(till1.outstanding, money("10.00"));
    EXPECT_TRUE(till1.tendering.PaperMoney.CreditNotesToRedeem.isEmpty());
    EXPECT_EQ(till1.entry, "0101100001");
}

TEST_P(PaperMoneyTest, BackOfficeDownAtSaveKeepsTheWorkAndSendsItOnceWithItsReceipts)
{
    addNote("0101100001", "CREDITNOTE", "10.00");
    PaperMoneyTill &till1 = till(1);
    till1.startSale({money("20.00")}, true);  // a gift voucher sold
    till1.entry = "0101100001";
    till1.tendering.ButtonTendCNoteClick();
    const DbConnectionSettings office = settings();
    cutOff(till1);
    messages.answerNext(true);   // retry: still down
    messages.answerNext(false);  // give up
    till1.entry = "10";
    till1.tendering.ButtonTendCashClick();

    ASSERT_EQ(till1.saved.size(), 1);
    EXPECT_EQ(messages.texts().mid(0, 2),
              (QStringList{"Cannot connect to back office, retry?", "Cannot connect to back office, retry?"}));
    EXPECT_TRUE(messages.sawText("kept at the till"));
    EXPECT_EQ(notes(), QStringList{"0101100001 CREDITNOTE 10.00 open"});
    EXPECT_EQ(till1.paper->Outbox().Count(), 2);

    // The note waiting for its redemption cannot pay again at this till.
    till1.startSale({money("5.00")});
    messages.clear();
    till1.entry = "0101100001";
    till1.tendering.ButtonTendCNoteClick();
    EXPECT_TRUE(messages.sawText("waits to be redeemed")) << messages.texts().join('|').toStdString();
    EXPECT_EQ(till1.outstanding, money("5.00"));

    // The back office is back at the next start: sent once.
    pointAtOffice(*till1.hws->Settings, office);
    EXPECT_EQ(till1.paper->SendQueued(), 2);
    EXPECT_EQ(till1.paper->SendQueued(), 0);
    EXPECT_EQ(till1.paper->Outbox().Count(), 0);
    EXPECT_EQ(notes(), (QStringList{"0101100001 CREDITNOTE 10.00 redeemed", "0101200002 GIFTVOUCHER 20.00 open"}));
    const QStringList receipt = receiptFile(till1, "GIFTVOUCHER", "0101200002");
    EXPECT_EQ(receipt.value(8), "AMOUNT   : 20.00");
    // Printed at the start, not with its sale: the slip names its sale.
    EXPECT_EQ(receipt.value(10), "SALE NO  : " + till1.saved.first().transactionNo);
    EXPECT_EQ(receipt.value(14), "PRINTED BY: TOM");
    DbQuery issued(session(), "SELECT TRANSACTION_NO FROM PAPERMONEY WHERE SERIAL_NO = '0101200002'");
    issued.exec();
    EXPECT_EQ(issued.text("TRANSACTION_NO"), till1.saved.first().transactionNo);
}

TEST_P(PaperMoneyTest, QueuedWorkGoesWithTheNextSaleThatReachesTheBackOfficeWhateverItHolds)
{
    PaperMoneyTill &till1 = till(1);
    const DbConnectionSettings office = settings();
    cutOff(till1);
    till1.startSale({money("20.00")}, true);  // a gift voucher sold while the back office is away
    messages.answerNext(false);               // no retry
    till1.entry = "20";
    till1.tendering.ButtonTendCashClick();
    ASSERT_EQ(till1.saved.size(), 1);
    ASSERT_EQ(till1.paper->Outbox().Count(), 1);

    // A plain sale while it is still away: the queue stays, and nobody is asked to retry.
    till1.startSale({money("5.00")});
    messages.clear();
    till1.entry = "5";
    till1.tendering.ButtonTendCashClick();
    ASSERT_EQ(till1.saved.size(), 2);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(till1.paper->Outbox().Count(), 1);

    // The back office is back: the next plain sale once the retry time has passed sends what
    // waits.
    pointAtOffice(*till1.hws->Settings, office);
    till1.now = till1.now.addSecs(TillPaperMoney::RetryAfterSeconds);
    till1.startSale({money("7.00")});
    till1.entry = "7";
    till1.tendering.ButtonTendCashClick();
    ASSERT_EQ(till1.saved.size(), 3);
    EXPECT_EQ(till1.paper->Outbox().Count(), 0);
    EXPECT_EQ(notes(), QStringList{"0101200001 GIFTVOUCHER 20.00 open"});
    EXPECT_EQ(receiptFile(till1, "GIFTVOUCHER", "0101200001").value(8), "AMOUNT   : 20.00");
}

TEST_P(PaperMoneyTest, NewNotesReceiptPrintsItsSerialAsTheBarcode)
{
    SimulatedPrinter device;
    ASSERT_TRUE(device.isValid());
    PaperMoneyTill &till1 = till(1);
    till1.hws->Settings->HWEnabled = true;
    till1.hws->Settings->PrtCOMPort = device.port();
    till1.hws->Settings->PrtBaudRate = 38400;
    till1.hws->SetPeripheralDevices(std::make_unique<TillPeripheralDevices>(device.io()));
    ASSERT_TRUE(till1.hws->StartPeripherals());
    const qsizetype before = device.received().size();

    till1.startSale({money("-7.50")});
    till1.tendering.ButtonTendGiftVClick();

    const QByteArray sent = device.received().mid(before);
    const QByteArray sel("\x1B\x3D\x01\x1B\x3D\x01", 6);
    const QByteArray barcode = sel + "\x1D\x77\x02" + sel + "\x1D\x68\x5A" + sel + "\n" + "\x1D\x6B\x45" + char(10)
        + "0101200001";
    EXPECT_TRUE(sent.contains(barcode)) << sent.toStdString();
    EXPECT_TRUE(sent.contains("AMOUNT   : 7.50"));
}

TEST_P(PaperMoneyTest, IssueAndRedemptionSentAgainAreKnownByTheSalesKey)
{
    PaperMoneyOffice office(session(), {1, 1, 2});
    const QDateTime now = QDateTime::currentDateTime();
    const QString first = office.Issue("GIFTVOUCHER", money("5"), "010100000007", 1, now);
    EXPECT_EQ(office.Issue("GIFTVOUCHER", money("5"), "010100000007", 1, now), first);
    const QString second = office.Issue("GIFTVOUCHER", money("6"), "010100000007", 2, now);
    EXPECT_NE(second, first);
    EXPECT_EQ(notes(), (QStringList{first + " GIFTVOUCHER 5.00 open", second + " GIFTVOUCHER 6.00 open"}));

    EXPECT_TRUE(office.Redeem("GIFTVOUCHER", first, now, "010100000009"));
    EXPECT_TRUE(office.Redeem("GIFTVOUCHER", first, now, "010100000009"));   // the same one again
    EXPECT_FALSE(office.Redeem("GIFTVOUCHER", first, now, "010100000012"));  // another sale
    EXPECT_EQ(office.RedeemedBy("GIFTVOUCHER", first), "010100000009");
    // Another sale's undoing leaves the redemption; the sale's own takes it back.
    EXPECT_TRUE(office.UndoRedeem("GIFTVOUCHER", first, "010100000012"));
    EXPECT_EQ(office.RedeemedBy("GIFTVOUCHER", first), "010100000009");
    EXPECT_TRUE(office.UndoRedeem("GIFTVOUCHER", first, "010100000009"));
    EXPECT_EQ(office.RedeemedBy("GIFTVOUCHER", first), QString());
    EXPECT_EQ(notes().first(), first + " GIFTVOUCHER 5.00 open");
}

TEST_P(PaperMoneyTest, StopAfterTheSaveLeavesTheSalesWorkToTheNextStart)
{
    addNote("0101100001", "CREDITNOTE", "10.00");
    PaperMoneyTill &till1 = till(1);
    till1.startSale({money("30.00")}, true);  // a gift voucher of 30.00 sold
    till1.entry = "0101100001";
    till1.tendering.ButtonTendCNoteClick();
    till1.stopAt = PaperMoneyTill::Stop::AfterSave;
    till1.entry = "20";
    till1.tendering.ButtonTendCashClick();
    ASSERT_EQ(till1.saved.size(), 1);
    const QString sale = till1.saved.first().transactionNo;
    // Stopped right after the save: the voucher is not issued, its work is kept with the sale.
    EXPECT_EQ(notes(), QStringList{"0101100001 CREDITNOTE 10.00 redeemed"});
    EXPECT_EQ(till1.paper->Outbox().Count(), 2);

    till1.restart();
    EXPECT_EQ(till1.paper->SendQueued(), 2);
    EXPECT_EQ(notes(), (QStringList{"0101100001 CREDITNOTE 10.00 redeemed", "0101200002 GIFTVOUCHER 30.00 open"}));
    DbQuery issued(session(), "SELECT TRANSACTION_NO, TRANSACTION_ITEM FROM PAPERMONEY WHERE SERIAL_NO = '0101200002'");
    issued.exec();
    EXPECT_EQ(issued.text("TRANSACTION_NO"), sale);
    EXPECT_EQ(issued.integer("TRANSACTION_ITEM"), 1);
    PaperMoneyOffice office(session(), {1, 1, 2});
    EXPECT_EQ(office.RedeemedBy("CREDITNOTE", "0101100001"), sale);
    EXPECT_EQ(receiptFile(till1, "GIFTVOUCHER", "0101200002").value(8), "AMOUNT   : 30.00");
    // The redemption sent again after the save was known as the sale's own.
    QFile log(till1.hws->LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(log.readAll()).contains("queued redemption"));

    till1.restart();
    EXPECT_EQ(till1.paper->SendQueued(), 0);
    EXPECT_EQ(notes().size(), 2);
}

TEST_P(PaperMoneyTest, DeferredRedemptionStoppedAfterTheSaveIsNotTakenAgain)
{
    addNote("0101100001", "CREDITNOTE", "10.00");
    const DbConnectionSettings office = settings();
    PaperMoneyTill &till1 = till(1);
    till1.startSale({money("15.00")});
    till1.entry = "0101100001";
    till1.tendering.ButtonTendCNoteClick();
    cutOff(till1);
    messages.answerNext(false);  // "retry?" No
    till1.stopAt = PaperMoneyTill::Stop::AfterSave;
    till1.entry = "5";
    till1.tendering.ButtonTendCashClick();
    ASSERT_EQ(till1.saved.size(), 1);
    const QString sale = till1.saved.first().transactionNo;

    till1.restart();
    cutOff(till1);
    till1.paper->SendQueued();
    till1.startSale({money("10.00")});
    messages.clear();
    till1.entry = "0101100001";
    till1.tendering.ButtonTendCNoteClick();
    EXPECT_EQ(messages.texts(), QStringList{"CREDITNOTE has already been taken at this till and waits to be redeemed."});
    EXPECT_EQ(till1.outstanding, money("10.00"));

    pointAtOffice(*till1.hws->Settings, office);
    EXPECT_EQ(till1.paper->SendQueued(), 1);
    EXPECT_EQ(notes(), QStringList{"0101100001 CREDITNOTE 10.00 redeemed"});
    EXPECT_EQ(PaperMoneyOffice(session(), {1, 1, 2}).RedeemedBy("CREDITNOTE", "0101100001"), sale);
}

TEST_P(PaperMoneyTest, StopBeforeTheSaveGivesTheHeldNoteBackAtTheNextStart)
{
    addNote("0101100001", "CREDITNOTE", "10.00");
    PaperMoneyTill &till1 = till(1);
    till1.startSale({money("15.00")});
    till1.entry = "0101100001";
    till1.tendering.ButtonTendCNoteClick();
    till1.stopAt = PaperMoneyTill::Stop::BeforeSave;
    till1.entry = "5";
    till1.tendering.ButtonTendCashClick();
    EXPECT_TRUE(till1.saved.isEmpty());
    EXPECT_EQ(notes(), QStringList{"0101100001 CREDITNOTE 10.00 redeemed"});  // marked just before the save

    till1.restart();
    EXPECT_EQ(till1.paper->SendQueued(), 1);
    EXPECT_EQ(notes(), QStringList{"0101100001 CREDITNOTE 10.00 open"});
    EXPECT_EQ(PaperMoneyOffice(session(), {1, 1, 2}).RedeemedBy("CREDITNOTE", "0101100001"), QString());

    // The note pays the sale rung up again (which has the same transaction number).
    till1.startSale({money("10.00")});
    till1.entry = "0101100001";
    till1.tendering.ButtonTendCNoteClick();
    ASSERT_EQ(till1.saved.size(), 1);
    EXPECT_EQ(notes(), QStringList{"0101100001 CREDITNOTE 10.00 redeemed"});
    EXPECT_EQ(till1.paper->Outbox().Count(), 0);
}

TEST_P(PaperMoneyTest, RetryAfterALostAnswerGivesOneVoucherWithItsReceipt)
{
    PaperMoneyTill &till1 = till(1);
    int stored = 0;
    // The back office stores the voucher; its answer never reaches the till.
    till1.paper->AfterOfficeRow = [&stored](const QString &, const QSqlRecord &) {
        if (stored++ == 0)
            throw std::runtime_error("server closed the connection unexpectedly");
    };
    till1.startSale({money("20.00")}, true);
    messages.answerNext(true);  // "retry?" Yes
    till1.entry = "20";
    till1.tendering.ButtonTendCashClick();

    ASSERT_EQ(till1.saved.size(), 1);
    EXPECT_EQ(messages.texts(), QStringList{"Cannot connect to back office, retry?"});
    EXPECT_EQ(notes(), QStringList{"0101200001 GIFTVOUCHER 20.00 open"});
    EXPECT_EQ(till1.paper->Outbox().Count(), 0);
    EXPECT_EQ(receiptFile(till1, "GIFTVOUCHER", "0101200001").value(8), "AMOUNT   : 20.00");
}

TEST_P(PaperMoneyTest, StopsAtRandomWhileSendingTheQueueDoEveryPieceOfWorkOnce)
{
    constexpr int sales = 12;
    constexpr int notesPerSale = 3;
    PaperMoneyTill &till1 = till(1);
    QList<PaperMoneyOutbox::Entry> work;
    const auto entry = [](const QString &kind, const QString &type, int sale) {
        PaperMoneyOutbox::Entry item;
        item.kind = kind;
        item.type = type;
        item.transactionNo = QStringLiteral("0101%1").arg(sale * 10, 8, 10, QLatin1Char('0'));
        item.staff = 2;
        item.staffName = QStringLiteral("TOM");
        item.queued = QDateTime::currentDateTime();
        return item;
    };
    for (int sale = 1; sale <= sales; ++sale) {
        for (int place = 1; place <= notesPerSale; ++place) {
            PaperMoneyOutbox::Entry issue = entry(PaperMoneyOutbox::Issue, place % 2 ? "GIFTVOUCHER" : "CREDITNOTE", sale);
            issue.amount = Money::fromText(QString::number(sale + place));
            issue.place = place;
            work << issue;
        }
        // Each sale also took a note tendered in it.
        const QString serial = QStringLiteral("0909100%1").arg(sale, 3, 10, QLatin1Char('0'));
        addNote(serial, "CREDITNOTE", "1.00");
        PaperMoneyOutbox::Entry redeem = entry(PaperMoneyOutbox::Redeem, "CREDITNOTE", sale);
        redeem.serial = serial;
        work << redeem;
    }
    till1.paper->Outbox().Add(work);

    std::mt19937 random(20261218);
    int starts = 0;
    for (; till1.paper->Outbox().Count() > 0 && starts < 200; ++starts) {
        till1.restart();
        const int stopAfter = int(random() % 6);
        int stored = 0;
        till1.paper->AfterOfficeRow = [&](const QString &, const QSqlRecord &) {
            if (stored++ == stopAfter)
                throw std::runtime_error("POS stopped");
        };
        till1.paper->SendQueued();
    }
    EXPECT_GT(starts, 1);
    EXPECT_EQ(till1.paper->Outbox().Count(), 0);

    DbQuery issued(session(), "SELECT COUNT(*) AS N, COUNT(DISTINCT SERIAL_NO) AS SERIALS FROM PAPERMONEY "
                              "WHERE TRANSACTION_ITEM IS NOT NULL");
    issued.exec();
    EXPECT_EQ(issued.integer("N"), sales * notesPerSale);
    EXPECT_EQ(issued.integer("SERIALS"), sales * notesPerSale);
    DbQuery redeemed(session());
    redeemed.run("SELECT COUNT(*) AS N FROM PAPERMONEY WHERE REDEEMED = :T AND REDEEMED_TRANSACTION_NO IS NOT NULL",
                 {{"T", true}});
    EXPECT_EQ(redeemed.integer("N"), sales);
    QFile log(till1.hws->LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(log.readAll()).contains("queued redemption"));
}

TEST_P(PaperMoneyTest, QueuedWorkOfEarlierSalesWaitsForTheRetryTimeAndNeverHoldsASale)
{
    PaperMoneyTill &till1 = till(1);
    const DbConnectionSettings office = settings();
    sellVoucherWhileCutOff(till1);
    ASSERT_EQ(till1.paper->Outbox().Count(), 1);
    const QDateTime failed = till1.now;

    // Each plain sale: seconds after the failed contact, whether the back office is up, and
    // what waits afterwards. Within the retry time a sale does not even try, so the voucher
    // waits though the back office could answer; past it one sale tries, and a failure then
    // starts the wait again.
    struct Case
    {
        int secondsLater;
        bool reachable;
        int waiting;
    };
    const int wait = TillPaperMoney::RetryAfterSeconds;
    const Case cases[] = {
        {60, true, 1},
        {wait - 1, true, 1},
        {wait, false, 1},
        {wait + 60, true, 1},
        {2 * wait, true, 0},
    };
    for (const Case &test : cases) {
        if (test.reachable)
            pointAtOffice(*till1.hws->Settings, office);
        else
            cutOff(till1);
        till1.now = failed.addSecs(test.secondsLater);
        till1.startSale({money("5.00")});
        messages.clear();
        till1.entry = "5";
        till1.tendering.ButtonTendCashClick();
        // Nothing asked or told but what prints: the voucher that waited, when it goes.
        const QStringList told = messages.texts();
        EXPECT_EQ(told.size(), test.waiting ? 0 : 1) << test.secondsLater;
        if (!test.waiting) {
            EXPECT_TRUE(told.value(0).startsWith("Printing GIFTVOUCHER 0101200001 of 20.00 for sale "));
        }
        EXPECT_EQ(till1.paper->Outbox().Count(), test.waiting) << test.secondsLater;
    }
    EXPECT_EQ(notes(), QStringList{"0101200001 GIFTVOUCHER 20.00 open"});
}

TEST_P(PaperMoneyTest, StartUpSendsWhateverTheRetryTime)
{
    PaperMoneyTill &till1 = till(1);
    const DbConnectionSettings office = settings();
    sellVoucherWhileCutOff(till1);
    ASSERT_EQ(till1.paper->Outbox().Count(), 1);

    pointAtOffice(*till1.hws->Settings, office);
    EXPECT_EQ(till1.paper->SendQueued(), 1);
    EXPECT_EQ(notes(), QStringList{"0101200001 GIFTVOUCHER 20.00 open"});
}

TEST_P(PaperMoneyTest, NoteTenderedTwiceInOneSaleIsRefusedPlainlyWithoutTheBackOffice)
{
    addNote("0101100001", "CREDITNOTE", "10.00");
    addNote("0101200002", "GIFTVOUCHER", "5.00");
    PaperMoneyTill &till1 = till(1);
    till1.startSale({money("30.00")});
    till1.entry = "0101100001";
    till1.tendering.ButtonTendCNoteClick();
    till1.entry = "0101200002";
    till1.tendering.ButtonTendGiftVClick();
    ASSERT_EQ(till1.outstanding, money("15.00"));
    cutOff(till1);

    const QPair<QString, QString> cases[] = {{"0101100001", "This credit note is already tendered in this sale."},
                                             {"0101200002", "This gift voucher is already tendered in this sale."}};
    for (const auto &test : cases) {
        messages.clear();
        till1.entry = test.first;
        test.first.at(4) == u'1' ? till1.tendering.ButtonTendCNoteClick() : till1.tendering.ButtonTendGiftVClick();
        EXPECT_EQ(messages.texts(), QStringList{test.second});
        EXPECT_EQ(till1.entry, test.first);
        EXPECT_EQ(till1.outstanding, money("15.00"));
    }
}

// A till whose sale numbers repeat another sale's (a second till given the same branch and till
// numbers, or its own database made afresh) sends the key of a note already issued: it is never
// answered with that note. The issue is refused, told and recorded for the back office, also
// when type and amount are the same.
TEST_P(PaperMoneyTest, RepeatedSaleNumbersNeverHandOutAnotherSalesNote)
{
    struct Case
    {
        const char *name;
        bool sameTill;  // the first till's database made afresh, else a second till of one identity
        const char *secondAmount;
    };
    const Case cases[] = {
        {"two tills with one identity", false, "50.00"},
        {"two tills with one identity, the same amount", false, "20.00"},
        {"a till database made afresh", true, "50.00"},
        {"a till database made afresh, the same amount", true, "20.00"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        tills.clear();
        session().execute("DELETE FROM PAPERMONEY");
        session().execute("DELETE FROM PAPERMONEYREFUSED");
        PaperMoneyTill &first = till(1);
        first.startSale({money("20.00")}, true);
        first.entry = "20";
        first.tendering.ButtonTendCashClick();
        ASSERT_EQ(first.saved.size(), 1);
        const QString sale = first.saved.first().transactionNo;
        const QStringList issued = notes();
        ASSERT_EQ(issued.size(), 1);
        const QString serial = issued.first().section(' ', 0, 0);
        // The tills share one work folder here: the slip printed for the first sale is put away.
        const QString firstSlip = first.hws->ReceiptsFolder("GIFTVOUCHER") + serial + ".txt";
        ASSERT_TRUE(QFile::remove(firstSlip));

        PaperMoneyTill *second = &first;
        if (test.sameTill)
            first.makeDatabaseAfresh();
        else
            second = &till(1);
        messages.clear();
        second->startSale({money(test.secondAmount)}, true);
        second->entry = test.secondAmount;
        second->tendering.ButtonTendCashClick();
        ASSERT_EQ(second->saved.size(), 1);
        ASSERT_EQ(second->saved.first().transactionNo, sale);  // the same sale number

        // No note changed hands, and no slip of the other customer's note was printed here.
        EXPECT_EQ(notes(), issued);
        EXPECT_FALSE(QFileInfo::exists(firstSlip));
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join('|').toStdString();
        const QString told = messages.texts().first();
        EXPECT_TRUE(told.startsWith(QStringLiteral("GIFTVOUCHER of %1 for sale %2 on ").arg(test.secondAmount, sale)))
            << told.toStdString();
        EXPECT_TRUE(told.contains("could not be issued: the back office holds GIFTVOUCHER " + serial + " of 20.00"))
            << told.toStdString();
        EXPECT_EQ(second->paper->Outbox().Count(), 0);

        DbQuery refused(session(), "SELECT * FROM PAPERMONEYREFUSED");
        refused.exec();
        ASSERT_EQ(refused.recordCount(), 1);
        EXPECT_EQ(refused.text("KIND"), "ISSUE");
        EXPECT_EQ(refused.text("TYPE"), "GIFTVOUCHER");
        EXPECT_EQ(refused.text("SERIAL_NO"), serial);
        EXPECT_EQ(refused.money("AMOUNT"), money(test.secondAmount));
        EXPECT_EQ(refused.text("TRANSACTION_NO"), sale);
        EXPECT_EQ(refused.integer("TRANSACTION_ITEM"), 1);
        EXPECT_EQ(refused.integer("BRANCH_ID"), 1);
        EXPECT_EQ(refused.integer("POS_ID"), 1);
        EXPECT_EQ(refused.text("OTHER_TRANSACTION_NO"), sale);
    }
}

// A note found for the key must be the work's own in every part the back office keeps.
TEST_P(PaperMoneyTest, TheNoteStoredForAKeyMustMatchTheWork)
{
    const QDateTime now = QDateTime::currentDateTime();
    PaperMoneyOffice office(session(), {1, 1, 2});
    const PaperMoneyOffice::IssueWork work{"GIFTVOUCHER", money("20"), "010100000004", 1, now, "sale-a"};
    const QString serial = office.Issue(work).serial;
    ASSERT_FALSE(serial.isEmpty());
    EXPECT_EQ(office.Issue(work).serial, serial);  // the same work sent again

    struct Case
    {
        const char *name;
        PaperMoneyOffice::Till till;
        PaperMoneyOffice::IssueWork work;
    };
    const Case cases[] = {
        {"another type", {1, 1, 2}, {"CREDITNOTE", money("20"), "010100000004", 1, now, "sale-a"}},
        {"another amount", {1, 1, 2}, {"GIFTVOUCHER", money("50"), "010100000004", 1, now, "sale-a"}},
        {"another branch", {2, 1, 2}, {"GIFTVOUCHER", money("20"), "010100000004", 1, now, "sale-a"}},
        {"another till", {1, 3, 2}, {"GIFTVOUCHER", money("20"), "010100000004", 1, now, "sale-a"}},
        {"another sale", {1, 1, 2}, {"GIFTVOUCHER", money("20"), "010100000004", 1, now, "sale-b"}},
    };
    for (const Case &test : cases) {
        PaperMoneyOffice other(session(), test.till);
        const PaperMoneyOffice::IssueOutcome outcome = other.Issue(test.work);
        EXPECT_TRUE(outcome.serial.isEmpty()) << test.name;
        ASSERT_TRUE(outcome.clash.has_value()) << test.name;
        EXPECT_EQ(outcome.clash->serial, serial) << test.name;
    }
    EXPECT_EQ(notes().size(), 1);
}

// A till on the default identity because its settings are damaged issues and redeems nothing,
// and says why; what it queued before waits until the settings are mended.
TEST_P(PaperMoneyTest, ATillOnTheDefaultIdentityTakesAndGivesNoPaperMoney)
{
    addNote("0101100001", "CREDITNOTE", "10.00");
    const QString iniFile = programData.filePath("Quorlan/briskopos/SetupPOS.ini");
    const DbConnectionSettings office = settings();
    const QPair<const char *, QByteArray> cases[] = {
        {"a till number out of range", "[Till]\r\nTillBranchID=1\r\nTillPOSID=250\r\n"},
        {"a damaged file", QByteArray("[Till]\r\nTillPOSID=1\r\n\0\0\0\x01\x02", 26)},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.first);
        tills.clear();
        PaperMoneyTill &till1 = till(1);
        sellVoucherWhileCutOff(till1);
        ASSERT_EQ(till1.paper->Outbox().Count(), 1);
        {
            QFile file(iniFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(test.second);
        }
        till1.hws->Settings->ReadSetup();
        pointAtOffice(*till1.hws->Settings, office);
        const QString refusal = till1.hws->Settings->PaperMoneyRefusal();
        ASSERT_TRUE(refusal.startsWith("Credit notes and gift vouchers cannot be issued or redeemed at this till"))
            << refusal.toStdString();

        // A note tendered, a refund paid out as a note: both refused before the back office is asked.
        till1.startSale({money("15.00")});
        messages.clear();
        till1.entry = "0101100001";
        till1.tendering.ButtonTendCNoteClick();
        till1.startSale({money("-5.00")});
        till1.tendering.ButtonTendGiftVClick();
        EXPECT_EQ(messages.texts(), (QStringList{refusal, refusal}));
        EXPECT_TRUE(till1.saved.size() == 1);
        EXPECT_EQ(notes(), QStringList{"0101100001 CREDITNOTE 10.00 open"});

        // The voucher sold before waits, and goes once the settings are mended.
        EXPECT_EQ(till1.paper->SendQueued(), 0);
        EXPECT_EQ(till1.paper->Outbox().Count(), 1);
        QFile::remove(iniFile);
        till1.hws->Settings->ReadSetup();
        pointAtOffice(*till1.hws->Settings, office);
        EXPECT_TRUE(till1.hws->Settings->PaperMoneyRefusal().isEmpty());
        EXPECT_EQ(till1.paper->SendQueued(), 1);
        session().execute("DELETE FROM PAPERMONEY WHERE TYPE = 'GIFTVOUCHER'");
    }
}

// A redemption deferred at one till (back office away, "retry?" No) is sent at that till's
// first contact that works, whatever the retry time, so another till refuses the note; when
// another till took it first all the same, the loss is told at the till and recorded where
// the back office reports it.
TEST_P(PaperMoneyTest, ADeferredRedemptionGoesAtTheFirstContactAndALossIsToldAndRecorded)
{
    addNote("0101100001", "CREDITNOTE", "10.00");
    addNote("0101100002", "CREDITNOTE", "10.00");
    addNote("0101100003", "CREDITNOTE", "5.00");
    const DbConnectionSettings office = settings();
    PaperMoneyTill &till1 = till(1);
    PaperMoneyTill &till2 = till(2);
    const auto deferAtTill1 = [&](const char *serial) {
        till1.startSale({money("15.00")});
        till1.entry = serial;
        till1.tendering.ButtonTendCNoteClick();
        cutOff(till1);
        messages.answerNext(false);  // "retry?" No
        till1.entry = "5";
        till1.tendering.ButtonTendCashClick();
        pointAtOffice(*till1.hws->Settings, office);  // the back office is back at once
        return till1.saved.last().transactionNo;
    };
    const auto tenderAtTill2 = [&](const char *serial) {
        till2.startSale({money("10.00")});
        messages.clear();
        till2.entry = serial;
        till2.tendering.ButtonTendCNoteClick();
    };

    // The next sale at till 1, well within the retry time, sends the redemption.
    const QString firstSale = deferAtTill1("0101100001");
    ASSERT_EQ(till1.paper->Outbox().Count(), 1);
    till1.startSale({money("5.00")});
    till1.entry = "5";
    till1.tendering.ButtonTendCashClick();
    EXPECT_EQ(till1.paper->Outbox().Count(), 0);
    EXPECT_EQ(PaperMoneyOffice(session(), {1, 1, 2}).RedeemedBy("CREDITNOTE", "0101100001"), firstSale);
    tenderAtTill2("0101100001");
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().value(0).startsWith("CREDITNOTE has already been Redeemed on: "));
    EXPECT_EQ(till2.outstanding, money("10.00"));

    // Till 2 takes the next deferred note before till 1 has any contact; till 1's next check of
    // a note sends the redemption, which is refused: told there and recorded.
    const QString secondSale = deferAtTill1("0101100002");
    tenderAtTill2("0101100002");
    ASSERT_EQ(till2.saved.size(), 1);
    const QString till2Sale = till2.saved.first().transactionNo;
    till1.startSale({money("20.00")});
    messages.clear();
    till1.entry = "0101100003";
    till1.tendering.ButtonTendCNoteClick();
    EXPECT_EQ(till1.outstanding, money("15.00"));  // the note checked is taken
    EXPECT_EQ(till1.paper->Outbox().Count(), 0);
    ASSERT_EQ(messages.texts().size(), 1);
    const QString told = messages.texts().first();
    EXPECT_TRUE(told.startsWith("CREDITNOTE 0101100002, taken in sale " + secondSale + " on ")) << told.toStdString();
    EXPECT_TRUE(told.contains("could not be redeemed: it had been redeemed by sale " + till2Sale + " at branch 1, till 2"))
        << told.toStdString();

    DbQuery refused(session(), "SELECT * FROM PAPERMONEYREFUSED");
    refused.exec();
    ASSERT_EQ(refused.recordCount(), 1);
    EXPECT_EQ(refused.text("KIND"), "REDEEM");
    EXPECT_EQ(refused.text("SERIAL_NO"), "0101100002");
    EXPECT_EQ(refused.text("TRANSACTION_NO"), secondSale);
    EXPECT_EQ(refused.integer("BRANCH_ID"), 1);
    EXPECT_EQ(refused.integer("POS_ID"), 1);
    EXPECT_EQ(refused.text("OTHER_TRANSACTION_NO"), till2Sale);
    EXPECT_EQ(refused.integer("OTHER_BRANCH_ID"), 1);
    EXPECT_EQ(refused.integer("OTHER_POS_ID"), 2);
    EXPECT_EQ(PaperMoneyOffice(session(), {1, 1, 2}).RedeemedBy("CREDITNOTE", "0101100002"), till2Sale);
}

// A note marked redeemed by a sale another till has not finished is in use there; once that
// sale is saved it is redeemed.
TEST_P(PaperMoneyTest, ANoteHeldByAnUnfinishedSaleIsInUseAtAnotherTill)
{
    addNote("0101100001", "CREDITNOTE", "10.00");
    addNote("0101100002", "CREDITNOTE", "10.00");
    PaperMoneyTill &till1 = till(1);
    PaperMoneyTill &till2 = till(2);
    till1.startSale({money("15.00")});
    till1.entry = "0101100001";
    till1.tendering.ButtonTendCNoteClick();
    till1.stopAt = PaperMoneyTill::Stop::BeforeSave;  // stopped while its sale is being saved
    till1.entry = "5";
    till1.tendering.ButtonTendCashClick();
    ASSERT_TRUE(till1.saved.isEmpty());

    till2.startSale({money("10.00")});
    messages.clear();
    till2.entry = "0101100001";
    till2.tendering.ButtonTendCNoteClick();
    EXPECT_EQ(messages.texts(), QStringList{"CREDITNOTE is in use at another till, in a sale not finished yet."});
    EXPECT_EQ(till2.outstanding, money("10.00"));

    // A sale saved: its note is redeemed, not in use.
    till1.restart();
    till1.startSale({money("10.00")});
    till1.entry = "0101100002";
    till1.tendering.ButtonTendCNoteClick();
    ASSERT_EQ(till1.saved.size(), 1);
    messages.clear();
    till2.entry = "0101100002";
    till2.tendering.ButtonTendCNoteClick();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith("CREDITNOTE has already been Redeemed on: "));
}

// A note that waited for the back office prints during a later sale: the cashier is told what
// is printing and for which sale, and its slip carries its sale's number and date.
TEST_P(PaperMoneyTest, AQueuedNotePrintedByALaterSaleNamesItsSale)
{
    PaperMoneyTill &till1 = till(1);
    const DbConnectionSettings office = settings();
    sellVoucherWhileCutOff(till1);
    ASSERT_EQ(till1.saved.size(), 1);
    const FinishedSale voucherSale = till1.saved.first();
    DbQuery queued(till1.db->SessionLocal, "SELECT QUEUED_DATE, QUEUED_TIME FROM PAPERMONEYQUEUE");
    queued.exec();
    const QDateTime saleTime(queued.date("QUEUED_DATE"), queued.time("QUEUED_TIME"));
    const QString saleTimeText = QLocale::system().toString(saleTime, QLocale::ShortFormat);

    pointAtOffice(*till1.hws->Settings, office);
    till1.now = till1.now.addSecs(TillPaperMoney::RetryAfterSeconds);
    till1.startSale({money("7.00")});
    messages.clear();
    till1.entry = "7";
    till1.tendering.ButtonTendCashClick();
    ASSERT_EQ(till1.saved.size(), 2);
    EXPECT_EQ(notes(), QStringList{"0101200001 GIFTVOUCHER 20.00 open"});
    EXPECT_EQ(messages.texts(), QStringList{"Printing GIFTVOUCHER 0101200001 of 20.00 for sale " + voucherSale.transactionNo
                                            + " of " + saleTimeText + ", which waited for the back office."});
    const QStringList receipt = receiptFile(till1, "GIFTVOUCHER", "0101200001");
    EXPECT_EQ(receipt.value(8), "AMOUNT   : 20.00");
    EXPECT_EQ(receipt.value(9), "SERIAL NO: 0101200001");
    EXPECT_EQ(receipt.value(10), "SALE NO  : " + voucherSale.transactionNo);
    EXPECT_EQ(receipt.value(11), "SALE DATE: " + saleTimeText);
    EXPECT_EQ(receipt.last(), "0101200001");
}

INSTANTIATE_DATABASE_TEST(PaperMoneyTest);

} // namespace
