// The six source and content boxes, driven as the user drives them: left clicks, clicks on the
// ticked box, the space bar, presses that do not become a click; and the CD-ROM search.
#include "app/Wizard.h"
#include "platform/CheckBox.h"
#include "tests/app/QtPrinters.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QDialog>
#include <QTest>

using namespace vt;
using vt::testing::WindowFixture;

namespace {

class BoxTest : public WindowFixture {};

enum class Gesture { LeftClick, SpaceBar, RightPress, MiddlePress, ReleasedOutside };

void perform(CheckBox* box, Gesture g)
{
    const QPoint inside(5, 5);
    switch (g) {
    case Gesture::LeftClick:
        QTest::mouseClick(box, Qt::LeftButton, {}, inside);
        break;
    case Gesture::SpaceBar:
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        break;
    case Gesture::RightPress:
        QTest::mouseClick(box, Qt::RightButton, {}, inside);
        break;
    case Gesture::MiddlePress:
        QTest::mouseClick(box, Qt::MiddleButton, {}, inside);
        break;
    case Gesture::ReleasedOutside:
        QTest::mousePress(box, Qt::LeftButton, {}, inside);
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(box->width() + 40, box->height() + 40));
        break;
    }
}

const char* gestureName(Gesture g)
{
    switch (g) {
    case Gesture::LeftClick: return "left click";
    case Gesture::SpaceBar: return "space bar";
    case Gesture::RightPress: return "right press";
    case Gesture::MiddlePress: return "middle press";
    case Gesture::ReleasedOutside: return "released outside";
    }
    return "";
}

QString ticks(std::initializer_list<CheckBox*> boxes)
{
    QString s;
    for (CheckBox* b : boxes)
        s += b->value() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

}  // namespace

// Source boxes: H "Hard Disk", C "CD/ Removable", D "DVD". No CD-ROM drive exists, so every run
// of the search shows its message once.
TEST_F(BoxTest, SourceBoxGestures)
{
    struct Case {
        char ticked;     // the box ticked before the gesture
        Gesture gesture;
        char target;
        const char* ticksHCD;
        const char* source;
        const char* content;
        bool dvdItems;
        int searches;
        bool inputIsTempFile;
    } cases[] = {
        {'H', Gesture::LeftClick, 'D', "001", "DVD", "Film", true, 0, true},
        {'H', Gesture::LeftClick, 'C', "010", "CD", "Home", false, 1, false},
        {'C', Gesture::LeftClick, 'H', "100", "Harddisk", "Home", false, 1, false},
        {'C', Gesture::LeftClick, 'D', "001", "DVD", "Film", true, 1, true},
        {'D', Gesture::LeftClick, 'H', "100", "Harddisk", "Film", false, 0, true},
        // A click on the ticked box unticks it and runs its handling again.
        {'H', Gesture::LeftClick, 'H', "000", "Harddisk", "Home", false, 0, false},
        {'C', Gesture::LeftClick, 'C', "000", "CD", "Home", false, 1, false},
        {'D', Gesture::LeftClick, 'D', "000", "DVD", "Film", true, 0, true},
        // The space bar: no MouseDown, so the formerly ticked box's handler unticks the new one.
        {'H', Gesture::SpaceBar, 'D', "000", "DVD", "Film", true, 0, true},
        {'H', Gesture::SpaceBar, 'C', "000", "CD", "Home", false, 2, false},
        {'D', Gesture::SpaceBar, 'C', "000", "CD", "Film", false, 2, true},
        {'H', Gesture::SpaceBar, 'H', "000", "Harddisk", "Home", false, 0, false},
        // A press that does not become a click: only MouseDown runs.
        {'H', Gesture::RightPress, 'D', "000", "Harddisk", "Home", true, 0, true},
        {'H', Gesture::MiddlePress, 'D', "000", "Harddisk", "Home", true, 0, true},
        {'H', Gesture::ReleasedOutside, 'D', "000", "Harddisk", "Home", true, 0, true},
        {'H', Gesture::RightPress, 'C', "000", "Harddisk", "Home", false, 0, false},
        {'D', Gesture::RightPress, 'H', "000", "DVD", "Film", false, 0, true},
        {'C', Gesture::ReleasedOutside, 'H', "000", "CD", "Home", false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.ticked) + " ticked, " + gestureName(c.gesture) + " on " + c.target);
        WindowFixture::messages.shown.clear();
        Main& m = start();
        m.show();
        auto box = [&](char k) { return k == 'H' ? m.OptionHarddisk : k == 'C' ? m.OptionCD : m.OptionDVD; };
        // The user ticks the first box (setting it from code would run the keyboard path).
        if (c.ticked != 'H')
            perform(box(c.ticked), Gesture::LeftClick);
        ASSERT_EQ(ticks({m.OptionHarddisk, m.OptionCD, m.OptionDVD}),
                  c.ticked == 'H' ? "100" : c.ticked == 'C' ? "010" : "001");
        m.state().InputFile.clear();
        m.state().ContentType = QStringLiteral("Home");
        driveList.calls = 0;
        WindowFixture::messages.shown.clear();

        perform(box(c.target), c.gesture);

        EXPECT_EQ(ticks({m.OptionHarddisk, m.OptionCD, m.OptionDVD}), c.ticksHCD);
        EXPECT_EQ(m.state().SourceType, c.source);
        EXPECT_EQ(m.state().ContentType, c.content);
        for (QAction* a : {m.MenuExtraFeatures, m.MenuStartAfter, m.MenuStopAfter, m.special})
            EXPECT_EQ(a->isEnabled(), c.dvdItems) << a->objectName().toStdString();
        EXPECT_EQ(driveList.calls, c.searches);
        EXPECT_EQ(WindowFixture::messages.shown.size(), c.searches);
        EXPECT_EQ(m.state().InputFile, c.inputIsTempFile ? "C:\\temp.mpg" : "");
        EXPECT_EQ(m.state().CDDrive, "");
    }
}

// Content boxes: the same rules, without the search, the DVD items and the input file.
TEST_F(BoxTest, ContentBoxGestures)
{
    struct Case {
        char ticked;  // H "Home Movie", F "Feature Film", T "TV / Other"
        Gesture gesture;
        char target;
        const char* ticksHFT;
        const char* content;
    } cases[] = {
        {'H', Gesture::LeftClick, 'F', "010", "Film"},
        {'H', Gesture::LeftClick, 'T', "001", "TV"},
        {'F', Gesture::LeftClick, 'H', "100", "Home"},
        {'H', Gesture::LeftClick, 'H', "000", "Home"},
        {'H', Gesture::SpaceBar, 'T', "000", "TV"},
        {'T', Gesture::SpaceBar, 'F', "000", "Film"},
        {'H', Gesture::RightPress, 'F', "000", "Home"},
        {'F', Gesture::ReleasedOutside, 'T', "000", "Film"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.ticked) + " ticked, " + gestureName(c.gesture) + " on " + c.target);
        Main& m = start();
        m.show();
        for (CheckBox* b : {m.OptionHome, m.OptionFilm, m.OptionTV})
            b->show();
        auto box = [&](char k) { return k == 'H' ? m.OptionHome : k == 'F' ? m.OptionFilm : m.OptionTV; };
        if (c.ticked != 'H')
            perform(box(c.ticked), Gesture::LeftClick);
        ASSERT_EQ(box(c.ticked)->value(), true);
        const QString source = m.state().SourceType;
        const bool dvdItems = m.special->isEnabled();

        perform(box(c.target), c.gesture);

        EXPECT_EQ(ticks({m.OptionHome, m.OptionFilm, m.OptionTV}), c.ticksHFT);
        EXPECT_EQ(m.state().ContentType, c.content);
        EXPECT_EQ(m.state().SourceType, source);
        EXPECT_EQ(m.special->isEnabled(), dvdItems);
        EXPECT_EQ(ticks({m.OptionHarddisk, m.OptionCD, m.OptionDVD}), "100") << "source boxes untouched";
        EXPECT_EQ(driveList.calls, 0);
    }
}

TEST_F(BoxTest, CdRomSearchKeepsEarlierDriveAndReadsLongLists)
{
    Main& m = start();
    m.show();
    // A drive found earlier stays when the next search finds none.
    driveList.drives = {{QStringLiteral("c:\\"), 3}, {QStringLiteral("e:\\"), 5}};
    QTest::mouseClick(m.OptionCD, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(m.state().CDDrive, "E:\\") << "the root in upper case";
    driveList.drives = {{QStringLiteral("C:\\"), 3}, {QStringLiteral("R:\\"), 2}};
    QTest::mouseClick(m.OptionHarddisk, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(WindowFixture::messages.shown.size(), 1);
    EXPECT_EQ(m.state().CDDrive, "E:\\");
    // More roots than the short buffer holds: the search still finds the CD-ROM drive.
    driveList.drives.clear();
    for (char l = 'C'; l <= 'V'; ++l)
        driveList.drives.append({QStringLiteral("%1:\\").arg(QLatin1Char(l)), 3});
    driveList.drives.append({QStringLiteral("W:\\"), 5});
    QTest::mouseClick(m.OptionCD, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(m.state().CDDrive, "W:\\");
    EXPECT_EQ(WindowFixture::messages.shown.size(), 1);
    EXPECT_EQ(WindowFixture::messages.shown[0].title, "Vantoria (Nokia)");
}

TEST_F(BoxTest, DvdBoxTakesTheTemporaryDriveOfThatMoment)
{
    Main& m = start();
    m.show();
    QTest::mouseClick(m.OptionDVD, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(m.state().InputFile, "C:\\temp.mpg");
    ASSERT_TRUE(m.chooseMenuItem(m.zdisk));
    EXPECT_EQ(m.state().TempDrive, "Z:\\");
    EXPECT_EQ(m.state().InputFile, "C:\\temp.mpg");
    QTest::mouseClick(m.OptionHarddisk, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(m.OptionDVD, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(m.state().InputFile, "Z:\\temp.mpg");
}

// The CD-ROM search's message can open while the mouse button is down on another box (the CD
// box's Click runs inside that box's MouseDown). The message window takes the release; the click
// still completes, and a right press still toggles nothing.
TEST_F(BoxTest, MessageDuringPressStillCompletesTheClick)
{
    struct Case {
        Qt::MouseButton button;
        const char* ticksHCD;
        const char* source;
    } cases[] = {{Qt::LeftButton, "100", "Harddisk"}, {Qt::RightButton, "000", "CD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button == Qt::LeftButton ? "left" : "right");
        WindowFixture::messages.onShow = nullptr;
        Main& m = start();
        m.show();
        QTest::mouseClick(m.OptionCD, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(m.OptionCD->value());
        WindowFixture::messages.shown.clear();
        // A real modal window stands for the message box.
        WindowFixture::messages.onShow = [&](const ScriptedMessageBoxes::Shown&) {
            QDialog box(&m);
            box.setModal(true);
            box.show();
            QCoreApplication::processEvents();
            QTest::mouseRelease(&box, c.button, {}, QPoint(1, 1));  // let go over the message
            box.hide();
        };
        QTest::mousePress(m.OptionHarddisk, c.button, {}, QPoint(5, 5));
        EXPECT_EQ(WindowFixture::messages.shown.size(), 1);
        EXPECT_EQ(ticks({m.OptionHarddisk, m.OptionCD, m.OptionDVD}), c.ticksHCD);
        EXPECT_EQ(m.state().SourceType, c.source);
        EXPECT_FALSE(m.OptionHarddisk->isDown()) << "the box is not left pressed";
    }
    WindowFixture::messages.onShow = nullptr;
}
