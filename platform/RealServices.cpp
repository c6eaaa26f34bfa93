#include "platform/RealServices.h"

#include "platform/DriveMap.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

namespace vt {

QString XdgDesktopFolder::path() const
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty() || !QFileInfo(desktop).isDir())
        return {};
    // The home folder stands in when no Desktop is configured; that is no Desktop folder.
    if (QDir(desktop) == QDir::home())
        return {};
    return desktop;
}

QStringList DriveMapList::roots() const
{
    QStringList result;
    for (const DriveEntry& d : drives_.drives())
        result.append(d.root);
    return result;
}

int DriveList::logicalDriveStrings(int length, QString& buffer) const
{
    QString all;
    for (const QString& root : roots())
        all += root + QChar(0);
    if (all.size() > length)
        return all.size();  // too small: nothing written
    buffer.replace(0, all.size(), all);
    return all.size();
}

int DriveMapList::driveType(const QString& root) const
{
    return drives_.driveType(root);
}

void RealProcess::exitProcess()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace vt
