#include "till/foundation/formlogin.h"

#include "till/foundation/tilldatabasetest.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include "testsupport/formparts.h"
#include "testsupport/timedkeys.h"

namespace {

const QString Incorrect = "Incorrect login details.\n\nPlease try again.";
const QString UnknownCard = "Card number was not recognised.";

using Script = std::function<void(TFormLogin &)>;

void type(QLineEdit *edit, const QString &text)
{
    QTest::keyClicks(edit, text);
}

void enter(QLineEdit *edit)
{
    QTest::keyClick(edit, Qt::Key_Return);
}

class TFormLoginTest : public TillDatabaseTest
{
protected:
    void SetUp() override
    {
        TillDatabaseTest::SetUp();
        const char *staff[] = {
            "1, 'MARY', 'SECRET1', '1234567890', 'Mary', 'MANAGER'",
            "2, 'JOHN', '', '2222222222', 'John', 'CASHIER'",
            "3, 'LOWER', 'abc', NULL, 'Low', 'CASHIER'",
            "4, 'CARDA', 'P4', '5555555555', 'Ann', 'CASHIER'",
            "5, 'CARDB', 'P5', '5555555555', 'Bob', 'CASHIER'",
            "6, 'TWIN', 'X1', NULL, 'Tom', 'CASHIER'",
            "7, 'TWIN', 'X1', NULL, 'Tim', 'CASHIER'",
            "8, 'TWIN', 'X2', NULL, 'Ted', ''",
            "9, 'NINE', 'P9', '123456789', 'Nia', 'CASHIER'",
        };
        for (const char *row : staff) {
            run(QStringLiteral("INSERT INTO STAFF (ID, USERNAME, PASSWORD, STAFF_CARDNO, FIRST_NAME, SECURITY_LEVEL) "
                               "VALUES (%1)").arg(row));
        }
    }

    struct Outcome
    {
        bool signedOn = false;
        bool stillOpen = false;   // after the script
        QString user;             // EditUser after the script
        QString pass;             // EditPass after the script
        QStringList shownTexts;   // every text the two fields ever held
    };

    // Opens the login, runs script on it as a cashier would, then closes it when still open.
    Outcome login(const Script &script)
    {
        Outcome outcome;
        TFormLogin form(*db);
        for (QLineEdit *edit : {part<QLineEdit>(form, "EditUser"), part<QLineEdit>(form, "EditPass")})
            QObject::connect(edit, &QLineEdit::textChanged, [&](const QString &text) { outcome.shownTexts << text; });
        messages.handleNextDialog([&](QDialog &) {
            script(form);
            outcome.stillOpen = form.isVisible();
            outcome.user = part<QLineEdit>(form, "EditUser")->text();
            outcome.pass = part<QLineEdit>(form, "EditPass")->text();
            if (outcome.stillOpen)
                part<QAbstractButton>(form, "ButtonClose")->click();
            return form.result();
        });
        outcome.signedOn = form.Execute();
        return outcome;
    }
};

TEST_P(TFormLoginTest, EntriesSignOnOrAreRefused)
{
    struct Case
    {
        const char *name;
        Script script;
        QString userId;       // signed on, or empty
        QStringList shown;    // messages
    };
    const Case cases[] = {
        {"CardSwipe", [](auto &f) { type(part<QLineEdit>(f, "EditUser"), "1234567890"); enter(part<QLineEdit>(f, "EditUser")); }, "1", {}},
        {"KeyedLowerCase",
         [](auto &f) { type(part<QLineEdit>(f, "EditUser"), "mary"); part<QAbstractButton>(f, "ButtonEnter")->click(); type(part<QLineEdit>(f, "EditPass"), "secret1"); part<QAbstractButton>(f, "ButtonEnter")->click(); },
         "1", {}},
        {"StoredLowerCaseNeverMatches",
         [](auto &f) { type(part<QLineEdit>(f, "EditUser"), "lower"); part<QAbstractButton>(f, "ButtonEnter")->click(); type(part<QLineEdit>(f, "EditPass"), "abc"); part<QAbstractButton>(f, "ButtonEnter")->click(); },
         "", {Incorrect}},
        {"WrongPassword",
         [](auto &f) { type(part<QLineEdit>(f, "EditUser"), "MARY"); part<QAbstractButton>(f, "ButtonEnter")->click(); type(part<QLineEdit>(f, "EditPass"), "SECRET2"); part<QAbstractButton>(f, "ButtonEnter")->click(); },
         "", {Incorrect}},
        {"EmptyPassword", [](auto &f) { type(part<QLineEdit>(f, "EditUser"), "MARY"); part<QAbstractButton>(f, "ButtonEnter")->click(); part<QAbstractButton>(f, "ButtonEnter")->click(); },
         "", {Incorrect}},
        {"CardWithEmptyPassword", [](auto &f) { type(part<QLineEdit>(f, "EditUser"), "2222222222"); enter(part<QLineEdit>(f, "EditUser")); }, "", {Incorrect}},
        {"UnknownCard", [](auto &f) { type(part<QLineEdit>(f, "EditUser"), "9999999999"); enter(part<QLineEdit>(f, "EditUser")); }, "", {UnknownCard}},
        {"CardOfTwoUsers", [](auto &f) { type(part<QLineEdit>(f, "EditUser"), "5555555555"); enter(part<QLineEdit>(f, "EditUser")); }, "", {UnknownCard}},
        {"NameAndPasswordOfTwoUsers",
         [](auto &f) { type(part<QLineEdit>(f, "EditUser"), "TWIN"); part<QAbstractButton>(f, "ButtonEnter")->click(); type(part<QLineEdit>(f, "EditPass"), "X1"); part<QAbstractButton>(f, "ButtonEnter")->click(); },
         "", {Incorrect}},
        {"NameSharedPasswordNot",
         [](auto &f) { type(part<QLineEdit>(f, "EditUser"), "TWIN"); part<QAbstractButton>(f, "ButtonEnter")->click(); type(part<QLineEdit>(f, "EditPass"), "X2"); part<QAbstractButton>(f, "ButtonEnter")->click(); },
         "8", {}},
        {"NineCharactersAndReturnWaitForThePassword", [](auto &f) { type(part<QLineEdit>(f, "EditUser"), "123456789"); enter(part<QLineEdit>(f, "EditUser")); }, "", {}},
        {"ReturnAfterTypedNameWaitsForThePassword", [](auto &f) { type(part<QLineEdit>(f, "EditUser"), "MARY"); enter(part<QLineEdit>(f, "EditUser")); }, "", {}},
        {"NameReturnPasswordReturn",
         [](auto &f) { type(part<QLineEdit>(f, "EditUser"), "mary"); enter(part<QLineEdit>(f, "EditUser")); type(part<QLineEdit>(f, "EditPass"), "secret1"); enter(part<QLineEdit>(f, "EditPass")); },
         "1", {}},
    };
    for (const Case &c : cases) {
        messages.clear();
        const Outcome outcome = login(c.script);
        EXPECT_EQ(outcome.signedOn, !c.userId.isEmpty()) << c.name;
        EXPECT_EQ(db->UserID, c.userId) << c.name;
        EXPECT_EQ(messages.texts(), c.shown) << c.name;
        // Refused: the dialog stays with both fields empty; signed on: it closed with them empty.
        if (!c.shown.isEmpty()) {
            EXPECT_TRUE(outcome.stillOpen) << c.name;
            EXPECT_EQ(outcome.user, "") << c.name;
            EXPECT_EQ(outcome.pass, "") << c.name;
            EXPECT_EQ(outcome.user, "") << c.name;
        }
        if (outcome.signedOn) {
            EXPECT_FALSE(outcome.stillOpen) << c.name;
            EXPECT_EQ(outcome.user, "") << c.name;
            EXPECT_EQ(outcome.pass, "") << c.name;
        }
    }
}

// A card signs on only as the reader sends it: a whole number, each key and the Enter at the
// reader's pace. A card number typed by hand or keyed on the pad is a user name, and the
// password is asked for.
TEST_P(TFormLoginTest, ACardSignsOnOnlyAsTheReaderSendsIt)
{
    TimedKeys keys;
    const auto user = [](TFormLogin &f) { return part<QLineEdit>(f, "EditUser"); };
    struct Case
    {
        const char *name;
        Script script;
        QString userId;     // signed on, or empty
        QStringList shown;  // messages
        QString waiting;    // the field waiting for the cashier when still open
    };
    const Case cases[] = {
        {"the reader, 5 ms apart", [&](TFormLogin &f) { keys.type(user(f), "1234567890\r", 5); }, "1", {}, ""},
        {"typed by hand", [&](TFormLogin &f) { keys.type(user(f), "1234567890\r", 150); }, "", {}, "EditPass"},
        {"a fast typist", [&](TFormLogin &f) { keys.type(user(f), "1234567890\r", 60); }, "", {}, "EditPass"},
        {"typed by hand, then the card's password",
         [&](TFormLogin &f) {
             keys.type(user(f), "1234567890\r", 150);
             keys.type(f.ActiveEdit(), "SECRET1\r", 150);
         },
         "", {Incorrect}, ""},
        {"a pause inside the number",
         [&](TFormLogin &f) {
             keys.type(user(f), "12345", 5);
             keys.pause(200);
             keys.type(user(f), "67890\r", 5);
         },
         "", {}, "EditPass"},
        {"Enter long after the number",
         [&](TFormLogin &f) {
             keys.type(user(f), "1234567890", 5);
             keys.pause(400);
             keys.type(user(f), "\r", 0);
         },
         "", {}, "EditPass"},
        {"added to a name typed before",
         [&](TFormLogin &f) {
             keys.type(user(f), "1", 150);
             keys.pause(1000);
             keys.type(user(f), "234567890\r", 5);
         },
         "", {}, "EditPass"},
        {"keyed on the pad",
         [&](TFormLogin &f) {
             for (const char digit : QByteArray("1234567890"))
                 part<QAbstractButton>(f, QStringLiteral("ButtonPad%1").arg(digit))->click();
             keys.type(user(f), "\r", 5);
         },
         "", {}, "EditPass"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        QString waiting;
        const Outcome outcome = login([&](TFormLogin &f) {
            c.script(f);
            waiting = f.isVisible() && f.focusWidget() ? f.focusWidget()->objectName() : QString();
        });
        EXPECT_EQ(outcome.signedOn, !c.userId.isEmpty());
        EXPECT_EQ(db->UserID, c.userId);
        EXPECT_EQ(messages.texts(), c.shown);
        if (!c.waiting.isEmpty()) {
            EXPECT_EQ(waiting, c.waiting);
            EXPECT_EQ(outcome.user, "1234567890");
        }
        keys.pause(5000);
    }
}

TEST_P(TFormLoginTest, ReturnDoesWhatEnterDoesSoANameAndAPasswordTypedInARowStayApart)
{
    QString userAfterName;
    QString keypadFieldAfterName;
    const Outcome outcome = login([&](TFormLogin &f) {
        // Typed into the field being filled in, as from a keyboard.
        type(f.ActiveEdit(), "mary");
        enter(f.ActiveEdit());
        userAfterName = part<QLineEdit>(f, "EditUser")->text();
        keypadFieldAfterName = f.ActiveEdit()->objectName();
        type(f.ActiveEdit(), "secret1");
        QTest::keyClick(f.ActiveEdit(), Qt::Key_Enter);  // the number pad's Enter does the same
    });
    EXPECT_EQ(userAfterName, "MARY");
    EXPECT_EQ(keypadFieldAfterName, "EditPass");
    EXPECT_TRUE(outcome.signedOn);
    EXPECT_EQ(db->UserID, "1");
    EXPECT_FALSE(outcome.shownTexts.contains("MARYSECRET1"));
}

TEST_P(TFormLoginTest, SignedOnUserIsKeptInTheDataModule)
{
    const Outcome outcome = login([](auto &f) { type(part<QLineEdit>(f, "EditUser"), "1234567890"); enter(part<QLineEdit>(f, "EditUser")); });
    ASSERT_TRUE(outcome.signedOn);
    EXPECT_EQ(db->UserID, "1");
    EXPECT_EQ(db->UserName, "MARY");
    EXPECT_EQ(db->SecurityLevel, "MANAGER");
    EXPECT_EQ(db->FirstName, "Mary");
    // The card's password was checked in code: no field ever held it.
    EXPECT_FALSE(outcome.shownTexts.join('|').contains("SECRET1"));
    EXPECT_FALSE(logText().contains("SECRET1"));
}

TEST_P(TFormLoginTest, NineCharacterEntryStaysForThePassword)
{
    const Outcome outcome = login([](auto &f) { type(part<QLineEdit>(f, "EditUser"), "123456789"); enter(part<QLineEdit>(f, "EditUser")); });
    EXPECT_TRUE(outcome.stillOpen);
    EXPECT_EQ(outcome.user, "123456789");
}

TEST_P(TFormLoginTest, CloseSignsNobodyOn)
{
    db->UserID = "1";
    db->SecurityLevel = "MANAGER";
    const Outcome outcome = login([](auto &f) { type(part<QLineEdit>(f, "EditUser"), "MARY"); part<QAbstractButton>(f, "ButtonClose")->click(); });
    EXPECT_FALSE(outcome.signedOn);
    EXPECT_FALSE(outcome.stillOpen);
    EXPECT_EQ(db->UserID, "");
    EXPECT_EQ(db->SecurityLevel, "");
    EXPECT_EQ(db->UserName, "");
    EXPECT_EQ(db->FirstName, "");
}

TEST_P(TFormLoginTest, KeypadWritesIntoTheFieldThatHasTheFocus)
{
    QStringList pass;
    QString user;
    login([&](TFormLogin &f) {
        part<QAbstractButton>(f, "ButtonEnter")->click();  // the focus moves on to the password
        for (int digit : {1, 2, 3, 4})
            padKey(f, digit)->click();
        pass << part<QLineEdit>(f, "EditPass")->text();
        part<QAbstractButton>(f, "ButtonPadDel")->click();  // empties the field, not one character
        pass << part<QLineEdit>(f, "EditPass")->text();
        padKey(f, 10)->click();
        padKey(f, 10)->click();
        pass << part<QLineEdit>(f, "EditPass")->text();
        user = part<QLineEdit>(f, "EditUser")->text();
    });
    EXPECT_EQ(pass, QStringList({"1234", "", "0000"}));
    EXPECT_EQ(user, "");
}

INSTANTIATE_DATABASE_TEST(TFormLoginTest);

} // namespace
