#include "till/foundation/peripherals/printmodule.h"

#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "platform/process/programrunner.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString oneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

PrintModule::PrintModule(const QString &programsFolder, const QString &fileName)
    : m_programsFolder(programsFolder), m_fileName(fileName)
{
}

QString PrintModule::Folder() const
{
    const QString wanted = Paths::join(m_programsFolder, QStringLiteral("prtmod"));
    const QString found = Paths::findCaseInsensitive(m_programsFolder, QStringLiteral("prtmod"));
    return found.isEmpty() ? wanted : found;
}

QString PrintModule::Resolve() const
{
    if (m_fileName.trimmed().isEmpty())
        return QString();
    return ProgramRunner::resolveProgram(m_fileName, Folder());
}

QString PrintModule::HandOffPath(const QString &dataPath, const QString &type)
{
    const QString found = Paths::findCaseInsensitive(dataPath, QStringLiteral("prtmod"));
    const QString folder = found.isEmpty() ? Paths::join(dataPath, QStringLiteral("prtmod")) : found;
    return Paths::join(folder, QStringLiteral("rcttmp%1.ini").arg(type));
}

bool PrintModule::WriteHandOff(const QString &path, const HandOff &handOff, QString *error)
{
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return fail(QStringLiteral("Cannot replace the print file %1.").arg(path));

    // The module is a program of the old platform: it reads its file in the old code page.
    IniFile file(path, IniFile::Encoding::CodePage1252);
    const QString head = QStringLiteral("head");
    const QString rct = QStringLiteral("rct");
    bool written = file.writeString(head, QStringLiteral("Type"), oneLine(handOff.type))
                   && file.writeString(head, QStringLiteral("Code"), oneLine(handOff.code))
                   && file.writeString(head, QStringLiteral("HasBarcode"),
                                       handOff.hasBarcode ? QStringLiteral("1") : QStringLiteral("0"))
                   && file.writeString(head, QStringLiteral("Logo"), oneLine(handOff.logo))
                   && file.writeInteger(rct, QStringLiteral("count"), static_cast<int>(handOff.lines.size()));
    for (qsizetype index = 0; written && index < handOff.lines.size(); ++index)
        written = file.writeString(rct, QStringLiteral("line%1").arg(index), oneLine(handOff.lines.at(index)));
    if (!written)
        return fail(QStringLiteral("Cannot write the print file %1.").arg(path));
    return true;
}

PrintModule::Outcome PrintModule::Run(const QString &handOffPath, int timeLimitMs) const
{
    if (Resolve().isEmpty())
        return Outcome::NotFound;
    const ProgramRunner::Result result = ProgramRunner::runProgramWithTimeout(
        m_fileName, {handOffPath}, m_programsFolder, timeLimitMs, Folder());
    switch (result.outcome) {
    case ProgramRunner::Outcome::Finished: return Outcome::Finished;
    case ProgramRunner::Outcome::TimedOut: return Outcome::TimedOut;
    case ProgramRunner::Outcome::NotStarted: break;
    }
    return Outcome::NotStarted;
}
