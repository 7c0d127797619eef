#include "distribution/crunza/crunzarun.h"

#include <utility>

namespace {

int percent(double fraction)
{
    return int(fraction * 100.0);
}

} // namespace

CrunzaRun::CrunzaRun(CrunzaCommandLine commandLine, QObject *parent)
    : QObject(parent), m_commandLine(std::move(commandLine))
{
}

int CrunzaRun::run()
{
    m_message.clear();
    switch (m_commandLine.operation()) {
    case CrunzaOperation::Archive:
        return archive();
    case CrunzaOperation::Extract:
        return extract();
    case CrunzaOperation::Nothing:
        break;
    }
    m_message = QStringLiteral("Nothing to do: the first argument must begin with a (archive) "
                               "or e (extract).");
    return ExitSucceeded;
}

int CrunzaRun::archive()
{
    if (m_commandLine.SourcePath.isEmpty())
        return finish(false, QStringLiteral("No folder to pack was named."));
    if (m_commandLine.TargetPath.isEmpty())
        return finish(false, QStringLiteral("No archive file to write was named."));
    const ZipResult result = ZipArchive::packFolder(m_commandLine.SourcePath,
                                                    m_commandLine.TargetPath, reporter());
    return finish(result.ok, result.errorText);
}

int CrunzaRun::extract()
{
    if (m_commandLine.SourcePath.isEmpty())
        return finish(false, QStringLiteral("No archive to unpack was named."));
    if (m_commandLine.TargetPath.isEmpty())
        return finish(false, QStringLiteral("No folder to unpack into was named."));
    ZipLimits limits;
    limits.maxTotalBytes = m_commandLine.MaxUnpackBytes;
    const ZipResult result = ZipArchive::extractTo(m_commandLine.SourcePath,
                                                   m_commandLine.TargetPath, reporter(), limits);
    return finish(result.ok, result.errorText);
}

ZipProgressCallback CrunzaRun::reporter()
{
    return [this](const ZipProgress &step) {
        emit fileProgress(step.fileName, percent(step.fileFraction));
        emit overallProgress(percent(step.overallFraction));
    };
}

int CrunzaRun::finish(bool ok, const QString &message)
{
    m_message = ok ? QString() : message;
    return ok ? ExitSucceeded : ExitFailed;
}
