#include "till/sale/checkout/cardtypes.h"

#include "till/foundation/formsimplelist.h"
#include "till/foundation/tilldatabasetest.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include "testsupport/formparts.h"

namespace {

class CardTypesTest : public TillDatabaseTest
{
protected:
    // flag: the PARENT_ID the card list editor stores (0 plain, 1 cash back, 2 the card terminal).
    void addCard(const QString &name, int flag = 0)
    {
        run("INSERT INTO PARAMETERS (TYPE, NAME, PARENT_ID) VALUES ('CREDITCARD', :NAME, :FLAG)",
            {{":NAME", name}, {":FLAG", flag}});
    }

    // Shows the card list and confirms it with the row chosen (-1: none).
    std::optional<QString> choose(int row)
    {
        messages.handleNextDialog([row](QDialog &dialog) {
            auto &list = static_cast<TFormSimpleList &>(dialog);
            EXPECT_EQ(part<QLabel>(list, "PanelTop")->text(), "Card");
            part<QListWidget>(list, "ListBoxS")->setCurrentRow(row);
            list.ButtonYesClick();
            return list.result();
        });
        return CardTypes::Choose(*db);
    }
};

TEST_P(CardTypesTest, NamesInNameOrderOrTheFirstOnly)
{
    addCard("VISA");
    addCard("AMEX");
    addCard("MASTERCARD");
    run("INSERT INTO PARAMETERS (TYPE, NAME) VALUES ('DEPARTMENT', 'AAA')");
    EXPECT_EQ(CardTypes::Names(*db, false), QStringList({"AMEX", "MASTERCARD", "VISA"}));
    EXPECT_EQ(CardTypes::Names(*db, true), QStringList{"AMEX"});
}

TEST_P(CardTypesTest, WithoutATerminalItsOwnCardTypeIsNotOffered)
{
    addCard("VISA");
    addCard("CARD TERMINAL", 2);
    addCard("DEBIT CASHBACK", 1);
    run("INSERT INTO PARAMETERS (TYPE, NAME) VALUES ('CREDITCARD', 'AMEX')");  // no flag at all
    EXPECT_EQ(CardTypes::Names(*db, false), QStringList({"AMEX", "DEBIT CASHBACK", "VISA"}));
    EXPECT_EQ(CardTypes::Names(*db, true), QStringList{"AMEX"});

    messages.handleNextDialog([](QDialog &dialog) {
        auto &list = static_cast<TFormSimpleList &>(dialog);
        QStringList offered;
        const auto *box = part<QListWidget>(list, "ListBoxS");
        for (int row = 0; row < box->count(); ++row)
            offered << box->item(row)->text();
        EXPECT_EQ(offered, QStringList({"AMEX", "DEBIT CASHBACK", "VISA"}));
        list.ButtonNoClick();
        return list.result();
    });
    EXPECT_EQ(CardTypes::Choose(*db), std::nullopt);
}

TEST_P(CardTypesTest, TheCashierChoosesACardOrNothing)
{
    addCard("VISA");
    addCard("MASTERCARD");
    EXPECT_EQ(choose(1), QString("VISA"));

    // Confirming a list without card types names no card.
    execute("DELETE FROM PARAMETERS");
    EXPECT_EQ(choose(-1), std::nullopt);

    messages.handleNextDialog([](QDialog &dialog) {
        static_cast<TFormSimpleList &>(dialog).ButtonNoClick();
        return dialog.result();
    });
    EXPECT_EQ(CardTypes::Choose(*db), std::nullopt);
}

INSTANTIATE_DATABASE_TEST(CardTypesTest);

} // namespace
