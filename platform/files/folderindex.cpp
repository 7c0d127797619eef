#include "platform/files/folderindex.h"

#include "platform/files/paths.h"

#include <QDir>

void FolderIndex::setFolder(const QString &folder)
{
    if (folder == m_folder && m_read)
        return;
    m_folder = folder;
    refresh();
}

void FolderIndex::refresh()
{
    m_byLowerName.clear();
    m_read = true;
    m_path = m_folder.isEmpty() ? QString() : Paths::resolveCaseInsensitive(m_folder);
    if (m_path.isEmpty())
        return;
    const QStringList names = QDir(m_path).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    m_byLowerName.reserve(names.size());
    for (const QString &name : names)
        m_byLowerName[name.toLower()].append(name);
}

QString FolderIndex::find(const QString &name) const
{
    if (!isPlainName(name))
        return QString();
    const auto found = m_byLowerName.constFind(name.toLower());
    if (found == m_byLowerName.constEnd())
        return QString();
    const QStringList &names = found.value();
    const QString chosen = names.contains(name) ? name : names.first();
    return Paths::join(m_path, chosen);
}

bool FolderIndex::isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(u'/') && !name.contains(u'\\');
}
