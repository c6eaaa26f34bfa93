// Opening a DVD title or a movie file: the three openers, cancels, the content preselection,
// long titles and the title number.
#include "dvd/SourceOpening.h"
#include "tests/dvd/SourceFixture.h"

#include <QAction>
#include <QRadioButton>

using namespace vt;
using namespace vt::testing;

namespace {

// The eighteenth character of this path is the '1' of "01", which the title number test shows
// becomes TitleIndex 0.
const QString kTitle = QStringLiteral("D:\\VIDEO_TS\\VTS_01_1.VOB");
const QString kFilter =
    QStringLiteral("Movies (*.avi;*.mpg;*.mpeg;*.asf;*.dv)|*.avi;*.mpg;*.mpeg;*.asf;*.dv");
const QString kHint = QStringLiteral(
    "Make sure the DVD plays in the Preview Window when hitting 'Action'. Choose Extra Features "
    "from the DVD Menu.");
const QString kLongWarning = QStringLiteral(
    "Warning. The movie you picked is longer than 100 minutes. The final movie file may not fit "
    "on a 128 Mb memorycard.");
// Every ripping control call of a successful DVD opening, in order. The whole list is compared, so
// an added, dropped or reordered call fails the test.
const QStringList kDvdOpenCalls = {
    "InitSource",       "SelectTitle",        "SetRipFile(C:\\temp.mpg)", "SetConfigMode(5)",
    "ResetRange",       "SetAspect(0)",       "SetConfigFlag(1)",         "SetConfigValue1(320)",
    "SetConfigValue2(320)", "LoadTitleInfo"};

// The Open button, DVD > Open and File > Open.
enum class Opener { Open, DvdOpen, FileOpen };

class SourceOpeningTest : public SourceFixture {
protected:
    // An ASSERT inside this void helper returns only from the helper. A missing menu item is
    // reported, but the calling test goes on with its checks.
    void run(Main& m, Opener opener)
    {
        switch (opener) {
        case Opener::Open:
            m.Pushbutton1->click();
            break;
        case Opener::DvdOpen:
            ASSERT_TRUE(m.chooseMenuItem(m.MenuDVDopen));
            break;
        case Opener::FileOpen:
            ASSERT_TRUE(m.chooseMenuItem(m.menuopen));
            break;
        }
    }

    // Shown means the content question with Next as default button, and hidden means the source
    // and quality questions. Each failure names the wrong widget.
    void expectContentQuestion(Main& m)
    {
        EXPECT_EQ(m.Label1->text(), "Select content type below");
        for (QWidget* w : std::initializer_list<QWidget*>{m.Label_ContentType, m.OptionHome, m.OptionTV,
                                                          m.OptionFilm, m.Button_Next1})
            EXPECT_TRUE(shown(w)) << w->objectName().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{
                 m.OptionHarddisk, m.OptionCD, m.OptionDVD, m.Label_SourceDrive, m.Pushbutton1,
                 m.Label_EncodingQuality, m.Sharp_Option, m.Smooth_Option})
            EXPECT_FALSE(shown(w)) << w->objectName().toStdString();
        EXPECT_EQ(m.defaultButton(), m.Button_Next1);
    }

    // The source question after a cancel or failure: the source boxes and an enabled Open button
    // are shown, while the content and quality questions are hidden.
    void expectSourceQuestion(Main& m, const QString& status)
    {
        EXPECT_EQ(m.Label1->text(), status);
        for (QWidget* w : std::initializer_list<QWidget*>{m.Label_SourceDrive, m.OptionHarddisk, m.OptionCD,
                                                          m.OptionDVD, m.Pushbutton1})
            EXPECT_TRUE(shown(w)) << w->objectName().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{m.OptionHome, m.Button_Next1,
                                                          m.Label_EncodingQuality, m.Sharp_Option})
            EXPECT_FALSE(shown(w)) << w->objectName().toStdString();
        EXPECT_TRUE(m.Pushbutton1->isEnabled());
    }
};

TEST_F(SourceOpeningTest, EachOpenerOpensWhatItShouldForEachSource)
{
    // Fields after a case's last initializer stay zero, so noCdRom is false unless a case gives
    // it.
    struct Case {
        const char* name;
        const char* box;          // source box clicked first; none: "Hard Disk" as at start
        const char* sourceType;   // set directly instead, when given
        const char* tempDrive;    // stored temporary drive, when given
        Opener opener;
        bool dvdTitle;
        const char* initDir;      // Open dialog's folder for a movie file
        const char* sourceAfter;
        bool dvdMenu, dvdOnlyItems;
        bool noCdRom = false;
    } cases[] = {
        {"Open, Hard Disk", nullptr, nullptr, nullptr, Opener::Open, false, "C:\\", "Harddisk", false, false},
        {"Open, Hard Disk, Z:", nullptr, nullptr, "Z:\\", Opener::Open, false, "Z:\\", "Harddisk", false, false},
        {"Open, CD", "CD", nullptr, nullptr, Opener::Open, false, "D:\\", "CD", true, false},
        {"Open, CD, no CD-ROM found", "CD", nullptr, nullptr, Opener::Open, false, "", "CD", true, false, true},
        {"Open, DVD", "DVD", nullptr, nullptr, Opener::Open, true, nullptr, "DVD", true, true},
        {"Open, lower-case dvd", nullptr, "dvd", nullptr, Opener::Open, false, "C:\\", "dvd", false, false},
        {"DVD > Open at start", nullptr, nullptr, nullptr, Opener::DvdOpen, true, nullptr, "DVD", true, false},
        {"DVD > Open, CD", "CD", nullptr, nullptr, Opener::DvdOpen, true, nullptr, "DVD", true, false},
        {"File > Open, DVD", "DVD", nullptr, nullptr, Opener::FileOpen, false, "C:\\", "DVD", false, true},
        {"File > Open, CD", "CD", nullptr, "Z:\\", Opener::FileOpen, false, "Z:\\", "CD", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ripper.calls.clear();
        dialogs.calls.clear();
        player.calls.clear();
        store(QStringLiteral("DriveLetter"), QString::fromLatin1(c.tempDrive ? c.tempDrive : "C:\\"));
        // C: is always listed and D: is added unless the case has no CD-ROM. Without D:, the CD
        // case's Open dialog gets an empty folder instead of "D:\".
        driveList.drives = {{QStringLiteral("C:\\"), 3}};
        if (!c.noCdRom)
            driveList.drives.append({QStringLiteral("D:\\"), 5});
        Main& m = startWatching();
        if (c.box)
            chooseSource(QString::fromLatin1(c.box) == "CD" ? m.OptionCD : m.OptionDVD);
        if (c.sourceType)
            m.state().SourceType = QString::fromLatin1(c.sourceType);
        // The log is cleared again after the source choice, so only the calls made by the opener
        // are compared.
        ripper.calls.clear();
        // Both a title and a movie file are queued, so whichever dialog the opener uses finds an
        // answer.
        ripper.titleAnswers.push(kTitle);
        dialogs.openAnswers.push(movie());
        run(m, c.opener);

        expectContentQuestion(m);
        EXPECT_EQ(m.state().SourceType, c.sourceAfter);
        EXPECT_EQ(m.options->isEnabled(), c.dvdMenu);
        EXPECT_EQ(m.special->isEnabled(), c.dvdOnlyItems);
        EXPECT_EQ(m.MenuStartAfter->isEnabled(), c.dvdOnlyItems);
        // A DVD title goes through the ripping control alone. It rips to C:\temp.mpg, previews the
        // title path, and preselects Film with the DVD hint.
        if (c.dvdTitle) {
            EXPECT_EQ(ripper.calls, kDvdOpenCalls);
            EXPECT_TRUE(dialogs.calls.isEmpty());
            EXPECT_EQ(m.state().DVDPath, kTitle);
            EXPECT_EQ(m.state().InputFile, "C:\\temp.mpg");
            EXPECT_EQ(m.state().TitleIndex, 0);
            EXPECT_EQ(player.url(), kTitle);
            EXPECT_TRUE(m.advanced->isEnabled());
            EXPECT_TRUE(m.OptionFilm->value());
            EXPECT_FALSE(m.OptionHome->value());
            EXPECT_EQ(m.state().ContentType, "Film");
            EXPECT_EQ(m.Label17->text(), kHint);
        } else {
            EXPECT_TRUE(ripper.calls.isEmpty());
            ASSERT_EQ(dialogs.calls.size(), 1);
            EXPECT_EQ(dialogs.calls[0].kind, "open");
            EXPECT_EQ(dialogs.calls[0].folderOrName, c.initDir);
            EXPECT_EQ(dialogs.calls[0].filter, kFilter);
            EXPECT_EQ(m.state().InputFile, movie());
            ASSERT_GE(player.calls.size(), 2);
            EXPECT_EQ(player.calls.mid(player.calls.size() - 2),
                      QStringList({"Visible=1", "URL=" + movie()}));
            EXPECT_TRUE(m.OptionHome->value());
            EXPECT_FALSE(m.OptionFilm->value());
            // "Home Movie" already ticked runs nothing: the DVD box's "Film" stays.
            EXPECT_EQ(m.state().ContentType, c.box && QString::fromLatin1(c.box) == "DVD" ? "Film" : "Home");
            EXPECT_FALSE(m.advanced->isEnabled());
        }
        // Swapping with an empty queue empties it, so an answer the opener did not take cannot
        // feed the next case.
        std::queue<QString>().swap(ripper.titleAnswers);
        std::queue<QString>().swap(dialogs.openAnswers);
    }
}

TEST_F(SourceOpeningTest, FileOpenShowsTheQualityQuestionBehindTheDialog)
{
    Main& m = startWatching();
    struct Seen {
        QString status;
        // sourceBoxes and sourceLabel start true, so if the dialog never shows, the snapshot is
        // never taken and the checks below fail instead of passing.
        bool quality = false, sharp = false, smooth = false, sourceBoxes = true, sourceLabel = true;
    } seen;
    // onShow runs while the Open dialog is up, so the snapshot records the window behind the
    // dialog.
    dialogs.onShow = [&](const ScriptedFileDialogs::Call&) {
        seen = {m.Label1->text(),          shown(m.Label_EncodingQuality), shown(m.Sharp_Option),
                shown(m.Smooth_Option),    shown(m.OptionHarddisk) || shown(m.OptionCD) || shown(m.OptionDVD),
                shown(m.Label_SourceDrive)};
    };
    dialogs.openAnswers.push(movie());
    ASSERT_TRUE(m.chooseMenuItem(m.menuopen));
    EXPECT_EQ(seen.status, "Select better picture or better sound");
    EXPECT_TRUE(seen.quality && seen.sharp && seen.smooth);
    EXPECT_FALSE(seen.sourceBoxes);
    EXPECT_FALSE(seen.sourceLabel);
}

TEST_F(SourceOpeningTest, CancelReturnsToTheSourceQuestion)
{
    struct Case {
        const char* name;
        bool dvdBox;
        Opener opener;
        bool titleSelection;
        const char* status;
        const char* inputAfter;
    } cases[] = {
        {"title selection, Open", true, Opener::Open, true, "Open DVD cancelled. Please start again.", "kept"},
        {"title selection, DVD > Open", false, Opener::DvdOpen, true, "Open DVD cancelled. Please start again.", "kept"},
        {"Open dialog, Open", false, Opener::Open, false, "Error. Please try again", ""},
        {"Open dialog, File > Open", true, Opener::FileOpen, false, "Error. Please try again", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player.calls.clear();
        Main& m = startWatching();
        if (c.dvdBox)
            chooseSource(m.OptionDVD);
        // Both are set first to show what each cancel clears. A cancelled title selection empties
        // DVDPath and keeps InputFile, while a cancelled Open dialog empties InputFile.
        m.state().InputFile = QStringLiteral("kept");
        m.state().DVDPath = QStringLiteral("old");
        ripper.calls.clear();
        run(m, c.opener);  // nothing queued: the user cancels

        expectSourceQuestion(m, QString::fromLatin1(c.status));
        EXPECT_EQ(m.state().InputFile, c.inputAfter);
        EXPECT_FALSE(m.MenuDVDopen->isEnabled());
        EXPECT_TRUE(m.options->isEnabled());
        // The title selection is cancelled after InitSource and SelectTitle, and the empty path
        // still goes to the preview. A cancelled Open dialog touches neither the ripping control
        // nor the preview.
        if (c.titleSelection) {
            EXPECT_EQ(ripper.calls, QStringList({"InitSource", "SelectTitle"}));
            EXPECT_EQ(m.state().DVDPath, "");
            EXPECT_EQ(player.calls.last(), "URL=");  // the preview gets the empty address too
        } else {
            EXPECT_TRUE(ripper.calls.isEmpty());
            EXPECT_FALSE(player.calls.contains("Visible=1"));
        }
    }
}

TEST_F(SourceOpeningTest, ContentPreselectionFollowsTheBoxRules)
{
    struct Case {
        const char* name;
        bool dvdTitle;
        bool home, tv, film;        // ticks before
        const char* contentBefore;
        bool homeAfter, tvAfter, filmAfter;
        const char* contentAfter;
    } cases[] = {
        {"movie, no box ticked", false, false, false, false, "TV", true, false, false, "Home"},
        {"movie, TV ticked", false, false, true, false, "TV", false, false, false, "Home"},
        {"movie, Film ticked", false, false, false, true, "Film", false, false, false, "Home"},
        {"movie, Home ticked keeps Film", false, true, false, false, "Film", true, false, false, "Film"},
        {"DVD over Home", true, true, false, false, "Home", false, false, true, "Film"},
        {"DVD over TV", true, false, true, false, "TV", false, false, true, "Film"},
        {"DVD, Film ticked keeps Home", true, false, false, true, "Home", false, false, true, "Home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main& m = startWatching();
        {
            // Set the ticks as a former run left them, without their click handling.
            const QSignalBlocker b1(m.OptionHome), b2(m.OptionTV), b3(m.OptionFilm);
            m.OptionHome->setValue(c.home);
            m.OptionTV->setValue(c.tv);
            m.OptionFilm->setValue(c.film);
        }
        // ContentType is set apart from the ticks, so the cases can show when it changes and when
        // it is kept.
        m.state().ContentType = QString::fromLatin1(c.contentBefore);
        if (c.dvdTitle) {
            ripper.titleAnswers.push(kTitle);
            ASSERT_TRUE(m.chooseMenuItem(m.MenuDVDopen));
        } else {
            dialogs.openAnswers.push(movie());
            ASSERT_TRUE(m.chooseMenuItem(m.menuopen));
        }
        EXPECT_EQ(m.OptionHome->value(), c.homeAfter);
        EXPECT_EQ(m.OptionTV->value(), c.tvAfter);
        EXPECT_EQ(m.OptionFilm->value(), c.filmAfter);
        EXPECT_EQ(m.state().ContentType, c.contentAfter);
    }
}

TEST_F(SourceOpeningTest, TitlesOverOneHundredMinutesAreWarnedAbout)
{
    const struct {
        double seconds;
        bool warned;
    } cases[] = {{6000, false}, {6000.5, false}, {6000.6, true}, {6001, true}, {6001.5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        messages.shown.clear();
        ripper.titleLength = c.seconds;
        QString statusDuringWarning;
        // The status line is read while the warning box is open, to show that it carries the
        // warning text by then.
        messages.onShow = [&](const ScriptedMessageBoxes::Shown&) { statusDuringWarning = window->Label1->text(); };
        Main& m = dvdOpened();
        expectContentQuestion(m);
        ASSERT_EQ(messages.shown.size(), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_EQ(messages.shown[0].text, kLongWarning);
            EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
            EXPECT_EQ(messages.shown[0].title, "Vantoria (Nokia)");
            EXPECT_EQ(statusDuringWarning, kLongWarning);
        }
    }
    // The last handler captures a loop-local string by reference; clearing it keeps any later
    // message box from writing through a dead reference.
    messages.onShow = nullptr;
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
}

TEST_F(SourceOpeningTest, TitleNumberComesFromTheEighteenthCharacter)
{
    const struct {
        const char* path;
        int index;  // -100: the path is too short and the opening fails
    } cases[] = {
        {"D:\\VIDEO_TS\\VTS_01_1.VOB", 0},
        {"D:\\VIDEO_TS\\VTS_03_1.VOB", 2},
        {"D:\\VIDEO_TS\\VTS_09_1.VOB", 8},
        {"D:\\VIDEO_TS\\VTS_10_1.VOB", -1},
        {"D:\\VIDEO_TS\\VTS_03", 2},
        {"D:\\VIDEO_TS\\VTS_0", -100},
        {"D:\\", -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Main& m = startWatching();
        chooseSource(m.OptionDVD);
        // 42 is an index no case produces, so finding it unchanged shows that a failed opening
        // stored none.
        m.state().TitleIndex = 42;
        ripper.titleAnswers.push(QString::fromLatin1(c.path));
        m.Pushbutton1->click();
        if (c.index != -100) {
            EXPECT_EQ(m.state().TitleIndex, c.index);
            expectContentQuestion(m);
            continue;
        }
        // The content question had shown already; the trap's reset keeps the DVD items it
        // does not reset.
        EXPECT_EQ(m.state().TitleIndex, 42);
        expectSourceQuestion(m, QStringLiteral("Error. Please try again"));
        EXPECT_TRUE(m.OptionFilm->value());
        EXPECT_EQ(m.state().ContentType, "Film");
        EXPECT_EQ(m.state().InputFile, "C:\\temp.mpg");
        EXPECT_FALSE(m.special->isEnabled());
        EXPECT_TRUE(m.MenuStartAfter->isEnabled());
    }
}

TEST_F(SourceOpeningTest, FailingRippingControlEndsInTheTrap)
{
    for (const char* member : {"InitSource", "SelectTitle", "SetRipFile", "LoadTitleInfo"}) {
        SCOPED_TRACE(member);
        // Each ripping control member fails in turn, as named in ripper.failing. The call log
        // keeps only the name before any "(" for the comparison below.
        ripper.failing = {QString::fromLatin1(member)};
        ripper.calls.clear();
        ripper.titleAnswers.push(kTitle);
        Main& m = startWatching();
        chooseSource(m.OptionDVD);
        ASSERT_TRUE(m.chooseMenuItem(m.MenuDVDopen));
        EXPECT_EQ(ripper.calls.last().section('(', 0, 0), member);  // nothing after the failure
        expectSourceQuestion(m, QStringLiteral("Error. Please try again"));
        // DVD > Open may have enabled the DVD items before the failure. The trap's reset leaves
        // the start-after item enabled and the special menu disabled.
        EXPECT_TRUE(m.MenuStartAfter->isEnabled());  // the trap's reduced reset
        EXPECT_FALSE(m.special->isEnabled());
        std::queue<QString>().swap(ripper.titleAnswers);
    }
}

}  // namespace
