// The option language: which texts the library accepts when they are set.
#include "converter_run.h"
#include "test_media.h"

#include <gtest/gtest.h>

namespace step2test {
namespace {

struct ValueCase {
    const char *name;
    const char *value;
    bool accepted;
};

// Each row runs as its own test: one option name, one value text, and whether SetOptionValueA is
// expected to return 0 for that pair.
class OptionValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(OptionValue, IsAcceptedOrRejectedWhenSet)
{
    // ClearConverter runs first so that no option left by an earlier row can change how this value
    // is judged.
    const ValueCase &c = GetParam();
    ClearConverter();
    // Only a return of 0 counts as accepted; any other value counts as refused. The name and
    // quoted value go into the failure message so that empty values and values with leading spaces
    // can be told apart.
    EXPECT_EQ(SetOptionValueA(c.name, c.value) == 0, c.accepted) << c.name << " \"" << c.value << "\"";
}

// The rows set the expected rules: "-b" takes a plain positive integer, so "200k", "-5", "0" and "
// 200" are refused. "-s" takes width, x or X, and height, so "240X180" passes but "176*144" and
// "176x144x2" fail. Rates may be decimal or a fraction, but not "1." or "10/0". An audio codec
// name given to "-vcodec", or the reverse, is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionValue,
    ::testing::Values(
        // every value of the profile tables and the design texts
        ValueCase{"-i", "c:\\temp.mpg", true}, ValueCase{"-vcodec", "mpeg4", true},
        ValueCase{"-vcodec", "h263", true}, ValueCase{"-b", "184", true}, ValueCase{"-b", "220", true},
        ValueCase{"-qscale", "5", true}, ValueCase{"-qscale", "9", true}, ValueCase{"-qscale", "1", true},
        ValueCase{"-qscale", "31", true}, ValueCase{"-r", "10", true}, ValueCase{"-r", "29.97", true},
        ValueCase{"-r", "30000/1001", true}, ValueCase{"-s", "176x144", true}, ValueCase{"-s", "308x276", true},
        ValueCase{"-s", "240X180", true}, ValueCase{"-croptop", "0", true}, ValueCase{"-cropbottom", "60", true},
        ValueCase{"-cropleft", "50", true}, ValueCase{"-cropright", "50", true}, ValueCase{"-acodec", "mp3", true},
        ValueCase{"-acodec", "aac", true}, ValueCase{"-acodec", "libmp3lame", true}, ValueCase{"-ab", "16", true},
        ValueCase{"-ab", "64", true}, ValueCase{"-ar", "16000", true}, ValueCase{"-ar", "8000", true},
        ValueCase{"-ac", "1", true}, ValueCase{"-ac", "2", true},
        // empty values
        ValueCase{"-i", "", false}, ValueCase{"-vcodec", "", false}, ValueCase{"-b", "", false},
        ValueCase{"-qscale", "", false}, ValueCase{"-r", "", false}, ValueCase{"-s", "", false},
        ValueCase{"-croptop", "", false}, ValueCase{"-acodec", "", false}, ValueCase{"-ab", "", false},
        ValueCase{"-ar", "", false}, ValueCase{"-ac", "", false},
        // malformed or out of range
        ValueCase{"-b", "200k", false}, ValueCase{"-b", "-5", false}, ValueCase{"-b", "0", false},
        ValueCase{"-b", " 200", false}, ValueCase{"-qscale", "0", false}, ValueCase{"-qscale", "32", false},
        ValueCase{"-qscale", "abc", false}, ValueCase{"-r", "0", false}, ValueCase{"-r", "ten", false},
        ValueCase{"-r", "1.", false}, ValueCase{"-r", "10/0", false}, ValueCase{"-s", "176", false},
        ValueCase{"-s", "176x", false}, ValueCase{"-s", "x144", false}, ValueCase{"-s", "176*144", false},
        ValueCase{"-s", "176x144x2", false}, ValueCase{"-s", "0x144", false}, ValueCase{"-croptop", "-10", false},
        ValueCase{"-cropleft", "1e3", false}, ValueCase{"-ab", "16.5", false}, ValueCase{"-ar", "fast", false},
        ValueCase{"-ac", "0", false}, ValueCase{"-ac", "99", false},
        // codecs: unknown, not encodable here, or of the other kind
        ValueCase{"-vcodec", "nosuchcodec", false}, ValueCase{"-acodec", "amr_nb", false},
        ValueCase{"-acodec", "mpeg4", false}, ValueCase{"-vcodec", "mp3", false},
        // names that are not value options
        ValueCase{"-hq", "1", false}, ValueCase{"-y", "1", false}, ValueCase{"-vf", "scale=1:1", false},
        ValueCase{"i", "x.avi", false}));

// Each case passes one text to SetOptionA, which handles flags and the output path.
struct FlagCase {
    const char *arg;
    bool accepted;
};

class OptionFlag : public ::testing::TestWithParam<FlagCase> {};

TEST_P(OptionFlag, IsAcceptedOrRejectedWhenSet)
{
    ClearConverter();
    // Acceptance is a return of 0, read the same way as for value options.
    EXPECT_EQ(SetOptionA(GetParam().arg) == 0, GetParam().accepted) << GetParam().arg;
}

// "-hq" and "-y" are the flags accepted here. Paths pass when they end in .avi, .3gp or .MP4,
// which shows the extension test ignores case. "movie.mkv", "movie.avi.txt", "noextension",
// ".avi", the empty text, the value option "-vcodec" and the unknown "-x" are refused.
INSTANTIATE_TEST_SUITE_P(Table, OptionFlag,
                         ::testing::Values(FlagCase{"-hq", true}, FlagCase{"-y", true},
                                           FlagCase{"C:\\My Video.avi", true}, FlagCase{"/tmp/DVD.3gp", true},
                                           FlagCase{"clip.MP4", true}, FlagCase{"concat:a|b.avi", true},
                                           FlagCase{"", false}, FlagCase{"movie.mkv", false},
                                           FlagCase{"movie.avi.txt", false}, FlagCase{"noextension", false},
                                           FlagCase{".avi", false}, FlagCase{"-vcodec", false},
                                           FlagCase{"-x", false}));

// A null for any text argument must give a nonzero return and must not be used.
TEST(Options, NullTextsAreRejected)
{
    EXPECT_NE(SetOptionA(nullptr), 0);
    EXPECT_NE(SetOptionValueA(nullptr, "1"), 0);
    EXPECT_NE(SetOptionValueA("-b", nullptr), 0);
}

TEST(Options, ClearDropsEveryEarlierOption)
{
    ClearConverter();
    ASSERT_EQ(SetOptionValueA("-i", media("clip.avi").c_str()), 0);
    ASSERT_EQ(SetOptionA(outputPath("cleared.avi").c_str()), 0);
    // Clearing after a valid input and output must drop both, so the run that follows has nothing
    // to work on.
    ClearConverter();
    // A null callback is allowed, so the failure can only come from the missing input and output.
    EXPECT_NE(ExecConverter(nullptr), 0); // neither input nor output is left
}

TEST(Options, TextsAreCopiedWhenSet)
{
    std::string input = media("clip.avi");
    std::string output = outputPath("copied.avi");
    ClearConverter();
    ASSERT_EQ(SetOptionValueA("-i", input.c_str()), 0);
    ASSERT_EQ(SetOptionA(output.c_str()), 0);
    // Both texts are overwritten after they are set. If the library kept the caller's pointers, it
    // would read paths of 'z' and the run would fail.
    input.assign(input.size(), 'z'); // the caller's buffers are gone or changed
    // The real output path is saved before it is overwritten, so the probe still finds the file.
    std::string kept = output;
    output.assign(output.size(), 'z');
    EXPECT_EQ(ExecConverter(nullptr), 0);
    EXPECT_TRUE(probe(kept).ok);
}

TEST(Options, RejectedValueKeepsTheEarlierOne)
{
    std::string out = outputPath("kept.avi");
    OptionList opts = jobOptions(media("clip.avi"));
    opts.push_back({"-s", "176x144"});
    ClearConverter();
    for (const auto &[n, v] : opts)
        ASSERT_EQ(SetOptionValueA(n.c_str(), v.c_str()), 0);
    // The refused "-s big" must neither clear nor replace the 176x144 set before it.
    EXPECT_NE(SetOptionValueA("-s", "big"), 0);
    ASSERT_EQ(SetOptionA(out.c_str()), 0);
    ASSERT_EQ(ExecConverter(nullptr), 0);
    Probe p = probe(out);
    // The probed size can only be 176x144 if the earlier value survived the refused one.
    EXPECT_EQ(p.width, 176);
    EXPECT_EQ(p.height, 144);
}

} // namespace
} // namespace step2test
