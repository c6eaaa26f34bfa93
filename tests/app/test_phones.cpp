// The Phone menu: restoring the stored phone at start-up, choosing phones, and pictures that
// cannot be found. Each test picture has a size of its own, so the window's picture tells
// which file it came from.
#include "core/AppConstants.h"
#include "app/PhoneSelection.h"
#include "tests/app/QtPrinters.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>

using namespace vt;
using vt::testing::WindowFixture;

namespace {

// One phone: code is the stored setting value, item is the menu action's object name, and file is
// the picture under "pix".
struct PhoneFile {
    const char* code;
    const char* item;
    const char* file;
    QSize size;
};
// The sizes run from 101x51 to 111x61, all different from each other and from kBackground. A
// picture's size therefore names the file it was loaded from.
const PhoneFile kFiles[] = {
    {"3230", "N3230", "3230.jpg", {101, 51}},   {"3650", "n3650", "3650.jpg", {102, 52}},
    {"6260", "N6260", "6260.jpg", {103, 53}},   {"6630", "N6630", "6630.jpg", {104, 54}},
    {"6600", "n6600", "6600.jpg", {105, 55}},   {"7610", "n7610", "7610.jpg", {106, 56}},
    {"9500", "N9500", "9500.jpg", {107, 57}},   {"7710", "N7710", "7710.jpg", {108, 58}},
    {"ngage", "ngage", "ngage.jpg", {109, 59}}, {"X70", "X70", "x70.jpg", {110, 60}},
    {"SX1", "SX1", "sx1.jpg", {111, 61}},
};
// The size of pix/background.jpg. The restore test expects this picture when the stored code is
// not a known phone.
const QSize kBackground(759, 550);

// Looks up the table by exact, case-sensitive code. An unknown code throws, which stops a test
// table that names a missing phone.
const PhoneFile& file(const char* code)
{
    for (const PhoneFile& f : kFiles)
        if (QLatin1String(f.code) == QLatin1String(code))
            return f;
    throw std::logic_error("no such phone");
}

// A phone item by its design name.
QAction* item(Main& m, const char* name)
{
    // findChild returns null when no action has that object name.
    return m.findChild<QAction*>(QLatin1String(name));
}

// The fill only gives the JPG some content; what the tests compare is the size. A failed save
// aborts only this helper.
void writePicture(const QString& path, QSize size)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    ASSERT_TRUE(img.save(path, "JPG"));
}

// Runs the test in a current folder of its own, with or without the pictures in its "pix".
class PhoneTest : public WindowFixture {
protected:
    // The test runs in tmp/cwd so the relative "pix" folder resolves there. The destructor returns
    // to the old folder.
    PhoneTest() : oldCurrent_(QDir::currentPath())
    {
        QDir().mkpath(tmp.filePath(QStringLiteral("cwd")));
        QDir::setCurrent(tmp.filePath(QStringLiteral("cwd")));
    }
    ~PhoneTest() override { QDir::setCurrent(oldCurrent_); }

    // Writes every phone picture and the background into "pix" under the current folder.
    void providePictures()
    {
        for (const PhoneFile& f : kFiles)
            writePicture(QStringLiteral("pix/") + QLatin1String(f.file), f.size);
        writePicture(QStringLiteral("pix/background.jpg"), kBackground);
    }

    // The defaulted == compares floats exactly. The expected values in the cases are whole
    // numbers.
    struct Rect {
        float left, top, width, height;
        bool operator==(const Rect&) const = default;
    };
    // Reads the geometry the window gave the fixture's preview player.
    Rect preview() const { return {player.left(), player.top(), player.width(), player.height()}; }

    // The names of the ticked phone items.
    QStringList tickedPhones(Main& m) const
    {
        QStringList out;
        for (const PhoneFile& f : kFiles)
            if (m.findChild<QAction*>(QLatin1String(f.item))->isChecked())
                out << QLatin1String(f.item);
        return out;
    }

private:
    QString oldCurrent_;
};

// The player calls expected when the preview is placed. An empty list means no placement happened.
const QStringList kPlacement = {"Height", "Left", "Top", "Width", "uiMode=none"};

}  // namespace

// No setting, or an empty one, restores the 9500. Codes that do not match exactly ("sx1", " 9500",
// "Nokia") tick n6600 and show the background. They also leave the preview where
// 960/3000/5175/1665 puts it, with no placement calls.
TEST_F(PhoneTest, RestoreDressesTheWindowForTheStoredPhone)
{
    providePictures();
    struct Case {
        const char* stored;  // nullptr: no setting
        const char* item;    // the one ticked item
        QSize picture;
        float left, top, width, height;
        bool placed;  // the preview was placed, picture and tick set
    } cases[] = {
        {nullptr, "N9500", file("9500").size, 1040, 3000, 5055, 1665, true},
        {"", "N9500", file("9500").size, 1040, 3000, 5055, 1665, true},
        {"7710", "N7710", file("7710").size, 1440, 3990, 4200, 2100, true},
        {"3230", "N3230", file("3230").size, 2550, 4125, 2600, 2125, true},
        {"6630", "N6630", file("6630").size, 2550, 4125, 2600, 2125, true},
        {"SX1", "SX1", file("SX1").size, 2000, 4000, 2500, 2000, true},
        {"sx1", "n6600", kBackground, 960, 3000, 5175, 1665, false},
        {" 9500", "n6600", kBackground, 960, 3000, 5175, 1665, false},
        {"Nokia", "n6600", kBackground, 960, 3000, 5175, 1665, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // Nothing is undone between cases, so a later case with no stored value would see the
        // previous one. The nullptr case therefore stays first.
        if (c.stored)
            store(kKeyPhone, QLatin1String(c.stored));
        WindowFixture::messages.shown.clear();
        Main& m = build();
        // Calls made while the window is built are cleared so only load()'s calls are compared.
        player.calls.clear();
        m.load();
        EXPECT_EQ(tickedPhones(m), QStringList{c.item});
        EXPECT_EQ(m.picture().size(), c.picture);
        EXPECT_EQ(preview(), (Rect{c.left, c.top, c.width, c.height}));
        EXPECT_EQ(player.calls, c.placed ? kPlacement : QStringList());
        // Restoring the SX1 shows no notice, unlike choosing it from the menu.
        EXPECT_TRUE(WindowFixture::messages.shown.isEmpty()) << "restoring SX1 shows no message";
        EXPECT_EQ(m.state().OutputFile, desktop.folder + "/My Video.avi");
        // Restoring leaves the setting exactly as stored: absent still reads as "", and odd values
        // are not rewritten.
        EXPECT_EQ(stored(kKeyPhone), c.stored ? c.stored : "") << "restoring writes nothing";
    }
}

// Each choice stores its code, loads its picture, places the preview and moves the tick. The 7710
// is placed at 1440/3960/4215/2145 here, not at the 1440/3990/4200/2100 the restore test expects.
TEST_F(PhoneTest, ChoosingEachPhone)
{
    providePictures();
    struct Case {
        const char* code;
        float left, top, width, height;
    } cases[] = {
        {"3230", 2550, 4125, 2600, 2125}, {"3650", 2150, 4050, 2850, 2150}, {"6260", 2250, 3950, 2700, 2125},
        {"6630", 2550, 4125, 2600, 2125}, {"6600", 2500, 4300, 2300, 2000}, {"7610", 2400, 4050, 2675, 2180},
        {"9500", 1040, 3000, 5055, 1665}, {"7710", 1440, 3960, 4215, 2145}, {"ngage", 2500, 3950, 2000, 1950},
        {"X70", 2700, 4000, 2295, 2150},  {"SX1", 2000, 4000, 2500, 2000},
        // Choosing the ticked item runs every step again.
        {"SX1", 2000, 4000, 2500, 2000},  {"7710", 1440, 3960, 4215, 2145},
    };
    // Start-up restores the 7710, so the first choice moves away from a phone that is already set
    // up.
    store(kKeyPhone, QStringLiteral("7710"));
    Main& m = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const PhoneFile& f = file(c.code);
        // A 5x5 picture is set so the size check proves a new picture was loaded.
        m.setPicture(QPixmap(5, 5));
        player.calls.clear();
        // The setting is cleared so the check below proves this choice wrote it.
        store(kKeyPhone, QString());
        const QString outputBefore = m.state().OutputFile;
        const int messagesBefore = WindowFixture::messages.shown.size();
        ASSERT_TRUE(m.chooseMenuItem(m.findChild<QAction*>(QLatin1String(f.item))));
        EXPECT_EQ(stored(kKeyPhone), c.code);
        EXPECT_EQ(m.picture().size(), f.size);
        EXPECT_EQ(preview(), (Rect{c.left, c.top, c.width, c.height}));
        EXPECT_EQ(player.calls, kPlacement);
        EXPECT_EQ(tickedPhones(m), QStringList{f.item});
        const bool sx1 = QLatin1String(c.code) == QLatin1String("SX1");
        EXPECT_EQ(WindowFixture::messages.shown.size(), messagesBefore + (sx1 ? 1 : 0));
        // Only the SX1 adds a notice and sets the output file to "DVD.3gp". Every other choice
        // keeps the output file the previous step left, including "DVD.3gp" after the SX1.
        EXPECT_EQ(m.state().OutputFile, sx1 ? QStringLiteral("DVD.3gp") : outputBefore);
    }
}

TEST_F(PhoneTest, SiemensNoticeThenAnotherPhoneKeepsTheOutputFile)
{
    providePictures();
    Main& m = start();
    const QString notice = QStringLiteral(
        "Attention Siemens SX-1 users! The final 'DVD.3gp' file must be played with the built-in "
        "camcorder of your phone");
    // While the notice is open nothing else of the choice has happened yet.
    QString storedWhileOpen = QStringLiteral("?");
    // Records the stored phone at the moment the notice shows. An empty value proves the setting
    // is written only after the notice.
    WindowFixture::messages.onShow = [&](const ScriptedMessageBoxes::Shown&) { storedWhileOpen = stored(kKeyPhone); };
    ASSERT_TRUE(m.chooseMenuItem(item(m, "SX1")));
    EXPECT_EQ(storedWhileOpen, "");
    ASSERT_EQ(WindowFixture::messages.shown.size(), 1);
    EXPECT_EQ(WindowFixture::messages.shown[0].text, notice);
    EXPECT_EQ(WindowFixture::messages.shown[0].title, "Vantoria (Nokia)");
    EXPECT_EQ(WindowFixture::messages.shown[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(m.state().OutputFile, "DVD.3gp");
    // A later phone shows no second notice and keeps "DVD.3gp" as the output file.
    ASSERT_TRUE(m.chooseMenuItem(item(m, "n6600")));
    EXPECT_EQ(stored(kKeyPhone), "6600");
    EXPECT_EQ(m.state().OutputFile, "DVD.3gp");
    EXPECT_EQ(WindowFixture::messages.shown.size(), 1);
    EXPECT_EQ(tickedPhones(m), QStringList{"n6600"});
}

// The only picture is a broken 3230.jpg. Start-up with the 7710 still completes, placing the
// preview and setting the tick.
TEST_F(PhoneTest, MissingOrBrokenPictureKeepsTheWindowPictureButMovesPreviewAndTick)
{
    ASSERT_FALSE(QDir(QCoreApplication::applicationDirPath() + "/pix").exists())
        << "this test needs an executable folder without pictures";
    // Only a broken "3230.jpg" in the current folder's pix.
    QDir().mkpath(QStringLiteral("pix"));
    QFile broken(QStringLiteral("pix/3230.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    store(kKeyPhone, QStringLiteral("7710"));
    Main& m = start();  // start-up completes
    EXPECT_EQ(preview(), (Rect{1440, 3990, 4200, 2100}));
    EXPECT_EQ(tickedPhones(m), QStringList{"N7710"});
    EXPECT_EQ(m.Label1->text(), "Select your source material");

    const QPixmap before(33, 22);
    // The N3230 has a broken picture and the ngage has none. Both still store, tick and move the
    // preview while the window keeps its old picture.
    for (QAction* phone : {item(m, "N3230"), item(m, "ngage")}) {
        SCOPED_TRACE(phone->objectName().toStdString());
        m.setPicture(before);
        ASSERT_TRUE(m.chooseMenuItem(phone));
        EXPECT_EQ(m.picture().size(), before.size()) << "the window keeps its picture";
        EXPECT_EQ(tickedPhones(m), QStringList{phone->objectName()});
        EXPECT_EQ(stored(kKeyPhone), phone->objectName() == "N3230" ? "3230" : "ngage");
    }
    // The preview is left where the last choice, the ngage, put it.
    EXPECT_EQ(preview(), (Rect{2500, 3950, 2000, 1950}));
}

// With the 9500 picture in both places, the current folder's copy wins. A picture found only
// beside the program (6600) is used from there.
TEST_F(PhoneTest, PicturesBesideTheProgramWhenTheCurrentFolderHasNone)
{
    const QString besideExe = QCoreApplication::applicationDirPath() + "/pix";
    ASSERT_FALSE(QDir(besideExe).exists());
    // Removes the folder beside the program when the scope ends, even after a failed ASSERT.
    struct Cleanup {
        QString folder;
        ~Cleanup() { QDir(folder).removeRecursively(); }
    } cleanup{besideExe};
    writePicture(besideExe + "/6600.jpg", QSize(123, 45));
    writePicture(QStringLiteral("pix/9500.jpg"), QSize(77, 66));  // the current folder comes first
    writePicture(besideExe + "/9500.jpg", QSize(88, 99));
    Main& m = start();
    EXPECT_EQ(m.picture().size(), QSize(77, 66));
    ASSERT_TRUE(m.chooseMenuItem(item(m, "n6600")));
    EXPECT_EQ(m.picture().size(), QSize(123, 45));
}
