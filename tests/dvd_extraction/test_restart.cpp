// The restart of step 1 after the disc was changed (Timer5).
#include "dvd/Extraction.h"
#include "platform/CheckBox.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace vt;
using vt::testing::WindowFixture;

namespace {

class RestartTest : public WindowFixture {
protected:
    // The window as "Action" leaves it after finding the disc changed: "Open" shown disabled,
    // the DVD menu off, Timer5 armed. A movie file had been put into InputFile meanwhile and
    // limits were chosen.
    Main& afterDiscChange()
    {
        // The holiday.avi input and the start30 and fivemin choices let tests see what the restart
        // replaces and what it keeps. setReadyWait(400) bounds the readiness wait to 400 ms.
        Main& m = start();
        m.OptionDVD->setValue(true);
        m.state().TitleIndex = 1;
        m.state().InputFile = QStringLiteral("C:\\holiday.avi");
        m.start30->trigger();
        m.fivemin->trigger();
        m.options->setEnabled(false);
        m.Pushbutton1->show();
        m.Pushbutton1->setEnabled(false);
        m.Label1->setText(QStringLiteral("A new DVD disc was inserted. Please verify the title once more."));
        ripper.calls.clear();
        player.calls.clear();
        m.extraction().setReadyWait(400);
        return m;
    }
};

// Title path queued as the answer to the restart's title selection.
const QString kChosen = QStringLiteral("D:\\VIDEO_TS\\VTS_03_1.VOB");

}  // namespace

// Timer5 fires once and then stays off. The restart re-runs the whole open: it uses the earlier
// TitleIndex 1 and sends no SetFrameCount, so the fivemin limit is not resent. StartSeconds 1800
// is kept, the input becomes the temp file and the player is closed once.
TEST_F(RestartTest, FiresOnceAndRestartsTheWholeTitleWithTheEarlierTitleNumber)
{
    Main& m = afterDiscChange();
    ripper.titleAnswers.push(kChosen);
    EXPECT_EQ(m.Timer5->interval(), 3000);
    m.Timer5->setInterval(20);  // the wait itself is not the point here
    m.Timer5->start();
    QTest::qWait(300);

    EXPECT_FALSE(m.Timer5->isActive());
    EXPECT_EQ(ripper.calls,
              (QStringList{"InitSource", "SelectTitle", "SetSourcePath(" + kChosen + ")", "SetConfigFlag(1)",
                           "SetConfigValue1(320)", "SetConfigValue2(320)", "SetRipFile(C:\\temp.mpg)",
                           "ResetRange", "SetTitleIndex(1)", "StartRip"}));
    EXPECT_EQ(m.state().DVDPath, kChosen);
    EXPECT_EQ(m.state().InputFile, "C:\\temp.mpg");
    EXPECT_EQ(m.state().StartSeconds, 1800);
    EXPECT_FALSE(m.state().WholeMovie);
    EXPECT_EQ(player.calls, QStringList{"close"});
    EXPECT_FALSE(m.Pushbutton3->isHidden());
    EXPECT_TRUE(m.Pushbutton3->isEnabled());
    EXPECT_FALSE(m.Pushbutton1->isHidden());
    EXPECT_FALSE(m.Pushbutton1->isEnabled());
    EXPECT_EQ(m.Label1->text(), "Extracting DVD. Step 1 of 2.");
    EXPECT_EQ(m.Label_TopMessage->text(), "Working...Please wait.");

    // The user sees and can press the enabled "Stop" in the shared place.
    m.show();
    // childAt at the centre of "Stop" returns "Stop" itself, so no sibling is drawn over it there.
    const QPoint centre = m.Pushbutton3->geometry().center();
    EXPECT_EQ(m.Pushbutton3->parentWidget()->childAt(centre), m.Pushbutton3);
}

// With no queued answer, the title selection is cancelled after InitSource and SelectTitle.
// DVDPath is cleared and the window returns to the cancelled-open state. The earlier InputFile
// stays.
TEST_F(RestartTest, CancelledTitleSelectionEndsLikeACancelledOpen)
{
    Main& m = afterDiscChange();
    m.extraction().Timer5_Timer();
    EXPECT_EQ(ripper.calls, (QStringList{"InitSource", "SelectTitle"}));
    EXPECT_EQ(m.state().DVDPath, "");
    EXPECT_EQ(m.Label1->text(), "Open DVD cancelled. Please start again.");
    EXPECT_FALSE(m.OptionDVD->isHidden());
    EXPECT_TRUE(m.Pushbutton1->isEnabled());
    EXPECT_TRUE(m.options->isEnabled());
    EXPECT_EQ(m.state().InputFile, "C:\\holiday.avi");
}

// Ready at 150 ms, the rip starts within the 400 ms bound. Never ready, the restart gives up after
// at least 400 ms and shows kNotReady. The other 30 ms timer ticking at least three times shows
// that events keep running during the wait.
TEST_F(RestartTest, WaitForReadinessKeepsTheWindowResponsiveAndIsBounded)
{
    struct Case {
        int readyAfterMs;  // -1: never
        bool started;
    } cases[] = {{150, true}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readyAfterMs);
        Main& m = afterDiscChange();
        ripper.titleAnswers.push(kChosen);
        ripper.readyState = 0;
        if (c.readyAfterMs >= 0)
            QTimer::singleShot(c.readyAfterMs, [this] { ripper.readyState = 1; });
        // A timer of the window keeps running while the restart waits.
        int ticks = 0;
        QTimer other;
        QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
        other.start(30);
        QElapsedTimer took;
        took.start();
        m.extraction().Timer5_Timer();
        EXPECT_GE(ticks, 3);
        EXPECT_EQ(ripper.calls.contains("StartRip"), c.started);
        if (c.started) {
            EXPECT_LT(took.elapsed(), 400);
        } else {
            EXPECT_GE(took.elapsed(), 400);
            EXPECT_EQ(m.Label1->text(), Extraction::kNotReady);
            EXPECT_FALSE(m.OptionDVD->isHidden());
            EXPECT_TRUE(m.Pushbutton1->isEnabled());
            EXPECT_FALSE(m.Pushbutton1->isHidden());
            EXPECT_TRUE(m.Pushbutton3->isHidden());
        }
        // Set back to ready so the next case starts from a ready ripper.
        ripper.readyState = 1;
    }
}

// A failing SetRipFile stops the restart before StartRip. It ends in the error reset, and Timer5
// is not left armed.
TEST_F(RestartTest, FailingMemberEndsInTheErrorReset)
{
    Main& m = afterDiscChange();
    ripper.titleAnswers.push(kChosen);
    ripper.failing.insert(QStringLiteral("SetRipFile"));
    m.extraction().Timer5_Timer();
    EXPECT_FALSE(ripper.calls.contains("StartRip"));
    EXPECT_EQ(m.Label1->text(), "Error. Please try again");
    EXPECT_TRUE(m.Pushbutton1->isEnabled());
    EXPECT_FALSE(m.Timer5->isActive());
}
