#pragma once
// Drive roots such as "C:\" stay the program's own texts; this map turns a path that begins
// with a drive root into a host path whenever the file system is touched.
//
// The map lives in the settings store, application "DORUDUDO", section "Drives", one key per
// letter whose value is a host folder or a DVD device. Without an entry: "C" is the user's home
// folder; each optical drive takes the next free letter from "D" on (its mount point or, when it
// is not mounted, its device); any other letter is a folder of its own under the per-user
// application data folder, created when something is written there.
#include "platform/Services.h"

#include <QList>
#include <QString>

namespace vt {

class SettingsStore;

struct DriveEntry {
    QString root;               // "D:\"
    int type = drive::kFolder;  // or drive::kOptical
    QString host;  // folder or device
};

class DriveMap {
public:
    // sysRoot lets tests point the optical-drive scan at a fake /sys and /proc tree.
    explicit DriveMap(const SettingsStore& settings, QString sysRoot = QStringLiteral("/"));

    static bool hasDriveRoot(const QString& path);

    // "C:\temp.mpg" -> "<home>/temp.mpg". Paths without a drive root are returned unchanged.
    // With forWriting, the folder of an unmapped letter is created.
    QString toHost(const QString& path, bool forWriting = false) const;

    // The host folder or device for one drive letter.
    QString hostForLetter(QChar letter, bool forWriting = false) const;

    // The roots of the map in letter order: "C", every configured letter and the optical drives.
    QList<DriveEntry> drives() const;

    // Drive type of one root as the drive list reports it.
    int driveType(const QString& root) const;

    // The root of the first optical drive, or the empty text.
    QString firstOpticalRoot() const;

private:
    struct Optical {
        QString device;
        QString mountPoint;
    };
    QList<Optical> opticalDrives() const;
    QString configured(QChar letter) const;

    const SettingsStore& settings_;
    QString sysRoot_;
};

}  // namespace vt
