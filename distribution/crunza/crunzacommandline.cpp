#include "distribution/crunza/crunzacommandline.h"

namespace {

constexpr QChar Quote = QLatin1Char('"');

bool isBlank(QChar character)
{
    return character == QLatin1Char(' ') || character == QLatin1Char('\t');
}

} // namespace

QStringList CrunzaCommandLine::split(const QString &commandLine)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool inArgument = false;
    for (const QChar character : commandLine) {
        if (character == Quote) {
            quoted = !quoted;
            inArgument = true;
        } else if (isBlank(character) && !quoted) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += character;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments << current;
    return arguments;
}

QStringList CrunzaCommandLine::splitProgramArguments(const QStringList &arguments)
{
    QStringList result;
    QString current;
    bool quoted = false;
    bool joining = false;   // the previous argument ended inside quotes
    for (const QString &argument : arguments) {
        if (joining)
            current += QLatin1Char(' ');
        // Blanks inside one argument were kept together by the caller: they stay.
        for (const QChar character : argument) {
            if (character == Quote)
                quoted = !quoted;
            else
                current += character;
        }
        joining = quoted;
        if (!quoted) {
            result << current;
            current.clear();
        }
    }
    if (joining)   // a quote left open runs to the end
        result << current;
    return result;
}

CrunzaCommandLine CrunzaCommandLine::parse(const QStringList &arguments)
{
    CrunzaCommandLine commandLine;
    const QString operation = arguments.value(0).toLower();
    commandLine.Operation = operation.isEmpty() ? QStringLiteral("0") : operation;
    commandLine.SourcePath = arguments.value(1);
    commandLine.TargetPath = arguments.value(2);
    bool ok = false;
    const qint64 limit = arguments.value(3).toLongLong(&ok);
    if (ok && limit > 0)
        commandLine.MaxUnpackBytes = limit;
    return commandLine;
}

CrunzaCommandLine CrunzaCommandLine::fromProgramArguments(const QStringList &arguments)
{
    return parse(splitProgramArguments(arguments));
}

QChar CrunzaCommandLine::OperationCode() const
{
    return Operation.isEmpty() ? QChar() : Operation.at(0);
}

CrunzaOperation CrunzaCommandLine::operation() const
{
    if (OperationCode() == QLatin1Char('a'))
        return CrunzaOperation::Archive;
    if (OperationCode() == QLatin1Char('e'))
        return CrunzaOperation::Extract;
    return CrunzaOperation::Nothing;
}
