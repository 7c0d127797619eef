#pragma once

#include "office/purchasing/orderdocument.h"

#include <QList>
#include <QString>
#include <QStringList>

class DbSession;

// Suggested purchase quantities: every ticked product of the supplier whose stock at branch 1
// lies below the chosen level becomes an order line for the difference. Branch 1 is the
// ordering branch; a product without a branch 1 row counts 0 for every figure.
class Suggestion
{
public:
    enum class Level { MinStock, MaxStock };

    // "MIN STOCK", "MAX STOCK", in the order of the level choice.
    static const QStringList LevelChoices;
    // MIN_STOCK_QUANTITY or MAX_STOCK_QUANTITY.
    static QString levelColumn(Level level);
    // The quantity to order: level minus stock, nothing when at or above the level.
    static qint64 quantity(qint64 stock, qint64 levelQuantity);

    explicit Suggestion(DbSession &session);

    // The supplier's products as DESCRIPTION=PLU lines, by PLU.
    QStringList products(qint64 supplierId);

    // Adds the suggested lines of the ticked PLUs (in their order) to the order; reads the
    // supplier's products with their branch 1 figures in one query. The number of lines made.
    int fill(PurchaseOrder &order, qint64 supplierId, const QStringList &tickedPlus, Level level);

private:
    DbSession &m_session;
};
