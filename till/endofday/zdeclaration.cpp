#include "till/endofday/zdeclaration.h"

namespace {

constexpr Money NoFloat = Money::fromUnits(-10000);

Money tenders(const TakingsFigures &takings, std::initializer_list<const char *> types)
{
    Money sum;
    for (const char *type : types)
        sum += takings.tender(QString::fromLatin1(type));
    return sum;
}

} // namespace

ZPeriodFigures ZPeriodFigures::from(const TakingsFigures &takings, const Money &openingFloat)
{
    ZPeriodFigures figures;
    figures.openingFloat = openingFloat;
    figures.payOuts = takings.drawerEvents.value(QStringLiteral("PAYOUT"));
    figures.payIns = takings.drawerEvents.value(QStringLiteral("PAYIN"));
    figures.creditNotes = -takings.tender(QStringLiteral("CREDITNOTE"));
    figures.giftVouchers = -takings.tender(QStringLiteral("GIFTVOUCHER"));
    figures.cashTheory = tenders(takings, {"CASH", "LAYOVER CASH", "ACCOUNT CASH"}) + figures.payIns + figures.payOuts;
    figures.cardsTheory = tenders(takings, {"CREDITCARD", "LAYOVER CREDIT CARD", "ACCOUNT CREDIT CARD"});
    figures.chequesTheory = tenders(takings, {"CHEQUE", "LAYOVER CHEQUE", "ACCOUNT CHEQUE"});
    return figures;
}

Money ZDeclaration::ParseAmount(const QString &text)
{
    return AmountEntry::read(text, AmountEntry::LargestTillAmount).amount();
}

QString ZDeclaration::Refusal(const QString &text)
{
    const AmountEntry entry = AmountEntry::read(text, AmountEntry::LargestTillAmount);
    return entry.reading() == AmountEntry::Reading::NoNumber ? QString() : entry.message();
}

QString ZDeclaration::FormatDeclared(const QString &text)
{
    return Refusal(text).isEmpty() ? ParseAmount(text).toText() : text;
}

QString ZDeclaration::KeyIn(const QString &text, int selectionStart, int selectionLength, const QString &key, int &caret)
{
    const int start = qBound(0, selectionStart, int(text.size()));
    const int length = qBound(0, selectionLength, int(text.size()) - start);
    caret = start + int(key.size());
    return text.left(start) + key + text.mid(start + length);
}

ZDeclaration::Edit ZDeclaration::NextEdit(Edit focused, Edit active)
{
    switch (focused) {
    case Cash:
        return Cards;
    case Cards:
        return Cheques;
    case Cheques:
        return Cash;
    case NoEdit:
        break;
    }
    return active;
}

ZDeclaredTotals ZDeclaration::Totals(const QString &cash, const QString &cards, const QString &cheques) const
{
    const Money cashAndCards = ParseAmount(cash) + ParseAmount(cards);
    // "No float" is shown as -1.00 but is no money in the drawer.
    const Money openingFloat = m_figures.openingFloat == NoFloat ? Money() : m_figures.openingFloat;
    // Each term as its panel shows it.
    auto shown = [](const Money &money) { return money.roundedToCents(); };
    const Money overall = shown(openingFloat) + shown(m_figures.payOuts) + shown(m_figures.payIns)
                          + shown(m_figures.creditNotes) + shown(m_figures.giftVouchers) + shown(cashAndCards);
    return {cashAndCards.toText(), ParseAmount(cheques).toText(), overall.toText()};
}

bool ZDeclaration::CheckDeclaration(const QString &cash, const QString &cards, const QString &cheques) const
{
    return ParseAmount(cash) == m_figures.cashTheory && ParseAmount(cards) == m_figures.cardsTheory
           && ParseAmount(cheques) == m_figures.chequesTheory;
}

ZDeclaration::Outcome ZDeclaration::Confirm(const QString &cash, const QString &cards, const QString &cheques)
{
    if (!m_accepted) {
        if (CheckDeclaration(cash, cards, cheques) || m_attempts >= 2) {
            m_accepted = true;
        } else {
            ++m_attempts;
            return Outcome::CheckAgain;
        }
    }
    return Outcome::Accepted;
}

void ZDeclaration::Restart()
{
    m_accepted = false;
    m_attempts = 1;
}
