#pragma once

#include <QValidator>

// The login edits take upper case only (what is typed is turned to upper case); the user name
// edit also drops every character that is not a letter or a digit.
class LoginValidator : public QValidator
{
    Q_OBJECT

public:
    enum Characters { LettersAndDigits, AnyCharacter };

    explicit LoginValidator(Characters characters, QObject *parent = nullptr);

    State validate(QString &input, int &position) const override;

private:
    Characters m_characters;
};
