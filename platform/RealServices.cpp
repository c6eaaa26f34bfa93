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
    // The folder the desktop's configuration names; Qt gives ~/Desktop when none is named.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return desktop;
    // Without a readable home (HOME unset makes it the root folder) there is nothing to offer.
    const QString home = QDir::homePath();
    const QFileInfo homeInfo(home);
    if (QDir(home).isRoot() || !homeInfo.isDir() || !homeInfo.isReadable())
        return {};
    // A fresh account has no Desktop folder yet: make it, as the desktop's own tools do.
    if (!desktop.isEmpty() && QDir().mkpath(desktop) && QFileInfo(desktop).isDir())
        return desktop;
    return home;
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
