#include "core/plu.h"

namespace {

bool isDigits(const QString &text, qsizetype count)
{
    if (text.size() != count)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

QString Plu::rootPlu(const QString &plu)
{
    return plu.left(rootLength);
}

bool Plu::isValidPlu(const QString &plu)
{
    return isDigits(plu, length);
}

int Plu::ean13CheckDigit(const QString &twelveDigits)
{
    if (!isDigits(twelveDigits, 12))
        return -1;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (twelveDigits.at(i).unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10;
}

QString Plu::makeEan13(const QString &twelveDigits)
{
    const int check = ean13CheckDigit(twelveDigits);
    if (check < 0)
        return QString();
    return twelveDigits + QChar(u'0' + check);
}

bool Plu::isValidEan13(const QString &code)
{
    return isDigits(code, 13) && makeEan13(code.left(12)) == code;
}

QString Plu::pluFromEan13(const QString &entry)
{
    if (entry.size() != 13)
        return QString();
    return entry.mid(2, length);
}

QString Plu::inStoreBarcode(const QString &plu)
{
    if (!isValidPlu(plu))
        return QString();
    return makeEan13(QStringLiteral("99") + plu);
}
