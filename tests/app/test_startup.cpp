// Start-up and closing: the player's version check, the temporary drive, the start values, and
// the two ways of closing.
#include "core/AppConstants.h"
#include "tests/app/QtPrinters.h"
#include "tests/app/WindowSnapshot.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

using namespace vt;
using namespace vt::testing;

namespace {
// StartupTest adds nothing of its own; every test uses the fixture's scripted message boxes,
// browser, player, ripper, process counter and settings store.
class StartupTest : public WindowFixture {};

// The box text is compared with EXPECT_EQ, so this must match what start-up shows character for
// character.
const QString kOldPlayer = QStringLiteral(
    "Error. An old version of Windows Media Player, not version 9 or higher, is detected. DVD "
    "Preview will ony work with the latest version. Please upgrade it now");
// The only page the test accepts as opened after the old-player box is closed.
const QString kDownloadPage = QStringLiteral("http://www.microsoft.com/windows/windowsmedia/9series/player.aspx");
}  // namespace

// The cases show the rule the check keeps: "9.0.0.2980", "10.00.00.3646" and "12" pass, while
// "8.00.00.4477", the empty string, "0" and "wmp 11" are told, so text in front of the number
// counts as not a usable version.
TEST_F(StartupTest, OldOrUnknownPlayerIsToldThenDownloadPageOpens)
{
    struct Case {
        const char* version;
        bool told;
    } cases[] = {{"9.0.0.2980", false}, {"10.00.00.3646", false}, {"8.00.00.4477", true},
                 {"", true}, {"0", true}, {"wmp 11", true}, {"12", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The fixture is reused by every case of the loop, so the records are emptied first, or a
        // later case would count the earlier boxes and pages.
        WindowFixture::messages.shown.clear();
        browser.opened.clear();
        player.version = QLatin1String(c.version);
        // The starting values are chosen to fail: if the box never shows, -1 is not 0 and true is
        // not false, so the told branch cannot pass by default.
        int pagesWhileShown = -1;
        bool windowShownWhileShown = true;
        // The hook runs while the box is up, recording how many pages are open and whether the
        // window is visible then, which fixes the order: box first, then page, then window.
        WindowFixture::messages.onShow = [&](const ScriptedMessageBoxes::Shown&) {
            pagesWhileShown = browser.opened.size();
            // The window may not exist yet when the box shows; the && treats that as not shown.
            windowShownWhileShown = window && window->isVisible();
        };
        Main& m = start();
        if (!c.told) {
            EXPECT_TRUE(WindowFixture::messages.shown.isEmpty());
            EXPECT_TRUE(browser.opened.isEmpty());
        } else {
            ASSERT_EQ(WindowFixture::messages.shown.size(), 1);
            const auto& box = WindowFixture::messages.shown[0];
            EXPECT_EQ(box.text, kOldPlayer);
            EXPECT_EQ(box.title, "Vantoria (Nokia)");
            EXPECT_EQ(box.buttons, MsgButtons::Ok);
            EXPECT_EQ(box.icon, MsgIcon::None);
            EXPECT_EQ(pagesWhileShown, 0) << "the page opens when the box is closed";
            EXPECT_FALSE(windowShownWhileShown) << "the window shows after the box";
            EXPECT_EQ(browser.opened, QStringList{kDownloadPage});
        }
        // Start-up goes on as usual.
        EXPECT_EQ(m.Label1->text(), "Select your source material");
        EXPECT_TRUE(m.MenuDVDopen->isEnabled());
    }
}

// build() gives the window with its design values and no load, so the snapshot taken before load()
// is the baseline that load must change only in the listed keys.
TEST_F(StartupTest, LoadChangesExactlyTheStartValues)
{
    Main& m = build();
    const Snapshot design = snapshot(m);
    m.load();
    // with() overlays the listed keys on the design snapshot, with flags written as "0" or "1"; a
    // key load changes but is not listed, or a listed key it leaves alone, makes the difference
    // text non-empty.
    const Snapshot expected = with(design, {{"Label1.text", "Select your source material"},
                                            {"cmd_execute.shown", "0"},
                                            {"menu special.enabled", "0"},
                                            {"menu cdisk.ticked", "1"},
                                            {"menu N9500.ticked", "1"},
                                            {"menu n6600.ticked", "0"},
                                            {"WholeMovie", "1"},
                                            {"EncodeAfterRip", "1"},
                                            {"StartSeconds", "1"},
                                            {"TempDrive", "C:\\"},
                                            {"OutputFile", desktop.folder + "/My Video.avi"},
                                            {"ContentType", "Home"},
                                            {"SourceType", "Harddisk"}});
    // differences() returns "" only when the two snapshots agree, so on failure the message lists
    // each key that differs.
    EXPECT_EQ(differences(expected, snapshot(m)), "");
    // The status, "Open" as Default, DVD > "Open" usable; nothing written to the settings.
    EXPECT_EQ(m.defaultButton(), m.Pushbutton1);
    EXPECT_TRUE(m.options->isEnabled() && m.MenuDVDopen->isEnabled());
    // These four items stay disabled after load; choosing DVD in the wizard is what enables them.
    for (QAction* a : {m.MenuExtraFeatures, m.MenuStartAfter, m.MenuStopAfter, m.special})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // Both keys still read "", so load reads the settings but writes neither back.
    EXPECT_EQ(stored(kKeyDriveLetter), "");
    EXPECT_EQ(stored(kKeyPhone), "");
}

// Nothing stored and "" both give "C:\\" with cdisk ticked; "D:\\" and "Z:\\" tick their own item;
// "E:\\" is used as the drive but ticks nothing, and "z:\\" shows the match with the three items
// is case-sensitive.
TEST_F(StartupTest, StoredTemporaryDriveAndItsTick)
{
    struct Case {
        const char* stored;  // nullptr: nothing stored
        const char* tempDrive;
        const char* ticked;  // "" for none
    } cases[] = {{nullptr, "C:\\", "cdisk"}, {"", "C:\\", "cdisk"}, {"D:\\", "D:\\", "ddisk"},
                 {"Z:\\", "Z:\\", "zdisk"}, {"E:\\", "E:\\", ""}, {"z:\\", "z:\\", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // store() is skipped for nullptr, so the first case tests an absent key; it runs first
        // because the loop never removes a stored value.
        if (c.stored)
            store(kKeyDriveLetter, QLatin1String(c.stored));
        Main& m = start();
        EXPECT_EQ(m.state().TempDrive, c.tempDrive);
        // The temporary file is the drive followed by "temp.mpg", so "D:\\" gives "D:\\temp.mpg".
        EXPECT_EQ(m.state().TempFile(), QString::fromLatin1(c.tempDrive) + "temp.mpg");
        // Each item must be ticked exactly when its object name equals the case's name; "" matches
        // none of the three.
        for (QAction* a : {m.cdisk, m.ddisk, m.zdisk})
            EXPECT_EQ(a->isChecked(), a->objectName() == QLatin1String(c.ticked)) << a->objectName().toStdString();
        EXPECT_EQ(m.Label1->text(), "Select your source material");
        EXPECT_EQ(stored(kKeyDriveLetter), c.stored ? c.stored : "") << "start-up writes nothing";
    }
}

// The Exit item closes the preview, calls StopRip twice and then waitForStop, ends the process
// once, and shows no box.
TEST_F(StartupTest, ExitClosesPreviewStopsTwiceAndEnds)
{
    Main& m = start();
    m.show();
    // Calls made during start-up are dropped so that only those of Exit are counted.
    player.calls.clear();
    QStringList playerAtStop;
    // The ripper hook copies the player's calls at each ripper call, so finding "close" there
    // proves the preview closed before the ripper stopped.
    ripper.onCall = [&](const QString&) { playerAtStop = player.calls; };
    ASSERT_TRUE(m.chooseMenuItem(m.exit));
    EXPECT_EQ(player.calls, QStringList{"close"});
    EXPECT_EQ(playerAtStop, QStringList{"close"}) << "the preview is closed before the ripper stops";
    EXPECT_EQ(ripper.calls, QStringList({"StopRip", "StopRip", "waitForStop"}));
    EXPECT_EQ(process.exits, 1);
    EXPECT_TRUE(WindowFixture::messages.shown.isEmpty()) << "closing asks nothing";
}

// Closing the window calls StopRip once and waitForStop, ends once and leaves the player alone; a
// failing StopRip changes none of this.
TEST_F(StartupTest, ClosingTheWindowStopsTheRipperAndEnds)
{
    struct Case {
        bool stopFails;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopFails ? "StopRip fails" : "StopRip works");
        // The counters are reset for each case; the failing case comes second, so the first case
        // runs with StopRip working.
        ripper.calls.clear();
        process.exits = 0;
        if (c.stopFails)
            ripper.failing.insert(QStringLiteral("StopRip"));
        Main& m = start();
        m.show();
        player.calls.clear();
        // close() must return true even when StopRip fails.
        EXPECT_TRUE(m.close());
        EXPECT_EQ(ripper.calls, QStringList({"StopRip", "waitForStop"}));
        EXPECT_EQ(process.exits, 1);
        EXPECT_TRUE(player.calls.isEmpty());
    }
}
