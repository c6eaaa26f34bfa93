// Shared state helpers: the settings read rule, the file test, the Desktop folder, the Temp
// Disk items and web pages.
#include "core/AppConstants.h"
#include "platform/Shared.h"
#include "platform/RealServices.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <dirent.h>

using namespace vt;
using vt::testing::ScopedHome;
using vt::testing::WindowFixture;

namespace {

int openDescriptors()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d))
            ++n;
        closedir(d);
    }
    return n;
}

class SharedTest : public WindowFixture {};

}  // namespace

TEST_F(SharedTest, SettingReadsDefaultWhenEmptyOrAbsent)
{
    EXPECT_EQ(settings->readOr(kSettingsApp, kSettingsSection, kKeyDriveLetter, kDefaultDrive), "C:\\");
    store(kKeyDriveLetter, QString());
    EXPECT_EQ(settings->readOr(kSettingsApp, kSettingsSection, kKeyDriveLetter, kDefaultDrive), "C:\\");
    store(kKeyDriveLetter, QStringLiteral("Q:\\"));
    EXPECT_EQ(settings->readOr(kSettingsApp, kSettingsSection, kKeyDriveLetter, kDefaultDrive), "Q:\\");
    // An absent application or section reads as the empty text.
    EXPECT_EQ(settings->read(QStringLiteral("OTHER"), kSettingsSection, kKeyDriveLetter), QString());
}

TEST_F(SharedTest, FileExistOnlyForReadableFiles)
{
    Main& m = build();
    const QString readable = tmp.filePath(QStringLiteral("movie.avi"));
    QFile f(readable);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    const QString unreadable = tmp.filePath(QStringLiteral("locked.avi"));
    QFile::copy(readable, unreadable);
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    const bool root = geteuid() == 0;  // root reads every file

    const int before = openDescriptors();
    EXPECT_TRUE(m.shared().fileexist(readable));
    EXPECT_EQ(openDescriptors(), before) << "the file was left open";
    EXPECT_FALSE(m.shared().fileexist(tmp.path())) << "a folder";
    EXPECT_FALSE(m.shared().fileexist(QString()));
    EXPECT_FALSE(m.shared().fileexist(tmp.filePath(QStringLiteral("missing.avi"))));
    if (!root)
        EXPECT_FALSE(m.shared().fileexist(unreadable));
    // A drive root goes through the drive map: "C:\" is the fixture's folder "c".
    QFile::copy(readable, tmp.filePath(QStringLiteral("c/temp.mpg")));
    EXPECT_TRUE(m.shared().fileexist(QStringLiteral("C:\\temp.mpg")));
    EXPECT_FALSE(m.shared().fileexist(QStringLiteral("C:\\other.mpg")));
}

// The Desktop folder of a home made for the test: HOME and the user-dirs file point into it.
class XdgDesktopTest : public SharedTest {
protected:
    void nameDesktop(const QString& value)
    {
        QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DESKTOP_DIR=\"" + value.toLocal8Bit() + "\"\n");
    }

    const QString home = tmp.filePath(QStringLiteral("home"));
    ScopedHome scoped{home};
};

TEST_F(XdgDesktopTest, MissingDesktopIsMadeOtherwiseHomeOrEmpty)
{
    XdgDesktopFolder xdg;
    // A fresh account: no user-dirs file and no ~/Desktop.
    EXPECT_EQ(xdg.path(), home + QStringLiteral("/Desktop"));
    EXPECT_TRUE(QFileInfo(home + QStringLiteral("/Desktop")).isDir());

    // A configured folder, made when missing, parents included.
    nameDesktop(QStringLiteral("$HOME/Files/Bureau"));
    EXPECT_EQ(xdg.path(), home + QStringLiteral("/Files/Bureau"));
    EXPECT_TRUE(QFileInfo(home + QStringLiteral("/Files/Bureau")).isDir());

    // A folder that cannot be made (a plain file stands in its way, even for root): the home.
    QFile blocker(home + QStringLiteral("/plain"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    nameDesktop(QStringLiteral("$HOME/plain/Desktop"));
    EXPECT_EQ(xdg.path(), home);

    // No home to fall back on: empty, and nothing is made.
    const QString gone = tmp.filePath(QStringLiteral("no-such-home"));
    qputenv("HOME", gone.toLocal8Bit());
    QFile::remove(home + QStringLiteral("/.config/user-dirs.dirs"));
    EXPECT_EQ(xdg.path(), QString());
    EXPECT_FALSE(QFileInfo::exists(gone));
}

TEST_F(SharedTest, DefaultOutputFileFollowsDesktop)
{
    Main& m = build();
    EXPECT_EQ(m.shared().DefaultOutputFile(), desktop.folder + QStringLiteral("/My Video.avi"));
    desktop.folder.clear();
    EXPECT_EQ(m.shared().DefaultOutputFile(), QStringLiteral("/My Video.avi"));
}

TEST_F(SharedTest, TempDiskItemsTickStoreAndKeepInputFile)
{
    Main& m = start();
    m.state().InputFile = QStringLiteral("C:\\temp.mpg");
    struct Case {
        QAction* item;
        const char* root;
    } cases[] = {{m.zdisk, "Z:\\"}, {m.ddisk, "D:\\"}, {m.cdisk, "C:\\"}, {m.cdisk, "C:\\"}};
    m.options->setEnabled(true);
    m.special->setEnabled(true);
    for (const Case& c : cases) {
        ASSERT_TRUE(m.chooseMenuItem(c.item));
        EXPECT_EQ(m.state().TempDrive, QLatin1String(c.root));
        EXPECT_EQ(stored(kKeyDriveLetter), QLatin1String(c.root));
        EXPECT_EQ(m.cdisk->isChecked(), c.item == m.cdisk);
        EXPECT_EQ(m.ddisk->isChecked(), c.item == m.ddisk);
        EXPECT_EQ(m.zdisk->isChecked(), c.item == m.zdisk);
        EXPECT_EQ(m.state().InputFile, "C:\\temp.mpg");
    }
}

TEST_F(SharedTest, EveryWebPageCallOpensAWindow)
{
    Main& m = build();
    const QString page = m.shared().makerPage(QStringLiteral("/buyother.html"));
    EXPECT_EQ(page, QStringLiteral("http://www.torvane.com/buyother.html"));
    m.shared().OpenWebPage(page);
    m.shared().OpenWebPage(page);
    EXPECT_EQ(browser.opened, QStringList({page, page}));
    settings->write(kSettingsApp, kWebSection, kKeyMakerHost, QStringLiteral("example.org"));
    EXPECT_EQ(m.shared().makerPage(QStringLiteral("/x.html")), QStringLiteral("http://example.org/x.html"));
}
