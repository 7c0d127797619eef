#include "office/referencedata/departmentseditor.h"

#include "office/referencedata/listeditor.h"
#include "office/referencedata/testing/referencefixture.h"

namespace {

class DepartmentsEditorTest : public ReferenceTest
{
protected:
    void SetUp() override
    {
        ReferenceTest::SetUp();
        if (HasFatalFailure())
            return;
        menswear = addParameter("CATEGORY", "MENSWEAR");
        womenswear = addParameter("CATEGORY", "WOMENSWEAR");
        standard = addParameter("VAT", "STANDARD", {{"RATE", 17.5}});
        zero = addParameter("VAT", "ZERO", {{"RATE", 0.0}});
        editor = std::make_unique<DepartmentsEditor>(*dm);
    }

    QString save(EditorMode mode, const QString &name, qint64 category, const QString &vat, const QString &id = QString())
    {
        editor->setMode(mode);
        DepartmentEntry entry;
        entry.id = id;
        entry.name = name;
        if (category) {
            entry.categoryId = QString::number(category);
            entry.categoryName = category == menswear ? "MENSWEAR" : "WOMENSWEAR";
        }
        entry.vatId = vat;
        return editor->Save(entry);
    }

    qint64 menswear = 0, womenswear = 0, standard = 0, zero = 0;
    std::unique_ptr<DepartmentsEditor> editor;
};

TEST_P(DepartmentsEditorTest, DepartmentsAreUniquePerCategoryAndNeedACategoryAndAVatRow)
{
    EXPECT_TRUE(editor->LoadDepartments(QString::number(menswear)).isEmpty());
    const QString vat = QString::number(standard);
    const QString jackets = save(EditorMode::Add, " JACKETS ", menswear, vat);
    ASSERT_FALSE(jackets.isEmpty());
    EXPECT_EQ(editor->LoadDepartments(QString::number(menswear)), QStringList{"JACKETS=" + jackets});
    EXPECT_EQ(valueOf("SELECT PARENT_NAME FROM PARAMETERS WHERE ID = :ID", {{"ID", jackets.toLongLong()}}).toString(), "MENSWEAR");
    EXPECT_EQ(editor->DepartmentVat(jackets), vat);
    EXPECT_EQ(editor->VatRate(vat), "17.50");

    // The same name under another category is accepted, twice under one it is refused.
    EXPECT_FALSE(save(EditorMode::Add, "JACKETS", womenswear, vat).isEmpty());
    messages->clear();
    EXPECT_TRUE(save(EditorMode::Add, "JACKETS", menswear, vat).isEmpty());
    EXPECT_TRUE(save(EditorMode::Add, "COATS", menswear, QString()).isEmpty());
    EXPECT_TRUE(save(EditorMode::Add, "COATS", 0, vat).isEmpty());
    EXPECT_TRUE(save(EditorMode::Add, "  ", menswear, vat).isEmpty());
    EXPECT_EQ(messages->texts(), (QStringList{"There is already a Department with the same name!", "Please select a VAT rate.",
                                              "Please select a Category first!", "Please enter name!"}));
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PARAMETERS WHERE TYPE = 'DEPARTMENT'"), 2);
}

TEST_P(DepartmentsEditorTest, RenamingRewritesProductsAndSubDepartmentsButNotTheirVat)
{
    const QString denim = save(EditorMode::Add, "DENIM", menswear, QString::number(standard));
    addProduct("0000000100", {{"DEPARTMENT_ID", denim.toLongLong()}, {"DEPARTMENT_NAME", "DENIM"}, {"VAT_ID", standard}, {"VAT_RATE", 17.5}});
    const qint64 sub = addParameter("SUBDEPARTMENT", "SLIM", {{"PARENT_ID", denim.toLongLong()}, {"PARENT_NAME", "DENIM"}});
    EXPECT_EQ(save(EditorMode::Edit, "JEANS", menswear, QString::number(zero), denim), denim);
    EXPECT_EQ(valueOf("SELECT DEPARTMENT_NAME FROM PRODUCTS").toString(), "JEANS");
    EXPECT_EQ(valueOf("SELECT VAT_ID FROM PRODUCTS").toLongLong(), standard);
    EXPECT_EQ(valueOf("SELECT PARENT_NAME FROM PARAMETERS WHERE ID = :ID", {{"ID", sub}}).toString(), "JEANS");
    EXPECT_EQ(editor->DepartmentVat(denim), QString::number(zero));
}

TEST_P(DepartmentsEditorTest, PrintListsEveryDepartmentByCategoryCellByCell)
{
    const QString tops = save(EditorMode::Add, "TOPS", womenswear, QString::number(zero));
    const QString shirts = save(EditorMode::Add, "SHIRTS", menswear, QString::number(standard));
    const QString coats = save(EditorMode::Add, "COATS", menswear, QString::number(standard));
    const qint64 gone = addParameter("DEPARTMENT", "GONE VAT", {{"PARENT_ID", menswear}, {"PARENT_NAME", "MENSWEAR"}, {"EXTRA", "9999"}});
    const qint64 none = addParameter("DEPARTMENT", "NO VAT", {{"PARENT_ID", menswear}, {"PARENT_NAME", "MENSWEAR"}});
    const ListPrint print = editor->Print();
    EXPECT_EQ(print.title, "Departments");
    EXPECT_EQ(print.headings(), (QStringList{"ID:", "CATEGORY:", "DEPARTMENT:", "VAT:"}));
    const QList<QStringList> expected = {{coats, "MENSWEAR", "COATS", "17.50"},
                                         {QString::number(gone), "MENSWEAR", "GONE VAT", "0.00"},
                                         {QString::number(none), "MENSWEAR", "NO VAT", ""},
                                         {shirts, "MENSWEAR", "SHIRTS", "17.50"},
                                         {tops, "WOMENSWEAR", "TOPS", "0.00"}};
    EXPECT_EQ(print.rows, expected);
}

TEST_P(DepartmentsEditorTest, EditingADepartmentDeletedMeanwhileWritesNothing)
{
    const QString denim = save(EditorMode::Add, "DENIM", menswear, QString::number(standard));
    execute("DELETE FROM PARAMETERS WHERE TYPE = 'DEPARTMENT'");
    messages->clear();
    EXPECT_TRUE(save(EditorMode::Edit, "JEANS", menswear, QString::number(standard), denim).isEmpty());
    EXPECT_EQ(messages->texts(), QStringList{EntryDeletedMeanwhile});
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PARAMETERS WHERE TYPE = 'DEPARTMENT'"), 0);
}

INSTANTIATE_DATABASE_TEST(DepartmentsEditorTest);

} // namespace
