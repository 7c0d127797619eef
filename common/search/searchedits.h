#pragma once

#include "common/search/searchcriteria.h"

#include <QLineEdit>
#include <QWidget>

// The nine product criteria as typed into a search dialog's edits, found by their names.
inline void readProductCriteria(const QWidget &dialog, SearchCriteria &criteria)
{
    for (const ProductCriterion &criterion : productCriteria()) {
        if (const auto *edit = dialog.findChild<QLineEdit *>(criterion.editName))
            criteria.*criterion.value = edit->text();
    }
}
