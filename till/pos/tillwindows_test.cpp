#include "common/dialogs/formloading.h"
#include "common/dialogs/formmsg.h"
#include "till/endofday/formxread.h"
#include "till/endofday/formzread.h"
#include "till/endofday/formzreadreport.h"
#include "till/foundation/cardterminal/formwaitcancel.h"
#include "till/foundation/formgetvalue.h"
#include "till/foundation/formlogin.h"
#include "till/foundation/formmsgconfirm.h"
#include "till/foundation/formsimplelist.h"
#include "till/journal/formjournal.h"
#include "till/manager/formconfig.h"
#include "till/manager/formmanager.h"
#include "till/sale/checkout/formchange.h"
#include "till/sale/checkout/formpapermoney.h"
#include "till/sale/checkout/formreceipts.h"
#include "till/sale/formadvancedsearch.h"
#include "till/sale/formsearchresults.h"
#include "till/sale/testing/demotill.h"

#include "platform/db/dbquery.h"
#include "testsupport/formparts.h"
#include "testsupport/qstringprinter.h"
#include "testsupport/timedkeys.h"
#include "till/sale/testing/signonscript.h"
#include "till/sale/tillfloat.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractScrollArea>
#include <QEventLoop>
#include <QCoreApplication>
#include <QLayout>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

const QRect SmallestScreen(0, 0, 1024, 768);

const QString Jumper = QStringLiteral("5060123401011");    // PLU 0000000100
const QString Cardigan = QStringLiteral("5060123401028");  // PLU 0000000200

class TillWindowsTest : public ::testing::Test, protected DemoTill
{
protected:
    void SetUp() override
    {
        writeSettings();
        createDemoDatabase();
        signOn("ANNA", "1111", "50");  // a manager: every key is hers
        ASSERT_TRUE(form);
    }

    // The sale on the screen, line by line, by PLU.
    QStringList salePlus() const
    {
        QStringList plus;
        for (const SaleLine &line : form->Sale.Lines())
            plus << line.plu;
        return plus;
    }

    // The program's event loop runs until the till waits for the cashier with nothing kept back.
    void untilTillWaits()
    {
        QEventLoop loop;
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            if (form->HeldScans().isEmpty())
                loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_EQ(form->HeldScans(), QStringList());
    }

    Money lastAmount(const QString &sql)
    {
        DbQuery query(db->SessionLocal, sql);
        query.exec();
        return query.money("AMOUNT");
    }

    // Into a window that takes digits: a scan with a pause inside it and a scan ended by a Tab,
    // each taken back out of the entry whole, the window left up; then the cashier's keys at a
    // fast typist's 30 ms, which are the amount.
    void scanTwiceThenType(QDialog &window, QLineEdit *entry, const QString &typed)
    {
        const QString before = entry->text();
        keys.type(entry, Cardigan.left(4), 5);
        keys.pause(120);
        keys.type(entry, Cardigan.mid(4) + "\r", 5);
        EXPECT_EQ(entry->text(), before);
        EXPECT_TRUE(window.isVisible());
        keys.pause(1000);
        keys.type(entry, Jumper + "\t", 5);
        EXPECT_EQ(entry->text(), before);
        EXPECT_TRUE(window.isVisible());
        keys.pause(1000);
        keys.type(entry, typed, 30);
    }

    TimedKeys keys;
};

// Whether the widget lies inside a scrolled view (a grid's or a list's cells), which may go on
// beyond what the window shows.
bool insideScrolledView(const QWidget &widget, const QWidget &window)
{
    for (const QWidget *parent = widget.parentWidget(); parent && parent != &window; parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(parent))
            return true;
    }
    return false;
}

// The window as it shows with no window manager to fit it: its own size, at most the screen's,
// and every key and entry field it shows inside it.
void expectFitsTheSmallestScreen(QWidget &window, const std::string &name)
{
    SCOPED_TRACE(name);
    window.show();
    if (window.layout())
        window.layout()->activate();
    QCoreApplication::processEvents();
    const QSize size = window.frameGeometry().size();
    EXPECT_LE(size.width(), SmallestScreen.width()) << size.width() << "x" << size.height();
    EXPECT_LE(size.height(), SmallestScreen.height()) << size.width() << "x" << size.height();
    QList<QWidget *> parts;
    for (QAbstractButton *key : window.findChildren<QAbstractButton *>())
        parts << key;
    for (QLineEdit *edit : window.findChildren<QLineEdit *>())
        parts << edit;
    for (QWidget *part : std::as_const(parts)) {
        if (part->window() != &window || !part->isVisibleTo(&window) || insideScrolledView(*part, window))
            continue;
        const QRect place(part->mapTo(&window, QPoint(0, 0)), part->size());
        EXPECT_TRUE(window.rect().contains(place))
            << part->objectName().toStdString() << " at " << place.x() << "," << place.y() << " " << place.width() << "x"
            << place.height() << " in " << window.width() << "x" << window.height();
    }
    window.hide();
}

TEST_F(TillWindowsTest, EveryTillWindowFitsA1024x768ScreenWithoutAWindowManager)
{
    QWidget *parent = form.get();
    form->FitTo(SmallestScreen);
    expectFitsTheSmallestScreen(*form, "sale screen");

    TFormZReadReport zReadReport(*hws);
    const std::vector<std::pair<std::string, std::function<std::unique_ptr<QWidget>()>>> windows = {
        {"login", [&] { return std::make_unique<TFormLogin>(*db, parent); }},
        {"message", [&] { return std::make_unique<TFormMsg>(parent, TFormMsg::Layout::Touch); }},
        {"question", [&] { return std::make_unique<Till::TFormMsgConfirm>(parent); }},
        {"amount keypad", [&] { return std::make_unique<TFormGetValue>(*hws, parent); }},
        {"list", [&] { return std::make_unique<TFormSimpleList>(*hws, parent); }},
        {"card wait", [&] { return std::make_unique<TFormWaitCancel>([] { return qint64(0); }, parent); }},
        {"busy window", [&] { return std::make_unique<TFormLoading>(parent); }},
        {"change", [&] { return std::make_unique<TFormChange>(*hws, parent); }},
        {"receipts", [&] { return std::make_unique<TFormReceipts>(TFormReceipts::Actions{}, parent); }},
        {"paper money number", [&] { return std::make_unique<TFormPaperMoney>(parent); }},
        {"manager menu", [&] { return std::make_unique<TFormManager>(*hws, *db, ManagerWindows{}, parent); }},
        {"X/Z switches", [&] { return std::make_unique<TFormConfig>(parent); }},
        {"journal", [&] { return std::make_unique<TFormJournal>(*hws, *db, parent); }},
        {"X read", [&] { return std::make_unique<TFormXRead>(*hws, *db, parent); }},
        {"Z read", [&] { return std::make_unique<TFormZRead>(*hws, *db, zReadReport, ZReadOutside{}, parent); }},
    };
    for (const auto &[name, make] : windows) {
        std::unique_ptr<QWidget> window = make();
        expectFitsTheSmallestScreen(*window, name);
    }
    expectFitsTheSmallestScreen(zReadReport, "Z read report");
    expectFitsTheSmallestScreen(*form->FormAdvancedSearch, "advanced search");
    expectFitsTheSmallestScreen(*form->FormSearchResults, "search results");
}

// In each window that takes digits (the float, pay out, pay in, the Z read's declaration) a
// scan is rung up whole once the window has closed, and an amount typed fast is the amount.
TEST_F(TillWindowsTest, InEachDigitWindowAScanIsRungUpAndATypedAmountIsTheAmount)
{
    struct Case
    {
        const char *window;
        std::function<void()> open;
        std::function<Money()> amount;  // what the window took
        const char *expected;
    };
    const auto keypad = [this](const QString &typed) {
        messages.handleNextDialog([this, typed](QDialog &window) {
            scanTwiceThenType(window, part<QLineEdit>(window, "EditValue"), typed);
            return window.result();
        });
    };
    const auto menu = [this](void (TFormManager::*button)()) {
        messages.handleNextDialog([button](QDialog &window) {
            auto &manager = static_cast<TFormManager &>(window);
            (manager.*button)();
            manager.ButtonCloseClick();
            return manager.result();
        });
    };
    const auto firstReason = [this] {
        messages.handleNextDialog([](QDialog &window) {
            static_cast<TFormSimpleList &>(window).ButtonYesClick();
            return window.result();
        });
    };
    QString declaredCash;
    const Case cases[] = {
        {"float",
         [&] {
             form->SignOn.SaveFloat(TillFloat::none());
             scriptLogin(messages, "ANNA", "1111");
             keypad("1000\r");
             form->ButtonCloseClick();
         },
         [&] { return lastAmount("SELECT AMOUNT FROM ZREADFLOAT ORDER BY ID DESC"); }, "1000"},
        {"pay out",
         [&] {
             menu(&TFormManager::ButtonPayoutClick);
             keypad("1000\r");
             firstReason();
             part<QAbstractButton>(*form, "ButtonManager")->click();
         },
         [&] { return lastAmount("SELECT AMOUNT FROM OPENTILL ORDER BY ID DESC"); }, "-1000"},
        {"pay in",
         [&] {
             menu(&TFormManager::ButtonPayinClick);
             keypad("48.50\r");
             firstReason();
             part<QAbstractButton>(*form, "ButtonManager")->click();
         },
         [&] { return lastAmount("SELECT AMOUNT FROM OPENTILL ORDER BY ID DESC"); }, "48.50"},
        {"Z read declaration",
         [&] {
             messages.handleNextDialog([&](QDialog &window) {
                 QLineEdit *cash = part<QLineEdit>(window, "EditZReadCash");
                 // Typing after the scans replaces the starting 0.00.
                 scanTwiceThenType(window, cash, "48.50");
                 declaredCash = cash->text();
                 part<QAbstractButton>(window, "ButtonClose")->click();
                 return window.result();
             });
             EXPECT_FALSE(runZRead(*hws, *db, ZReadOutside{}, form.get()));
         },
         [&] { return Money::fromText(declaredCash); }, "48.50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        form->NewSale();
        c.open();
        untilTillWaits();
        EXPECT_EQ(salePlus(), QStringList({"0000000200", "0000000100"}));
        EXPECT_EQ(c.amount(), Money::fromText(c.expected));
        EXPECT_EQ(messages.unscriptedDialogs(), 0);
        keys.pause(5000);
    }
}

} // namespace
