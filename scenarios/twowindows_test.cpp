// Two people at two desks on one back-office database, each editor of the back office opened in
// two windows on one record: window B, opened before window A saved, saves afterwards. Whatever
// B does, A's saved work is never reverted without a word: a change of another field is merged,
// a change of the same field is told and written only when B's user chooses to keep theirs.

#include "office/framework/dmdb.h"
#include "office/framework/loadedrow.h"
#include "office/framework/testing/privateappdata.h"
#include "office/framework/testing/testdmdb.h"
#include "office/framework/testing/twowindows.h"
#include "office/products/branchstockpage.h"
#include "office/products/costdial/pricegridmodel.h"
#include "office/products/costdial/pricesaver.h"
#include "office/products/costdial/pricesearch.h"
#include "office/products/productcomments.h"
#include "office/products/productstore.h"
#include "office/products/tagsmith/ticketqueue.h"
#include "office/purchasing/intakebay/goodsinstore.h"
#include "office/purchasing/orderstore.h"
#include "office/purchasing/sendback/returnstore.h"
#include "office/referencedata/companydetails.h"
#include "office/referencedata/departmentseditor.h"
#include "office/referencedata/listeditor.h"
#include "office/referencedata/listeditorconfig.h"
#include "office/referencedata/receipttext.h"
#include "office/referencedata/supplierseditor.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbvalue.h"
#include "platform/messages/messages.h"
#include "testsupport/qstringprinter.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace {

const QString Jumper = QStringLiteral("0000000100");
const QString Scarf = QStringLiteral("0000000200");
const QString Order = QStringLiteral("KNITCO_1");

enum class Desk { A, B };
// What the user at a desk answers when told another save came between.
enum class Answer { KeepMine, Reload };

struct SaveDone
{
    bool told = false;   // the user was told of a change saved meanwhile
    bool saved = false;  // something of theirs was written
};

// One editor window on its record: loaded when made, one of two fields changed, saved.
class Window
{
public:
    virtual ~Window() = default;
    virtual void change(int field, const QString &value) = 0;
    virtual SaveDone save(Answer answer) = 0;
};

class TwoDesks;

// One editor of the table: how a window is opened at a desk, what each of its two fields holds
// as stored, the values the desks type, and what is stored once B kept its value over A's.
struct Editor
{
    const char *name;
    std::function<std::unique_ptr<Window>(TwoDesks &, Desk)> open;
    std::function<QString(TwoDesks &, int field)> stored;
    std::array<QString, 2> typedByA;
    std::array<QString, 2> typedByB;
    std::function<QString(const QString &a, const QString &b)> keptMine = [](const QString &, const QString &b) { return b; };
};

class TwoDesks : public TwoWindowsTest
{
public:
    DbSession &desk(Desk d) { return d == Desk::A ? windowA() : windowB(); }
    Office::TDMDB &dataModule(Desk d) { return d == Desk::A ? *m_dmA : *m_dmB; }
    ScriptedMessages &messages() { return *m_messages; }
    QString value(const QString &sql, const DbParams &params = {})
    {
        DbQuery query(session());
        query.run(sql, params);
        return query.eof() ? QStringLiteral("<none>") : DbValue::toText(query.at(0));
    }
    QString money(const QString &sql, const DbParams &params = {})
    {
        DbQuery query(session());
        query.run(sql, params);
        return query.eof() ? QStringLiteral("<none>") : PriceEntry::storedText(query.money(query.fieldNames().first()));
    }
    void run(const QString &sql) { execute(sql); }

protected:
    void SetUp() override
    {
        TwoWindowsTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        seed();
        m_appData = std::make_unique<PrivateAppData>();
        m_appData->writeSettings("[Local]\r\nLOBranchID=1\r\n");
        m_appData->writeFile(QStringLiteral("user.txt"), "ANNA\r\n1\r\n");
        m_messages = std::make_unique<ScriptedMessages>();
        for (auto *dm : {&m_dmA, &m_dmB}) {
            *dm = std::make_unique<TestDMDB>(settings(), QStringLiteral("/opt/brisko/bin/Editor"));
            (*dm)->StartUp();
            ASSERT_TRUE((*dm)->ConnectRemoteDB());
        }
    }
    void TearDown() override
    {
        m_dmB.reset();
        m_dmA.reset();
        m_messages.reset();
        m_appData.reset();
        TwoWindowsTest::TearDown();
    }

private:
    void seed()
    {
        for (const char *sql : {
                 "INSERT INTO STAFF (ID, USERNAME, SURNAME, FIRST_NAME, SECURITY_LEVEL) VALUES (1, 'ANNA', 'SMITH', 'ANNA', 'MANAGER')",
                 "INSERT INTO STAFF (ID, USERNAME, SURNAME, FIRST_NAME, SECURITY_LEVEL) VALUES (2, 'BEN', 'JONES', 'BEN', 'MANAGER')",
                 "INSERT INTO BRANCHES (ID, NAME) VALUES (1, 'HIGH STREET')",
                 "INSERT INTO BRANCHES (ID, NAME) VALUES (2, 'RETURNS')",
                 "INSERT INTO BRANCHES (ID, NAME) VALUES (3, 'ARCADE')",
                 "INSERT INTO PARAMETERS (ID, TYPE, NAME) VALUES (10, 'SUPPLIER', 'KNITCO')",
                 "INSERT INTO PARAMETERS (ID, TYPE, NAME, RATE) VALUES (20, 'VAT', 'STANDARD', 17.5)",
                 "INSERT INTO PARAMETERS (ID, TYPE, NAME) VALUES (30, 'CATEGORY', 'KNITWEAR')",
                 "INSERT INTO PARAMETERS (ID, TYPE, NAME, PARENT_ID, PARENT_NAME, EXTRA) "
                 "VALUES (40, 'DEPARTMENT', 'JUMPERS', 30, 'KNITWEAR', '20')",
                 "INSERT INTO ADDRESSES (PARENT_ID, TYPE, TELEPHONE, MARKUP) VALUES (10, 'SUPPLIER', '0100', 50.125)",
                 "INSERT INTO PRODUCTS (PLU, ROOT_PLU, DESCRIPTION, SKU, SUPPLIER_ID, SUPPLIER_NAME, VAT_ID, VAT_NAME, VAT_RATE, "
                 "CURRENT_COST_PRICE, RETAIL_PRICE, MARKUP, COMMENTS, POS_COMMENTS) VALUES ('0000000100', '00000001', 'JUMPER', "
                 "'J1', 10, 'KNITCO', 20, 'STANDARD', 17.5, 20, 45, 14.89, 'SOFT', 'WASH COLD')",
                 "INSERT INTO PRODUCTS (PLU, ROOT_PLU, DESCRIPTION, SKU, SUPPLIER_ID, SUPPLIER_NAME, CURRENT_COST_PRICE, "
                 "RETAIL_PRICE) VALUES ('0000000200', '00000002', 'SCARF', 'S1', 10, 'KNITCO', 4, 12)",
                 "INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY, MIN_STOCK_QUANTITY, "
                 "MAX_STOCK_QUANTITY, BARCODES_QUANTITY, BSRETAIL_PRICE) VALUES ('0000000100', '00000001', 1, 'HIGH STREET', 9, 2, "
                 "20, 4, 45)",
                 "INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY, BARCODES_QUANTITY) "
                 "VALUES ('0000000100', '00000001', 3, 'ARCADE', 5, 6)",
                 "INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY) "
                 "VALUES ('0000000200', '00000002', 1, 'HIGH STREET', 10)",
                 "INSERT INTO ORDERS (NO, REF, DATE, STAFF, REASON, PLU, QTY, COST, RETAIL, SUPPLIER, DELIVERY, STATUS) "
                 "VALUES ('KNITCO_1', 'REF1', '2026-12-01', 1, 'WINTER', '0000000100', 5, 100, 225, 10, 0, 'ACTIVE')",
                 "INSERT INTO ORDERS (NO, REF, DATE, STAFF, REASON, PLU, QTY, COST, RETAIL, SUPPLIER, DELIVERY, STATUS) "
                 "VALUES ('KNITCO_1', 'REF1', '2026-12-01', 1, 'WINTER', '0000000200', 3, 12, 36, 10, 0, 'ACTIVE')",
                 "INSERT INTO COMPANY (COMPANY_NAME, TELEPHONE) VALUES ('KNIT SHOPS', '0200')",
                 "INSERT INTO RECEIPT (HEADER_LINES, FOOTER_LINES) VALUES ('WELCOME', 'THANK YOU')"})
            execute(QString::fromLatin1(sql));
    }

    std::unique_ptr<PrivateAppData> m_appData;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<Office::TDMDB> m_dmA;
    std::unique_ptr<Office::TDMDB> m_dmB;
};

qint64 staffOf(Desk desk)
{
    return desk == Desk::A ? 1 : 2;
}

// ---------------------------------------------------------------------------------------
// The windows of each editor, as thin as the stores they stand on
// ---------------------------------------------------------------------------------------

// Itembook's product page: the description and the retail price.
class ProductWindow : public Window
{
public:
    explicit ProductWindow(DbSession &session) : m_store(session) { m_record = *m_store.load(Jumper, &m_loaded); }
    void change(int field, const QString &value) override
    {
        if (field == 0)
            m_record.retailPrice = Money::fromText(value);
        else
            m_record.description = value;
    }
    SaveDone save(Answer answer) override
    {
        SaveDone done;
        for (;;) {
            const ProductSaveResult result = m_store.update(m_record, m_loaded);
            if (result.outcome != ProductSaveResult::Outcome::ChangedMeanwhile) {
                done.saved = result.saved();
                return done;
            }
            done.told = true;
            if (answer == Answer::Reload)
                return done;
            m_loaded.accept(result.clashes);
        }
    }

private:
    ProductStore m_store;
    ProductRecord m_record;
    LoadedRow m_loaded;
};

// Itembook's comments page: web and till comments.
class CommentsWindow : public Window
{
public:
    explicit CommentsWindow(DbSession &session) : m_comments(session)
    {
        m_texts = *m_comments.load(Jumper);
        m_loaded = ProductComments::loaded(m_texts);
    }
    void change(int field, const QString &value) override { (field == 0 ? m_texts.comments : m_texts.posComments) = value; }
    SaveDone save(Answer answer) override
    {
        SaveDone done;
        for (;;) {
            const ProductComments::SaveResult result = m_comments.save(Jumper, m_loaded, m_texts);
            if (result.outcome != ProductComments::Outcome::ChangedMeanwhile) {
                done.saved = result.outcome == ProductComments::Outcome::Saved;
                return done;
            }
            done.told = true;
            if (answer == Answer::Reload)
                return done;
            m_loaded.accept(result.clashes);
        }
    }

private:
    ProductComments m_comments;
    ProductCommentTexts m_texts;
    LoadedRow m_loaded;
};

// Itembook's stock page in Edit: the minimum and maximum stock of the first branch.
class StockWindow : public Window
{
public:
    explicit StockWindow(DbSession &session) : m_page(session) { m_lines = m_loaded = m_page.load(Jumper); }
    void change(int field, const QString &value) override
    {
        for (BranchStockLine &line : m_lines) {
            if (line.branchId == 1)
                line.setCell(field == 0 ? BranchStockPage::ColMinStock : BranchStockPage::ColMaxStock, value);
        }
    }
    SaveDone save(Answer answer) override
    {
        SaveDone done;
        for (;;) {
            const BranchStockPage::Outcome outcome = m_page.apply(Jumper, m_lines, BranchStockPage::How::Edit, m_loaded);
            if (outcome.clashes.isEmpty()) {
                done.saved = outcome.saved;
                return done;
            }
            done.told = true;
            if (answer == Answer::Reload)
                return done;
            for (const BranchStockPage::Clash &clash : outcome.clashes) {
                for (BranchStockLine &line : m_loaded) {
                    if (line.branchId == clash.branchId)
                        line.setCell(clash.column, clash.stored);
                }
            }
        }
    }

private:
    BranchStockPage m_page;
    QList<BranchStockLine> m_lines;
    QList<BranchStockLine> m_loaded;
};

// Costdial's grid on the scarf: its retail and cost prices.
class PriceWindow : public Window
{
public:
    explicit PriceWindow(DbSession &session) : m_saver(session)
    {
        SearchCriteria criteria;
        criteria.plu = Scarf;
        m_grid.setRows(PriceSearch::run(session, criteria, std::nullopt));
    }
    void change(int field, const QString &value) override
    {
        m_grid.setCell(0, field == 0 ? PriceGridModel::Retail : PriceGridModel::Cost, value);
    }
    SaveDone save(Answer answer) override
    {
        SaveDone done;
        for (;;) {
            const PriceSaveOutcome outcome = m_saver.saveProducts(m_grid.rows());
            if (outcome.clashes.isEmpty()) {
                done.saved = outcome.saved;
                return done;
            }
            done.told = true;
            if (answer == Answer::Reload)
                return done;
            for (const PriceClash &clash : outcome.clashes) {
                for (const ColumnChange &change : clash.changes)
                    m_grid.acceptStored(clash.plu,
                                        change.column == QLatin1String("CURRENT_COST_PRICE") ? PriceGridModel::Cost : PriceGridModel::Retail,
                                        DbValue::toMoney(change.stored));
            }
        }
    }

private:
    PriceSaver m_saver;
    PriceGridModel m_grid;
};

// Buyline's order: the quantities of its two lines.
class OrderWindow : public Window
{
public:
    OrderWindow(DbSession &session, Desk desk) : m_store(session), m_staff(staffOf(desk)) { m_order = *m_store.load(Order); }
    void change(int field, const QString &value) override
    {
        EXPECT_EQ(m_order.setQuantityText(m_order.indexOf(field == 0 ? Jumper : Scarf), value), PurchaseOrder::Change::Done);
    }
    SaveDone save(Answer answer) override
    {
        SaveDone done;
        for (;;) {
            const OrderSaveResult result = m_store.save(m_order, std::nullopt, m_staff, QDateTime::currentDateTime());
            if (result.outcome != OrderSaveResult::Outcome::ChangedMeanwhile) {
                done.saved = result.saved();
                return done;
            }
            done.told = true;
            if (answer == Answer::Reload)
                return done;
            m_order.loadedHeader.accept(result.headerClashes);
            DocumentLines::accept(m_order.loadedLines, result.lineClashes);
        }
    }

private:
    OrderStore m_store;
    qint64 m_staff;
    PurchaseOrder m_order;
};

// Intakebay's booking dialog on the order: the quantity booked in of each line.
class GoodsInWindow : public Window
{
public:
    explicit GoodsInWindow(DbSession &session) : m_store(session)
    {
        const GoodsInOrder order = m_store.readOrder(Order);
        m_loaded = order.loadedLines();
    }
    void change(int field, const QString &value) override { m_booking = {BookIn{field == 0 ? Jumper : Scarf, value.toLongLong()}}; }
    SaveDone save(Answer answer) override
    {
        SaveDone done;
        for (;;) {
            const BookingResult result = m_store.book(Order, m_booking, false, QDate(2026, 12, 18), m_loaded);
            if (result.outcome != BookingResult::Outcome::ChangedMeanwhile) {
                done.saved = result.outcome == BookingResult::Outcome::Booked;
                return done;
            }
            done.told = true;
            if (answer == Answer::Reload)
                return done;
            DocumentLines::accept(m_loaded, result.clashes);
        }
    }

private:
    GoodsInStore m_store;
    LoadedLines m_loaded;
    QList<BookIn> m_booking;
};

// Tagsmith's queue: the tickets waiting for the jumper at the first and the third branch.
class TicketWindow : public Window
{
public:
    explicit TicketWindow(DbSession &session) : m_queue(session, {}) { m_rows = m_queue.load(QueueSort::Branch); }
    void change(int field, const QString &value) override
    {
        m_changes.append({field == 0 ? 1 : 3, value.toLongLong()});
    }
    SaveDone save(Answer answer) override
    {
        SaveDone done;
        for (const auto &[branch, quantity] : m_changes) {
            for (QueueRow row : m_rows) {
                if (row.branchId != branch)
                    continue;
                for (;;) {
                    const TicketQueue::QuantityChange change = m_queue.setQuantity(row, quantity);
                    if (change.outcome != TicketQueue::QuantityChange::Outcome::ChangedMeanwhile) {
                        done.saved = bool(change);
                        break;
                    }
                    done.told = true;
                    if (answer == Answer::Reload)
                        break;
                    row.quantity = change.stored;
                }
            }
        }
        return done;
    }

private:
    TicketQueue m_queue;
    QList<QueueRow> m_rows;
    QList<QPair<qint64, qint64>> m_changes;
};

// The reference editors ask through the message seam: the answer is scripted.
SaveDone askedSave(Answer answer, const std::function<bool()> &save)
{
    const ScriptedMessages user(answer == Answer::KeepMine);
    const bool saved = save();
    return SaveDone{user.sawText(QStringLiteral("was changed by another user")), saved};
}

// Taxbands: the name and rate of a VAT entry.
class VatRateWindow : public Window
{
public:
    VatRateWindow(TwoDesks &desks, Desk desk) : m_editor(ListEditorConfig::Taxbands(), desks.dataModule(desk))
    {
        m_entry = m_editor.ReadEntry(QStringLiteral("20"));
        m_editor.setMode(EditorMode::Edit);
    }
    void change(int field, const QString &value) override { (field == 0 ? m_entry.name : m_entry.rate) = value; }
    SaveDone save(Answer answer) override
    {
        return askedSave(answer, [this] { return !m_editor.Save(m_entry).isEmpty(); });
    }

private:
    ListEditor m_editor;
    ListEntry m_entry;
};

// Departments: a department's name and VAT entry.
class DepartmentWindow : public Window
{
public:
    DepartmentWindow(TwoDesks &desks, Desk desk) : m_editor(desks.dataModule(desk))
    {
        m_entry = DepartmentEntry{QStringLiteral("40"), QStringLiteral("JUMPERS"), QStringLiteral("30"), QStringLiteral("KNITWEAR"),
                                  QStringLiteral("20")};
        m_editor.rememberEntry(m_entry.id);
        m_editor.setMode(EditorMode::Edit);
    }
    void change(int field, const QString &value) override { (field == 0 ? m_entry.name : m_entry.vatId) = value; }
    SaveDone save(Answer answer) override
    {
        return askedSave(answer, [this] { return !m_editor.Save(m_entry).isEmpty(); });
    }

private:
    DepartmentsEditor m_editor;
    DepartmentEntry m_entry;
};

// Suppliers: a supplier's name and telephone.
class SupplierWindow : public Window
{
public:
    SupplierWindow(TwoDesks &desks, Desk desk) : m_editor(desks.dataModule(desk))
    {
        m_entry = m_editor.ReadSupplier(QStringLiteral("10"));
        m_editor.setMode(EditorMode::Edit);
    }
    void change(int field, const QString &value) override
    {
        if (field == 0)
            m_entry.name = value;
        else
            m_entry.main.insert(QStringLiteral("TELEPHONE"), value);
    }
    SaveDone save(Answer answer) override
    {
        return askedSave(answer, [this] { return !m_editor.Save(m_entry).isEmpty(); });
    }

private:
    SuppliersEditor m_editor;
    SupplierEntry m_entry;
};

// The firm profile: the company's name and telephone.
class FirmWindow : public Window
{
public:
    FirmWindow(TwoDesks &desks, Desk desk) : m_editor(desks.dataModule(desk))
    {
        m_fields = m_editor.LoadCompanyRow();
    }
    void change(int field, const QString &value) override
    {
        m_fields.insert(field == 0 ? QStringLiteral("COMPANY_NAME") : QStringLiteral("TELEPHONE"), value);
    }
    SaveDone save(Answer answer) override
    {
        return askedSave(answer, [this] { return m_editor.Save(m_fields); });
    }

private:
    CompanyDetails m_editor;
    QMap<QString, QString> m_fields;
};

// The receipt banner: header and footer lines.
class BannerWindow : public Window
{
public:
    BannerWindow(TwoDesks &desks, Desk desk) : m_editor(desks.dataModule(desk))
    {
        m_editor.LoadReceiptText(&m_header, &m_footer);
    }
    void change(int field, const QString &value) override { (field == 0 ? m_header : m_footer) = value; }
    SaveDone save(Answer answer) override
    {
        return askedSave(answer, [this] { return m_editor.Save(m_header, m_footer); });
    }

private:
    Office::ReceiptText m_editor;
    QString m_header;
    QString m_footer;
};

// ---------------------------------------------------------------------------------------
// The table of editors
// ---------------------------------------------------------------------------------------

QList<Editor> editors()
{
    auto sessionWindow = [](auto make) {
        return [make](TwoDesks &desks, Desk desk) -> std::unique_ptr<Window> { return make(desks, desk); };
    };
    const auto plus = [](const QString &a, const QString &b) { return QString::number(a.toLongLong() + b.toLongLong()); };
    return {
        {"ProductFile", sessionWindow([](TwoDesks &d, Desk k) { return std::make_unique<ProductWindow>(d.desk(k)); }),
         [](TwoDesks &d, int field) {
             return field == 0 ? d.money(QStringLiteral("SELECT RETAIL_PRICE FROM PRODUCTS WHERE PLU = '0000000100'"))
                               : d.value(QStringLiteral("SELECT DESCRIPTION FROM PRODUCTS WHERE PLU = '0000000100'"));
         },
         {QStringLiteral("55.00"), QStringLiteral("WOOL JUMPER")},
         {QStringLiteral("50.00"), QStringLiteral("JUMPER XL")}},
        {"ProductComments", sessionWindow([](TwoDesks &d, Desk k) { return std::make_unique<CommentsWindow>(d.desk(k)); }),
         [](TwoDesks &d, int field) {
             return d.value(field == 0 ? QStringLiteral("SELECT COMMENTS FROM PRODUCTS WHERE PLU = '0000000100'")
                                       : QStringLiteral("SELECT POS_COMMENTS FROM PRODUCTS WHERE PLU = '0000000100'"));
         },
         {QStringLiteral("VERY SOFT"), QStringLiteral("HAND WASH")},
         {QStringLiteral("SOFTEST"), QStringLiteral("DRY CLEAN")}},
        {"ProductStock", sessionWindow([](TwoDesks &d, Desk k) { return std::make_unique<StockWindow>(d.desk(k)); }),
         [](TwoDesks &d, int field) {
             return d.value(field == 0 ? QStringLiteral("SELECT MIN_STOCK_QUANTITY FROM BRANCHSTOCK WHERE PLU = '0000000100' AND BRANCH_ID = 1")
                                       : QStringLiteral("SELECT MAX_STOCK_QUANTITY FROM BRANCHSTOCK WHERE PLU = '0000000100' AND BRANCH_ID = 1"));
         },
         {QStringLiteral("3"), QStringLiteral("30")},
         {QStringLiteral("4"), QStringLiteral("40")}},
        {"PriceTools", sessionWindow([](TwoDesks &d, Desk k) { return std::make_unique<PriceWindow>(d.desk(k)); }),
         [](TwoDesks &d, int field) {
             return d.money(field == 0 ? QStringLiteral("SELECT RETAIL_PRICE FROM PRODUCTS WHERE PLU = '0000000200'")
                                       : QStringLiteral("SELECT CURRENT_COST_PRICE FROM PRODUCTS WHERE PLU = '0000000200'"));
         },
         {QStringLiteral("14.00"), QStringLiteral("5.00")},
         {QStringLiteral("13.00"), QStringLiteral("4.50")}},
        {"PurchaseOrder", sessionWindow([](TwoDesks &d, Desk k) { return std::make_unique<OrderWindow>(d.desk(k), k); }),
         [](TwoDesks &d, int field) {
             return d.value(QStringLiteral("SELECT QTY FROM ORDERS WHERE NO = 'KNITCO_1' AND PLU = :PLU"),
                            {{QStringLiteral(":PLU"), field == 0 ? Jumper : Scarf}});
         },
         {QStringLiteral("7"), QStringLiteral("4")},
         {QStringLiteral("8"), QStringLiteral("6")}},
        {"GoodsIn", sessionWindow([](TwoDesks &d, Desk k) { return std::make_unique<GoodsInWindow>(d.desk(k)); }),
         [](TwoDesks &d, int field) {
             return d.value(QStringLiteral("SELECT DELIVERY FROM ORDERS WHERE NO = 'KNITCO_1' AND PLU = :PLU"),
                            {{QStringLiteral(":PLU"), field == 0 ? Jumper : Scarf}});
         },
         {QStringLiteral("2"), QStringLiteral("1")},
         {QStringLiteral("3"), QStringLiteral("2")},
         plus},
        {"Tickets", sessionWindow([](TwoDesks &d, Desk k) { return std::make_unique<TicketWindow>(d.desk(k)); }),
         [](TwoDesks &d, int field) {
             return d.value(QStringLiteral("SELECT BARCODES_QUANTITY FROM BRANCHSTOCK WHERE PLU = '0000000100' AND BRANCH_ID = :B"),
                            {{QStringLiteral(":B"), field == 0 ? 1 : 3}});
         },
         {QStringLiteral("8"), QStringLiteral("9")},
         {QStringLiteral("1"), QStringLiteral("2")}},
        {"VatRates", sessionWindow([](TwoDesks &d, Desk k) { return std::make_unique<VatRateWindow>(d, k); }),
         [](TwoDesks &d, int field) {
             return field == 0 ? d.value(QStringLiteral("SELECT NAME FROM PARAMETERS WHERE ID = 20"))
                               : d.money(QStringLiteral("SELECT RATE FROM PARAMETERS WHERE ID = 20"));
         },
         {QStringLiteral("STANDARD RATE"), QStringLiteral("20.00")},
         {QStringLiteral("FULL RATE"), QStringLiteral("21.00")}},
        {"Departments", sessionWindow([](TwoDesks &d, Desk k) { return std::make_unique<DepartmentWindow>(d, k); }),
         [](TwoDesks &d, int field) {
             return d.value(field == 0 ? QStringLiteral("SELECT NAME FROM PARAMETERS WHERE ID = 40")
                                       : QStringLiteral("SELECT EXTRA FROM PARAMETERS WHERE ID = 40"));
         },
         {QStringLiteral("KNIT JUMPERS"), QStringLiteral("21")},
         {QStringLiteral("WOOL JUMPERS"), QStringLiteral("22")}},
        {"Suppliers", sessionWindow([](TwoDesks &d, Desk k) { return std::make_unique<SupplierWindow>(d, k); }),
         [](TwoDesks &d, int field) {
             return field == 0 ? d.value(QStringLiteral("SELECT NAME FROM PARAMETERS WHERE ID = 10"))
                               : d.value(QStringLiteral("SELECT TELEPHONE FROM ADDRESSES WHERE PARENT_ID = 10 AND TYPE = 'SUPPLIER'"));
         },
         {QStringLiteral("KNITCO LTD"), QStringLiteral("0111")},
         {QStringLiteral("KNIT & CO"), QStringLiteral("0122")}},
        {"FirmProfile", sessionWindow([](TwoDesks &d, Desk k) { return std::make_unique<FirmWindow>(d, k); }),
         [](TwoDesks &d, int field) {
             return d.value(field == 0 ? QStringLiteral("SELECT COMPANY_NAME FROM COMPANY") : QStringLiteral("SELECT TELEPHONE FROM COMPANY"));
         },
         {QStringLiteral("KNIT SHOPS LTD"), QStringLiteral("0211")},
         {QStringLiteral("KNITTERS"), QStringLiteral("0222")}},
        {"ReceiptBanner", sessionWindow([](TwoDesks &d, Desk k) { return std::make_unique<BannerWindow>(d, k); }),
         [](TwoDesks &d, int field) {
             return d.value(field == 0 ? QStringLiteral("SELECT HEADER_LINES FROM RECEIPT") : QStringLiteral("SELECT FOOTER_LINES FROM RECEIPT"));
         },
         {QStringLiteral("HELLO"), QStringLiteral("SEE YOU")},
         {QStringLiteral("HI THERE"), QStringLiteral("BYE")}},
    };
}

TEST_P(TwoDesks, AChangeOfAnotherFieldSavedMeanwhileStays)
{
    for (const Editor &editor : editors()) {
        SCOPED_TRACE(editor.name);
        const std::unique_ptr<Window> a = editor.open(*this, Desk::A);
        const std::unique_ptr<Window> b = editor.open(*this, Desk::B);
        const QString untouchedBefore = editor.stored(*this, 1);
        a->change(0, editor.typedByA[0]);
        ASSERT_TRUE(a->save(Answer::Reload).saved);
        const QString savedByA = editor.stored(*this, 0);
        EXPECT_EQ(editor.stored(*this, 1), untouchedBefore);

        b->change(1, editor.typedByB[1]);
        const SaveDone done = b->save(Answer::Reload);
        EXPECT_FALSE(done.told) << "another field is merged, not asked about";
        EXPECT_TRUE(done.saved);
        EXPECT_EQ(editor.stored(*this, 0), savedByA) << "A's saved work reverted";
        EXPECT_EQ(editor.stored(*this, 1), editor.keptMine(untouchedBefore, editor.typedByB[1]));
    }
}

TEST_P(TwoDesks, TheSameFieldChangedMeanwhileIsToldAndWrittenOverOnlyKnowingly)
{
    for (const Editor &editor : editors()) {
        SCOPED_TRACE(editor.name);
        const std::unique_ptr<Window> a = editor.open(*this, Desk::A);
        const std::unique_ptr<Window> b = editor.open(*this, Desk::B);
        const QString before = editor.stored(*this, 0);
        a->change(0, editor.typedByA[0]);
        ASSERT_TRUE(a->save(Answer::Reload).saved);
        const QString savedByA = editor.stored(*this, 0);

        // B's user is told and reloads: A's value stays.
        b->change(0, editor.typedByB[0]);
        SaveDone done = b->save(Answer::Reload);
        EXPECT_TRUE(done.told);
        EXPECT_FALSE(done.saved);
        EXPECT_EQ(editor.stored(*this, 0), savedByA);

        // Told again, B's user keeps theirs knowingly: written over exactly what they were told of.
        done = b->save(Answer::KeepMine);
        EXPECT_TRUE(done.told);
        EXPECT_TRUE(done.saved);
        EXPECT_EQ(editor.stored(*this, 0), editor.keptMine(editor.keptMine(before, editor.typedByA[0]), editor.typedByB[0]));
    }
}

TEST_P(TwoDesks, ASaveOfNothingChangedWritesNothing)
{
    for (const Editor &editor : editors()) {
        SCOPED_TRACE(editor.name);
        const std::unique_ptr<Window> b = editor.open(*this, Desk::B);
        const std::unique_ptr<Window> a = editor.open(*this, Desk::A);
        a->change(0, editor.typedByA[0]);
        ASSERT_TRUE(a->save(Answer::Reload).saved);
        const QString savedByA = editor.stored(*this, 0);
        const SaveDone done = b->save(Answer::Reload);
        EXPECT_FALSE(done.told);
        EXPECT_EQ(editor.stored(*this, 0), savedByA);
    }
}

INSTANTIATE_DATABASE_TEST(TwoDesks);

} // namespace
