#include "office/referencedata/listeditor.h"

#include "office/referencedata/testing/referencefixture.h"
#include "platform/db/dbquery.h"

namespace {

class ListEditorTest : public ReferenceTest
{
protected:
    ListEntry entry(const QString &name, const QString &id = QString())
    {
        ListEntry e;
        e.id = id;
        e.name = name;
        e.rate = QStringLiteral("5");
        return e;
    }

    QString add(ListEditor &editor, const QString &name)
    {
        editor.setMode(EditorMode::Add);
        ListEntry e = entry(name);
        return editor.Save(e);
    }
};

// What sets each list editor's save apart.
struct Member
{
    ListEditorConfig config;
    QString productIdColumn;    // the name copy in PRODUCTS; empty: none
    QString productNameColumn;
    bool childCopy;             // PARENT_NAME of DEPARTMENT rows
};

QList<Member> members()
{
    return {{ListEditorConfig::Categories(), "CATEGORY_ID", "CATEGORY_NAME", true},
            {ListEditorConfig::Marques(), "BRANDLABEL_ID", "BRANDLABEL_NAME", false},
            {ListEditorConfig::Taxbands(), "VAT_ID", "VAT_NAME", false},
            {ListEditorConfig::Fixedcuts(), "", "", false},
            {ListEditorConfig::Plasticlist(), "", "", false},
            {ListEditorConfig::Reasons(), "", "", false}};
}

TEST_P(ListEditorTest, EveryMemberChecksSavesAndRewritesItsCopies)
{
    for (const Member &member : members()) {
        SCOPED_TRACE(member.config.program.toStdString());
        ListEditor editor(member.config, *dm);
        const QString type = editor.currentType().code;
        EXPECT_TRUE(editor.LoadItems().isEmpty());

        // A name typed with blanks around it is saved without them and listed.
        const QString id = add(editor, QStringLiteral("  FIRST ONE  "));
        ASSERT_FALSE(id.isEmpty());
        EXPECT_EQ(editor.LoadItems(), QStringList{"FIRST ONE=" + id});

        // Blanks only, a taken name, a name holding "=": refused with the member's texts.
        messages->clear();
        EXPECT_TRUE(add(editor, QStringLiteral("   ")).isEmpty());
        EXPECT_TRUE(add(editor, QStringLiteral("FIRST ONE")).isEmpty());
        EXPECT_TRUE(add(editor, QStringLiteral("A=B")).isEmpty());
        EXPECT_EQ(messages->texts(), (QStringList{member.config.emptyName, member.config.duplicateName, NameWithEquals}));
        EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PARAMETERS WHERE TYPE = :T", {{"T", type}}), 1);

        // The same name in another list is no duplicate; the comparison is case-sensitive.
        addParameter(QStringLiteral("OTHER"), QStringLiteral("SECOND"));
        EXPECT_FALSE(add(editor, QStringLiteral("SECOND")).isEmpty());
        addParameter(type, QStringLiteral("third"));
        EXPECT_FALSE(add(editor, QStringLiteral("THIRD")).isEmpty());

        // Renaming rewrites the copies of this member only.
        if (!member.productIdColumn.isEmpty()) {
            addProduct(QStringLiteral("00000001%1").arg(member.config.program.size()),
                       {{member.productIdColumn, id.toLongLong()}, {member.productNameColumn, "FIRST ONE"}});
        }
        const qint64 child = addParameter(QStringLiteral("DEPARTMENT"), QStringLiteral("CHILD"),
                                          {{"PARENT_ID", id.toLongLong()}, {"PARENT_NAME", "FIRST ONE"}});
        editor.setMode(EditorMode::Edit);
        ListEntry renamed = entry(QStringLiteral("RENAMED"), id);
        EXPECT_EQ(editor.Save(renamed), id);
        EXPECT_EQ(valueOf("SELECT NAME FROM PARAMETERS WHERE ID = :ID", {{"ID", id.toLongLong()}}).toString(), "RENAMED");
        if (!member.productIdColumn.isEmpty()) {
            EXPECT_EQ(valueOf("SELECT " + member.productNameColumn + " FROM PRODUCTS WHERE " + member.productIdColumn + " = :ID",
                              {{"ID", id.toLongLong()}})
                          .toString(),
                      "RENAMED");
        }
        EXPECT_EQ(valueOf("SELECT PARENT_NAME FROM PARAMETERS WHERE ID = :ID", {{"ID", child}}).toString(),
                  member.childCopy ? "RENAMED" : "FIRST ONE");

        // The print lists the rows of the list by name.
        const ListPrint print = editor.Print();
        ASSERT_EQ(print.rows.size(), 4);
        EXPECT_EQ(print.rows.at(0).at(1), "RENAMED");
        EXPECT_EQ(print.rows.at(0).at(0), id);
        EXPECT_EQ(print.headings().size(), member.config.rateCaption.isEmpty() ? 2 : 3);
        execute("DELETE FROM PARAMETERS");
        execute("DELETE FROM PRODUCTS");
        messages->clear();
    }
}

TEST_P(ListEditorTest, ListsAreReadInTheirOrder)
{
    const qint64 b = addParameter("CREDITCARD", "B");
    const qint64 a = addParameter("CREDITCARD", "A");
    addParameter("CATEGORY", "B");
    addParameter("CATEGORY", "A");
    ListEditor cards(ListEditorConfig::Plasticlist(), *dm);
    EXPECT_EQ(cards.LoadItems(), (QStringList{QStringLiteral("B=%1").arg(b), QStringLiteral("A=%1").arg(a)}));
    ListEditor categories(ListEditorConfig::Categories(), *dm);
    EXPECT_EQ(categories.LoadItems().first().section(u'=', 0, 0), "A");
}

TEST_P(ListEditorTest, ReasonsWorkOnTheTypeChosen)
{
    ListEditor reasons(ListEditorConfig::Reasons(), *dm);
    addParameter("PAYOUT", "POSTAGE");
    EXPECT_TRUE(reasons.LoadItems().isEmpty());
    reasons.setTypeIndex(1);
    EXPECT_EQ(reasons.listHeader(), "Payout Reasons");
    EXPECT_EQ(reasons.LoadItems().size(), 1);
    // One reason text may be both a return and a pay-out reason.
    reasons.setTypeIndex(4);
    EXPECT_FALSE(add(reasons, "POSTAGE").isEmpty());
    EXPECT_EQ(valueOf("SELECT TYPE FROM PARAMETERS WHERE NAME = 'POSTAGE' ORDER BY ID DESC LIMIT 1").toString(), "RETURN");
    EXPECT_EQ(reasons.Print().title, "Returns Reasons");
}

TEST_P(ListEditorTest, TaxbandsMarksTheDefaultAndCopiesTheRateExactly)
{
    ListEditor taxbands(ListEditorConfig::Taxbands(), *dm);
    const qint64 standard = addParameter("VAT", "STANDARD", {{"RATE", 20.0}});
    execute("UPDATE PARAMETERS SET PARENT_ID = ID WHERE TYPE = 'VAT'");
    addProduct("0000000100", {{"VAT_ID", standard}, {"VAT_NAME", "STANDARD"}, {"VAT_RATE", 20}});

    taxbands.setMode(EditorMode::Add);
    ListEntry reduced;
    reduced.name = "REDUCED";
    reduced.rate = "5";
    reduced.isDefault = true;
    const QString reducedId = taxbands.Save(reduced);
    ASSERT_FALSE(reducedId.isEmpty());
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PARAMETERS WHERE TYPE = 'VAT' AND PARENT_ID = :ID", {{"ID", reducedId.toLongLong()}}), 2);
    EXPECT_TRUE(taxbands.ReadEntry(reducedId).isDefault);
    EXPECT_FALSE(taxbands.ReadEntry(QString::number(standard)).isDefault);

    // Unchecking Default on the default row leaves it the default; the rate reaches the
    // products exactly.
    taxbands.setMode(EditorMode::Edit);
    ListEntry standardEdit = taxbands.ReadEntry(QString::number(standard));
    EXPECT_EQ(standardEdit.rate, "20.00");
    standardEdit.rate = "17.5";
    ASSERT_FALSE(taxbands.Save(standardEdit).isEmpty());
    EXPECT_EQ(valueOf("SELECT VAT_RATE FROM PRODUCTS WHERE PLU = '0000000100'").toString().toDouble(), 17.5);
    DbQuery rate(session(), "SELECT VAT_RATE FROM PRODUCTS");
    rate.open();
    EXPECT_EQ(rate.money("VAT_RATE").toDecimalString().toDouble(), 17.5);
    EXPECT_EQ(taxbands.Print().rows.last(), (QStringList{QString::number(standard), "STANDARD", "17.50"}));

    // A rate that is no number is refused before anything is written.
    ListEntry dot = standardEdit;
    dot.rate = ".";
    EXPECT_TRUE(taxbands.Save(dot).isEmpty());
    EXPECT_TRUE(messages->sawText("is not a number"));

    // So is a rate outside 0 to 100: neither the list nor the products get it.
    for (const char *absurd : {"12345678901234567890.5", "100.01"}) {
        messages->clear();
        ListEntry wild = standardEdit;
        wild.rate = QString::fromLatin1(absurd);
        ListEditor::Focus focus = ListEditor::Focus::None;
        EXPECT_TRUE(taxbands.Save(wild, &focus).isEmpty()) << absurd;
        EXPECT_EQ(focus, ListEditor::Focus::Rate) << absurd;
        EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("The VAT rate \"%1\" is outside the range 0 to 100.").arg(absurd)});
        taxbands.setMode(EditorMode::Add);
        ListEntry fresh;
        fresh.name = QStringLiteral("WILD");
        fresh.rate = wild.rate;
        EXPECT_TRUE(taxbands.Save(fresh).isEmpty()) << absurd;
        taxbands.setMode(EditorMode::Edit);
    }
    EXPECT_EQ(valueOf("SELECT VAT_RATE FROM PRODUCTS WHERE PLU = '0000000100'").toString().toDouble(), 17.5);
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PARAMETERS WHERE TYPE = 'VAT' AND (RATE > 100 OR NAME = 'WILD')"), 0);
    standardEdit.rate = "100";
    EXPECT_FALSE(taxbands.Save(standardEdit).isEmpty());
}

TEST_P(ListEditorTest, FixedcutsChecksThePercentage)
{
    struct Case
    {
        const char *percentage;
        const char *message;  // nullptr: saved
    };
    const Case cases[] = {
        {"100", nullptr},
        {"100.01", "You are not allowed to apply over 100% discount!"},
        {"0", "Please enter a discount percentage greater than ZERO!"},
        {"0.00", "Please enter a discount percentage greater than ZERO!"},
        {"", "Please enter discount percentage (%)!"},
        {".", "is not a number"},
        {"12.5", nullptr},
    };
    ListEditor fixedcuts(ListEditorConfig::Fixedcuts(), *dm);
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.percentage);
        messages->clear();
        fixedcuts.setMode(EditorMode::Add);
        ListEntry discount;
        discount.name = QStringLiteral("DISCOUNT %1").arg(++n);
        discount.rate = QString::fromLatin1(c.percentage);
        ListEditor::Focus focus = ListEditor::Focus::None;
        const QString id = fixedcuts.Save(discount, &focus);
        EXPECT_EQ(id.isEmpty(), c.message != nullptr);
        if (c.message) {
            EXPECT_TRUE(messages->sawText(QString::fromLatin1(c.message)));
            EXPECT_EQ(focus, ListEditor::Focus::Rate);
        } else {
            EXPECT_EQ(valueOf("SELECT RATE FROM PARAMETERS WHERE ID = :ID", {{"ID", id.toLongLong()}}).toDouble(),
                      QString::fromLatin1(c.percentage).toDouble());
        }
    }
}

TEST_P(ListEditorTest, PlasticlistStoresTheCardFlag)
{
    ListEditor cards(ListEditorConfig::Plasticlist(), *dm);
    struct Case
    {
        bool pdq, cashBack;
        int parentId;
    };
    int n = 0;
    for (const Case &c : {Case{false, false, 0}, Case{false, true, 1}, Case{true, false, 2}, Case{true, true, 2}}) {
        cards.setMode(EditorMode::Add);
        ListEntry card;
        card.name = QStringLiteral("CARD %1").arg(++n);
        card.pdq = c.pdq;
        card.cashBack = c.cashBack;
        const QString id = cards.Save(card);
        EXPECT_EQ(valueOf("SELECT PARENT_ID FROM PARAMETERS WHERE ID = :ID", {{"ID", id.toLongLong()}}).toInt(), c.parentId);
        const ListEntry shown = cards.ReadEntry(id);
        EXPECT_EQ(shown.pdq, c.parentId == 2);
        EXPECT_EQ(shown.cashBack, c.parentId == 1);
    }
}

TEST_P(ListEditorTest, ANameTakenByAnotherUserMeanwhileIsRefusedInsideTheSave)
{
    ListEditor categories(ListEditorConfig::Categories(), *dm);
    auto other = openSession();
    categories.setBeforeWrite([&] {
        DbQuery theirs(*other, "INSERT INTO PARAMETERS (TYPE, NAME) VALUES ('CATEGORY', 'SHOES')");
        theirs.exec();
    });
    EXPECT_TRUE(add(categories, "SHOES").isEmpty());
    EXPECT_TRUE(messages->sawText("There is already a Category with the same name!"));
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PARAMETERS WHERE NAME = 'SHOES'"), 1);
    EXPECT_EQ(categories.mode(), EditorMode::Add);
}

TEST_P(ListEditorTest, AWriterOfTheSameListMakesTheSaveWaitAndFailWithoutWriting)
{
    ListEditor categories(ListEditorConfig::Categories(), *dm);
    auto other = openSession();
    other->begin();
    other->lockWriters("PARAMETERS CATEGORY");
    dm->DBSessionRemote.execute(isPostgres() ? "SET lock_timeout = 50" : "PRAGMA busy_timeout = 50");
    EXPECT_TRUE(add(categories, "SHOES").isEmpty());
    other->rollback();
    EXPECT_EQ(messages->texts().size(), 1);
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PARAMETERS"), 0);
    EXPECT_EQ(categories.mode(), EditorMode::Add);
    // Once the other writer is done the same save goes through.
    EXPECT_FALSE(add(categories, "SHOES").isEmpty());
}

TEST_P(ListEditorTest, AFailingNameCopyRollsTheWholeSaveBack)
{
    ListEditor categories(ListEditorConfig::Categories(), *dm);
    const qint64 id = addParameter("CATEGORY", "MENSWEAR");
    execute("DROP TABLE PRODUCTS");
    categories.setMode(EditorMode::Edit);
    ListEntry renamed;
    renamed.id = QString::number(id);
    renamed.name = "MEN";
    EXPECT_TRUE(categories.Save(renamed).isEmpty());
    EXPECT_EQ(messages->texts().size(), 1);
    EXPECT_EQ(valueOf("SELECT NAME FROM PARAMETERS WHERE ID = :ID", {{"ID", id}}).toString(), "MENSWEAR");
    EXPECT_EQ(categories.mode(), EditorMode::Edit);
    // Nothing rolled back reaches the log as posted.
    EXPECT_FALSE(logText().contains("[x]after post: PARAMETERS"));
}

TEST_P(ListEditorTest, EditingARowDeletedMeanwhileWritesNothing)
{
    ListEditor marques(ListEditorConfig::Marques(), *dm);
    const qint64 id = addParameter("BRANDLABEL", "GONE");
    addProduct("0000000100", {{"BRANDLABEL_ID", id}, {"BRANDLABEL_NAME", "GONE"}});
    execute("DELETE FROM PARAMETERS");
    marques.setMode(EditorMode::Edit);
    ListEntry renamed;
    renamed.id = QString::number(id);
    renamed.name = "BACK";
    EXPECT_TRUE(marques.Save(renamed).isEmpty());
    EXPECT_EQ(messages->texts(), QStringList{EntryDeletedMeanwhile});
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM PARAMETERS"), 0);
    EXPECT_EQ(valueOf("SELECT BRANDLABEL_NAME FROM PRODUCTS").toString(), "GONE");
}

TEST_P(ListEditorTest, ASavedRowIsLoggedOnceCommitted)
{
    ListEditor categories(ListEditorConfig::Categories(), *dm);
    ASSERT_FALSE(add(categories, "SHOES").isEmpty());
    EXPECT_TRUE(logText().contains("[x]after post: PARAMETERS[=]"));
    EXPECT_TRUE(logText().contains("NAME=SHOES"));
}

INSTANTIATE_DATABASE_TEST(ListEditorTest);

} // namespace
