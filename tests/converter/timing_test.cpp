// Which input pictures the output takes when the frame rate comes down, on
// MPEG-2 with and without B pictures (those the output does not take are
// left undecoded; that must not change the choice), and on MPEG-2 whose
// structure changes from group to group (groups without B pictures are
// decoded apart; that must not change it either).
#include "converter_run.h"
#include "test_media.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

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
            "-sc_threshold", "1000000000", "-bf", bPictures ? "2" : "0", "-f", "mpegts", path};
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

// Four runs of 30 counting pictures, each encoded on its own and joined into
// one MPEG-2 stream: I and P pictures; two B pictures between references in
// open groups (the first B pictures of a group refer to the group before);
// the same in closed groups; I and P pictures again.
std::string mixedClip()
{
    const std::string path = media("count-mixed.ts");
    if (std::filesystem::exists(path))
        return path;
    const std::vector<std::vector<std::string>> structures = {
        {"-bf", "0"}, {"-bf", "2"}, {"-bf", "2", "-flags", "+cgop"}, {"-bf", "0"}};
    std::string joined;
    for (size_t part = 0; part < structures.size(); ++part) {
        const std::string piece = media("count-mixed-" + std::to_string(part) + ".m2v");
        std::vector<std::string> args = {
            "ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
            "nullsrc=s=" + std::to_string(kWidth) + "x" + std::to_string(kHeight)
                + ":r=30000/1001,geq=lum=16+8*mod(N+" + std::to_string(30 * part)
                + "\\,25):cb=128:cr=128,format=yuv420p",
            "-frames:v", "30", "-c:v", "mpeg2video", "-q:v", "2", "-g", "15", "-sc_threshold", "1000000000"};
        args.insert(args.end(), structures[part].begin(), structures[part].end());
        args.insert(args.end(), {"-f", "mpeg2video", piece});
        EXPECT_EQ(runProgram(args), 0) << "could not make " << piece;
        std::ifstream in(piece, std::ios::binary);
        joined.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string stream = media("count-mixed.m2v");
    writeFile(stream, joined);
    EXPECT_EQ(runProgram({"ffmpeg", "-nostdin", "-v", "error", "-y", "-fflags", "+genpts", "-r", "30000/1001", "-i",
                          stream, "-c", "copy", "-f", "mpegts", path}),
              0);
    return path;
}

TEST(FrameChoiceMixed, SameWhereTheStructureChanges)
{
    std::vector<int> mixed = convertedPictures(mixedClip(), "count-mixed.avi");
    const double inputRate = 30000.0 / 1001;
    ASSERT_NEAR(double(mixed.size()), 120 / inputRate * 10, 1.5);
    for (size_t k = 0; k < mixed.size(); ++k) {
        double shown = mixed[k] / inputRate;
        EXPECT_LE(std::abs(shown - k / 10.0), 0.05 + 1 / inputRate) << "frame " << k << " shows picture " << mixed[k];
        if (k > 0)
            EXPECT_GT(mixed[k], mixed[k - 1]) << "frame " << k;
    }
    // The same pictures as from the clip of one structure, over its length.
    std::vector<int> plain = convertedPictures(countingClip("30000/1001", false), "count-ippp-ntsc.avi");
    ASSERT_LE(plain.size(), mixed.size());
    EXPECT_EQ(std::vector<int>(mixed.begin(), mixed.begin() + std::ptrdiff_t(plain.size()) - 1),
              std::vector<int>(plain.begin(), plain.end() - 1));
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameChoice, ::testing::Values("30000/1001", "25"),
                         [](const auto &info) { return std::string(info.param) == "25" ? "Pal" : "Ntsc"; });

} // namespace
} // namespace step2test
