// Input formats that the converter reads, and what it makes of their content.
#include "converter_run.h"
#include "test_media.h"

#include <gtest/gtest.h>

namespace step2test {
namespace {

class InputFormat : public ::testing::TestWithParam<const char *> {};

TEST_P(InputFormat, Converts)
{
    std::string in = media(GetParam());
    std::string out = outputPath("format.avi");
    RunResult run = convert(phoneOptions(in), out);
    ASSERT_EQ(run.options, 0);
    ASSERT_EQ(run.exec, 0);
    Probe p = probe(out);
    EXPECT_EQ(p.videoCodec, "mpeg4");
    EXPECT_EQ(p.width, 176);
    EXPECT_EQ(p.audioCodec, "mp3");
    EXPECT_EQ(p.sampleRate, 16000);
    EXPECT_EQ(p.channels, 1);
    EXPECT_NEAR(p.duration, probe(in).duration, 0.5);
}

// AVI (MPEG-4, MP3), DVD program stream (MPEG-2, AC-3, navigation packs),
// DVD with LPCM, MPEG-1 system stream (MP2), ASF (WMV, WMA), DV.
INSTANTIATE_TEST_SUITE_P(Files, InputFormat,
                         ::testing::Values("clip.avi", "dvd.mpg", "lpcm.mpg", "mpeg1.mpeg", "clip.asf", "clip.dv"));

TEST(Input, WithoutAudioGivesVideoOnly)
{
    std::string out = outputPath("silent.avi");
    RunResult run = convert(phoneOptions(media("silent.avi")), out);
    ASSERT_EQ(run.exec, 0);
    Probe p = probe(out);
    EXPECT_EQ(p.videoCodec, "mpeg4");
    EXPECT_TRUE(p.audioCodec.empty());
}

TEST(Input, ClockRestartKeepsEveryPart)
{
    std::string out = outputPath("joined.avi");
    RunResult run = convert(phoneOptions(media("joined.mpg")), out);
    ASSERT_EQ(run.exec, 0);
    double part = probe(media("dvd.mpg")).duration;
    Probe p = probe(out);
    EXPECT_NEAR(p.duration, 2 * part, 0.6);
    ASSERT_GE(run.calls.size(), 2u);
    EXPECT_NEAR(run.calls[run.calls.size() - 2].current, 2 * part, 0.6);
}

TEST(Input, CropTakesTheNamedEdges)
{
    // borders.avi: blue edges of 20 (top), 10 (bottom), 40 (left), 30 (right)
    // round red; removing exactly those leaves a red picture.
    OptionList opts = {{"-i", media("borders.avi")}, {"-qscale", "2"},      {"-s", "64x48"},
                       {"-croptop", "20"},           {"-cropbottom", "10"}, {"-cropleft", "40"},
                       {"-cropright", "30"}};
    std::string out = outputPath("crop.avi");
    ASSERT_EQ(convert(opts, out).exec, 0);
    std::vector<uint8_t> rgb = firstFrameRgb(out);
    ASSERT_EQ(rgb.size(), size_t(64 * 48 * 3));
    int blue = 0;
    for (size_t i = 0; i < rgb.size(); i += 3)
        blue += rgb[i + 2] > rgb[i];
    EXPECT_EQ(blue, 0) << "pixels of the border left in the picture";

    // Without the crop the borders are there.
    std::string uncropped = outputPath("nocrop.avi");
    ASSERT_EQ(convert({{"-i", media("borders.avi")}, {"-s", "64x48"}}, uncropped).exec, 0);
    rgb = firstFrameRgb(uncropped);
    ASSERT_EQ(rgb.size(), size_t(64 * 48 * 3));
    EXPECT_GT(rgb[2], rgb[0]); // the top-left corner is blue
}

TEST(Input, QualityAndBitrateDecideTheSize)
{
    auto sizeWith = [](const char *option, const char *value) {
        OptionList opts = jobOptions(media("silent.avi"));
        opts.push_back({option, value});
        std::string out = outputPath("rate.avi");
        EXPECT_EQ(convert(opts, out).exec, 0);
        return fileSize(out);
    };
    EXPECT_GT(sizeWith("-qscale", "2"), 2 * sizeWith("-qscale", "31"));
    EXPECT_GT(sizeWith("-b", "2000"), 1.3 * sizeWith("-b", "20"));
}

TEST(Input, StereoAndOtherEncoders)
{
    OptionList opts = {{"-i", media("dvd.mpg")}, {"-vcodec", "h263"}, {"-s", "176x144"}, {"-r", "15"},
                       {"-acodec", "aac"},       {"-ab", "64"},       {"-ar", "22050"}, {"-ac", "2"}};
    std::string out = outputPath("h263.3gp");
    ASSERT_EQ(convert(opts, out).exec, 0);
    Probe p = probe(out);
    EXPECT_EQ(p.videoCodec, "h263");
    EXPECT_EQ(p.frameRate, "15/1");
    EXPECT_EQ(p.audioCodec, "aac");
    EXPECT_EQ(p.sampleRate, 22050);
    EXPECT_EQ(p.channels, 2);
}

} // namespace
} // namespace step2test
