#include "office/products/productcomments.h"

#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"

#include <QRegularExpression>

namespace {

class ProductCommentsTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        execute(QStringLiteral("INSERT INTO PRODUCTS (PLU, ROOT_PLU, DESCRIPTION) VALUES ('0000000100', '00000001', 'JUMPER')"));
    }

    QString stored(const char *column)
    {
        DbQuery query(session(), QStringLiteral("SELECT %1 AS V FROM PRODUCTS WHERE PLU = '0000000100'").arg(QString::fromLatin1(column)));
        query.exec();
        return query.text(QStringLiteral("V"));
    }

    ProductComments comments{session()};
};

TEST_P(ProductCommentsTest, TextsRoundTripUnchangedWithCrLfStored)
{
    const QList<ProductCommentTexts> cases = {
        {QStringLiteral("Try the matching \"scarf\""), QStringLiteral("It's <b>warm</b>\n<a href=\"http://x\">more</a>")},
        {QStringLiteral("Line one\nLine two\n"), QStringLiteral("<p>O'Neil; DROP TABLE PRODUCTS;--</p>\n\n<hr />")},
        {QString(), QString()},
    };
    for (const ProductCommentTexts &texts : cases) {
        ASSERT_TRUE(comments.save(QStringLiteral("0000000100"), texts));
        EXPECT_EQ(stored("POS_COMMENTS"), ProductComments::toStored(texts.posComments));
        EXPECT_FALSE(stored("COMMENTS").contains(QRegularExpression(QStringLiteral("[^\\r]\\n"))));
        EXPECT_EQ(comments.load(QStringLiteral("0000000100")), texts) << texts.comments.toStdString();
    }
    // Stored CR LF shows as one line break each and goes back as CR LF.
    execute(QStringLiteral("UPDATE PRODUCTS SET COMMENTS = 'A' || CHAR(13) || CHAR(10) || 'B' WHERE PLU = '0000000100'").replace(
        QStringLiteral("CHAR("), isPostgres() ? QStringLiteral("CHR(") : QStringLiteral("CHAR(")));
    const std::optional<ProductCommentTexts> shown = comments.load(QStringLiteral("0000000100"));
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->comments, QStringLiteral("A\nB"));
    ASSERT_TRUE(comments.save(QStringLiteral("0000000100"), *shown));
    EXPECT_EQ(stored("COMMENTS"), QStringLiteral("A\r\nB"));
}

TEST_P(ProductCommentsTest, AProductDeletedMeanwhileIsReported)
{
    execute(QStringLiteral("DELETE FROM PRODUCTS"));
    EXPECT_FALSE(comments.save(QStringLiteral("0000000100"), {QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_FALSE(comments.load(QStringLiteral("0000000100")).has_value());
}

TEST(TagInsertionTest, TagsGoAroundTheSelectionOrTogetherAtTheCaret)
{
    struct Case
    {
        QString text;
        int start, length;
        QString caption;
        QString after;
        int caret;
    };
    const QList<Case> cases = {
        {QStringLiteral("xx abc yy"), 3, 3, QStringLiteral("Bold"), QStringLiteral("xx <b>abc</b> yy"), 13},
        {QStringLiteral("xx"), 2, 0, QStringLiteral("New Line"), QStringLiteral("xx<br />"), 8},
        {QStringLiteral("ab"), 1, 0, QStringLiteral("Italic"), QStringLiteral("a<i></i>b"), 8},
        {QStringLiteral("a\nb"), 2, 1, QStringLiteral("Header 1"), QStringLiteral("a\n<h1>b</h1>"), 12},
        {QString(), 0, 0, QStringLiteral("HR"), QStringLiteral("<hr />"), 6},
        {QStringLiteral("see"), 0, 3, QStringLiteral("URL"),
         QStringLiteral("<a href=\"http://enter full url path here\">enter url link caption heresee</a>"), 76},
        {QString(), 0, 0, QStringLiteral("Image"), QStringLiteral("<img src=\"http://enter image full url path here\" />"), 51},
    };
    for (const Case &test : cases) {
        const auto tag = std::find_if(TagInsertion::tags().begin(), TagInsertion::tags().end(),
                                      [&](const HtmlTag &candidate) { return candidate.caption == test.caption; });
        ASSERT_NE(tag, TagInsertion::tags().end()) << test.caption.toStdString();
        const TagInsertion result = TagInsertion::insert(test.text, test.start, test.length, tag->opening, tag->closing);
        EXPECT_EQ(result.text, test.after) << test.caption.toStdString();
        EXPECT_EQ(result.caret, test.caret) << test.caption.toStdString();
    }
    EXPECT_EQ(TagInsertion::tags().size(), 12);
}

INSTANTIATE_DATABASE_TEST(ProductCommentsTest);

} // namespace
