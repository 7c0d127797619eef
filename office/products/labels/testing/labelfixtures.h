#pragma once

#include "office/products/labels/labelrow.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// Labels handed out from a list, as the ticket printer hands them out from its queue.
class ListLabelSource : public Labels::LabelSource {
public:
    explicit ListLabelSource(QList<Labels::LabelRow> rows) : m_rows(std::move(rows)) {}
    bool next(Labels::LabelRow &row) override
    {
        if (m_next >= m_rows.size())
            return false;
        row = m_rows.at(m_next++);
        return true;
    }
    void rewind() override
    {
        m_next = 0;
        ++rewinds;
    }
    QVariant position() const override { return QVariant(qint64(m_next)); }
    void seek(const QVariant &position) override
    {
        m_next = position.toLongLong();
        ++seeks;
    }
    int rewinds = 0;
    int seeks = 0;

private:
    QList<Labels::LabelRow> m_rows;
    qsizetype m_next = 0;
};

// One label of a product: field texts made from the PLU so each label can be told apart.
inline Labels::LabelRow labelOf(const QString &plu, const QString &price = QString())
{
    Labels::LabelRow row;
    for (int i = 0; i < 6; ++i)
        row.fields[i] = QStringLiteral("F%1 %2").arg(i + 1).arg(plu);
    row.price = price;
    row.plu = plu;
    return row;
}

// count labels of copies each: PLUs 0000100001, 0000100002, ... in order.
inline QList<Labels::LabelRow> numberedLabels(int count, int copies = 1, const QString &price = QString())
{
    QList<Labels::LabelRow> rows;
    for (int i = 1; i <= count; ++i) {
        for (int c = 0; c < copies; ++c)
            rows << labelOf(QStringLiteral("00001%1").arg(i, 5, 10, QLatin1Char('0')), price);
    }
    return rows;
}

// count labels made as they are asked for, copies of each product in a row (so a print of
// millions needs no list): PLUs 0000100001, 0000100002, ...; where it stands is the label's number.
class CountedLabelSource : public Labels::LabelSource {
public:
    CountedLabelSource(qint64 count, int copies) : m_count(count), m_copies(copies) {}
    bool next(Labels::LabelRow &row) override
    {
        if (m_next >= m_count)
            return false;
        const qint64 product = m_next++ / m_copies + 1;
        row = labelOf(QStringLiteral("0000%1").arg(product, 6, 10, QLatin1Char('0')), QStringLiteral("£5.00"));
        ++handedOut;
        return true;
    }
    void rewind() override { m_next = 0; }
    QVariant position() const override { return m_next; }
    void seek(const QVariant &position) override { m_next = position.toLongLong(); }
    qint64 handedOut = 0;

private:
    qint64 m_count;
    int m_copies;
    qint64 m_next = 0;
};

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(content) == content.size();
}
