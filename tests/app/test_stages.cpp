// The wizard's stages: the two "Next" buttons, the short wait before "Action", and the two
// resets. Each step is checked as the full set of what it changes: everything else in the
// window and the conversion state must stay as it was.
#include "app/Wizard.h"
#include "platform/CheckBox.h"
#include "tests/app/QtPrinters.h"
#include "tests/app/WindowSnapshot.h"
#include "tests/support/WindowFixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vt;
using namespace vt::testing;

namespace {

// A fixture with nothing added; it gives these tests their own name.
class StageTest : public WindowFixture {};

// The window as opening a source leaves it: the content question with "Next".
void enterContentStage(Main& m)
{
    // Hides the source question and shows the content question, as opening a source does, with
    // Next1 as the default button.
    for (QWidget* w : std::initializer_list<QWidget*>{m.Label_SourceDrive, m.OptionHarddisk, m.OptionCD,
                                                      m.OptionDVD, m.Pushbutton1})
        w->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{m.Label_ContentType, m.OptionHome, m.OptionFilm,
                                                      m.OptionTV, m.Button_Next1})
        w->show();
    m.setDefaultButton(m.Button_Next1);
    m.Label1->setText(QStringLiteral("Select content type below"));
}

// Processes events until `done` holds or two seconds have passed.
bool waitFor(const std::function<bool()>& done)
{
    // qWait processes events, so timers and clicks run during the wait. done() is checked once
    // more after the loop, so a condition that becomes true at the deadline still counts.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 2000)
        QTest::qWait(5);
    return done();
}

// What "Next" in the content question changes: the content widgets hide, the quality question
// shows, and Next2 becomes the default button.
Snapshot quality()
{
    return {{"Label_EncodingQuality.shown", "1"},
            {"Label1.text", "Select better picture or better sound"},
            {"OptionFilm.shown", "0"},
            {"OptionTV.shown", "0"},
            {"OptionHome.shown", "0"},
            {"Sharp_Option.shown", "1"},
            {"Smooth_Option.shown", "1"},
            {"Label_ContentType.shown", "0"},
            {"Button_Next1.shown", "0"},
            {"Button_Next2.shown", "1"},
            {"Default", "Button_Next2"}};
}

// What the second "Next" changes: Action shows, disabled and reading "Please wait..", Timer6
// starts, and the top message shows.
Snapshot waiting()
{
    return {{"Button_Next2.shown", "0"},
            {"Action.shown", "1"},
            {"Action.enabled", "0"},
            {"Action.text", "Please wait.."},
            {"Label1.text", "Press Action when ready."},
            {"menu test.enabled", "1"},
            {"Label_EncodingQuality.shown", "0"},
            {"Smooth_Option.shown", "0"},
            {"Sharp_Option.shown", "0"},
            {"Label_TopMessage.shown", "1"},
            {"Timer6.on", "1"}};
}

// What Timer6 changes when it fires: Action is enabled and renamed and becomes the default button,
// the timer stops, and the top message asks for Action.
Snapshot ready()
{
    return {{"Timer6.on", "0"},
            {"Action.text", "Action"},
            {"Action.enabled", "1"},
            {"Default", "Action"},
            {"Label_TopMessage.text", "Press Action to start"}};
}

}  // namespace

// Runs each source/content pair through both "Next" steps and the wait. After each step it checks
// that nothing changed beyond the expected list.
TEST_F(StageTest, NextNextAndTheShortWaitForEverySourceAndContent)
{
    struct Case {
        const char* source;   // box clicked in the source question
        const char* content;  // box clicked in the content question
    } cases[] = {{"OptionDVD", "OptionFilm"}, {"OptionCD", "OptionTV"}, {"OptionHarddisk", "OptionHome"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " / " + c.content);
        Main& m = start();
        m.show();
        auto* source = m.clientArea()->findChild<CheckBox*>(QLatin1String(c.source));
        // Clicks only an unticked box, so the box ends ticked whatever state it started in.
        if (!source->value())
            QTest::mouseClick(source, Qt::LeftButton, {}, QPoint(5, 5));
        enterContentStage(m);
        auto* content = m.clientArea()->findChild<CheckBox*>(QLatin1String(c.content));
        if (!content->value())
            QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(5, 5));
        // Both values are ones the steps must leave alone. "Cancelled" is checked later as the
        // text the top message shows with.
        m.Smooth_Option->setChecked(true);
        m.Label_TopMessage->setText(QStringLiteral("Cancelled"));

        Snapshot before = snapshot(m);
        QTest::mouseClick(m.Button_Next1, Qt::LeftButton);
        Snapshot after = snapshot(m);
        // The expected snapshot is the "before" one with quality()'s entries applied. An empty
        // difference text means exactly those entries changed.
        EXPECT_EQ(differences(with(before, quality()), after), "");

        // "Next" is now Default: Enter presses it.
        before = after;
        QElapsedTimer sinceNext;
        sinceNext.start();
        // Return presses the default button, which the first step made Next2.
        QTest::keyClick(&m, Qt::Key_Return);
        after = snapshot(m);
        EXPECT_EQ(differences(with(before, waiting()), after), "");
        EXPECT_EQ(m.Label_TopMessage->text(), "Cancelled") << "shown with the text it had";
        EXPECT_EQ(m.Timer6->interval(), 100);

        // Well inside the 100 ms "Action" cannot be pressed, neither by mouse nor by Enter.
        QTest::qWait(40);
        // If 90 ms have already passed, the 100 ms timer may have fired, so the checks are
        // skipped.
        if (sinceNext.elapsed() < 90) {  // unless the machine stalled
            EXPECT_FALSE(m.Action->isEnabled());
            EXPECT_EQ(m.Action->text(), "Please wait..");
        }

        before = after;
        ASSERT_TRUE(waitFor([&] { return m.Action->isEnabled(); }));
        after = snapshot(m);
        EXPECT_EQ(differences(with(before, ready()), after), "");
        // The timer fires once per arming.
        m.Label_TopMessage->setText(QStringLiteral("Ready"));
        // A timer that fired a second time would overwrite "Ready" with its own text.
        QTest::qWait(150);
        EXPECT_EQ(m.Label_TopMessage->text(), "Ready");
    }
}

// Both resets from each later stage, after the window was put in states opposite to what they set.
TEST_F(StageTest, ResetsChangeTheirListAndLeaveTheRest)
{
    // The stages are in wizard order, so "stage >= Quality" means the quality stage and every
    // stage after it.
    enum Stage { Content, Quality, Ready };
    struct Case {
        bool full;  // SetdefaultUI; otherwise GenericError
        Stage stage;
    } cases[] = {{true, Content}, {true, Quality}, {true, Ready}, {false, Content}, {false, Quality}, {false, Ready}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.full ? "SetdefaultUI" : "GenericError") + " in stage " + std::to_string(c.stage));
        Main& m = start();
        m.show();
        QTest::mouseClick(m.OptionDVD, Qt::LeftButton, {}, QPoint(5, 5));
        enterContentStage(m);
        QTest::mouseClick(m.OptionTV, Qt::LeftButton, {}, QPoint(5, 5));
        // Reaching a stage replays every earlier step, with a wait for Action before Ready counts
        // as reached.
        if (c.stage >= Quality)
            m.Button_Next1->click();
        if (c.stage >= Ready) {
            m.Button_Next2->click();
            ASSERT_TRUE(waitFor([&] { return m.Action->isEnabled(); }));
        }
        // States opposite to the reset's.
        m.Smooth_Option->setChecked(true);
        m.Pushbutton1->hide();
        m.Pushbutton1->setEnabled(false);
        m.Pushbutton3->show();
        m.cmd_cancel->show();
        m.cmd_cancel->setEnabled(true);
        m.options->setEnabled(false);
        m.MenuDVDopen->setEnabled(true);
        m.advanced->setEnabled(true);
        m.Label_TopMessage->show();
        m.Label_TopMessage->setText(QStringLiteral("Working...Please wait."));
        m.state().EncodeAfterRip = false;
        m.state().DVDPath = QStringLiteral("D:\\VIDEO_TS\\VTS_01_1.VOB");
        m.state().ConvertStep = ConversionStep::ConverterFailed;

        // The changes both resets make. The full reset adds the entries inserted below.
        Snapshot changes = {{"Label1.text", "Error. Please try again"},
                            {"Label_SourceDrive.shown", "1"},
                            {"EncodeAfterRip", "1"},
                            {"Action.shown", "0"},
                            {"Pushbutton1.shown", "1"},
                            {"Pushbutton1.enabled", "1"},
                            {"Pushbutton3.shown", "0"},
                            {"menu options.enabled", "1"},
                            {"Label_EncodingQuality.shown", "0"},
                            {"Sharp_Option.shown", "0"},
                            {"Smooth_Option.shown", "0"},
                            {"Button_Next1.shown", "0"},
                            {"OptionHome.shown", "0"},
                            {"OptionTV.shown", "0"},
                            {"OptionFilm.shown", "0"},
                            {"OptionHarddisk.shown", "1"},
                            {"OptionCD.shown", "1"},
                            {"OptionDVD.shown", "1"},
                            {"Label_TopMessage.shown", "0"},
                            {"menu special.enabled", "0"},
                            {"menu MenuDVDopen.enabled", "0"}};
        if (c.full) {
            changes.insert({{"cmd_cancel.shown", "0"},
                            {"cmd_execute.shown", "0"},
                            {"menu MenuExtraFeatures.enabled", "0"},
                            {"menu MenuStartAfter.enabled", "0"},
                            {"menu MenuStopAfter.enabled", "0"}});
        }
        const Snapshot before = snapshot(m);
        if (c.full)
            m.wizard().SetdefaultUI();
        else
            m.wizard().GenericError();
        const Snapshot after = snapshot(m);
        EXPECT_EQ(differences(with(before, changes), after), "");
        // What the reset leaves, spelled out.
        EXPECT_EQ(m.Label_ContentType->isHidden(), c.stage != Content);
        EXPECT_EQ(m.Button_Next2->isHidden(), c.stage != Quality);
        EXPECT_EQ(m.defaultButton(), c.stage == Content ? m.Button_Next1
                                     : c.stage == Quality ? m.Button_Next2 : m.Action);
        EXPECT_TRUE(m.OptionDVD->value());
        EXPECT_TRUE(m.OptionTV->value());
        EXPECT_TRUE(m.Smooth_Option->isChecked());
    }
}
