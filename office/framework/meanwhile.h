#pragma once

#include "office/framework/loadedlines.h"
#include "office/framework/loadedrow.h"

#include <QMap>
#include <QString>

#include <functional>

// What a window tells its user when another save came between loading a record and saving
// it, through the message seam.
namespace Meanwhile {

// A value as the message shows it: numbers without trailing zeros beyond two decimals, dates
// as yyyy-MM-dd, "(empty)" for nothing.
QString valueText(const QVariant &value);

// One line per column: "Retail price: 45.00 when you opened it, now 55.00 (yours: 50.00)".
// captions name the columns (a column without a caption is named as it is).
QString describe(const QList<ColumnChange> &changes, const QMap<QString, QString> &captions = {});
// One line per document line: "PLU 0000000100: quantity 5 when you opened it, now 7".
// keyCaption names a line's key ("PLU 0000000100"), captions its values.
QString describe(const QList<LineClash> &clashes, const std::function<QString(const QString &)> &keyCaption,
                 const QMap<QString, QString> &captions = {});

// "<record> was changed by another user after you opened it: <details> Save yours over
// theirs? ..." Yes (true): keep the user's values; No: reload the record as now stored.
// noText says what No does, when not "nothing is saved and <record> is shown as it is stored
// now.".
QString question(const QString &record, const QString &details, const QString &noText = QString());
bool askKeepMine(const QString &record, const QString &details, const QString &noText = QString());

} // namespace Meanwhile
