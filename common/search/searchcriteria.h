#pragma once

#include <QList>
#include <QString>

// What the user typed into a search dialog: the nine product criteria that every product,
// order and return search shares, and the order panel of the order and return searches.
// Texts are kept exactly as typed (the dialogs turn them into capitals; nothing is trimmed).
struct SearchCriteria
{
    // Product criteria, in the order their conditions are built.
    QString supplier;
    QString plu;
    QString sku;
    QString description;
    QString category;
    QString department;
    QString brandLabel;
    QString externalBarcode;
    QString serialNo;

    // Order panel: document number, reference and reason, and the order states.
    QString number;
    QString reference;
    QString reason;
    bool statusActive = false;
    bool statusCancelled = false;

    void clearProductCriteria();
    void clearOrderPanel();

    // Why the criteria cannot be searched for, naming the criterion: a control character
    // (PostgreSQL refuses a NUL in a text outright, and no stored text holds one). Empty when
    // the search may run.
    QString refusal() const;
};

// The nine product criteria as every search dialog names them: the edit's object name, its
// label and the criterion it fills, in the order their conditions are built.
struct ProductCriterion
{
    QString editName;
    QString label;
    QString SearchCriteria::*value;
};
const QList<ProductCriterion> &productCriteria();
