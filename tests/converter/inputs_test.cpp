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

// One stream starts long after the other (a clock that jumps before the
// first packet): the gap in front is filled at most for the lead-in bound
// of 30 seconds, so the output stays near the length of what it holds.
struct LateStream {
    const char *name;
    bool videoLate;
};

void PrintTo(const LateStream &l, std::ostream *os) { *os << l.name; }

class LateStart : public ::testing::TestWithParam<LateStream> {};

TEST_P(LateStart, OutputIsNotStretchedByTheGap)
{
    std::vector<std::string> video = {"-f", "lavfi", "-i", "testsrc=d=3:s=320x240:r=25"};
    std::vector<std::string> audio = {"-f", "lavfi", "-i", "sine=d=3"};
    std::vector<std::string> &late = GetParam().videoLate ? video : audio;
    late.insert(late.begin(), {"-itsoffset", "5000"});
    std::vector<std::string> args = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
    args.insert(args.end(), video.begin(), video.end());
    args.insert(args.end(), audio.begin(), audio.end());
    std::string in = outputPath(std::string(GetParam().name) + ".mkv");
    args.insert(args.end(), {"-c:v", "mpeg4", "-c:a", "mp2", in});
    ASSERT_EQ(runProgram(args), 0);

    std::string out = outputPath("late.avi");
    RunResult run = convert(phoneOptions(in), out);
    ASSERT_EQ(run.exec, 0);
    Probe p = probe(out);
    EXPECT_EQ(p.videoCodec, "mpeg4");
    EXPECT_EQ(p.audioCodec, "mp3");
    EXPECT_GT(p.duration, 2.5);
    EXPECT_LT(p.duration, 3.5 + 30);
    EXPECT_LT(fileSize(out), 2 * 1000 * 1000);
}

INSTANTIATE_TEST_SUITE_P(Table, LateStart,
                         ::testing::Values(LateStream{"videoLate", true}, LateStream{"audioLate", false}),
                         [](const auto &info) { return std::string(info.param.name); });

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
    EXPECT_EQ(p.brand.substr(0, 3), "3gp"); // 3GP holds these: it stays 3GP
    EXPECT_EQ(p.frameRate, "15/1");
    EXPECT_EQ(p.audioCodec, "aac");
    EXPECT_EQ(p.sampleRate, 22050);
    EXPECT_EQ(p.channels, 2);
}

} // namespace
} // namespace step2test
