#include "till/sale/formadvancedsearch.h"

#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"
#include "platform/messages/messages.h"

#include <QAbstractButton>
#include <QLineEdit>
#include "testsupport/formparts.h"

namespace {

// Shows the dialog through the modal seam, lets script work on it and answers its result.
bool showWith(Till::TFormAdvancedSearch &form, const std::function<void()> &script)
{
    ScriptedMessages messages;
    messages.handleNextDialog([&](QDialog &) {
        script();
        if (form.isVisible())
            form.SpeedButtonNoClick();
        return form.result();
    });
    Dialogs::exec(form);
    return form.Confirmed;
}

QAbstractButton *key(Till::TFormAdvancedSearch &form, const QString &caption)
{
    // The character keys: letters and symbols are named PanelKB..., digits PanelKP....
    for (QAbstractButton *button : form.findChildren<QAbstractButton *>()) {
        if (button->objectName().startsWith(QStringLiteral("PanelK")) && button->text() == caption)
            return button;
    }
    return nullptr;
}

TEST(TillSearchForm, ShowingEmptiesEverythingButThePluCriterion)
{
    Till::TFormAdvancedSearch form;
    for (QLineEdit *edit : form.Edits())
        edit->setText("OLD");
    part<QLineEdit>(form, "EditPLU")->setText("00000123");
    showWith(form, [&] {
        EXPECT_EQ(part<QLineEdit>(form, "EditPLU")->text(), "00000123");
        for (QLineEdit *edit : form.Edits()) {
            if (edit != part<QLineEdit>(form, "EditPLU")) {
                EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
            }
        }
        EXPECT_EQ(form.ActiveEdit(), part<QLineEdit>(form, "EditPLU"));
    });

    form.ClearPLUOnShow = true;
    showWith(form, [&] { EXPECT_TRUE(part<QLineEdit>(form, "EditPLU")->text().isEmpty()); });

    form.ClearOnShow = false;
    part<QLineEdit>(form, "EditSupplier")->setText("KEPT");
    showWith(form, [&] { EXPECT_EQ(part<QLineEdit>(form, "EditSupplier")->text(), "KEPT"); });
}

TEST(TillSearchForm, OnScreenKeysTypeIntoTheActiveField)
{
    Till::TFormAdvancedSearch form;
    showWith(form, [&] {
        key(form, "A")->click();
        key(form, "_")->click();
        form.PanelKBspaceClick();
        key(form, "7")->click();
        EXPECT_EQ(part<QLineEdit>(form, "EditPLU")->text(), "A_ 7");

        // Backspace takes the last character wherever the caret is; typing goes in at the caret.
        part<QLineEdit>(form, "EditPLU")->setCursorPosition(1);
        form.PanelKBbkspClick();
        EXPECT_EQ(part<QLineEdit>(form, "EditPLU")->text(), "A_ ");
        part<QLineEdit>(form, "EditPLU")->setCursorPosition(1);
        form.KeyIn("B");
        EXPECT_EQ(part<QLineEdit>(form, "EditPLU")->text(), "AB_ ");
        EXPECT_EQ(part<QLineEdit>(form, "EditPLU")->cursorPosition(), 2);
        part<QLineEdit>(form, "EditPLU")->setSelection(0, 2);
        form.KeyIn("C");
        EXPECT_EQ(part<QLineEdit>(form, "EditPLU")->text(), "C_ ");
        form.PanelKPdelClick();
        EXPECT_TRUE(part<QLineEdit>(form, "EditPLU")->text().isEmpty());
    });
}

TEST(TillSearchForm, TabWalksTheNineFieldsInTheirCycle)
{
    Till::TFormAdvancedSearch form;
    showWith(form, [&] {
        QStringList visited;
        for (int i = 0; i < 10; ++i) {
            form.PanelKBtabClick();
            visited.append(form.ActiveEdit()->objectName());
        }
        EXPECT_EQ(visited, QStringList({"EditSupplier", "EditSKU", "EditDescription", "EditCategory", "EditDepartment",
                                        "EditBrandLabel", "EditExternalBarcode", "EditSerialNo", "EditPLU",
                                        "EditSupplier"}));
        form.KeyIn("X");
        EXPECT_EQ(part<QLineEdit>(form, "EditSupplier")->text(), "X");
    });
}

TEST(TillSearchForm, OnlyYesConfirms)
{
    Till::TFormAdvancedSearch form;
    EXPECT_TRUE(showWith(form, [&] { part<QAbstractButton>(form, "SpeedButtonYes")->click(); }));
    EXPECT_FALSE(showWith(form, [&] { part<QAbstractButton>(form, "SpeedButtonNo")->click(); }));
    EXPECT_FALSE(showWith(form, [&] { part<QAbstractButton>(form, "SpeedButtonClose")->click(); }));
    EXPECT_FALSE(showWith(form, [&] { part<QAbstractButton>(form, "PanelKBesc")->click(); }));
}

TEST(TillSearchForm, JoinWordsStartAfreshAtEachShowing)
{
    Till::TFormAdvancedSearch form;
    showWith(form, [&] {
        EXPECT_EQ(form.WhereOrAnd(), " where ");
        EXPECT_EQ(form.WhereOrAnd(), " and ");
    });
    showWith(form, [&] {
        part<QLineEdit>(form, "EditDepartment")->setText("DENIM");
        EXPECT_EQ(form.BuildFilter().text, " where department_name LIKE :S_DEPARTMENT_NAME ESCAPE '\\'");
    });
}

class TillSearchQueryTest : public SchemaDatabaseTest
{
protected:
    void addProduct(const QString &plu, const QString &supplier, const QString &description)
    {
        DbQuery insert(session(), "INSERT INTO PRODUCTS (PLU, SUPPLIER_NAME, DESCRIPTION, RETAIL_PRICE)"
                                  " VALUES (:PLU, :SUPPLIER, :DESCRIPTION, 1)");
        insert.bindValue(":PLU", plu);
        insert.bindValue(":SUPPLIER", supplier);
        insert.bindValue(":DESCRIPTION", description);
        insert.exec();
    }

    QStringList search(const SearchCriteria &criteria)
    {
        const SearchFilter query = Till::TFormAdvancedSearch::ProductQuery(criteria);
        DbQuery select(session(), query.text);
        for (const auto &value : query.values)
            select.bindValue(value.first, value.second);
        select.exec();
        QStringList plus;
        for (; !select.eof(); select.next())
            plus.append(select.text("PLU"));
        return plus;
    }
};

TEST_P(TillSearchQueryTest, AtMostAHundredProductsInSupplierAndDescriptionOrder)
{
    // 150 products of supplier ABLE, added in reverse description order, and others.
    for (int i = 150; i >= 1; --i)
        addProduct(QString("%1").arg(i, 10, 10, QChar('0')), "ABLE", QString("ITEM %1").arg(i, 3, 10, QChar('0')));
    addProduct("9000000001", "AARDVARK", "ZEBRA");
    addProduct("9000000002", "XABLE", "ANY");

    SearchCriteria criteria;
    criteria.supplier = "AB";
    const QStringList found = search(criteria);
    ASSERT_EQ(found.size(), Till::TFormAdvancedSearch::RowLimit);
    EXPECT_EQ(found.first(), "0000000001");
    EXPECT_EQ(found.last(), "0000000100");

    criteria.supplier.clear();
    const QStringList all = search(criteria);
    ASSERT_EQ(all.size(), 100);
    EXPECT_EQ(all.first(), "9000000001");  // AARDVARK before ABLE

    criteria.plu = "0000015";
    EXPECT_EQ(search(criteria), QStringList({"0000000015", "0000000150"}));
}

INSTANTIATE_DATABASE_TEST(TillSearchQueryTest);

} // namespace
