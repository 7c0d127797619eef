#pragma once

#include <QString>

#include <stdexcept>

// A failure while printing a receipt; its text is shown to the cashier as it stands.
class PrintError : public std::runtime_error
{
public:
    explicit PrintError(const QString &text)
        : std::runtime_error(text.toStdString())
    {
    }

    QString text() const { return QString::fromStdString(what()); }
};
