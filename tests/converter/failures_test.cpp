// Runs that must fail: a non-zero result, no crash, and no output left behind.
#include "converter_run.h"
#include "test_media.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace step2test {
namespace {
namespace fs = std::filesystem;

std::string headOf(const std::string &path, size_t bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::string data(bytes, '\0');
    in.read(data.data(), std::streamsize(bytes));
    data.resize(size_t(in.gcount()));
    return data;
}

struct BadInput {
    const char *name;
    std::string (*make)(); // the file's bytes
};

class BadInputFile : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputFile, FailsWithoutOutput)
{
    std::string in = outputPath(GetParam().name);
    writeFile(in, GetParam().make());
    std::string out = outputPath("bad.avi");
    RunResult run = convert(phoneOptions(in), out);
    EXPECT_EQ(run.options, 0);
    EXPECT_NE(run.exec, 0);
    EXPECT_FALSE(fs::exists(out));
    if (!run.calls.empty())
        EXPECT_EQ(run.calls.back().state, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadInputFile,
    ::testing::Values(
        BadInput{"empty.avi", [] { return std::string(); }},
        BadInput{"half.avi",
                 [] {
                     std::string whole = headOf(media("clip.avi"), size_t(1) << 30);
                     return whole.substr(0, whole.size() / 2);
                 }},
        BadInput{"first-sector.mpg", [] { return headOf(media("dvd.mpg"), 2048); }},
        BadInput{"random.avi",
                 [] {
                     std::mt19937 gen(7);
                     std::string bytes(200000, '\0');
                     for (char &c : bytes)
                         c = char(gen());
                     return bytes;
                 }},
        BadInput{"text.mpg",
                 [] {
                     std::string text;
                     for (int i = 0; i < 2000; ++i)
                         text += "This is a plain text file, not a movie. Line " + std::to_string(i) + "\n";
                     return text;
                 }},
        BadInput{"sound.avi", [] { return headOf(media("sound.avi"), size_t(1) << 30); }}),
    [](const auto &info) {
        std::string n = info.param.name;
        for (char &c : n)
            if (!std::isalnum((unsigned char)c))
                c = '_';
        return n;
    });

TEST(Failure, MissingInputOrOutput)
{
    EXPECT_NE(convert(phoneOptions(outputPath("absent.avi")), outputPath("x.avi")).exec, 0);
    ClearConverter();
    ASSERT_EQ(SetOptionValueA("-i", media("clip.avi").c_str()), 0);
    EXPECT_NE(ExecConverter(nullptr), 0); // no output file named
}

TEST(Failure, ExistingOutputNeedsY)
{
    std::string out = outputPath("exists.avi");
    writeFile(out, "keep me");
    RunResult run = convert(phoneOptions(media("clip.avi")), out, -1, /*overwrite=*/false);
    EXPECT_NE(run.exec, 0);
    EXPECT_EQ(headOf(out, 100), "keep me"); // untouched

    run = convert(phoneOptions(media("clip.avi")), out, -1, /*overwrite=*/true);
    EXPECT_EQ(run.exec, 0);
    EXPECT_EQ(probe(out).videoCodec, "mpeg4");
}

TEST(Failure, OutputThatIsTheInputIsLeftAlone)
{
    std::string file = outputPath("same.avi");
    fs::copy_file(media("clip.avi"), file);
    int64_t size = fileSize(file);
    EXPECT_NE(convert(phoneOptions(file), file).exec, 0);
    EXPECT_EQ(fileSize(file), size);
    EXPECT_EQ(probe(file).videoCodec, "mpeg4");
}

TEST(Failure, OutputNotWritable)
{
    std::string notAFolder = outputPath("plain-file");
    writeFile(notAFolder, "x");
    EXPECT_NE(convert(phoneOptions(media("clip.avi")), notAFolder + "/out.avi").exec, 0);
    EXPECT_NE(convert(phoneOptions(media("clip.avi")), outputPath("no-folder") + "/out.avi").exec, 0);
}

TEST(Failure, DiskFull)
{
    std::string out = outputPath("full.avi");
    fs::create_symlink("/dev/full", out);
    RunResult run = convert(phoneOptions(media("clip.avi")), out);
    EXPECT_NE(run.exec, 0);
}

TEST(Failure, EncoderRefusesTheFrameSize)
{
    // H.263 has a few fixed picture sizes only.
    OptionList opts = phoneOptions(media("clip.avi"));
    opts.push_back({"-vcodec", "h263"});
    opts.push_back({"-s", "308x276"});
    std::string out = outputPath("h263.avi");
    EXPECT_NE(convert(opts, out).exec, 0);
    EXPECT_FALSE(fs::exists(out));
}

TEST(Failure, ContainerCannotHoldTheCodec)
{
    // 3GP holds AAC, not MP3: refused before a file is made.
    std::string out = outputPath("mp3.3gp");
    EXPECT_NE(convert(phoneOptions(media("clip.avi")), out).exec, 0);
    EXPECT_FALSE(fs::exists(out));
}

TEST(Failure, CropLargerThanThePicture)
{
    OptionList opts = phoneOptions(media("clip.avi"));
    opts.push_back({"-cropleft", "200"});
    opts.push_back({"-cropright", "200"});
    EXPECT_NE(convert(opts, outputPath("overcrop.avi")).exec, 0);
}

TEST(Safety, ProtocolLookingNamesAreLocalFiles)
{
    // "concat:" would join two files and "subfile," would read part of one;
    // here they are plain names of files in the current folder.
    std::string dir = outputPath("protocols");
    fs::create_directories(dir);
    std::string previous = fs::current_path();
    fs::current_path(dir);
    fs::copy_file(media("clip.avi"), "concat:a.avi|b.avi");
    RunResult run = convert(phoneOptions("concat:a.avi|b.avi"), "concat:x.avi|y.avi");
    bool written = fs::exists("concat:x.avi|y.avi");
    Probe p = probe(dir + "/concat:x.avi|y.avi");
    RunResult missing = convert(phoneOptions("subfile,,start,0,end,0,,:a.avi"), "out.avi");
    fs::current_path(previous);
    EXPECT_EQ(run.exec, 0);
    EXPECT_TRUE(written);
    EXPECT_EQ(p.videoCodec, "mpeg4");
    EXPECT_NE(missing.exec, 0);
}

} // namespace
} // namespace step2test
