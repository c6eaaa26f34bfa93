// Step 1's progress reports, the hand-over to step 2 and the "Stop" button.
#include "core/AppConstants.h"
#include "dvd/Extraction.h"
#include "platform/CheckBox.h"
#include "platform/ProgressBar.h"
#include "platform/RuntimeError.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace vt;
using vt::testing::WindowFixture;

namespace {

// A window in the middle of a DVD extraction, with step 2 stood in for by a counter on
// cmd_execute (whose press runs step 2 to its end).
class ExtractionTest : public WindowFixture {
protected:
    // Builds the window as step 1 leaves it mid-extraction: DVD as source, "Open" hidden, "Stop"
    // shown and the step-1 label set. It also connects a handler to the cmd_execute of the window
    // that start() returns. That handler counts each press and then runs duringStep2, if one is
    // set.
    Main& extracting()
    {
        Main& m = start();
        m.OptionDVD->setValue(true);
        m.Pushbutton1->hide();
        m.Pushbutton3->show();
        m.Label1->setText(QStringLiteral("Step 1 of 2. Extracting DVD..."));
        QObject::connect(m.cmd_execute, &QPushButton::clicked, [this] {
            ++presses;
            if (duringStep2)
                duringStep2();
        });
        return m;
    }
    // Number of cmd_execute presses, which the tests read as the number of times step 2 was
    // started. extracting() never resets it, so a test that loops over cases sets it back to zero
    // itself.
    int presses = 0;
    // Lets a test act as step 2 while its press is running: it can send reports, tick the timer,
    // change the state or throw. When it is left empty, the press is only counted.
    std::function<void()> duringStep2;
};

}  // namespace

// A report completes step 1 only when the percent is exactly 100 or the status holds "Done" in
// that case. So 99.99999 with "Ripping" does not complete, nor does 99.9 with "done". Every report
// shows its status in Label17 and its percent on the bar. Only a completion sets Extracted, starts
// Timer1 and switches Label1 to the encoding message.
TEST_F(ExtractionTest, CompletionIsExactlyHundredOrDoneInStatus)
{
    struct Case {
        double percent;
        QString status;
        bool completes;
    } cases[] = {
        {100.0, QStringLiteral("Ripping title 2"), true},
        {99.9, QStringLiteral("Done"), true},
        {42.0, QStringLiteral("Extraction Done."), true},
        {99.9, QStringLiteral("done"), false},
        {99.99999, QStringLiteral("Ripping"), false},
        {0.0, QString(), false},
    };
    for (const Case& c : cases) {
        // Tags each failure with the case's status and percent, so a failing case in the loop can
        // be told apart.
        SCOPED_TRACE(c.status.toStdString() + " " + std::to_string(c.percent));
        Main& m = extracting();
        ripper.status = c.status;
        ripper.emitProgress(c.percent);
        EXPECT_EQ(m.Label17->text(), c.status);
        EXPECT_FLOAT_EQ(m.prog->Value(), static_cast<float>(c.percent));
        EXPECT_EQ(m.state().ConvertStep, c.completes ? ConversionStep::Extracted : ConversionStep::None);
        EXPECT_EQ(m.Timer1->isActive(), c.completes);
        EXPECT_EQ(m.Label1->text(), c.completes
                                        ? QStringLiteral("Now the last step. Encoding for mobile phone. Please wait...")
                                        : QStringLiteral("Step 1 of 2. Extracting DVD..."));
        // The interval is 2000 ms whether or not the timer was started, so step 2 begins two
        // seconds after a completion.
        EXPECT_EQ(m.Timer1->interval(), 2000);
    }
}

// 140 is outside the bar's 0 to 100 range, so the bar keeps 40 and no completion follows. The
// refusal does not block later reports: a "Done" status at 60 still completes.
TEST_F(ExtractionTest, RefusedPercentLeavesTheBar)
{
    Main& m = extracting();
    ripper.emitProgress(40);
    ripper.emitProgress(140);  // the bar refuses it
    EXPECT_FLOAT_EQ(m.prog->Value(), 40.0f);
    EXPECT_FALSE(m.Timer1->isActive());

    ripper.status = QStringLiteral("Done");
    ripper.emitProgress(60);
    EXPECT_TRUE(m.Timer1->isActive());
}

// Without encoding, a completion still marks Extracted but only shows "Please select a file" and
// leaves Timer1 off. Waiting 2300 ms, more than the 2000 ms interval, shows that step 2 is never
// pressed.
TEST_F(ExtractionTest, CompletionWithoutEncodingOnlyTellsTheUser)
{
    Main& m = extracting();
    m.state().EncodeAfterRip = false;
    ripper.emitProgress(100);
    EXPECT_EQ(m.state().ConvertStep, ConversionStep::Extracted);
    EXPECT_EQ(m.Label1->text(), "Please select a file");
    EXPECT_FALSE(m.Timer1->isActive());
    QTest::qWait(2300);
    EXPECT_EQ(presses, 0);
}

// The second completion comes 700 ms after the first, before any tick. By the end, 3300 ms have
// passed since the first report and 2600 ms since the second, and there was still exactly one
// press, with the timer stopped afterwards.
TEST_F(ExtractionTest, TwoCompletionsWithinTwoSecondsStartStepTwoOnceAndLateReportsNothing)
{
    Main& m = extracting();
    ripper.emitProgress(100);
    QTest::qWait(700);
    ripper.status = QStringLiteral("Done");
    ripper.emitProgress(100);
    QTest::qWait(2600);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(m.Timer1->isActive());

    // Step 2 is over and has left the window at the first question; a late report of the same
    // extraction changes nothing.
    m.state().ConvertStep = ConversionStep::ConverterFailed;
    // ConverterFailed, a "Ready" label and a bar maximum of 1 stand for what step 2 leaves behind.
    // A late completion report of the same extraction must leave all three untouched.
    m.Label1->setText(QStringLiteral("Ready"));
    m.prog->setMax(1);
    ripper.emitProgress(100);
    EXPECT_FALSE(m.Timer1->isActive());
    EXPECT_EQ(m.state().ConvertStep, ConversionStep::ConverterFailed);
    EXPECT_EQ(m.Label1->text(), "Ready");
    EXPECT_FLOAT_EQ(m.prog->Max(), 1.0f);

    // The next extraction that "Action" starts hands over again.
    m.Action->show();
    m.Action->setEnabled(true);
    // A new extraction started by "Action" lifts the hold, so its completion arms Timer1 again.
    // Calling Timer1_Timer directly runs the tick without the two-second wait.
    m.Action->click();
    ripper.emitProgress(100);
    EXPECT_TRUE(m.Timer1->isActive());
    m.extraction().Timer1_Timer();
    EXPECT_EQ(presses, 2);
}

TEST_F(ExtractionTest, ReportsAndTicksInsideStepTwoLeaveNoTimerBehind)
{
    Main& m = extracting();
    // Step 2 disables cmd_execute while it runs. The reports and the tick that arrive then must
    // neither press again nor leave Timer1 running. The ConverterFailed that step 2 sets must also
    // survive.
    duringStep2 = [&] {
        // Step 2 handles pending messages: a completion report and a tick come in meanwhile.
        m.cmd_execute->setEnabled(false);
        ripper.emitProgress(100);
        m.extraction().Timer1_Timer();
        ripper.emitProgress(100);
        m.state().ConvertStep = ConversionStep::ConverterFailed;  // the converter failed
        m.cmd_execute->setEnabled(true);
    };
    ripper.emitProgress(100);
    m.extraction().Timer1_Timer();
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(m.Timer1->isActive());
    EXPECT_EQ(m.state().ConvertStep, ConversionStep::ConverterFailed);
}

// Step 2 leaves the bar with a maximum of 1. The first report of step 1 has to restore the 0 to
// 100 range before it sets the value, otherwise 37.5 would be refused as over the maximum.
TEST_F(ExtractionTest, BarGoesFromZeroToHundredAfterAnEncodingRun)
{
    Main& m = extracting();
    // Step 2 leaves its own range behind.
    ASSERT_TRUE(m.prog->setMax(1));
    ASSERT_TRUE(m.prog->setValue(1));
    ripper.emitProgress(0);
    EXPECT_FLOAT_EQ(m.prog->Min(), 0.0f);
    EXPECT_FLOAT_EQ(m.prog->Max(), 100.0f);
    EXPECT_FLOAT_EQ(m.prog->Value(), 0.0f);
    ripper.emitProgress(37.5);
    EXPECT_FLOAT_EQ(m.prog->Value(), 37.5f);
    ripper.emitProgress(100);
    EXPECT_FLOAT_EQ(m.prog->Value(), 100.0f);
}

TEST_F(ExtractionTest, FailedStepTwoPressLeavesWindowUsable)
{
    Main& m = extracting();
    duringStep2 = [&] {
        m.cmd_execute->setEnabled(false);
        m.Phone->setEnabled(false);
        m.cmd_cancel->show();
        m.cmd_cancel->setEnabled(true);
        throw RuntimeError(kErrFileNotFound, "converter library missing");
    };
    ripper.emitProgress(100);
    m.extraction().Timer1_Timer();
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(m.Timer1->isActive());
    EXPECT_EQ(m.Label1->text(), "Error. Please try again");
    EXPECT_TRUE(m.Pushbutton1->isEnabled());
    EXPECT_FALSE(m.Pushbutton1->isHidden());
    EXPECT_TRUE(m.cmd_execute->isEnabled());
    EXPECT_TRUE(m.cmd_cancel->isHidden());
    EXPECT_TRUE(m.Phone->isEnabled());
    EXPECT_TRUE(m.options->isEnabled());
}

// Six cases cross the Yes or No answer with whether StopRip fails, and add a completion that
// arrives while the question is open.
TEST_F(ExtractionTest, StopAsksAndTheAnswerDecidesTheCompletion)
{
    struct Case {
        MsgAnswer answer;
        bool stopFails;
        bool completionWhileAsking;
    } cases[] = {
        {MsgAnswer::Yes, false, false}, {MsgAnswer::No, false, false},
        {MsgAnswer::Yes, false, true},  {MsgAnswer::No, false, true},
        {MsgAnswer::Yes, true, false},  {MsgAnswer::No, true, false},
    };
    for (const Case& c : cases) {
        // Combines the case's fields into one trace number, so cases with equal answer values are
        // still told apart by the two flags.
        SCOPED_TRACE(int(c.answer) * 10 + c.stopFails * 2 + c.completionWhileAsking);
        // The fixture's message, ripper and press records carry over between loop passes, so they
        // are cleared before each case.
        messages.shown.clear();
        ripper.calls.clear();
        ripper.failing.clear();
        presses = 0;
        Main& m = extracting();
        m.Phone->setEnabled(false);
        if (c.stopFails)
            ripper.failing.insert(QStringLiteral("StopRip"));
        QStringList callsWhenAsked;
        // Runs when the question appears. It records the ripper calls made so far, which shows
        // that StopRip is sent before asking, even when StopRip fails. If asked, it also delivers
        // a completion and a tick. These must wait for the answer: no press yet, and Timer1 kept
        // active.
        messages.onShow = [&](const ScriptedMessageBoxes::Shown&) {
            callsWhenAsked = ripper.calls;
            if (c.completionWhileAsking) {
                ripper.emitProgress(100);
                m.extraction().Timer1_Timer();  // its tick waits for the answer
                EXPECT_EQ(presses, 0);
                EXPECT_TRUE(m.Timer1->isActive());
            }
        };
        messages.answers.push(c.answer);
        m.Pushbutton3->click();
        messages.onShow = nullptr;

        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text,
                  "You pressed 'Stop' early. Do you want me to encode  the partly extracted movie ?");
        EXPECT_EQ(messages.shown[0].title, kAppTitle);
        EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::None);
        EXPECT_EQ(callsWhenAsked, QStringList{QStringLiteral("StopRip")});
        EXPECT_FALSE(m.Pushbutton1->isHidden());
        EXPECT_TRUE(m.Pushbutton3->isHidden());

        // Yes sets EncodeAfterRip and keeps the step-1 label, or shows the encoding message if a
        // completion already came. No shows the error label and enables Phone again.
        const bool yes = c.answer == MsgAnswer::Yes;
        EXPECT_EQ(m.state().EncodeAfterRip, yes);
        const QString afterYes = c.completionWhileAsking
                                     ? QStringLiteral("Now the last step. Encoding for mobile phone. Please wait...")
                                     : QStringLiteral("Step 1 of 2. Extracting DVD...");
        EXPECT_EQ(m.Label1->text(), yes ? afterYes : QStringLiteral("Error. Please try again"));
        EXPECT_EQ(m.Phone->isEnabled(), !yes);
        // A completion that came while the question was open counts only after Yes.
        EXPECT_EQ(m.Timer1->isActive(), yes && c.completionWhileAsking);

        // The completion report of the stopped extraction.
        ripper.emitProgress(100);
        // After the stopped extraction reports completion, Timer1 runs only after Yes. After No
        // the step is still marked Extracted, but the user is only told to select a file.
        EXPECT_EQ(m.Timer1->isActive(), yes);
        EXPECT_EQ(m.state().ConvertStep, ConversionStep::Extracted);
        if (!yes)
            EXPECT_EQ(m.Label1->text(), "Please select a file");
        // Stopped so that a pending tick cannot press cmd_execute during the next case.
        m.Timer1->stop();
    }
}

// After No, even repeated completion reports of the stopped extraction stay held. Starting anew
// with "Action" or "Test Run" sets EncodeAfterRip again, so the new extraction's completion arms
// Timer1.
TEST_F(ExtractionTest, NoHoldsForTheStoppedExtractionOnly)
{
    Main& m = extracting();
    messages.answers.push(MsgAnswer::No);
    m.Pushbutton3->click();
    ripper.emitProgress(100);
    ripper.emitProgress(100);  // a repeated report of the stopped extraction
    EXPECT_FALSE(m.Timer1->isActive());
    EXPECT_EQ(m.Label1->text(), "Please select a file");

    // The user goes through the questions again and presses "Action": the new extraction
    // encodes at its completion.
    struct Start {
        const char* name;
        std::function<void()> press;
    } starts[] = {
        {"Action", [&] { m.Action->show(); m.Action->setEnabled(true); m.Action->click(); }},
        {"Test Run", [&] { m.test->setEnabled(true); m.test->trigger(); }},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.name);
        messages.answers.push(MsgAnswer::No);
        // The previous click hid "Stop", so each round shows it again before stopping with No.
        m.Pushbutton3->show();
        m.Pushbutton3->click();
        EXPECT_FALSE(m.state().EncodeAfterRip);
        s.press();
        EXPECT_TRUE(m.state().EncodeAfterRip);
        ripper.emitProgress(100);
        EXPECT_TRUE(m.Timer1->isActive());
        m.Timer1->stop();
    }
}
