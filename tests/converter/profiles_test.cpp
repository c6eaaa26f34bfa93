// Every distinct option set of the phone profiles, on DVD-like input: the
// output carries what was asked.
#include "converter_run.h"
#include "test_media.h"

#include <gtest/gtest.h>

#include <cmath>

namespace step2test {
namespace {

struct ProfileCase {
    const char *size;
    int width;
    int height;
    const char *rateOption; // "-qscale" or "-b"
    const char *rate;
    const char *cropTopBottom;
    const char *cropLeftRight;
    const char *audioCodec;
    const char *audioBitrate;
    const char *extension;
};

std::string caseName(const ::testing::TestParamInfo<ProfileCase> &info)
{
    const ProfileCase &c = info.param;
    std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + "_"
        + (std::string(c.rateOption) == "-b" ? "b" : "q") + c.rate + "_crop" + c.cropTopBottom + "_"
        + c.cropLeftRight + "_" + c.audioCodec + c.audioBitrate;
    return name;
}

class Profile : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(Profile, OutputHasTheAskedStreams)
{
    const ProfileCase &c = GetParam();
    OptionList opts = jobOptions(media("dvd.mpg"));
    opts.insert(opts.end(), {{c.rateOption, c.rate},
                             {"-s", c.size},
                             {"-croptop", c.cropTopBottom},
                             {"-cropbottom", c.cropTopBottom},
                             {"-cropleft", c.cropLeftRight},
                             {"-cropright", c.cropLeftRight},
                             {"-acodec", c.audioCodec},
                             {"-ab", c.audioBitrate}});
    std::string out = outputPath(std::string("profile") + c.extension);
    RunResult run = convert(opts, out);
    ASSERT_EQ(run.options, 0);
    ASSERT_EQ(run.exec, 0);

    Probe p = probe(out);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.videoCodec, "mpeg4");
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.frameRate, "10/1");
    EXPECT_EQ(p.audioCodec, c.audioCodec);
    EXPECT_EQ(p.sampleRate, 16000);
    EXPECT_EQ(p.channels, 1);
    Probe in = probe(media("dvd.mpg"));
    EXPECT_NEAR(p.duration, in.duration, 0.5);
}

// Both quality tables, duplicates removed; a crop that a row keeps is sent as 0.
INSTANTIATE_TEST_SUITE_P(
    Tables, Profile,
    ::testing::Values(ProfileCase{"308x276", 308, 276, "-qscale", "5", "50", "50", "mp3", "16", ".avi"},
                      ProfileCase{"208x196", 208, 196, "-qscale", "5", "10", "0", "mp3", "16", ".avi"},
                      ProfileCase{"308x276", 308, 276, "-qscale", "5", "50", "50", "aac", "16", ".3gp"},
                      ProfileCase{"208x196", 208, 196, "-qscale", "9", "10", "0", "aac", "64", ".3gp"},
                      ProfileCase{"320x200", 320, 200, "-b", "220", "30", "0", "mp3", "16", ".avi"},
                      ProfileCase{"200x160", 200, 160, "-b", "220", "10", "0", "mp3", "16", ".avi"},
                      ProfileCase{"272x320", 272, 320, "-b", "200", "60", "0", "mp3", "32", ".avi"},
                      ProfileCase{"272x200", 272, 200, "-b", "200", "0", "0", "mp3", "32", ".avi"},
                      ProfileCase{"264x200", 264, 200, "-b", "200", "0", "0", "mp3", "32", ".avi"},
                      ProfileCase{"308x276", 308, 276, "-qscale", "9", "50", "50", "mp3", "64", ".avi"},
                      ProfileCase{"208x196", 208, 196, "-qscale", "9", "10", "50", "mp3", "64", ".avi"},
                      ProfileCase{"308x276", 308, 276, "-qscale", "9", "50", "50", "aac", "64", ".3gp"},
                      ProfileCase{"240X180", 240, 180, "-b", "180", "30", "0", "mp3", "32", ".avi"},
                      ProfileCase{"200x140", 200, 140, "-b", "180", "10", "0", "mp3", "32", ".avi"},
                      ProfileCase{"272x320", 272, 320, "-b", "150", "60", "0", "mp3", "48", ".avi"},
                      ProfileCase{"272x200", 272, 200, "-b", "150", "0", "0", "mp3", "48", ".avi"},
                      ProfileCase{"264x200", 264, 200, "-b", "150", "0", "50", "mp3", "48", ".mp4"}),
    caseName);

} // namespace
} // namespace step2test
