// Damaged MPEG-2 movies: copies of good ones with bytes changed at random
// (a fixed seed, so that a failure comes back). Reading the picture headers,
// cutting the video into groups and decoding groups on several threads meet
// every kind of damage here. Each run must end (no crash, no hang) either with
// a whole, readable output or with a failure that leaves nothing behind.
#include "converter_run.h"
#include "test_media.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace step2test {
namespace {
namespace fs = std::filesystem;

std::string bytesOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The video of a conversion as ffprobe counts it: frames read back.
int64_t framesIn(const std::string &path)
{
    std::string out;
    runProgram({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                "stream=nb_read_frames", "-of", "csv=p=0", path},
               &out);
    return out.empty() ? -1 : std::stoll(out);
}

struct Source {
    const char *name;
    std::string (*path)();
};

class DamagedMovie : public ::testing::TestWithParam<Source> {};

TEST_P(DamagedMovie, EndsWithAWholeOutputOrNone)
{
    constexpr int kCopies = 10;
    constexpr int kChanges = 8;
    const std::string good = bytesOf(GetParam().path());
    ASSERT_GT(good.size(), 100000u);
    std::mt19937 random(1);
    int whole = 0;
    for (int copy = 0; copy < kCopies; ++copy) {
        std::string bytes = good;
        // The first 8 KB stay as they are, so that the file is still taken
        // for what it is and reading gets to the pictures.
        std::uniform_int_distribution<size_t> where(8192, bytes.size() - 1);
        for (int i = 0; i < kChanges; ++i)
            bytes[where(random)] = char(random());
        const std::string in = outputPath(std::string("damaged-") + GetParam().name);
        writeFile(in, bytes);
        const std::string out = outputPath("damaged.avi");
        RunResult run = convert(phoneOptions(in), out);
        SCOPED_TRACE("copy " + std::to_string(copy));
        EXPECT_TRUE(leftoversOf(out).empty());
        if (run.exec == 0) {
            ++whole;
            ASSERT_TRUE(fs::exists(out));
            EXPECT_GT(framesIn(out), 0);
        } else {
            EXPECT_FALSE(fs::exists(out));
        }
        fs::remove(in);
        fs::remove(out);
    }
    // A few changed bytes in a movie are damage that players get over.
    EXPECT_GT(whole, kCopies / 2);
}

// A DVD-like program stream with the structure of a real DVD: two B pictures
// between references, a key picture every 15 (the other source, dvd.mpg, has
// I and P pictures only).
std::string dvdWithBPictures()
{
    const std::string path = media("dvd-ibbp.mpg");
    if (!fs::exists(path)) {
        EXPECT_EQ(runProgram({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                              "testsrc2=d=4:s=720x480:r=30000/1001", "-f", "lavfi", "-i",
                              "sine=f=440:d=4:sample_rate=48000", "-ac", "2", "-target", "ntsc-dvd", "-bf", "2",
                              "-g", "15", path}),
                  0);
    }
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Mutations, DamagedMovie,
    ::testing::Values(Source{"dvd.mpg", [] { return media("dvd.mpg"); }},
                      Source{"dvd-ibbp.mpg", dvdWithBPictures}),
    [](const auto &info) { return testName(info.param.name); });

} // namespace
} // namespace step2test
