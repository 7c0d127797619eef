#include "till/sale/checkout/tendering.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// The sale screen and till around the tender keys: a sale of a given total, an entry field,
// scripted rights, questions, card list, change dialog, save and receipt.
class FakeSite : public TenderingSite
{
public:
    FakeSite()
        : tendering(*this, outstanding)
    {
    }

    void startSale(const char *total)
    {
        saleTotal = QString::fromLatin1(total);
        tendering.InitTenderGrid();
        entry.clear();
    }

    // The sale screen.
    bool IsSaleEmpty() override { return saleTotal.isEmpty(); }
    Money SaleTotal() override { return Money::fromText(saleTotal); }
    void CalcTotals() override
    {
        outstanding = SaleTotal();
        entry.clear();
    }
    void FillSale(FinishedSale &sale) override
    {
        SaleLine shirt;
        shirt.description = QStringLiteral("Shirt");
        shirt.priceEach = SaleTotal();
        shirt.retail = SaleTotal();
        sale.lines = {shirt};
        sale.subTotal = SaleTotal();
    }
    void NewSale() override
    {
        ++newSales;
        saleTotal.clear();
        outstanding = Money();
        tendering.InitTenderGrid();
    }
    QString EntryText() override { return entry; }
    void SetEntry(const QString &text, bool selected) override
    {
        entry = text;
        entrySelected = selected;
    }
    void ShowTenders(bool shown) override { panelShown = shown; }
    void TendersChanged() override {}
    void SetSyncFlag(bool idle) override { syncFlag = idle; }

    // The till.
    bool CheckSecurity(const QString &right) override
    {
        rightsAsked << right;
        return !refusedRights.contains(right);
    }
    void ShowMsg(const QString &text, const QString &caption) override { messages << caption + u'|' + text; }
    bool ShowConfirm(const QString &text) override
    {
        messages << QStringLiteral("Confirm|") + text;
        return confirmAnswer;
    }
    void LogException(const QString &text) override { logged << text; }
    Money TenderLimit() override { return limit; }
    void DisplayValues(const QString &key, const QString &value1, const QString &value2) override
    {
        display << key + u'|' + value1 + u'|' + value2;
    }
    QStringList CardTypeNames(bool firstOnly) override
    {
        return firstOnly ? cardNames.mid(0, 1) : cardNames;
    }
    std::optional<QString> ChooseCardType() override
    {
        ++cardListsShown;
        return chosenCard;
    }

    QString CardPaymentRefusal() override { return cardRefusal; }
    bool CardTerminalActive() override { return terminalActive; }
    bool CardTerminalHasCashBack() override { return terminalCashBack; }
    bool CardTerminalPayment(const Money &amount, const Money &cashBack) override
    {
        terminalPayments << amount.toText() + u'/' + cashBack.toText();
        return terminalApproves;
    }
    QString CardTerminalTenderName() override { return QStringLiteral("EFTPOS"); }

    bool AskChange(const QString &changeType, const QString &changeText, bool cardTaken) override
    {
        changeDialogs << changeType + u' ' + changeText + (cardTaken ? QStringLiteral(" card") : QString());
        if (changeAnswers.isEmpty())
            return true;
        return changeAnswers.takeFirst();
    }
    bool SaveSale(FinishedSale &sale, QString &error) override
    {
        ++saveAttempts;
        if (failingSaves > 0) {
            --failingSaves;
            error = QStringLiteral("disk full");
            return false;
        }
        sale.transactionNo = QStringLiteral("010100000001");
        saved.append(sale);
        return true;
    }
    void PrintReceipt(const FinishedSale &sale) override
    {
        printed << sale.transactionNo;
        if (printFails)
            throw std::runtime_error("printer on fire");
    }

    Money outstanding;
    Tendering tendering;
    QString saleTotal;
    QString entry;
    bool entrySelected = false;
    bool panelShown = false;
    bool syncFlag = true;
    QStringList refusedRights;
    Money limit = Money::fromText("999999.99");
    QStringList rightsAsked;
    QStringList messages;
    bool confirmAnswer = true;
    QStringList logged;
    QStringList display;
    QStringList cardNames = {"MASTERCARD", "VISA"};
    std::optional<QString> chosenCard = QStringLiteral("VISA");
    int cardListsShown = 0;
    QString cardRefusal;
    bool terminalActive = false;
    bool terminalCashBack = false;
    bool terminalApproves = true;
    QStringList terminalPayments;
    QList<bool> changeAnswers;
    QStringList changeDialogs;
    int failingSaves = 0;
    int saveAttempts = 0;
    QList<FinishedSale> saved;
    bool printFails = false;
    QStringList printed;
    int newSales = 0;
};

// A key press with what the cashier keyed into the entry field first (nullptr: left as it is).
struct Press
{
    const char *key;
    const char *entry = nullptr;
};

void press(FakeSite &site, const Press &p)
{
    if (p.entry)
        site.entry = QString::fromLatin1(p.entry);
    const QString key = QString::fromLatin1(p.key);
    Tendering &t = site.tendering;
    if (key == "Cash")
        t.ButtonTendCashClick();
    else if (key == "Cheque")
        t.ButtonTendCheqClick();
    else if (key == "Card")
        t.ButtonTendCardClick();
    else if (key == "50")
        t.ButtonFCash50Click();
    else if (key == "20")
        t.ButtonFCash20Click();
    else if (key == "10")
        t.ButtonFCash10Click();
    else if (key == "5")
        t.ButtonFCash5Click();
    else
        FAIL() << "no key " << p.key;
}

// The non-zero rows of a tender grid as "LABEL amount".
QStringList tendered(const QList<TenderRow> &rows)
{
    QStringList result;
    for (const TenderRow &row : rows) {
        if (!row.amount.isZero())
            result << row.label + u' ' + row.amount.toText();
    }
    return result;
}

TEST(Tendering, KeysTakeTheSaleAndGiveChange)
{
    struct Case
    {
        const char *name;
        const char *total;
        QList<Press> presses;
        QStringList grid;            // non-zero tender rows after the keys
        const char *outstanding;     // after the keys
        QStringList changeDialogs;   // as shown
        const char *entry;           // the entry field afterwards
        const char *savedChange;     // the change row saved; nullptr: not saved
    };
    const Case cases[] = {
        {"exact cash", "10.00", {{"Cash", "10"}}, {"CASH 10.00"}, "0.00", {"CASH 0.00"}, "", "0.00"},
        {"over cash gives change", "10.00", {{"Cash", "20"}}, {"CASH 20.00"}, "-10.00", {"CASH 10.00"}, "", "-10.00"},
        {"under cash asks for the rest", "10.00", {{"Cash", "4"}}, {"CASH 4.00"}, "6.00", {}, "6.00", nullptr},
        {"a typed minus is refused", "10.00", {{"Cash", "-4"}}, {}, "10.00", {}, "-4", nullptr},
        {"fast cash twice", "10.00", {{"5"}, {"5"}}, {"CASH 10.00"}, "0.00", {"CASH 0.00"}, "", "0.00"},
        {"fast cash fifty", "12.34", {{"50"}}, {"CASH 50.00"}, "-37.66", {"CASH 37.66"}, "", "-37.66"},
        {"cheque fills the outstanding amount", "10.00", {{"Cheque", ""}}, {"CHEQUE 10.00"}, "0.00",
         {"CASH 0.00"}, "", "0.00"},
        {"cheque above the sale gives cash change", "10.00", {{"Cheque", "15"}}, {"CHEQUE 15.00"}, "-5.00",
         {"CASH 5.00"}, "", "-5.00"},
        {"card type for the rest", "25.00", {{"Cash", "5"}, {"Card", ""}}, {"CASH 5.00", "VISA 20.00"}, "0.00",
         {"CASH 0.00"}, "", "0.00"},
        {"card above the sale gives cash change", "10.00", {{"Card", "15"}}, {"VISA 15.00"}, "-5.00",
         {"CASH 5.00"}, "", "-5.00"},
        {"refund paid out in cash", "-10.00", {{"Cash", "10"}}, {"CASH -10.00"}, "0.00", {"CASH 0.00"}, "", "0.00"},
        {"refund over-paid in cash", "-10.00", {{"Cash", "15"}}, {"CASH -15.00"}, "5.00", {"CASH -5.00"}, "",
         "5.00"},
        {"refund partly paid out", "-10.00", {{"Cash", "4"}}, {"CASH -4.00"}, "-6.00", {}, "6.00", nullptr},
        {"refund by card type", "-10.00", {{"Card", ""}}, {"VISA -10.00"}, "0.00", {"CASH 0.00"}, "", "0.00"},
        {"refund cheque above the refund tenders nothing", "-10.00", {{"Cheque", "15"}}, {}, "-10.00", {}, "10.00",
         nullptr},
        {"refund card above the refund is refused", "-10.00", {{"Card", "15"}}, {}, "-10.00", {}, "", nullptr},
        {"mixed tenders", "30.00", {{"Cheque", "10"}, {"Card", "10"}, {"20"}},
         {"CASH 20.00", "CHEQUE 10.00", "VISA 10.00"}, "-10.00", {"CASH 10.00"}, "", "-10.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeSite site;
        site.startSale(c.total);
        for (const Press &p : c.presses)
            press(site, p);
        if (c.savedChange) {
            ASSERT_EQ(site.saved.size(), 1);
            const FinishedSale &sale = site.saved.first();
            EXPECT_EQ(tendered(sale.tenders), c.grid);
            EXPECT_EQ(sale.change.toText(), c.savedChange);
            EXPECT_EQ(sale.changeType, "CASH");
            EXPECT_EQ(site.newSales, 1);
            EXPECT_EQ(site.tendering.TransactionNo, "010100000001");
        } else {
            EXPECT_TRUE(site.saved.isEmpty());
            EXPECT_EQ(tendered(site.tendering.Grid().rows()), c.grid);
            EXPECT_EQ(site.outstanding.toText(), c.outstanding);
            EXPECT_EQ(site.entry, c.entry);
        }
        EXPECT_EQ(site.changeDialogs, c.changeDialogs);
    }
}

TEST(Tendering, RefusalsTakeNothing)
{
    struct Case
    {
        const char *name;
        const char *total;  // "" : no sale line
        Press press;
        QStringList refused;
        const char *message;  // nullptr: none
    };
    const Case cases[] = {
        {"cash right", "10.00", {"Cash", "10"}, {"Cash"}, nullptr},
        {"cheque right", "10.00", {"Cheque", "10"}, {"Cheque"}, nullptr},
        {"card right", "10.00", {"Card", "10"}, {"Credit Card"}, nullptr},
        {"cash without a line", "", {"Cash", "10"}, {}, "Message|Please enter an item first."},
        {"cheque without a line", "", {"Cheque", "10"}, {}, "Message|Please enter an item."},
        {"card without a line", "", {"Card", "10"}, {}, "Message|Please enter an item."},
        {"cash without an amount", "10.00", {"Cash", ""}, {}, "Message|Please enter a cash amount."},
        {"refund card above the refund", "-10.00", {"Card", "15"}, {},
         "Message|Card amount cannot be greater than refund amount."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeSite site;
        site.startSale(c.total);
        site.refusedRights = c.refused;
        press(site, c.press);
        EXPECT_EQ(site.tendering.Grid().Sum(), Money());
        EXPECT_FALSE(site.panelShown);
        EXPECT_TRUE(site.changeDialogs.isEmpty());
        EXPECT_EQ(site.messages, c.message ? QStringList{c.message} : QStringList());
    }
}

TEST(Tendering, KeyedAmountsAreTakenAsTypedAndWithinTheLimit)
{
    const QString tooLarge = "Message|The amount is too large: one tender can take at most 999999.99.";
    const auto notAnAmount = [](const char *entry) {
        return "Message|\"" + QString(entry)
               + "\" is not an amount. Please enter digits, with at most two decimals after a point, such as 12.50.";
    };
    const auto tooManyDecimals = [](const char *entry) {
        return "Message|\"" + QString(entry) + "\" is not an amount: an amount has at most two decimals.";
    };
    struct Case
    {
        const char *name;
        const char *total;
        Press press;
        QStringList grid;         // non-zero tender rows after the key
        const char *savedChange;  // the change row saved; nullptr: not saved
        QString message;          // empty: none
    };
    const Case cases[] = {
        {"three decimals are refused", "10.00", {"Cash", "12.345"}, {}, nullptr, tooManyDecimals("12.345")},
        {"by cheque", "10.00", {"Cheque", "10.005"}, {}, nullptr, tooManyDecimals("10.005")},
        {"by card", "10.00", {"Card", "10.005"}, {}, nullptr, tooManyDecimals("10.005")},
        {"a refund", "-10.00", {"Cash", "10.004"}, {}, nullptr, tooManyDecimals("10.004")},
        {"a comma", "10.00", {"Cash", "1,50"}, {}, nullptr, notAnAmount("1,50")},
        {"a minus", "10.00", {"Cash", "-5"}, {}, nullptr, "Message|\"-5\" is not an amount: an amount cannot be negative."},
        {"pennies", "10.00", {"Cash", "10.5"}, {"CASH 10.50"}, "-0.50", {}},
        {"the limit itself", "10.00", {"Cash", "999999.99"}, {"CASH 999999.99"}, "-999989.99", {}},
        {"a penny above the limit", "10.00", {"Cash", "1000000.00"}, {}, nullptr, tooLarge},
        {"cheque above the limit", "10.00", {"Cheque", "1000000"}, {}, nullptr, tooLarge},
        {"card above the limit", "10.00", {"Card", "1000000"}, {}, nullptr, tooLarge},
        {"refund above the limit", "-10.00", {"Cash", "1000000"}, {}, nullptr, tooLarge},
        {"the largest amount money holds", "10.00", {"Cash", "922337203685477"}, {}, nullptr, tooLarge},
        {"20 digits", "10.00", {"Cash", "12345678901234567890"}, {}, nullptr, tooLarge},
        {"20 digits by cheque", "10.00", {"Cheque", "12345678901234567890"}, {}, nullptr, tooLarge},
        {"20 digits by card", "10.00", {"Card", "12345678901234567890"}, {}, nullptr, tooLarge},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeSite site;
        site.startSale(c.total);
        press(site, c.press);
        EXPECT_EQ(site.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (c.savedChange) {
            ASSERT_EQ(site.saved.size(), 1);
            const FinishedSale &sale = site.saved.first();
            EXPECT_EQ(tendered(sale.tenders), c.grid);
            EXPECT_EQ(sale.change.toText(), c.savedChange);
            // The rows saved add up to the sale total: every tender less the change.
            Money sum = sale.change;
            for (const TenderRow &row : sale.tenders)
                sum += row.amount;
            EXPECT_EQ(sum, Money::fromText(c.total));
        } else {
            EXPECT_TRUE(site.saved.isEmpty());
            EXPECT_EQ(tendered(site.tendering.Grid().rows()), c.grid);
            EXPECT_EQ(site.outstanding.toText(), c.total);
            // The keyed entry stays for the cashier to correct.
            EXPECT_EQ(site.entry, c.press.entry);
            EXPECT_TRUE(site.cardListsShown == 0);
        }
    }
}

TEST(Tendering, TheLimitComesFromTheSite)
{
    FakeSite site;
    site.limit = Money::fromText("500");
    site.startSale("10.00");
    press(site, {"Cash", "500.01"});
    EXPECT_EQ(site.messages, QStringList{"Message|The amount is too large: one tender can take at most 500.00."});
    EXPECT_TRUE(site.saved.isEmpty());
    site.messages.clear();
    press(site, {"Cash", "500"});
    EXPECT_TRUE(site.messages.isEmpty());
    ASSERT_EQ(site.saved.size(), 1);
}

TEST(Tendering, RefundChequeAboveTheRefundTendersNothingButShowsTheRest)
{
    FakeSite site;
    site.startSale("-10.00");
    press(site, {"Cheque", "15"});
    EXPECT_EQ(site.messages, QStringList{"Message|Cheque amount cannot be greater than refund amount."});
    EXPECT_TRUE(site.panelShown);  // the zero tender still opens the tender panel
    EXPECT_EQ(site.tendering.SelectedTenderRow, TenderGrid::ChequeRow);
    EXPECT_EQ(site.entry, "10.00");
    EXPECT_TRUE(site.entrySelected);
}

TEST(Tendering, TenderingHidesTheSyncFlagUntilTheNextSale)
{
    FakeSite site;
    site.startSale("10.00");
    EXPECT_TRUE(site.syncFlag);
    EXPECT_FALSE(site.panelShown);
    EXPECT_EQ(site.entry, "");

    press(site, {"Cash", "4"});
    EXPECT_FALSE(site.syncFlag);
    EXPECT_TRUE(site.panelShown);
    EXPECT_EQ(site.display.last(), "tenders||10.00");

    press(site, {"Cash", "6"});
    EXPECT_TRUE(site.syncFlag);  // the new sale
    EXPECT_FALSE(site.panelShown);
    EXPECT_EQ(site.display, QStringList({"tenders||10.00", "tenders||10.00", "change|CASH|0.00"}));
}

TEST(Tendering, InitTenderGridOffersTheOutstandingAmount)
{
    FakeSite site;
    site.saleTotal = "12.50";
    site.tendering.PaperMoney.CreditNotesToRedeem << "0101100001";
    site.tendering.InitTenderGrid();
    EXPECT_EQ(site.entry, "12.5");
    EXPECT_TRUE(site.entrySelected);
    EXPECT_TRUE(site.tendering.PaperMoney.IsEmpty());
    EXPECT_EQ(site.tendering.SelectedTenderRow, -1);
    EXPECT_EQ(site.tendering.Grid().rowCount(), 6);
}

TEST(Tendering, CancelClearsTheWholeLastRowAndTenderingGoesOn)
{
    FakeSite site;
    site.startSale("25.00");
    site.changeAnswers = {false};
    press(site, {"Cash", "10"});
    press(site, {"Cash", "20"});
    EXPECT_EQ(site.changeDialogs, QStringList{"CASH 5.00"});
    EXPECT_TRUE(site.saved.isEmpty());
    EXPECT_EQ(site.tendering.Grid().amountText(TenderGrid::CashRow), "0.00");
    EXPECT_EQ(site.outstanding.toText(), "25.00");
    EXPECT_EQ(site.tendering.SelectedTenderRow, -1);
    EXPECT_TRUE(site.panelShown);

    // Void Last then finds no selected row and does nothing.
    EXPECT_FALSE(site.tendering.VoidSelectedTender());
}

TEST(Tendering, FailedSaveKeepsTheSaleAndOkTriesAgain)
{
    FakeSite site;
    site.startSale("10.00");
    site.failingSaves = 1;
    press(site, {"Cash", "20"});

    EXPECT_EQ(site.saveAttempts, 2);
    EXPECT_EQ(site.changeDialogs, QStringList({"CASH 10.00", "CASH 10.00"}));
    EXPECT_EQ(site.messages,
              QStringList{"Message|disk full - The sale has not been saved, please try again."});
    ASSERT_EQ(site.saved.size(), 1);
    EXPECT_EQ(site.saved.first().change.toText(), "-10.00");
    EXPECT_EQ(site.newSales, 1);
}

TEST(Tendering, FailedSaveThenCancelReturnsToTheTendersWithTheSaleKept)
{
    FakeSite site;
    site.startSale("10.00");
    site.failingSaves = 1;
    site.changeAnswers = {true, false};
    press(site, {"Cash", "20"});

    EXPECT_TRUE(site.saved.isEmpty());
    EXPECT_EQ(site.newSales, 0);
    EXPECT_EQ(site.saleTotal, "10.00");
    EXPECT_EQ(site.outstanding.toText(), "10.00");
    EXPECT_TRUE(site.panelShown);
}

TEST(Tendering, PrintFailureAfterTheSaveNeverSavesAgain)
{
    FakeSite site;
    site.startSale("10.00");
    site.printFails = true;
    press(site, {"Cash", "10"});

    EXPECT_EQ(site.saveAttempts, 1);
    EXPECT_EQ(site.changeDialogs.size(), 1);
    EXPECT_EQ(site.printed, QStringList{"010100000001"});
    EXPECT_EQ(site.messages, QStringList{"Message|Receipt: printer on fire"});
    EXPECT_EQ(site.logged, QStringList{"Receipt: printer on fire"});
    EXPECT_EQ(site.newSales, 1);  // the sale is done
    EXPECT_FALSE(site.panelShown);
}

TEST(Tendering, CardListGivenUpTakesNothing)
{
    FakeSite site;
    site.startSale("10.00");
    site.chosenCard.reset();
    press(site, {"Card", "10"});
    EXPECT_EQ(site.cardListsShown, 1);
    EXPECT_EQ(site.tendering.Grid().Sum(), Money());
    EXPECT_EQ(site.outstanding.toText(), "10.00");
}

// Settings that name an unknown card terminal take no card payment, with or without a terminal.
TEST(Tendering, AnUnknownCardTerminalTakesNoCardPayment)
{
    for (const bool terminal : {false, true}) {
        FakeSite site;
        site.cardRefusal = "Card payments cannot be taken.";
        site.terminalActive = terminal;
        site.startSale("10.00");
        press(site, {"Card", "10"});
        EXPECT_EQ(site.messages.filter("Card payments cannot be taken.").size(), 1);
        EXPECT_EQ(site.cardListsShown, 0);
        EXPECT_TRUE(site.terminalPayments.isEmpty());
        EXPECT_EQ(site.tendering.Grid().Sum(), Money());
        EXPECT_EQ(site.outstanding.toText(), "10.00");
    }
}

TEST(Tendering, TerminalCashBackComesOutAsChangeAndHoldsTheSale)
{
    FakeSite site;
    site.terminalActive = true;
    site.terminalCashBack = true;
    site.cardNames = {"CARD TERMINAL", "VISA"};
    site.startSale("10.00");
    EXPECT_EQ(site.tendering.Grid().row(TenderGrid::FirstCardRow).label, "-Credit/Debit Card-");
    EXPECT_EQ(site.tendering.Grid().rowCount(), 5);

    site.changeAnswers = {false, true};  // Cancel is refused by the dialog; then OK
    press(site, {"Card", "30"});
    EXPECT_EQ(site.terminalPayments, QStringList{"30.00/20.00"});
    EXPECT_EQ(site.changeDialogs, QStringList({"CASH 20.00 card", "CASH 20.00 card"}));
    ASSERT_EQ(site.saved.size(), 1);
    EXPECT_EQ(tendered(site.saved.first().tenders), QStringList{"EFTPOS 30.00"});
    EXPECT_EQ(site.saved.first().change.toText(), "-20.00");
    EXPECT_EQ(site.cardListsShown, 0);
}

TEST(Tendering, TerminalWithoutCashBackRefusesMoreThanOutstanding)
{
    FakeSite site;
    site.terminalActive = true;
    site.startSale("10.00");
    press(site, {"Card", "30"});
    EXPECT_EQ(site.messages, QStringList{"Message|Card amount cannot be greater than outstanding amount."});
    EXPECT_TRUE(site.terminalPayments.isEmpty());
    EXPECT_EQ(site.entry, "");
}

TEST(Tendering, VoidTendersAsksAndStartsTheTendersAfresh)
{
    FakeSite site;
    site.startSale("10.00");
    press(site, {"Cash", "4"});
    site.confirmAnswer = false;
    site.tendering.ButtonVoidTendClick();
    EXPECT_EQ(site.tendering.Grid().amountText(TenderGrid::CashRow), "4.00");

    site.confirmAnswer = true;
    site.tendering.ButtonVoidTendClick();
    EXPECT_EQ(site.tendering.Grid().Sum(), Money());
    EXPECT_EQ(site.outstanding.toText(), "10.00");
    EXPECT_FALSE(site.panelShown);
    EXPECT_EQ(site.entry, "");
    EXPECT_EQ(site.messages, QStringList({"Confirm|Are you sure you want to clear all tenders?",
                                          "Confirm|Are you sure you want to clear all tenders?"}));
}

TEST(Tendering, VoidTendersIsRefusedAfterATerminalPayment)
{
    FakeSite site;
    site.terminalActive = true;
    site.startSale("10.00");
    press(site, {"Card", "4"});
    site.tendering.ButtonVoidTendClick();
    EXPECT_EQ(site.messages,
              QStringList{"Warning|Card payment has been taken.\n\nYou must finialise the transaction"});
    EXPECT_EQ(tendered(site.tendering.Grid().rows()), QStringList{"EFTPOS 4.00"});
    EXPECT_FALSE(site.tendering.ClearTenderRow(site.tendering.Grid().lastRow()));
}

TEST(Tendering, TerminalPaymentHoldsTheSaleAlsoWithoutCardTypes)
{
    struct Case
    {
        QStringList cardNames;
        const char *cashFirst;  // a cash tender before the card, or none
    };
    const Case cases[] = {
        {{}, nullptr},
        {{}, "2"},
        {{"VISA"}, "2"},
    };
    for (const Case &c : cases) {
        FakeSite site;
        site.terminalActive = true;
        site.cardNames = c.cardNames;
        site.startSale("10.00");
        if (c.cashFirst)
            press(site, {"Cash", c.cashFirst});
        site.changeAnswers = {false, true};  // Cancel, refused: the dialog comes back; then OK
        press(site, {"Card", c.cashFirst ? "8" : "10"});
        EXPECT_EQ(site.changeDialogs, QStringList({"CASH 0.00 card", "CASH 0.00 card"})) << c.cardNames.size();
        ASSERT_EQ(site.saved.size(), 1);
        QStringList expected;
        if (c.cashFirst)
            expected << "CASH 2.00";
        expected << "EFTPOS " + QString(c.cashFirst ? "8.00" : "10.00");
        EXPECT_EQ(tendered(site.saved.first().tenders), expected);
    }
}

TEST(Tendering, RefusedTerminalPaymentAddsNoRow)
{
    FakeSite site;
    site.terminalActive = true;
    site.terminalApproves = false;
    site.startSale("10.00");
    press(site, {"Card", "10"});
    EXPECT_EQ(site.terminalPayments, QStringList{"10.00/0.00"});
    EXPECT_TRUE(tendered(site.tendering.Grid().rows()).isEmpty());
    EXPECT_EQ(site.tendering.Grid().rowCount(), 5);
    EXPECT_FALSE(site.tendering.CardPaymentTaken);
    EXPECT_EQ(site.outstanding.toText(), "10.00");
    EXPECT_TRUE(site.changeDialogs.isEmpty());
}

} // namespace
