#pragma once

#include "office/framework/loadedrow.h"

#include <QList>
#include <QString>

#include <optional>

class DbSession;

// A product's two free texts: the comments the till shows (POS_COMMENTS) and the other, web
// comments (COMMENTS), which may carry simple HTML. Stored with CR LF line breaks; the memos
// that show them break lines with LF alone.
struct ProductCommentTexts
{
    QString posComments;
    QString comments;
    bool operator==(const ProductCommentTexts &) const = default;
};

class ProductComments
{
public:
    explicit ProductComments(DbSession &session);

    // The product's texts as a memo shows them; nothing when there is no such product.
    std::optional<ProductCommentTexts> load(const QString &plu);
    // Writes both memo texts with CR LF line breaks; false when there is no such product
    // (deleted meanwhile). A failure throws DbError with nothing written.
    bool save(const QString &plu, const ProductCommentTexts &memoTexts);

    // The texts as a page loaded them, for the save below.
    static LoadedRow loaded(const ProductCommentTexts &memoTexts);
    enum class Outcome { Saved, NotFound, ChangedMeanwhile };
    struct SaveResult
    {
        Outcome outcome = Outcome::Saved;
        QList<ColumnChange> clashes{};  // ChangedMeanwhile: COMMENTS, POS_COMMENTS
    };
    // Writes only the texts the user changed since loading, in one transaction that reads
    // the product again: a text another user changed meanwhile that this save changes too is
    // not written over (ChangedMeanwhile, nothing written) unless loaded accepted it.
    SaveResult save(const QString &plu, const LoadedRow &loaded, const ProductCommentTexts &memoTexts);

    static QString toMemo(const QString &stored);
    static QString toStored(const QString &memo);

private:
    DbSession &m_session;
};

// The HTML tag buttons of the web comments.
struct HtmlTag
{
    QString caption;
    QString opening;
    QString closing;
};

// The result of putting a tag around a memo's selection: the new text and where the caret goes.
struct TagInsertion
{
    QString text;
    int caret = 0;

    // The opening text before the selection (start, length) and the closing text after it; the
    // caret after the closing text. With no selection both go in together at the caret.
    static TagInsertion insert(const QString &text, int start, int length, const QString &opening, const QString &closing);
    // The twelve buttons in their order.
    static const QList<HtmlTag> &tags();
};
