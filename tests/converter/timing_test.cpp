// Which input pictures the output takes when the frame rate comes down, on
// MPEG-2 with and without B pictures (those the output does not take are
// left undecoded; that must not change the choice).
#include "converter_run.h"
#include "test_media.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace step2test {
namespace {

constexpr int kWidth = 176;
constexpr int kHeight = 144;
constexpr int kPictures = 105;

// An MPEG-2 program stream of flat grey pictures whose brightness counts
// them: picture n has luma 16 + 8 (n mod 25), steps wide enough to survive
// the MPEG-2 coding. `bPictures`: two B pictures between
// references (a key picture every 15), else I and P pictures only.
std::string countingClip(const std::string &rate, bool bPictures)
{
    std::string name = std::string("count-") + (bPictures ? "ibbp-" : "ippp-")
        + (rate == "25" ? "25" : "2997") + ".ts";
    std::string path = media(name);
    if (!std::filesystem::exists(path)) {
        std::vector<std::string> args = {
            "ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
            "nullsrc=s=" + std::to_string(kWidth) + "x" + std::to_string(kHeight) + ":r=" + rate
                + ",geq=lum=16+8*mod(N\\,25):cb=128:cr=128,format=yuv420p",
            "-frames:v", std::to_string(kPictures), "-c:v", "mpeg2video", "-q:v", "2", "-g", "15",
            "-bf", bPictures ? "2" : "0", "-f", "mpegts", path};
        EXPECT_EQ(runProgram(args), 0) << "could not make " << name;
    }
    return path;
}

// For each frame of a video file: the number of the counting picture it
// shows, counted on from the frame before (less than 25 pictures apart).
std::vector<int> pictureNumbers(const std::string &path)
{
    std::string raw;
    runProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-fps_mode", "passthrough", "-f", "rawvideo",
                "-pix_fmt", "yuv420p", "-"},
               &raw);
    const size_t lumaBytes = size_t(kWidth) * kHeight;
    const size_t frameBytes = lumaBytes * 3 / 2;
    std::vector<int> numbers;
    for (size_t at = 0; at + frameBytes <= raw.size(); at += frameBytes) {
        double sum = 0;
        for (size_t i = 0; i < lumaBytes; ++i)
            sum += uint8_t(raw[at + i]);
        int modulo = int(std::lround((sum / lumaBytes - 16) / 8)) % 25;
        int previous = numbers.empty() ? 0 : numbers.back();
        numbers.push_back(previous + ((modulo - previous) % 25 + 25) % 25);
    }
    return numbers;
}

std::vector<int> convertedPictures(const std::string &input, const std::string &name)
{
    // A lossless encoder, so that each frame's brightness is read back exactly.
    OptionList opts = {{"-i", input}, {"-vcodec", "ffv1"}, {"-r", "10"},
                       {"-s", std::to_string(kWidth) + "x" + std::to_string(kHeight)}};
    std::string out = outputPath(name);
    RunResult run = convert(opts, out);
    EXPECT_EQ(run.exec, 0);
    return pictureNumbers(out);
}

class FrameChoice : public ::testing::TestWithParam<const char *> {};

// NTSC: B pictures come three times as fast as the output needs; PAL: the
// references alone (8.3 a second) are too few for 10 frames a second.
TEST_P(FrameChoice, SameWithAndWithoutBPictures)
{
    const std::string rate = GetParam();
    std::vector<int> plain = convertedPictures(countingClip(rate, false), "count-ippp.avi");
    std::vector<int> withB = convertedPictures(countingClip(rate, true), "count-ibbp.avi");
    EXPECT_EQ(withB, plain);

    // Each output frame shows the input picture nearest to its time.
    double inputRate = rate == "25" ? 25.0 : 30000.0 / 1001;
    double seconds = kPictures / inputRate;
    ASSERT_NEAR(double(plain.size()), seconds * 10, 1.5);
    for (size_t k = 0; k < withB.size(); ++k) {
        double shown = withB[k] / inputRate;
        EXPECT_LE(std::abs(shown - k / 10.0), 0.05 + 1 / inputRate) << "frame " << k << " shows picture " << withB[k];
        if (k > 0)
            EXPECT_GT(withB[k], withB[k - 1]) << "frame " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameChoice, ::testing::Values("30000/1001", "25"),
                         [](const auto &info) { return std::string(info.param) == "25" ? "Pal" : "Ntsc"; });

} // namespace
} // namespace step2test
