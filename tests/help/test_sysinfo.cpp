// Finding and starting the system information tool: GetKeyValue over a registry, the three
// outcomes of StartSysInfo, and the registry layer and launcher of this system.
#include "core/AppConstants.h"
#include "app/Main.h"
#include "help/AboutBox.h"
#include "help/HelpWindows.h"
#include "platform/SystemTools.h"
#include "tests/support/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace vt;
using vt::testing::WindowFixture;

namespace {

// The registry key and value names that the lookup uses, and the text shown when no tool can be
// started.
const QString kToolKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kFolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");
constexpr quint32 HKLM = reg::kHKeyLocalMachine;

class SysInfoTest : public WindowFixture {
protected:
    // Opens the About box, starting the main window if needed, and returns it; GetKeyValue and
    // StartSysInfo are called on it.
    frmAbout& box()
    {
        Main& m = window ? *window : start();
        m.chooseMenuItem(m.about);
        return *m.helpWindows().aboutBox();
    }
};

}  // namespace

TEST_F(SysInfoTest, GetKeyValueCases)
{
    // 1023 bytes of text plus a NUL fill a 1024-byte buffer exactly.
    const QByteArray text1023(1023, 'a');
    struct Case {
        const char* name;
        quint32 type;
        QByteArray data;
        bool present;
        bool result;
        QString value;  // the caller passes "caller's text"
    };
    // Worked sizes: 18 bytes is the 17-character path plus its NUL, and the UTF-8 path is 12 bytes
    // with no NUL. The number bytes 2a 01 00 00 read little-endian as 0x12a, which is 298. Four ff
    // bytes give 4294967295, the largest unsigned 32-bit value.
    const Case cases[] = {
        {"text", reg::kRegSz, QByteArray("/usr/bin/hardinfo", 18), true, true, "/usr/bin/hardinfo"},
        {"text without closing NUL", reg::kRegSz, "/usr/bin/tool", true, true, "/usr/bin/tool"},
        {"UTF-8 text", reg::kRegSz, QByteArray("/opt/m\xc3\xa9t\xc3\xa9o", 12), true, true,
         QString::fromUtf8("/opt/m\xc3\xa9t\xc3\xa9o")},
        {"number", reg::kRegDword, QByteArray("\x2a\x01\x00\x00", 4), true, true, "298"},
        {"large number", reg::kRegDword, QByteArray("\xff\xff\xff\xff", 4), true, true, "4294967295"},
        {"other type", reg::kRegBinary, QByteArray("\x01\x02", 2), true, true, "caller's text"},
        {"expandable text is another type", reg::kRegExpandSz, QByteArray("%HOME%", 7), true, true,
         "caller's text"},
        {"absent value", reg::kRegSz, {}, false, false, ""},
        {"1024 bytes fit", reg::kRegSz, text1023 + '\0', true, true, QString::fromLatin1(text1023)},
        {"too long", reg::kRegSz, text1023 + "b" + '\0', true, false, ""},
        {"no data at all", reg::kRegSz, QByteArray(), true, true, ""},
    };
    frmAbout& b = box();
    for (const Case& c : cases) {
        // A fresh registry for each case, so no value or call log carries over.
        registry = ScriptedRegistry();
        // The key exists through another value; the one asked for may not.
        registry.setText(HKLM, kToolKey, QStringLiteral("Other"), QStringLiteral("x"));
        // Only the present cases write PATH; the absent case finds the key but not the value.
        if (c.present)
            registry.setValue(HKLM, kToolKey, QStringLiteral("PATH"), c.type, c.data);
        QString value = QStringLiteral("caller's text");
        // Binary and expandable text return true but leave the caller's text as it was. An absent
        // value, or one over 1024 bytes, returns false and empties the text. A value with no data
        // returns true and empties it.
        EXPECT_EQ(b.GetKeyValue(HKLM, kToolKey, QStringLiteral("PATH"), value), c.result) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        // Every path, success or failure, closes the key it opened.
        EXPECT_EQ(registry.openKeys(), 0) << c.name << ": the key is closed";
        ASSERT_GE(registry.calls.size(), 3) << c.name;
        // The first logged call opens the tool key under the local-machine root with the flags
        // shown. At least open, query and close are logged.
        EXPECT_EQ(registry.calls.front(), "open 80000002 " + kToolKey + " 20019") << c.name;
        EXPECT_EQ(registry.calls.back(), "close");
    }
}

TEST_F(SysInfoTest, GetKeyValueOnAnAbsentKey)
{
    QString value = QStringLiteral("caller's text");
    EXPECT_FALSE(box().GetKeyValue(HKLM, kToolKey, QStringLiteral("PATH"), value));
    EXPECT_EQ(value, "");
    // An absent key ends after the failed open, with no query and no close; the caller's text is
    // still emptied.
    EXPECT_EQ(registry.calls.size(), 1) << "nothing to query or close";
}

TEST_F(SysInfoTest, StartSysInfoOutcomes)
{
    struct Case {
        const char* name;
        QString path;      // first location, text; empty: absent
        QString folder;    // second location; empty: absent
        QSet<QString> files;
        QStringList started;
        QStringList tested;
        bool message;
    };
    const QString tool = QStringLiteral("/usr/bin/hardinfo");
    const QString inFolder = QStringLiteral("/opt/msinfo/MSINFO32.EXE");
    // A path from the first location is started unchanged, with no file test. A failed start shows
    // the message and does not fall back to the folder. The folder is used only when the path is
    // absent: the folder plus /MSINFO32.EXE is tested, then started if present. With neither
    // location, nothing is tested or started.
    const Case cases[] = {
        {"the tool's path, started unchanged and untested", tool, "/opt/msinfo", {tool}, {tool}, {}, false},
        {"a stale path", tool, "/opt/msinfo", {inFolder}, {tool}, {}, true},
        {"only the folder, holding the tool", "", "/opt/msinfo", {inFolder}, {inFolder}, {inFolder}, false},
        {"only the folder, without the tool", "", "/opt/msinfo", {}, {}, {inFolder}, true},
        {"neither", "", "", {tool}, {}, {}, true},
    };
    for (const Case& c : cases) {
        // Registry, launcher and messages are reset on each pass, so calls from earlier cases
        // don't count.
        registry = ScriptedRegistry();
        launcher = ScriptedLauncher();
        messages.shown.clear();
        if (!c.path.isEmpty())
            registry.setText(HKLM, kToolKey, QStringLiteral("PATH"), c.path);
        if (!c.folder.isEmpty())
            registry.setText(HKLM, kFolderKey, QStringLiteral("MSINFO"), c.folder);
        // The files set decides which paths exist. A path missing from it is still recorded as
        // started, but the start fails, as the stale path case shows.
        launcher.files = c.files;

        frmAbout& b = box();
        QTest::mouseClick(b.cmdSysInfo, Qt::LeftButton);

        EXPECT_EQ(launcher.started, c.started) << c.name;
        EXPECT_EQ(launcher.tested, c.tested) << c.name;
        // Exactly one message when no tool started, none otherwise.
        ASSERT_EQ(messages.shown.size(), c.message ? 1 : 0) << c.name;
        if (c.message) {
            EXPECT_EQ(messages.shown[0].text, kUnavailable);
            EXPECT_EQ(messages.shown[0].title, kAppTitle);
            EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
            // The message has only OK and no icon, and is titled with the app title.
            EXPECT_EQ(messages.shown[0].icon, MsgIcon::None);
        }
        // The About box stays open in every outcome.
        EXPECT_TRUE(b.isVisible()) << c.name << ": the About box stays open";
        // No key is left open after StartSysInfo.
        EXPECT_EQ(registry.openKeys(), 0);
    }
}

TEST_F(SysInfoTest, ANumberOrOtherValueIsNoUsablePath)
{
    // A number is started as its text and fails; a value of another type leaves nothing to start.
    registry.setValue(HKLM, kToolKey, QStringLiteral("PATH"), reg::kRegDword, QByteArray("\x07\0\0\0", 4));
    // The DWORD 7 becomes the text "7", which the launcher can't start, so the message follows.
    box().StartSysInfo();
    EXPECT_EQ(launcher.started, QStringList({"7"}));
    ASSERT_EQ(messages.shown.size(), 1);

    registry = ScriptedRegistry();
    launcher = ScriptedLauncher();
    // Binary data at the folder value leaves the folder text as StartSysInfo began it. The tested
    // path is therefore just /MSINFO32.EXE, which exists here and is started.
    registry.setValue(HKLM, kFolderKey, QStringLiteral("MSINFO"), reg::kRegBinary, QByteArray("\1", 1));
    launcher.files = {QStringLiteral("/MSINFO32.EXE")};
    box().StartSysInfo();
    EXPECT_EQ(launcher.tested, QStringList({"/MSINFO32.EXE"}));
    EXPECT_EQ(launcher.started, QStringList({"/MSINFO32.EXE"}));
}

// The registry layer of this system: values from the settings store, else the first tool.
class SettingsRegistryTest : public ::testing::Test {
protected:
    // The store is given a path inside the temporary folder.
    SettingsRegistryTest() : store(tmp.filePath(QStringLiteral("config"))) {}

    // Writes a small shell script into tmp/bin with owner read, write and run rights, and returns
    // its path.
    QString makeTool(const QString& name)
    {
        QDir().mkpath(tmp.filePath(QStringLiteral("bin")));
        const QString path = tmp.filePath(QStringLiteral("bin/") + name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // Reads a value as GetKeyValue's first steps do.
    long read(SettingsRegistry& r, const QString& key, const QString& value, QString& text,
              quint32 bufferSize = 1024)
    {
        Registry::Key k = 0;
        long rc = r.openKey(HKLM, key, reg::kKeyRead, k);
        if (rc != reg::kErrorSuccess)
            return rc;
        // The buffer is filled with 0xee, so a value written without its NUL shows up in the check
        // below.
        QByteArray buffer(int(bufferSize), '\xee');
        quint32 size = bufferSize, type = 0;
        rc = r.queryValue(k, value, type, buffer.data(), size);
        if (rc == reg::kErrorSuccess) {
            EXPECT_EQ(type, reg::kRegSz);
            // The reported size counts the NUL, so the text is size - 1 bytes long.
            EXPECT_EQ(buffer.at(int(size) - 1), '\0') << "text closed by a NUL";
            text = QString::fromUtf8(buffer.constData(), int(size) - 1);
        }
        EXPECT_EQ(r.closeKey(k), reg::kErrorSuccess);
        // A second close of the same handle fails.
        EXPECT_NE(r.closeKey(k), reg::kErrorSuccess) << "closed twice";
        return rc;
    }

    QTemporaryDir tmp;
    SettingsStore store;
};

TEST_F(SettingsRegistryTest, StoredValuesComeFirst)
{
    const QString monitor = makeTool(QStringLiteral("gnome-system-monitor"));
    // Stored values are read first; otherwise the default tools are looked for in the given search
    // folders.
    SettingsRegistry r(store, SettingsRegistry::defaultTools(), {tmp.filePath(QStringLiteral("bin"))});
    QString text;
    // Nothing stored: the tool found on the search path.
    EXPECT_EQ(read(r, kToolKey, QStringLiteral("PATH"), text), reg::kErrorSuccess);
    EXPECT_EQ(text, monitor);
    // Stored: the stored text, as it is.
    store.write(kSettingsApp, QStringLiteral("Registry"),
                QStringLiteral("HKLM\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO\\PATH"),
                QStringLiteral("/opt/sys info/tool"));
    EXPECT_EQ(read(r, kToolKey, QStringLiteral("PATH"), text), reg::kErrorSuccess);
    EXPECT_EQ(text, "/opt/sys info/tool");
    // The folder of the second location has no stand-in.
    EXPECT_EQ(read(r, kFolderKey, QStringLiteral("MSINFO"), text), reg::kErrorFileNotFound);
    store.write(kSettingsApp, QStringLiteral("Registry"),
                QStringLiteral("HKLM\\SOFTWARE\\Microsoft\\Shared Tools Location\\MSINFO"),
                QStringLiteral("/opt/msinfo"));
    EXPECT_EQ(read(r, kFolderKey, QStringLiteral("MSINFO"), text), reg::kErrorSuccess);
    EXPECT_EQ(text, "/opt/msinfo");
}

TEST_F(SettingsRegistryTest, FirstInstalledToolInListOrder)
{
    makeTool(QStringLiteral("xfce4-taskmanager"));
    const QString hardinfo = makeTool(QStringLiteral("hardinfo"));
    // Present but not runnable, so hardinfo is passed over.
    QFile::setPermissions(tmp.filePath(QStringLiteral("bin/hardinfo")), QFile::ReadOwner);  // not runnable
    SettingsRegistry r(store, SettingsRegistry::defaultTools(), {tmp.filePath(QStringLiteral("bin"))});
    // xfce4-taskmanager is found while hardinfo can't run. Once hardinfo can run it is returned
    // instead, so it comes earlier in the default list.
    EXPECT_EQ(r.installedTool(), tmp.filePath(QStringLiteral("bin/xfce4-taskmanager")));
    QFile::setPermissions(hardinfo, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(r.installedTool(), hardinfo);

    // A search folder with no tool in it gives file not found for the tool key.
    SettingsRegistry none(store, SettingsRegistry::defaultTools(), {tmp.filePath(QStringLiteral("empty"))});
    QString text = QStringLiteral("x");
    EXPECT_EQ(read(none, kToolKey, QStringLiteral("PATH"), text), reg::kErrorFileNotFound);
}

TEST_F(SettingsRegistryTest, LongValueDoesNotFitAndUnknownRootFails)
{
    // No tools and no search folders, so only stored values can be found.
    SettingsRegistry r(store, {}, {});
    store.write(kSettingsApp, QStringLiteral("Registry"),
                QStringLiteral("HKLM\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO\\PATH"),
                QString(1024, QLatin1Char('p')));
    QString text;
    Registry::Key k = 0;
    ASSERT_EQ(r.openKey(HKLM, kToolKey, reg::kKeyRead, k), reg::kErrorSuccess);
    char buffer[1024];
    quint32 size = sizeof buffer, type = 0;
    EXPECT_EQ(r.queryValue(k, QStringLiteral("PATH"), type, buffer, size), reg::kErrorMoreData);
    // With kErrorMoreData, size is set to what the value needs, here 1025.
    EXPECT_EQ(size, 1025u) << "the size it needs";
    r.closeKey(k);
    // A root that the layer doesn't know can't be opened.
    EXPECT_NE(r.openKey(0x80000009, kToolKey, reg::kKeyRead, k), reg::kErrorSuccess);
}

TEST(ProcessLauncherTest, StartsWithoutShellAndTestsOrdinaryFiles)
{
    QTemporaryDir tmp;
    ProcessLauncher launcher;
    const QString marker = tmp.filePath(QStringLiteral("ran"));
    // A shell would run the second command; without one there is no such program.
    EXPECT_FALSE(launcher.start(QStringLiteral("true; touch ") + marker));
    // A missing program and an empty command fail; /bin/true starts.
    EXPECT_FALSE(launcher.start(tmp.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(launcher.start(QString()));
    EXPECT_TRUE(launcher.start(QStringLiteral("/bin/true")));
    // The marker never appears, so no shell ran the touch command.
    EXPECT_FALSE(QFile::exists(marker));

    QFile f(tmp.filePath(QStringLiteral("MSINFO32.EXE")));
    f.open(QIODevice::WriteOnly);
    f.close();
    // isFile holds only for an existing ordinary file: a folder, a missing file and an empty path
    // all give false.
    EXPECT_TRUE(launcher.isFile(f.fileName()));
    EXPECT_FALSE(launcher.isFile(tmp.path())) << "a folder";
    EXPECT_FALSE(launcher.isFile(tmp.filePath(QStringLiteral("other.exe"))));
    EXPECT_FALSE(launcher.isFile(QString()));
}
