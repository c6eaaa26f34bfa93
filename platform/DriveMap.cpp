/*
 * Turns drive-letter paths into host paths by combining the settings store's per-letter values
 * with a scan of sysRoot_'s sys/block (devices whose type file reads "5") and proc/mounts.
 * drives() rebuilds the whole list on every call, and hostForLetter, driveType and
 * firstOpticalRoot call it in turn, so nothing is cached: a changed setting or a newly mounted
 * disc shows up at the next call.
 */
#include "platform/DriveMap.h"

#include "core/AppConstants.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStandardPaths>

namespace vt {

namespace {
// The kernel's SCSI device type of a CD or DVD drive, in /sys/block/<dev>/device/type.
const QString kScsiTypeRom = QStringLiteral("5");

// Empty text when the file cannot be opened, so a device without a type file never counts as
// optical.
QString readFirstLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readLine()).trimmed();
}

// /proc/mounts escapes blanks and the like as octal sequences.
QString unescapeMount(const QString& s)
{
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        // A backslash not followed by three octal digits is copied as is; "My\040Disc" becomes "My
        // Disc".
        if (s[i] == QLatin1Char('\\') && i + 3 < s.size()) {
            bool ok = false;
            const int code = s.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += QChar(code);
                i += 3;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}
}  // namespace

DriveMap::DriveMap(const SettingsStore& settings, QString sysRoot)
    : settings_(settings), sysRoot_(std::move(sysRoot))
{
}

bool DriveMap::hasDriveRoot(const QString& path)
{
    // Only an ASCII letter followed by ":\" counts; "C:" or "C:/x" is left unchanged by toHost.
    return path.size() >= 3 && path[0].isLetter() && path[0].unicode() < 128 &&
           path[1] == QLatin1Char(':') && path[2] == QLatin1Char('\\');
}

QString DriveMap::configured(QChar letter) const
{
    // The key is always the upper-case letter, so "d" and "D" read the same entry.
    return settings_.read(kSettingsApp, kDrivesSection, QString(letter.toUpper()));
}

QList<DriveMap::Optical> DriveMap::opticalDrives() const
{
    QList<Optical> result;
    const QDir block(QDir(sysRoot_).filePath(QStringLiteral("sys/block")));
    // Sorted by name, so sr0 gets its letter before sr1.
    QStringList devs = block.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Mount points by device.
    QMap<QString, QString> mounts;
    QFile m(QDir(sysRoot_).filePath(QStringLiteral("proc/mounts")));
    if (m.open(QIODevice::ReadOnly)) {
        // The first field is the device and the second is the mount point; for a device mounted
        // twice, the later line replaces the earlier one.
        for (const QByteArray& line : m.readAll().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() >= 2)
                mounts.insert(QString::fromLocal8Bit(parts[0]),
                              unescapeMount(QString::fromLocal8Bit(parts[1])));
        }
    }
    for (const QString& dev : devs) {
        if (readFirstLine(block.filePath(dev + QStringLiteral("/device/type"))) != kScsiTypeRom)
            continue;
        Optical o;
        o.device = QStringLiteral("/dev/") + dev;
        o.mountPoint = mounts.value(o.device);
        result.append(o);
    }
    return result;
}

QList<DriveEntry> DriveMap::drives() const
{
    QMap<QChar, DriveEntry> byLetter;
    // C is always listed, even without an entry.
    DriveEntry c;
    c.root = QStringLiteral("C:\\");
    c.type = drive::kFolder;
    c.host = hostForLetter(QLatin1Char('C'));
    byLetter.insert(QLatin1Char('C'), c);

    // Configured letters.
    for (char l = 'A'; l <= 'Z'; ++l) {
        const QString v = configured(QLatin1Char(l));
        if (v.isEmpty())
            continue;
        DriveEntry e;
        e.root = QString(QLatin1Char(l)) + QStringLiteral(":\\");
        e.host = v;
        // A device, or a folder that holds a disc copied to the hard disk, reads like a disc.
        const bool disc = v.startsWith(QStringLiteral("/dev/")) ||
                          QDir(v).exists(QStringLiteral("VIDEO_TS"));
        e.type = disc ? drive::kOptical : drive::kFolder;
        byLetter.insert(QLatin1Char(l), e);
    }

    // Optical drives take the next free letters from D on.
    char next = 'D';
    for (const Optical& o : opticalDrives()) {
        bool already = false;
        // Skips a drive that a configured letter already reaches by its device or its mount point.
        for (const DriveEntry& e : byLetter) {
            if (e.host == o.device || (!o.mountPoint.isEmpty() && e.host == o.mountPoint))
                already = true;
        }
        if (already)
            continue;
        // next is kept across drives: with D and E configured, the first drive gets F and the
        // second G.
        while (next <= 'Z' && byLetter.contains(QLatin1Char(next)))
            ++next;
        // Once Z is taken, the remaining drives get no letter.
        if (next > 'Z')
            break;
        DriveEntry e;
        e.root = QString(QLatin1Char(next)) + QStringLiteral(":\\");
        e.type = drive::kOptical;
        e.host = o.mountPoint.isEmpty() ? o.device : o.mountPoint;
        byLetter.insert(QLatin1Char(next), e);
    }
    // QMap keeps its keys sorted, so the values come in letter order.
    return byLetter.values();
}

QString DriveMap::hostForLetter(QChar letter, bool forWriting) const
{
    const QChar l = letter.toUpper();
    const QString v = configured(l);
    if (!v.isEmpty())
        return v;
    // Coming after the settings, a configured C wins here as in drives().
    if (l == QLatin1Char('C'))
        return QDir::homePath();
    // drives() calls this only for C, which returns above, so the two never recurse.
    for (const DriveEntry& e : drives()) {
        if (e.root[0] == l)
            return e.host;
    }
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = QDir(dataDir).filePath(QStringLiteral("Vantoria/drives/") + QString(l));
    // Only a write creates the folder; a read may get a path that does not exist.
    if (forWriting)
        QDir().mkpath(folder);
    return folder;
}

QString DriveMap::toHost(const QString& path, bool forWriting) const
{
    if (!hasDriveRoot(path))
        return path;
    // "D:\VIDEO_TS\X.VOB" gives rest "VIDEO_TS/X.VOB" under D's host; "C:\" gives the base itself.
    QString rest = path.mid(3);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString base = hostForLetter(path[0], forWriting);
    if (rest.isEmpty())
        return base;
    return QDir(base).filePath(rest);
}

int DriveMap::driveType(const QString& root) const
{
    for (const DriveEntry& e : drives()) {
        // "d:\" matches "D:\", but "D:" without the backslash matches nothing and yields
        // kUnknownRoot.
        if (e.root.compare(root, Qt::CaseInsensitive) == 0)
            return e.type;
    }
    return drive::kUnknownRoot;
}

QString DriveMap::firstOpticalRoot() const
{
    for (const DriveEntry& e : drives()) {
        if (e.type == drive::kOptical)
            return e.root;
    }
    return {};
}

}  // namespace vt
