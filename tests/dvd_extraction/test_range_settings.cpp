// DVD > "Start after..", "Stop after..", "Extra Features" and "Reset All".
#include "core/AppConstants.h"
#include "dvd/DvdSettingsItems.h"
#include "dvd/RangeLimits.h"
#include "platform/CheckBox.h"
#include "platform/ProgressBar.h"
#include "tests/support/WindowFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vt;
using vt::testing::WindowFixture;

namespace {

// Fixture for the DVD menu's range, extra-features and reset items.
class RangeTest : public WindowFixture {
protected:
    // Only a window with DVD chosen as source accepts these menu items; before that,
    // chooseMenuItem refuses them.
    Main& dvdChosen()
    {
        Main& m = start();
        m.OptionDVD->setValue(true);
        return m;
    }
    // Object names of the checked actions, in list order. Tests use it to prove that exactly one
    // item of a group is ticked.
    static QStringList ticked(const QList<QAction*>& items)
    {
        QStringList names;
        for (QAction* a : items)
            if (a->isChecked())
                names << a->objectName();
        return names;
    }
    QList<QAction*> startItems(Main& m) const
    {
        return {m.start15, m.start30, m.start45, m.start60, m.start75, m.start90, m.start120};
    }
    QList<QAction*> stopItems(Main& m) const
    {
        return {m.onemin, m.fivemin, m.tenmin, m.thirtystop, m.fortiefiver, m.stopzestig, m.stop90, m.stop120};
    }
};

// Everything the user could see of the window, and the conversion's state.
QStringList snapshot(Main& m)
{
    // Records each child widget's visibility, enabled state and text, each action's state, and the
    // conversion-state fields plus the bar value. Comparing two snapshots shows whether a menu
    // choice changed anything. The order follows findChildren, so both snapshots must come from
    // the same window.
    QStringList out;
    for (QWidget* w : m.findChildren<QWidget*>()) {
        QString line = w->objectName() + (w->isHidden() ? " hidden" : " shown") +
                       (w->isEnabled() ? " on" : " off");
        if (auto* l = qobject_cast<QLabel*>(w))
            line += " " + l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            line += QStringLiteral(" %1 %2").arg(b->text()).arg(b->isChecked());
        if (auto* e = qobject_cast<QLineEdit*>(w))
            line += " " + e->text();
        out << line;
    }
    for (QAction* a : m.findChildren<QAction*>())
        out << QStringLiteral("%1 %2 %3 %4").arg(a->objectName()).arg(a->isEnabled()).arg(a->isVisible()).arg(a->isChecked());
    const ConversionState& s = m.state();
    out << s.DVDPath << QString::number(s.WholeMovie) << QString::number(s.EncodeAfterRip)
        << QString::number(int(s.ConvertStep)) << QString::number(s.StartSeconds) << s.TempDrive
        << QString::number(s.TitleIndex) << s.OutputFile << s.ContentType << s.SourceType << s.InputFile
        << s.CDDrive << QString::number(m.prog->Value());
    return out;
}

}  // namespace

// Each start item stores minutes times 60 as StartSeconds, for example start15 gives 900 and
// start120 gives 7200. It clears WholeMovie, ticks only itself, leaves the stop tick alone and
// calls nothing on the ripper.
TEST_F(RangeTest, EveryStartItemSetsItsSecondsAndTicksItselfAlone)
{
    const struct {
        const char* name;
        int seconds;
    } cases[] = {{"start15", 900},  {"start30", 1800}, {"start45", 2700}, {"start60", 3600},
                 {"start75", 4500}, {"start90", 5400}, {"start120", 7200}};
    Main& m = dvdChosen();
    m.chooseMenuItem(m.fivemin);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QAction* item = m.findChild<QAction*>(QString::fromLatin1(c.name));
        ASSERT_TRUE(item);
        ripper.calls.clear();
        // Choosing the already ticked item a second time must keep it ticked rather than toggling
        // it off.
        for (int twice = 0; twice < 2; ++twice) {  // choosing the ticked item again keeps it
            ASSERT_TRUE(m.chooseMenuItem(item));
            EXPECT_EQ(m.state().StartSeconds, c.seconds);
            EXPECT_FALSE(m.state().WholeMovie);
            EXPECT_EQ(ticked(startItems(m)), QStringList{c.name});
            EXPECT_EQ(ticked(stopItems(m)), QStringList{"fivemin"});
        }
        EXPECT_TRUE(ripper.calls.isEmpty());
    }
}

// Each stop item sends a frame count that is a multiple of 1800: onemin sends 1800 and stop120
// sends 216000, which is 120 times 1800. The item ticks only itself, keeps the start tick and
// clears WholeMovie.
TEST_F(RangeTest, EveryStopItemSendsItsFramesAndTicksItselfAlone)
{
    const struct {
        const char* name;
        int frames;
    } cases[] = {{"onemin", 1800},       {"fivemin", 9000},     {"tenmin", 27000},
                 {"thirtystop", 54000},  {"fortiefiver", 81000}, {"stopzestig", 108000},
                 {"stop90", 162000},     {"stop120", 216000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Main& m = dvdChosen();
        m.chooseMenuItem(m.start60);
        ripper.calls.clear();
        m.state().WholeMovie = true;  // as it is until the first choice
        QAction* item = m.findChild<QAction*>(QString::fromLatin1(c.name));
        ASSERT_TRUE(item);
        for (int twice = 0; twice < 2; ++twice) {
            ASSERT_TRUE(m.chooseMenuItem(item));
            EXPECT_EQ(ripper.calls.last(), QStringLiteral("SetFrameCount(%1)").arg(c.frames));
            EXPECT_EQ(ticked(stopItems(m)), QStringList{c.name});
            EXPECT_EQ(ticked(startItems(m)), QStringList{"start60"});
            EXPECT_FALSE(m.state().WholeMovie);
        }
        // Each choice, the repeat included, sends one SetFrameCount, so two calls in all.
        EXPECT_EQ(ripper.calls.size(), 2);
    }
}

// A later choice replaces the earlier tick. A failing SetFrameCount keeps the previous tick, and
// choosing the ticked item again keeps it too.
TEST_F(RangeTest, LaterStopChoiceReplacesTheEarlierAndAFailedOneKeepsIt)
{
    Main& m = dvdChosen();
    m.chooseMenuItem(m.stop90);
    m.chooseMenuItem(m.stopzestig);
    EXPECT_EQ(ticked(stopItems(m)), QStringList{"stopzestig"});
    EXPECT_EQ(ripper.calls.last(), "SetFrameCount(108000)");

    ripper.failing.insert(QStringLiteral("SetFrameCount"));
    m.chooseMenuItem(m.onemin);
    EXPECT_EQ(ticked(stopItems(m)), QStringList{"stopzestig"});
    m.chooseMenuItem(m.stopzestig);  // Qt would untick it on its own
    EXPECT_EQ(ticked(stopItems(m)), QStringList{"stopzestig"});

    // A first choice that fails leaves no mark and keeps the whole title.
    Main& fresh = dvdChosen();
    // On a fresh window SetFrameCount still fails, so no stop item is ticked and WholeMovie stays
    // true.
    fresh.chooseMenuItem(fresh.tenmin);
    EXPECT_TRUE(ticked(stopItems(fresh)).isEmpty());
    EXPECT_TRUE(fresh.state().WholeMovie);
}

TEST_F(RangeTest, StopChoiceBeforeTheOpenIsUndoneByItsRangeReset)
{
    Main& m = dvdChosen();
    ASSERT_TRUE(m.chooseMenuItem(m.start30));
    ASSERT_TRUE(m.chooseMenuItem(m.onemin));
    ripper.titleAnswers.push(QStringLiteral("D:\\VIDEO_TS\\VTS_02_1.VOB"));
    m.Pushbutton1->click();
    m.Button_Next1->click();
    m.Button_Next2->click();
    // Polls for up to 2000 ms until "Action" becomes enabled after the two Next steps.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.Action->isEnabled(); }, 2000));
    m.Action->click();

    // The open's reset comes after the frame count, and nothing sends one again before the
    // start: the extraction runs from second 1800 to the end of the title.
    const QStringList& c = ripper.calls;
    const qsizetype frames = c.lastIndexOf(QStringLiteral("SetFrameCount(1800)"));
    const qsizetype reset = c.lastIndexOf(QStringLiteral("ResetRange"));
    const qsizetype started = c.lastIndexOf(QStringLiteral("StartRip"));
    ASSERT_GE(frames, 0);
    EXPECT_LT(frames, reset);
    EXPECT_LT(reset, started);
    EXPECT_EQ(c.indexOf(QStringLiteral("SetStartTime(1800)"), reset), started - 1);
    for (qsizetype i = reset; i < started; ++i)
        EXPECT_FALSE(c[i].startsWith(QStringLiteral("SetFrameCount"))) << c[i].toStdString();
    EXPECT_EQ(ticked(stopItems(m)), QStringList{"onemin"});
}

// Before the DVD source is chosen, both items are refused: StartSeconds stays 1, WholeMovie stays
// true and nothing is sent to the ripper.
TEST_F(RangeTest, ItemsCannotBeChosenBeforeTheDvdSource)
{
    Main& m = start();
    EXPECT_FALSE(m.chooseMenuItem(m.start30));
    EXPECT_FALSE(m.chooseMenuItem(m.onemin));
    EXPECT_EQ(m.state().StartSeconds, 1);
    EXPECT_TRUE(m.state().WholeMovie);
    EXPECT_TRUE(ripper.calls.isEmpty());
}

// "Extra Features" makes exactly one ripper call and shows no message. It leaves the window's
// snapshot unchanged.
TEST_F(RangeTest, ExtraFeaturesShowsTheSecondWindowOnly)
{
    Main& m = dvdChosen();
    const QStringList before = snapshot(m);
    ASSERT_TRUE(m.chooseMenuItem(m.MenuExtraFeatures));
    EXPECT_EQ(ripper.calls, QStringList{"ShowExtraFeatures"});
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(snapshot(m), before);
}

// "Reset All" alternates messages and the two ripper windows. If ShowSettings fails, it stops
// after that call with the kWindowFailed message. Either way, the window's snapshot is unchanged.
TEST_F(RangeTest, ResetAllWalksThroughBothWindowsAndLeavesTheWindowAsItWas)
{
    struct Case {
        QString failing;
        QStringList log;
    } cases[] = {
        {QString(),
         {"msg:To reset all settings: Choose 'Default' and then 'OK' in the next window that will open...",
          "ShowSettings", "msg:Now choose 'Default' and 'OK' again in the next window..", "ShowExtraFeatures",
          "msg:All settings are back to normal. Please press 'Action' to start."}},
        {QStringLiteral("ShowSettings"),
         {"msg:To reset all settings: Choose 'Default' and then 'OK' in the next window that will open...",
          "ShowSettings", "msg:" + DvdSettingsItems::kWindowFailed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing.toStdString());
        messages.shown.clear();
        ripper.failing.clear();
        if (!c.failing.isEmpty())
            ripper.failing.insert(c.failing);
        Main& m = dvdChosen();
        m.advanced->setEnabled(true);  // as a chosen DVD title leaves it
        m.Label1->setText(QStringLiteral("Select content type below"));
        QStringList log;
        // Ripper calls and message boxes go into one log, so their relative order is checked.
        // Every message must be OK-only, with the app title and no icon.
        ripper.onCall = [&](const QString& call) { log << call; };
        messages.onShow = [&](const ScriptedMessageBoxes::Shown& s) {
            log << "msg:" + s.text;
            EXPECT_EQ(s.title, kAppTitle);
            EXPECT_EQ(s.buttons, MsgButtons::Ok);
            EXPECT_EQ(s.icon, MsgIcon::None);
        };
        const QStringList before = snapshot(m);
        ASSERT_TRUE(m.chooseMenuItem(m.advanced));
        // Cleared because both callbacks capture this case's log, which goes out of scope after
        // the pass.
        ripper.onCall = nullptr;
        messages.onShow = nullptr;
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(snapshot(m), before);
    }
}
