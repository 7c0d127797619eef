#include "office/referencedata/supplierseditor.h"

#include "office/referencedata/listeditor.h"
#include "office/referencedata/testing/referencefixture.h"
#include "platform/db/dbquery.h"

namespace {

class SuppliersEditorTest : public ReferenceTest
{
protected:
    SupplierEntry supplier(const QString &name)
    {
        SupplierEntry entry;
        entry.name = name;
        entry.main = {{"HOUSE_NO_NAME", "2"}, {"STREET", "LOOM STREET"}, {"AREA", ""}, {"TOWN_CITY", "BRACKENFORD"},
                      {"COUNTY", "WESTSHIRE"}, {"POSTCODE", "ZZ3 1LM"}, {"TELEPHONE", "01632 960210"}, {"FAX", ""},
                      {"EMAIL", "ORDERS@VELLOW.EXAMPLE"}, {"WEBSITE", ""}, {"MARKUP", "2.4"}, {"LEADTIME", "21"},
                      {"TERMS", "30 days net\nCarriage paid"}};
        entry.agent = {{"AGENT_FIRST_NAME", "MARTA"}, {"AGENT_SURNAME", "LINDGREAVE"}, {"AGENT_TELEPHONE", "07700 900312"}};
        entry.returns = {{"HOUSE_NO_NAME", "UNIT 7"}, {"STREET", "CARDING WAY"}};
        return entry;
    }

    QString save(SuppliersEditor &editor, EditorMode mode, SupplierEntry entry)
    {
        editor.setMode(mode);
        return editor.Save(entry);
    }
};

TEST_P(SuppliersEditorTest, ANewSupplierGetsItsThreeAddressRowsInOrder)
{
    SuppliersEditor editor(*dm);
    EXPECT_TRUE(editor.LoadItems().isEmpty());
    const QString id = save(editor, EditorMode::Add, supplier("  VELLOW KNITWEAR "));
    ASSERT_FALSE(id.isEmpty());
    // Leading blanks go, trailing ones stay.
    EXPECT_EQ(editor.LoadItems(), QStringList{"VELLOW KNITWEAR =" + id});
    DbQuery rows(session(), "SELECT TYPE, MARKUP, LEADTIME, TERMS FROM ADDRESSES WHERE PARENT_ID = :ID ORDER BY ID");
    rows.bindValue("ID", id.toLongLong());
    rows.exec();
    QStringList types;
    for (; !rows.eof(); rows.next())
        types.append(rows.text("TYPE"));
    EXPECT_EQ(types, (QStringList{"SUPPLIER", "SUPPLIER AGENT", "SUPPLIER RETURN"}));
    rows.first();
    EXPECT_EQ(rows.text("TERMS"), "30 days net\r\nCarriage paid");
    EXPECT_EQ(rows.integer("LEADTIME"), 21);

    const SupplierEntry shown = editor.ReadSupplier(id);
    EXPECT_EQ(shown.main.value("MARKUP"), "2.40");
    EXPECT_EQ(shown.main.value("TERMS"), "30 days net\nCarriage paid");
    EXPECT_EQ(shown.agent.value("AGENT_SURNAME"), "LINDGREAVE");
    EXPECT_EQ(shown.returns.value("STREET"), "CARDING WAY");
}

TEST_P(SuppliersEditorTest, EditingRewritesTheNameCopiesAndAppendsMissingRows)
{
    SuppliersEditor editor(*dm);
    const qint64 old = addParameter("SUPPLIER", "OSTRAND");
    insert("ADDRESSES", {{"PARENT_ID", old}, {"TYPE", "SUPPLIER AGENT"}, {"AGENT_FIRST_NAME", "OLD"}});
    addProduct("0000000100", {{"SUPPLIER_ID", old}, {"SUPPLIER_NAME", "OSTRAND"}});
    SupplierEntry shown = editor.ReadSupplier(QString::number(old));
    EXPECT_EQ(shown.main.value("MARKUP"), "0.00");
    shown.name = "OSTRAND DENIM";
    shown.main.insert("MARKUP", "");
    shown.main.insert("LEADTIME", "");
    EXPECT_EQ(save(editor, EditorMode::Edit, shown), QString::number(old));
    EXPECT_EQ(valueOf("SELECT SUPPLIER_NAME FROM PRODUCTS").toString(), "OSTRAND DENIM");
    DbQuery rows(session(), "SELECT TYPE, AGENT_FIRST_NAME, MARKUP, LEADTIME FROM ADDRESSES WHERE PARENT_ID = :ID ORDER BY ID");
    rows.bindValue("ID", old);
    rows.exec();
    ASSERT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(rows.text("TYPE"), "SUPPLIER AGENT");
    EXPECT_EQ(rows.text("AGENT_FIRST_NAME"), "OLD");
    rows.next();
    EXPECT_EQ(rows.text("TYPE"), "SUPPLIER");
    EXPECT_TRUE(rows.isNull("MARKUP"));
    EXPECT_EQ(rows.integer("LEADTIME"), 0);
    rows.next();
    EXPECT_EQ(rows.text("TYPE"), "SUPPLIER RETURN");
}

TEST_P(SuppliersEditorTest, ChecksComeBeforeAnyWrite)
{
    SuppliersEditor editor(*dm);
    addParameter("SUPPLIER", "KARWICK");
    SupplierEntry dot = supplier("NEW");
    dot.main.insert("MARKUP", ".");
    for (const SupplierEntry &entry : {supplier("  "), supplier("KARWICK"), supplier("A=B"), dot})
        EXPECT_TRUE(save(editor, EditorMode::Add, entry).isEmpty());
    EXPECT_EQ(messages->texts(), (QStringList{"Please enter name!", "There is already a Supplier with the same name!", NameWithEquals,
                                              "The mark up \".\" is not a number."}));
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PARAMETERS"), 1);
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM ADDRESSES"), 0);
}

TEST_P(SuppliersEditorTest, AMarkUpOutsideItsRangeIsRefusedBeforeAnyWrite)
{
    SuppliersEditor editor(*dm);
    for (const char *markup : {"12345678901234567890.5", "1000.01"}) {
        messages->clear();
        SupplierEntry absurd = supplier("NEW");
        absurd.main.insert("MARKUP", QString::fromLatin1(markup));
        EXPECT_TRUE(save(editor, EditorMode::Add, absurd).isEmpty()) << markup;
        EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("The mark up \"%1\" is outside the range 0 to 1000.").arg(markup)});
    }
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PARAMETERS"), 0);
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM ADDRESSES"), 0);
    SupplierEntry most = supplier("NEW");
    most.main.insert("MARKUP", "1000");
    EXPECT_FALSE(save(editor, EditorMode::Add, most).isEmpty());
}

TEST_P(SuppliersEditorTest, AFailingAddressRowRollsTheSupplierBack)
{
    SuppliersEditor editor(*dm);
    execute("DROP TABLE ADDRESSES");
    EXPECT_TRUE(save(editor, EditorMode::Add, supplier("VELLOW")).isEmpty());
    EXPECT_EQ(messages->texts().size(), 1);
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PARAMETERS"), 0);
    EXPECT_EQ(editor.mode(), EditorMode::Add);
}

TEST_P(SuppliersEditorTest, PrintShowsEachSupplierCellByCell)
{
    SuppliersEditor editor(*dm);
    const QString vellow = save(editor, EditorMode::Add, supplier("VELLOW"));
    const qint64 bare = addParameter("SUPPLIER", "ALDER");
    SupplierEntry fifty = supplier("ZED");
    fifty.main.insert("MARKUP", "50");
    fifty.agent.clear();
    const QString zed = save(editor, EditorMode::Add, fifty);
    const ListPrint print = editor.Print();
    EXPECT_EQ(print.title, "Suppliers");
    EXPECT_TRUE(print.landscape);
    EXPECT_EQ(print.headings(), (QStringList{"ID:", "NAME:", "ADDRESS:", "POST CODE:", "TELEPHONE:", "FAX:", "AGENT:", "AGENT TEL.:",
                                           "MARKUP:", "LEAD TIME:"}));
    const QList<QStringList> expected = {
        {QString::number(bare), "ALDER", "    ", "", "", "", "", "", "", ""},
        {vellow, "VELLOW", "2 LOOM STREET  BRACKENFORD WESTSHIRE", "ZZ3 1LM", "01632 960210", "", "MARTA LINDGREAVE", "07700 900312", "2.4", "21"},
        {zed, "ZED", "2 LOOM STREET  BRACKENFORD WESTSHIRE", "ZZ3 1LM", "01632 960210", "", " ", "", "50", "21"}};
    EXPECT_EQ(print.rows, expected);
}

INSTANTIATE_DATABASE_TEST(SuppliersEditorTest);

} // namespace
