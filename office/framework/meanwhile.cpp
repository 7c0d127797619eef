#include "office/framework/meanwhile.h"

#include "core/formats.h"
#include "platform/db/dbvalue.h"
#include "platform/messages/messages.h"

#include <QDate>
#include <QRegularExpression>

namespace Meanwhile {

QString valueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull() || (value.metaType().id() == QMetaType::QString && value.toString().isEmpty()))
        return QStringLiteral("(empty)");
    if (value.metaType().id() == QMetaType::QDate)
        return Formats::dateText(value.toDate());
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
    if (DbValue::isMoney(value)) {
        const Money money = DbValue::toMoney(value);
        return money.units() % 100 == 0 ? money.toText() : Formats::shortest(money);
    }
    const QString text = DbValue::toText(value);
    // Exact decimals ("45.5000") lose the zeros beyond the pennies.
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
    if (decimal.match(text).hasMatch()) {
        QString shown = text;
        while (shown.endsWith(QLatin1Char('0')) && shown.indexOf(QLatin1Char('.')) < shown.size() - 3)
            shown.chop(1);
        return shown;
    }
    return text;
}

namespace {

QString caption(const QMap<QString, QString> &captions, const QString &column)
{
    return captions.value(column.toUpper(), column);
}

} // namespace

QString describe(const QList<ColumnChange> &changes, const QMap<QString, QString> &captions)
{
    QStringList lines;
    for (const ColumnChange &change : changes) {
        QString line = QStringLiteral("%1: %2 when you opened it, now %3")
                           .arg(caption(captions, change.column), valueText(change.loaded), valueText(change.stored));
        if (change.mine.isValid())
            line += QStringLiteral(" (yours: %1)").arg(valueText(change.mine));
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

QString describe(const QList<LineClash> &clashes, const std::function<QString(const QString &)> &keyCaption,
                 const QMap<QString, QString> &captions)
{
    auto values = [&](const LoadedLines::Values &line) {
        QStringList parts;
        for (auto it = line.cbegin(); it != line.cend(); ++it)
            parts.append(caption(captions, it.key()) + QLatin1Char(' ') + valueText(it.value()));
        return parts.join(QStringLiteral(", "));
    };
    QStringList lines;
    for (const LineClash &clash : clashes) {
        const QString name = keyCaption(clash.key);
        switch (clash.kind) {
        case LineClash::Kind::Changed:
            lines.append(QStringLiteral("%1: %2 when you opened it, now %3").arg(name, values(clash.loaded), values(clash.stored)));
            break;
        case LineClash::Kind::Removed:
            lines.append(QStringLiteral("%1: removed by another user").arg(name));
            break;
        case LineClash::Kind::Added:
            lines.append(QStringLiteral("%1: added by another user meanwhile (%2)").arg(name, values(clash.stored)));
            break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QString question(const QString &record, const QString &details, const QString &noText)
{
    const QString no = noText.isEmpty() ? QStringLiteral("nothing is saved and %1 is shown as it is stored now.").arg(record) : noText;
    return QStringLiteral("%1 was changed by another user after you opened it:\n\n%2\n\n"
                          "Save your values over theirs?\n"
                          "Yes: your values are saved over these.\n"
                          "No: %3")
        .arg(record, details, no);
}

bool askKeepMine(const QString &record, const QString &details, const QString &noText)
{
    return Messages::confirm(question(record, details, noText));
}

} // namespace Meanwhile
