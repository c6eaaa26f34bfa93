// The binding to the converter library, driven by the tests' scripted library.
#include "encoder/ffconvapi.h"
#include "platform/ProgressBar.h"
#include "tests/encoder/ScriptedConverter.h"

#include <QLineEdit>
#include <cmath>
#include <gtest/gtest.h>

namespace vt::testing {
namespace {

// A snapshot of a progress bar's range and value. The defaulted == compares all three fields, and
// operator<< lets gtest print a Bar on failure.
struct Bar {
    float max, min, value;
    bool operator==(const Bar&) const = default;
};
Bar barOf(const ProgressBar& b)
{
    return {b.Max(), b.Min(), b.Value()};
}
std::ostream& operator<<(std::ostream& os, const Bar& b)
{
    return os << "Max " << b.max << " Min " << b.min << " Value " << b.value;
}

class BindingTest : public ::testing::Test {
protected:
    // lib is declared before api, so the library is open before the binding gets its path. The
    // pump lambda records which callback call was under way when pending messages were processed.
    // beforeCall sets that number (index + 1) and snapshots the bar before each call.
    BindingTest() : lib(QStringLiteral(SCRIPTED_CONVERTER)), api(lib.path(), bar, [this] { pumped.append(calls); })
    {
        lib.beforeCall = [this](int index) {
            calls = index + 1;
            barBefore.append(barOf(bar));
        };
    }

    ScriptedConverter lib;
    ProgressBar bar;
    int calls = 0;           // the number of the callback call under way, from 1
    QList<int> pumped;       // the calls at which pending messages were processed
    QList<Bar> barBefore;    // the bar as each call found it
    ffconvapi api;
};

TEST_F(BindingTest, ServesTheFirstFifthAndNinthCallOnly)
{
    lib.addCall(100, 0, 0);
    for (int i = 2; i <= 10; ++i)
        lib.addCall(100, i * 10, 1);
    ASSERT_TRUE(api.LoadConverter());
    EXPECT_EQ(api.ExecConverter(), 0);

    // pumped holds the call number at each pump: the first call and every fourth after it.
    // barBefore[i] is the bar before call i + 1, so barBefore[5] is the first snapshot to show the
    // 50 of call 5.
    EXPECT_EQ(pumped, (QList<int>{1, 5, 9}));
    // The bar moves only at served calls: call 5 carried 50, call 9 carried 90.
    EXPECT_EQ(barBefore[1], (Bar{100, 0, 0}));
    EXPECT_EQ(barBefore[4], (Bar{100, 0, 0}));
    EXPECT_EQ(barBefore[5], (Bar{100, 0, 50}));
    EXPECT_EQ(barBefore[8], (Bar{100, 0, 50}));
    EXPECT_EQ(barBefore[9], (Bar{100, 0, 90}));
    EXPECT_EQ(barOf(bar), (Bar{100, 0, 90}));
    // Every call, served or not, is answered 1.
    EXPECT_EQ(lib.answers(), QList<int>(10, 1));
}

// One served call after a served state-0 call with total 100 and three calls that are not served.
struct ServedCase {
    const char* name;
    double total, current;
    int state;
    Bar expected;
};
void PrintTo(const ServedCase& c, std::ostream* os)
{
    *os << c.name;
}


// The fifth call is served and alone decides the bar. The three unserved calls carrying 70 leave
// no trace on it.
class ServedCallTest : public BindingTest, public ::testing::WithParamInterface<ServedCase> {};

TEST_P(ServedCallTest, SetsTheBar)
{
    const ServedCase& c = GetParam();
    lib.addCall(100, 0, 0);
    for (int i = 0; i < 3; ++i)
        lib.addCall(100, 70, 1);
    lib.addCall(c.total, c.current, c.state);
    ASSERT_TRUE(api.LoadConverter());
    api.ExecConverter();
    EXPECT_EQ(barOf(bar), c.expected);
    EXPECT_EQ(lib.answers().last(), 1);
}

// A current beyond the total is held at 120. State 0 sets the new total with value 0, and state 3
// leaves Max 1 and Value 0. State 2 keeps the bar the start call set. A NaN total keeps Max at 100
// while the value still moves to 50.
INSTANTIATE_TEST_SUITE_P(
    States, ServedCallTest,
    ::testing::Values(ServedCase{"progress", 120, 30, 1, {120, 0, 30}},
                      ServedCase{"currentBeyondTotal", 120, 150, 1, {120, 0, 120}},
                      ServedCase{"restart", 240, 99, 0, {240, 0, 0}},
                      ServedCase{"end", 120, 120, 3, {1, 0, 0}},
                      ServedCase{"otherStateLeavesTheBar", 500, 400, 2, {100, 0, 0}},
                      ServedCase{"refusedMaxIsSkipped", std::nan(""), 50, 1, {100, 0, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

// The end call is the third, which is not served, so the bar stays as the start call left it.
TEST_F(BindingTest, EndStateNotServedLeavesTheBar)
{
    lib.addCall(100, 0, 0);
    lib.addCall(100, 40, 1);
    lib.addCall(100, 100, 3);
    ASSERT_TRUE(api.LoadConverter());
    api.ExecConverter();
    EXPECT_EQ(barOf(bar), (Bar{100, 0, 0}));
    EXPECT_EQ(pumped, QList<int>{1});
}

// The first call is served but is not a start, so both it and the next call are answered 0.
TEST_F(BindingTest, FirstServedCallOtherThanStartAnswersStop)
{
    lib.addCall(100, 10, 1);
    lib.addCall(100, 20, 1);
    ASSERT_TRUE(api.LoadConverter());
    api.ExecConverter();
    EXPECT_EQ(lib.answers(), (QList<int>{0, 0}));
}

TEST_F(BindingTest, StopIsAnsweredAtTheVeryNextCallAndAServedStartGoesOnAgain)
{
    lib.addCall(100, 0, 0);
    lib.addCall(100, 10, 1);
    lib.addCall(100, 20, 1);  // before this call: Stop
    lib.addCall(100, 30, 1);
    lib.addCall(100, 0, 0);   // served: goes on again
    lib.addCall(100, 40, 1);
    lib.beforeCall = [this](int index) {
        if (index == 2)
            api.StopConverter();
    };
    ASSERT_TRUE(api.LoadConverter());
    api.ExecConverter();
    // StopConverter before call 3 makes calls 3 and 4 answer 0. Call 5 is served and is a start,
    // so calls 5 and 6 answer 1 again.
    EXPECT_EQ(lib.answers(), (QList<int>{1, 1, 0, 0, 1, 1}));
}

TEST_F(BindingTest, EachRunStartsItsCountAfresh)
{
    // The first run ends after three calls; the next run's first call is served again.
    for (int i = 0; i < 3; ++i)
        lib.addCall(100, i, i == 0 ? 0 : 1);
    ASSERT_TRUE(api.LoadConverter());
    api.ExecConverter();
    api.FreeConverter();
    // FreeConverter sets running and tick back to 0, which is why the second run's first call is
    // served again.
    EXPECT_EQ(api.running(), 0);
    EXPECT_EQ(api.tick(), 0);
    pumped.clear();
    ASSERT_TRUE(api.LoadConverter());
    api.ExecConverter();
    EXPECT_EQ(pumped, QList<int>{1});
    // Each load clears the library's options first.
    EXPECT_EQ(lib.log().count(QStringLiteral("ClearConverter")), 2);
}

TEST_F(BindingTest, OptionsFromBoxes)
{
    lib.reject(QStringLiteral("-s"));
    lib.reject(QStringLiteral("bad.xyz"));
    ASSERT_TRUE(api.LoadConverter());
    QLineEdit empty, size(QStringLiteral("176x144")), rate(QStringLiteral("10")),
        bad(QStringLiteral("bad.xyz")), out(QStringLiteral("/tmp/My Video.avi"));

    EXPECT_EQ(api.SetOptionValueFromBox("-r", &empty), 0);  // empty: nothing sent, accepted
    EXPECT_EQ(api.SetOptionFromBox(&empty), 1);            // empty: nothing sent, rejected
    EXPECT_EQ(api.SetOptionValueFromBox("-r", &rate), 0);
    EXPECT_NE(api.SetOptionValueFromBox("-s", &size), 0);
    EXPECT_EQ(api.SetOptionFromBox(&out), 0);
    EXPECT_NE(api.SetOptionFromBox(&bad), 0);
    // Rejected options are still sent and recorded, in the order given. The path with a space
    // stays one argument.
    EXPECT_EQ(lib.options(), (QStringList{QStringLiteral("-r 10"), QStringLiteral("-s 176x144"),
                                          QStringLiteral("/tmp/My Video.avi"),
                                          QStringLiteral("bad.xyz")}));
}

TEST(BindingLoadTest, ALibraryThatCannotBeUsedIsNotLoaded)
{
    ProgressBar bar;
    // A missing file, an empty path and a library without ExecConverter all fail to load.
    // Afterwards, options and runs return nonzero, and FreeConverter is called with no library
    // loaded.
    for (const QString& path : {QStringLiteral("/nonexistent/libstep2.so"), QString(),
                                QStringLiteral(SCRIPTED_CONVERTER_WITHOUT_EXEC)}) {
        SCOPED_TRACE(path.toStdString());
        ffconvapi api(path, bar, [] {});
        EXPECT_FALSE(api.LoadConverter());
        EXPECT_FALSE(api.loaded());
        QLineEdit out(QStringLiteral("x.avi"));
        EXPECT_NE(api.SetOptionFromBox(&out), 0);
        EXPECT_NE(api.ExecConverter(), 0);
        api.FreeConverter();
    }
}

}  // namespace
}  // namespace vt::testing
