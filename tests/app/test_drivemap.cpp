// The drive map: drive roots as host paths, configured letters, folders of unmapped letters,
// optical drives found under /sys and /proc, and the drive list built from it.
#include "core/AppConstants.h"
#include "platform/DriveMap.h"
#include "platform/RealServices.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vt;

namespace {

// Each test gets a fresh temporary folder that holds everything the map touches. Settings live
// under "config", and the map takes "sys" as its system root, so device() and mounts() build a
// fake /sys and /proc under it. Unmapped letters get folders under "data", through XDG_DATA_HOME.
class DriveMapTest : public ::testing::Test {
protected:
    DriveMapTest()
    {
        // The old value is kept so the destructor can put it back. An old value that was set but
        // empty is unset afterwards, not restored as empty.
        oldData_ = qgetenv("XDG_DATA_HOME");
        // tmp, settings and map are already built when this body runs. The unmapped-letter test
        // still expects its folder under this "data", as set here.
        qputenv("XDG_DATA_HOME", tmp.filePath(QStringLiteral("data")).toLocal8Bit());
    }
    ~DriveMapTest() override
    {
        if (oldData_.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldData_);
    }

    // Parent folders are made first. An ASSERT failure here only leaves this helper; the calling
    // test keeps running and then fails on its own checks.
    void write(const QString& relative, const QByteArray& content)
    {
        const QString path = tmp.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // A fake system tree: block devices with their SCSI types, and the mount table.
    void device(const char* dev, const char* type) { write(QStringLiteral("sys/sys/block/%1/device/type").arg(QLatin1String(dev)), type); }
    // The mount table has the /proc/mounts layout: device, mount point, type, options, then two
    // numbers per line.
    void mounts(const QByteArray& table) { write(QStringLiteral("sys/proc/mounts"), table); }
    // A configured letter is a key in the "Drives" section of the application's settings, and its
    // value is the host path.
    void mapLetter(const char* letter, const QString& host)
    {
        settings.write(kSettingsApp, QStringLiteral("Drives"), QLatin1String(letter), host);
    }
    // Creates the folder under tmp and returns its path, so a letter can be mapped to a folder
    // that exists.
    QString folder(const char* name)
    {
        QDir().mkpath(tmp.filePath(QLatin1String(name)));
        return tmp.filePath(QLatin1String(name));
    }

    // tmp is declared first because settings and map are built from its paths, and members are
    // built in declaration order.
    QTemporaryDir tmp;
    SettingsStore settings{tmp.filePath(QStringLiteral("config"))};
    DriveMap map{settings, tmp.filePath(QStringLiteral("sys"))};

private:
    QByteArray oldData_;
};

// Flattens each entry to "root type=host", e.g. "D:\5=/media/my disc", so a whole drive list
// compares in one EXPECT_EQ.
QStringList roots(const QList<DriveEntry>& drives)
{
    QStringList out;
    for (const DriveEntry& d : drives)
        out << QStringLiteral("%1%2=%3").arg(d.root).arg(d.type).arg(d.host);
    return out;
}

}  // namespace

// An unmapped "C:" is the home folder, and letters match in either case. A bare root maps to the
// folder with no trailing slash. Paths with no drive root pass through unchanged, including a name
// like "DVD.3gp" and the empty string.
TEST_F(DriveMapTest, PathsWithADriveRootBecomeHostPaths)
{
    const QString d = folder("discs");
    mapLetter("D", d);
    struct Case {
        QString path, host;
    } cases[] = {
        {QStringLiteral("C:\\temp.mpg"), QDir::homePath() + QStringLiteral("/temp.mpg")},
        {QStringLiteral("c:\\temp.mpg"), QDir::homePath() + QStringLiteral("/temp.mpg")},
        {QStringLiteral("C:\\"), QDir::homePath()},
        {QStringLiteral("D:\\VIDEO_TS\\VTS_01_1.VOB"), d + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB")},
        {QStringLiteral("/home/user/movie.avi"), QStringLiteral("/home/user/movie.avi")},
        {QStringLiteral("My Video.avi"), QStringLiteral("My Video.avi")},
        {QStringLiteral("DVD.3gp"), QStringLiteral("DVD.3gp")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.toHost(c.path), c.host) << c.path.toStdString();
    // A configured "C" replaces the home folder.
    const QString c = folder("cdrive");
    // A mapping written after earlier lookups still takes effect on the next toHost.
    mapLetter("C", c);
    EXPECT_EQ(map.toHost(QStringLiteral("C:\\temp.mpg")), c + QStringLiteral("/temp.mpg"));
}

// The second argument of toHost asks for the folder to be made. Without it only the path is worked
// out.
TEST_F(DriveMapTest, UnmappedLetterIsAFolderCreatedOnlyForWriting)
{
    const QString z = tmp.filePath(QStringLiteral("data/Vantoria/drives/Z"));
    // An unmapped letter other than C maps to data/Vantoria/drives/<letter>.
    EXPECT_EQ(map.toHost(QStringLiteral("Z:\\temp.mpg")), z + QStringLiteral("/temp.mpg"));
    EXPECT_FALSE(QDir(z).exists()) << "reading creates nothing";
    EXPECT_EQ(map.toHost(QStringLiteral("z:\\temp.mpg"), true), z + QStringLiteral("/temp.mpg"));
    EXPECT_TRUE(QDir(z).exists());
    // A file can then be written there.
    QFile f(map.toHost(QStringLiteral("Z:\\temp.mpg"), true));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
}

// Devices of type "5" are optical and take letters from D upward. "0" and an empty type are left
// out. A mounted drive maps to its mount point, with "\040" read as a space. An unmounted drive
// maps to its device node.
TEST_F(DriveMapTest, OpticalDrivesTakeFreeLettersFromD)
{
    device("sda", "0\n");
    device("sr0", "5\n");
    device("sr1", "5\n");
    device("loop0", "");
    mounts("/dev/sda1 / ext4 rw 0 0\n/dev/sr0 /media/my\\040disc iso9660 ro 0 0\n");
    QStringList expected = {QStringLiteral("C:\\3=") + QDir::homePath(),
                            QStringLiteral("D:\\5=/media/my disc"), QStringLiteral("E:\\5=/dev/sr1")};
    EXPECT_EQ(roots(map.drives()), expected);
    EXPECT_EQ(map.firstOpticalRoot(), "D:\\");
    EXPECT_EQ(map.toHost(QStringLiteral("D:\\VIDEO_TS\\VTS_01_1.VOB")), "/media/my disc/VIDEO_TS/VTS_01_1.VOB");

    // Configured letters come first; a configured device is not listed twice; a folder holding
    // a disc copied to the hard disk reads like a disc.
    const QString copy = folder("copy");
    QDir().mkpath(copy + QStringLiteral("/VIDEO_TS"));
    const QString plain = folder("plain");
    // D now goes to a plain folder of type 3, so sr0 moves to E. F names /dev/sr1, so sr1 is not
    // given a letter of its own. G holds a VIDEO_TS folder, so it is listed as type 5.
    mapLetter("D", plain);
    mapLetter("F", QStringLiteral("/dev/sr1"));
    mapLetter("G", copy);
    expected = {QStringLiteral("C:\\3=") + QDir::homePath(), QStringLiteral("D:\\3=") + plain,
                QStringLiteral("E:\\5=/media/my disc"), QStringLiteral("F:\\5=/dev/sr1"),
                QStringLiteral("G:\\5=") + copy};
    EXPECT_EQ(roots(map.drives()), expected);
}

// Each root is written as "X:\" plus a NUL, so the three drives take 3 * 4 = 12 characters, and
// the return value counts them.
TEST_F(DriveMapTest, DriveListGivesRootsInLetterOrderWithTheirTypes)
{
    device("sr0", "5\n");
    mapLetter("M", folder("m"));
    DriveMapList list(map);
    // Spaces fill the buffer so any write past the returned length shows up.
    QString buffer(64, QLatin1Char(' '));
    const int n = list.logicalDriveStrings(64, buffer);
    const QString all = QStringLiteral("C:\\") + QChar(0) + QStringLiteral("D:\\") + QChar(0) +
                        QStringLiteral("M:\\") + QChar(0);
    EXPECT_EQ(n, all.size());
    EXPECT_EQ(buffer.left(n), all);
    EXPECT_EQ(buffer.mid(n), QString(64 - n, QLatin1Char(' '))) << "nothing written beyond the list";
    struct Case {
        const char* root;
        int type;
    } cases[] = {{"C:\\", 3}, {"D:\\", 5}, {"d:\\", 5}, {"M:\\", 3}, {"Q:\\", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(list.driveType(QLatin1String(c.root)), c.type) << c.root;

    // A list longer than the buffer writes nothing and tells the length it needs.
    for (char l = 'E'; l <= 'Z'; ++l)
        mapLetter(QByteArray(1, l).constData(), folder(QByteArray(1, l).constData()));
    QString small(64, QLatin1Char(' '));
    // C, the optical D and the mapped E to Z make 24 letters, and 24 * 4 = 96 characters is more
    // than the 64 offered.
    EXPECT_EQ(list.logicalDriveStrings(64, small), 24 * 4);
    EXPECT_EQ(small, QString(64, QLatin1Char(' ')));
}
