// Runs that must fail: a non-zero result, no crash, and no output left behind.
#include "converter_run.h"
#include "test_media.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

namespace step2test {
namespace {
namespace fs = std::filesystem;

// Reads at most `bytes` and shrinks the string to what was actually read, so a short file gives
// its whole length and a missing file gives ""; with 1 << 30 the whole file is read.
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

// Every option must be accepted (an OR of 0) and the run itself must fail, leaving neither the
// output nor leftovers; if progress was reported, the last call has state 3.
TEST_P(BadInputFile, FailsWithoutOutput)
{
    std::string in = outputPath(GetParam().name);
    writeFile(in, GetParam().make());
    std::string out = outputPath("bad.avi");
    RunResult run = convert(phoneOptions(in), out);
    EXPECT_EQ(run.options, 0);
    EXPECT_NE(run.exec, 0);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(leftoversOf(out).empty());
    if (!run.calls.empty())
        EXPECT_EQ(run.calls.back().state, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadInputFile,
    ::testing::Values(
        BadInput{"empty.avi", [] { return std::string(); }},
        BadInput{"half.avi",
                 [] {
                     // The first half of a good file: the header is readable but the data stops in
                     // the middle.
                     std::string whole = headOf(media("clip.avi"), size_t(1) << 30);
                     return whole.substr(0, whole.size() / 2);
                 }},
        BadInput{"first-sector.mpg", [] { return headOf(media("dvd.mpg"), 2048); }},
        BadInput{"random.avi",
                 [] {
                     // The fixed seed 7 gives the same bytes on each run, so a failure repeats.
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
    [](const auto &info) { return testName(info.param.name); });

// The second check bypasses convert: only an input is set, no output is named, and no callback is
// given.
TEST(Failure, MissingInputOrOutput)
{
    EXPECT_NE(convert(phoneOptions(outputPath("absent.avi")), outputPath("x.avi")).exec, 0);
    ClearConverter();
    ASSERT_EQ(SetOptionValueA("-i", media("clip.avi").c_str()), 0);
    EXPECT_NE(ExecConverter(nullptr), 0); // no output file named
}

// Without "-y" an existing file is refused and kept byte for byte; with "-y" the same path is
// replaced by a real conversion.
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

// With the input also named as output, the run fails and the file keeps its size and its codec.
TEST(Failure, OutputThatIsTheInputIsLeftAlone)
{
    std::string file = outputPath("same.avi");
    fs::copy_file(media("clip.avi"), file);
    int64_t size = fileSize(file);
    EXPECT_NE(convert(phoneOptions(file), file).exec, 0);
    EXPECT_EQ(fileSize(file), size);
    EXPECT_EQ(probe(file).videoCodec, "mpeg4");
}

// Both outputs lie in a folder that cannot be opened: one under a plain file, one under a folder
// that does not exist.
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
    // Writes to /dev/full fail for lack of space, so the run gets past opening the file and fails
    // while writing.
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

// An output named .3gp with MP3 sound is written in the MP4 form, whose brand is "isom"; adding
// wmav2, which neither form holds, is refused before any file or leftover exists.
TEST(Container, ThreeGpThatCannotHoldACodecIsWrittenInTheMp4Form)
{
    // 3GP holds AAC, not MP3: the same name gets the MP4 form, which does.
    std::string out = outputPath("mp3.3gp");
    ASSERT_EQ(convert(phoneOptions(media("clip.avi")), out).exec, 0);
    Probe p = probe(out);
    EXPECT_EQ(p.videoCodec, "mpeg4");
    EXPECT_EQ(p.audioCodec, "mp3");
    EXPECT_EQ(p.brand, "isom");

    // A codec that neither form holds is refused before a file is made.
    OptionList opts = phoneOptions(media("clip.avi"));
    opts.push_back({"-acodec", "wmav2"});
    std::string refused = outputPath("wma.3gp");
    EXPECT_NE(convert(opts, refused).exec, 0);
    EXPECT_FALSE(fs::exists(refused));
    EXPECT_TRUE(leftoversOf(refused).empty());
}

TEST(Failure, CropLargerThanThePicture)
{
    OptionList opts = phoneOptions(media("clip.avi"));
    // Crops of 200 on the left and 200 on the right remove 400 columns together, which this test
    // expects to be more than the picture holds.
    opts.push_back({"-cropleft", "200"});
    opts.push_back({"-cropright", "200"});
    EXPECT_NE(convert(opts, outputPath("overcrop.avi")).exec, 0);
}

// Answers 0 to every call, so the run stops at the very first progress report.
int32_t stopAtOnce(double, double, int32_t) { return 0; }

// Each failed run writes one line that names its stage and FFmpeg's reason.
struct Diagnosed {
    const char *name;
    std::function<void()> run;
    const char *line; // what the line says after "step2: conversion failed at "
};

// Makes gtest print the case name instead of the struct's bytes.
void PrintTo(const Diagnosed &d, std::ostream *os) { *os << d.name; }

class FailureLine : public ::testing::TestWithParam<Diagnosed> {};

TEST_P(FailureLine, NamesTheStageAndTheReason)
{
    std::string text = captureStderr(GetParam().run);
    std::vector<std::string> lines;
    // Each match is cut at the next newline, or at the end of the text when there is none; ++at
    // moves past it so it is not found again.
    for (size_t at = 0; (at = text.find("step2: conversion failed at ", at)) != std::string::npos; ++at)
        lines.push_back(text.substr(at, text.find('\n', at) - at));
    // Exactly one line is allowed: a second failure line, as well as none at all, fails the case.
    ASSERT_EQ(lines.size(), 1u) << text;
    EXPECT_EQ(lines[0], std::string("step2: conversion failed at ") + GetParam().line) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailureLine,
    ::testing::Values(
        Diagnosed{"openInput", [] { convert(phoneOptions(outputPath("absent.avi")), outputPath("a.avi")); },
                  "open input: No such file or directory"},
        Diagnosed{"openEncoder",
                  [] {
                      OptionList opts = phoneOptions(media("clip.avi"));
                      opts.push_back({"-vcodec", "h263"});
                      opts.push_back({"-s", "308x276"});
                      convert(opts, outputPath("h263.avi"));
                  },
                  "open encoder: Invalid argument"},
        Diagnosed{"writeHeader",
                  [] { convert(phoneOptions(media("clip.avi")), outputPath("no-folder") + "/out.avi"); },
                  "write header: No such file or directory"},
        Diagnosed{"write",
                  [] {
                      std::string out = outputPath("full.avi");
                      fs::create_symlink("/dev/full", out);
                      convert(phoneOptions(media("clip.avi")), out);
                  },
                  "write: No space left on device"},
        Diagnosed{"stoppedAtOnce",
                  [] {
                      // This run is set up by hand, without "-hq" or "-y", and passes every option
                      // as a name-value pair.
                      ClearConverter();
                      for (const auto &[n, v] : phoneOptions(media("clip.avi")))
                          SetOptionValueA(n.c_str(), v.c_str());
                      SetOptionA(outputPath("stopped.avi").c_str());
                      ExecConverter(stopAtOnce);
                  },
                  "encode: stopped before the first picture"}),
    [](const auto &info) { return std::string(info.param.name); });

// Logs one info and one warning message on each state-0 call, and never asks for a stop.
int32_t logAtTwoLevels(double, double, int32_t state)
{
    if (state == 0) {
        av_log(nullptr, AV_LOG_INFO, "chatter during the run\n");
        av_log(nullptr, AV_LOG_WARNING, "warning during the run\n");
    }
    return 1;
}

// While a run is going, FFmpeg's info messages are dropped and its warnings reach stderr; once the
// run is over, info messages are printed again, and a run that succeeds writes no failure line.
TEST(Diagnostics, DuringARunFfmpegLogsWarningsOnly)
{
    std::string text = captureStderr([] {
        ClearConverter();
        for (const auto &[n, v] : phoneOptions(media("clip.avi")))
            SetOptionValueA(n.c_str(), v.c_str());
        SetOptionA(outputPath("logged.avi").c_str());
        EXPECT_EQ(ExecConverter(logAtTwoLevels), 0);
        // After the run FFmpeg's own handler is back.
        av_log(nullptr, AV_LOG_INFO, "chatter after the run\n");
    });
    EXPECT_NE(text.find("warning during the run"), std::string::npos) << text;
    EXPECT_EQ(text.find("chatter during the run"), std::string::npos) << text;
    EXPECT_NE(text.find("chatter after the run"), std::string::npos) << text;
    EXPECT_EQ(text.find("conversion failed"), std::string::npos) << text;
}

TEST(Safety, ProtocolLookingNamesAreLocalFiles)
{
    // "concat:" would join two files and "subfile," would read part of one;
    // here they are plain names of files in the current folder.
    std::string dir = outputPath("protocols");
    fs::create_directories(dir);
    std::string previous = fs::current_path();
    // Relative names are resolved in the test folder; no ASSERT comes before the folder is
    // restored, so every step runs and the folder is always put back before the checks.
    fs::current_path(dir);
    fs::copy_file(media("clip.avi"), "concat:a.avi|b.avi");
    RunResult run = convert(phoneOptions("concat:a.avi|b.avi"), "concat:x.avi|y.avi");
    bool written = fs::exists("concat:x.avi|y.avi");
    Probe p = probe(dir + "/concat:x.avi|y.avi");
    // A name starting with "subfile," is looked up as a plain file, and since no such file exists,
    // the run fails.
    RunResult missing = convert(phoneOptions("subfile,,start,0,end,0,,:a.avi"), "out.avi");
    fs::current_path(previous);
    EXPECT_EQ(run.exec, 0);
    EXPECT_TRUE(written);
    EXPECT_EQ(p.videoCodec, "mpeg4");
    EXPECT_NE(missing.exec, 0);
}

} // namespace
} // namespace step2test
