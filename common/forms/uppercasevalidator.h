#pragma once

#include <QValidator>

// Turns every letter typed into an edit to upper case as it is entered.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};
