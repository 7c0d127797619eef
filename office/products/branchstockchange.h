#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

// What one save changes in the BRANCHSTOCK row of one branch. The row is found or created by
// (PLU, BRANCH_ID); each figure is either replaced by its value or has its value added to what
// the row holds at that moment (an empty figure counting as 0). Figures not named keep their
// value. Values are integers, or Money for REORDER_QUANTITY and BSRETAIL_PRICE.
struct BranchStockChange
{
    enum class How { Replace, Add };
    struct Figure
    {
        QString column;
        How how = How::Replace;
        QVariant value;
    };

    qint64 branchId = 0;
    QList<Figure> figures;

    BranchStockChange &replace(const QString &column, const QVariant &value)
    {
        figures.append(Figure{column, How::Replace, value});
        return *this;
    }
    BranchStockChange &add(const QString &column, const QVariant &value)
    {
        figures.append(Figure{column, How::Add, value});
        return *this;
    }

    // The figure columns a change may name.
    static const QStringList &figureColumns();
};
