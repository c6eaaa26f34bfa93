// Shared state helpers: the settings read rule, the file test, the Desktop folder, the Temp
// Disk items and web pages.
#include "core/AppConstants.h"
#include "platform/Shared.h"
#include "platform/RealServices.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QFile>
#include <QDir>
#include <dirent.h>

using namespace vt;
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

TEST_F(SharedTest, DesktopFolderFromXdgOrEmpty)
{
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString home = tmp.filePath(QStringLiteral("home"));
    QDir().mkpath(home + QStringLiteral("/.config"));
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());

    XdgDesktopFolder xdg;
    EXPECT_EQ(xdg.path(), QString()) << "no Desktop folder yet";
    QDir().mkpath(home + QStringLiteral("/Bureau"));
    QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    dirs.close();
    EXPECT_EQ(xdg.path(), home + QStringLiteral("/Bureau"));

    qputenv("HOME", oldHome);
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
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
