#include "office/products/productcomments.h"

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"

ProductComments::ProductComments(DbSession &session) : m_session(session) {}

QString ProductComments::toMemo(const QString &stored)
{
    QString memo = stored;
    memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return memo;
}

QString ProductComments::toStored(const QString &memo)
{
    QString stored = toMemo(memo);  // no line break doubled
    stored.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return stored;
}

std::optional<ProductCommentTexts> ProductComments::load(const QString &plu)
{
    DbQuery query(m_session, QStringLiteral("SELECT POS_COMMENTS, COMMENTS FROM PRODUCTS WHERE PLU = :PLU"));
    query.bindValue(QStringLiteral(":PLU"), plu);
    query.exec();
    if (query.eof())
        return std::nullopt;
    return ProductCommentTexts{toMemo(query.text(QStringLiteral("POS_COMMENTS"))), toMemo(query.text(QStringLiteral("COMMENTS")))};
}

bool ProductComments::save(const QString &plu, const ProductCommentTexts &memoTexts)
{
    DbQuery update(m_session, QStringLiteral("UPDATE PRODUCTS SET COMMENTS = :COMMENTS, POS_COMMENTS = :POS_COMMENTS WHERE PLU = :PLU"));
    update.bindValue(QStringLiteral(":COMMENTS"), toStored(memoTexts.comments));
    update.bindValue(QStringLiteral(":POS_COMMENTS"), toStored(memoTexts.posComments));
    update.bindValue(QStringLiteral(":PLU"), plu);
    update.exec();
    return update.rowsAffected() > 0;
}

LoadedRow ProductComments::loaded(const ProductCommentTexts &memoTexts)
{
    return LoadedRow::ofValues({{QStringLiteral("COMMENTS"), memoTexts.comments}, {QStringLiteral("POS_COMMENTS"), memoTexts.posComments}});
}

ProductComments::SaveResult ProductComments::save(const QString &plu, const LoadedRow &loaded, const ProductCommentTexts &memoTexts)
{
    DbTransaction transaction(m_session);
    const LoadedRow stored = readStoredRow(m_session, QStringLiteral("PRODUCTS"), {{QStringLiteral("PLU"), plu}});
    if (stored.isEmpty())
        return SaveResult{Outcome::NotFound, {}};
    const ProductCommentTexts now{toMemo(stored.value(QStringLiteral("POS_COMMENTS")).toString()),
                                  toMemo(stored.value(QStringLiteral("COMMENTS")).toString())};
    const QMap<QString, QVariant> mine = {{QStringLiteral("COMMENTS"), memoTexts.comments},
                                          {QStringLiteral("POS_COMMENTS"), memoTexts.posComments}};
    const LoadedRow::Edit edit = loaded.edit(mine, ProductComments::loaded(now));
    if (!edit.clashes.isEmpty())
        return SaveResult{Outcome::ChangedMeanwhile, edit.clashes};
    for (auto it = edit.edited.cbegin(); it != edit.edited.cend(); ++it) {
        DbQuery update(m_session, QStringLiteral("UPDATE PRODUCTS SET %1 = :TEXT WHERE PLU = :PLU").arg(it.key()));
        update.bindValue(QStringLiteral(":TEXT"), toStored(it.value().toString()));
        update.bindValue(QStringLiteral(":PLU"), plu);
        update.exec();
    }
    transaction.commit();
    return SaveResult{Outcome::Saved, {}};
}

TagInsertion TagInsertion::insert(const QString &text, int start, int length, const QString &opening, const QString &closing)
{
    start = qBound(0, start, int(text.size()));
    length = qBound(0, length, int(text.size()) - start);
    TagInsertion result;
    result.text = text.left(start) + opening + text.mid(start, length) + closing + text.mid(start + length);
    result.caret = start + length + int(opening.size()) + int(closing.size());
    return result;
}

const QList<HtmlTag> &TagInsertion::tags()
{
    // The web addresses are templates the user completes.
    static const QList<HtmlTag> buttons = {
        {QStringLiteral("Bold"), QStringLiteral("<b>"), QStringLiteral("</b>")},
        {QStringLiteral("Italic"), QStringLiteral("<i>"), QStringLiteral("</i>")},
        {QStringLiteral("Underline"), QStringLiteral("<u>"), QStringLiteral("</u>")},
        {QStringLiteral("Bullet"), QStringLiteral("<li>"), QStringLiteral("</li>")},
        {QStringLiteral("Paragraph"), QStringLiteral("<p>"), QStringLiteral("</p>")},
        {QStringLiteral("Header 1"), QStringLiteral("<h1>"), QStringLiteral("</h1>")},
        {QStringLiteral("Header 2"), QStringLiteral("<h2>"), QStringLiteral("</h2>")},
        {QStringLiteral("Header 3"), QStringLiteral("<h3>"), QStringLiteral("</h3>")},
        {QStringLiteral("Image"), QStringLiteral("<img src=\"http://enter image full url path here\" />"), QString()},
        {QStringLiteral("URL"), QStringLiteral("<a href=\"http://enter full url path here\">enter url link caption here"),
         QStringLiteral("</a>")},
        {QStringLiteral("New Line"), QStringLiteral("<br />"), QString()},
        {QStringLiteral("HR"), QStringLiteral("<hr />"), QString()},
    };
    return buttons;
}
