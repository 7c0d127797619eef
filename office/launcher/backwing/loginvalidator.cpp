#include "office/launcher/backwing/loginvalidator.h"

namespace {

bool isLetterOrDigit(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

} // namespace

LoginValidator::LoginValidator(Characters characters, QObject *parent)
    : QValidator(parent)
    , m_characters(characters)
{
}

QValidator::State LoginValidator::validate(QString &input, int &position) const
{
    QString kept;
    int keptBeforeCursor = 0;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (m_characters == LettersAndDigits && !isLetterOrDigit(c))
            continue;
        kept += c.toUpper();
        if (i < position)
            ++keptBeforeCursor;
    }
    input = kept;
    position = keptBeforeCursor;
    return Acceptable;
}

// Compiled with this file, as the forms' meta-objects are.
#include "moc_loginvalidator.cpp"
