// The progress callback: the order of its calls and stopping through it.
#include "converter_run.h"
#include "test_media.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace step2test {
namespace {

// The expected order is one state-0 call with total near the input length, then one state-1 call
// per frame with a non-decreasing current and the same total, then one state-3 call. Every call
// comes on the thread that called ExecConverter.
TEST(Progress, StartThenOncePerFrameThenEnd)
{
    std::string out = outputPath("progress.avi");
    RunResult run = convert(phoneOptions(media("dvd.mpg")), out);
    ASSERT_EQ(run.exec, 0);
    // Three calls are the fewest that hold a start, one frame and an end.
    ASSERT_GE(run.calls.size(), 3u);
    double inputSeconds = probe(media("dvd.mpg")).duration;

    EXPECT_EQ(run.calls.front().state, 0);
    EXPECT_NEAR(run.calls.front().total, inputSeconds, 0.3);
    for (size_t i = 0; i < run.calls.size(); ++i)
        ASSERT_TRUE(run.calls[i].onCallingThread) << "call " << i;
    EXPECT_EQ(run.calls.back().state, 3);
    double last = 0;
    size_t frames = 0;
    // Starting at 1 and stopping before the last entry leaves only the frame calls between the
    // start and end calls.
    for (size_t i = 1; i + 1 < run.calls.size(); ++i) {
        const ProgressCall &c = run.calls[i];
        ASSERT_EQ(c.state, 1) << "call " << i;
        EXPECT_GE(c.current, last);
        EXPECT_DOUBLE_EQ(c.total, run.calls.front().total);
        last = c.current;
        ++frames;
    }
    // The last current should reach the input length. For a 4-second input at 10 frames a second,
    // about 40 frame calls are expected, give or take 3.
    EXPECT_NEAR(last, inputSeconds, 0.5);
    // about one call per output frame at 10 frames a second
    EXPECT_NEAR(double(frames), inputSeconds * 10, 3);
}

TEST(Progress, StopHalfWayLeavesAShorterPlayableFile)
{
    std::string in = media("dvd.mpg");
    double inputSeconds = probe(in).duration;
    std::string out = outputPath("stopped.avi");
    RunResult run = convert(phoneOptions(in), out, inputSeconds / 2);
    // A run stopped through the callback still counts as a success and still ends with a state-3
    // call.
    EXPECT_EQ(run.exec, 0);
    ASSERT_FALSE(run.calls.empty());
    EXPECT_EQ(run.calls.back().state, 3);
    // stopped soon: no frame was reported after the answer 0
    size_t stopCall = 0;
    // This finds the first frame call at or past half the input. Only the end call may follow it,
    // so if it sits at index 60 there must be exactly 62 calls.
    while (stopCall < run.calls.size() && !(run.calls[stopCall].state == 1 && run.calls[stopCall].current >= inputSeconds / 2))
        ++stopCall;
    EXPECT_EQ(stopCall + 2, run.calls.size());

    Probe p = probe(out);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.videoCodec, "mpeg4");
    EXPECT_EQ(p.audioCodec, "mp3");
    EXPECT_GT(p.duration, 0.5);
    // The file must be shorter than three quarters of the input, so for a 4-second input it must
    // be under 3 seconds.
    EXPECT_LT(p.duration, inputSeconds * 0.75);
    // every frame written can be decoded
    std::string raw;
    // With -xerror, ffmpeg exits nonzero on the first decoding error, so exit 0 means every frame
    // in the stopped file decoded into the null output.
    EXPECT_EQ(runProgram({"ffmpeg", "-nostdin", "-v", "error", "-xerror", "-i", out, "-f", "null", "-"}, &raw), 0);
}

TEST(Progress, StopAfterTheFirstPictureGivesAPlayableFile)
{
    std::string out = outputPath("stopnow.mp4");
    OptionList opts = phoneOptions(media("clip.avi"));
    opts.push_back({"-acodec", "aac"});
    // The MP4 container with AAC audio is checked here, because a run stopped this early must
    // still close the file properly.
    RunResult run = convert(opts, out, 0); // the first state-1 call follows the first picture
    EXPECT_EQ(run.exec, 0);
    Probe p = probe(out);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.videoCodec, "mpeg4");
    std::string frames;
    // ffprobe decodes the whole video stream and prints only the count of frames read, as a bare
    // number.
    ASSERT_EQ(runProgram({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                          "stream=nb_read_frames", "-of", "csv=p=0", out},
                         &frames),
              0);
    EXPECT_GE(std::atoi(frames.c_str()), 1);
    EXPECT_EQ(runProgram({"ffmpeg", "-nostdin", "-v", "error", "-xerror", "-i", out, "-f", "null", "-"}), 0);
}

// Returning 0 at the state-0 call stops the run before any picture is written.
int32_t stopAtOnce(double, double, int32_t) { return 0; }

TEST(Progress, StopAtTheFirstCallFailsAndLeavesNoFile)
{
    ClearConverter();
    for (const auto &[n, v] : phoneOptions(media("clip.avi")))
        ASSERT_EQ(SetOptionValueA(n.c_str(), v.c_str()), 0);
    std::string out = outputPath("stopfirst.avi");
    ASSERT_EQ(SetOptionA(out.c_str()), 0);
    // Unlike a stop after the first picture, a stop at the start call makes ExecConverter fail and
    // leaves no output file.
    EXPECT_NE(ExecConverter(stopAtOnce), 0);
    EXPECT_FALSE(std::filesystem::exists(out));
}

int32_t startAnotherRun(double, double, int32_t)
{
    // The callback tries to start a second run while one is already going. If that nested run were
    // accepted, this would return 0 and stop the outer run early.
    return ExecConverter(nullptr) != 0 ? 1 : 0; // go on only when the nested run was refused
}

TEST(Progress, RunFromInsideTheCallbackIsRefused)
{
    ClearConverter();
    for (const auto &[n, v] : phoneOptions(media("clip.avi")))
        ASSERT_EQ(SetOptionValueA(n.c_str(), v.c_str()), 0);
    std::string out = outputPath("nested.avi");
    ASSERT_EQ(SetOptionA(out.c_str()), 0);
    EXPECT_EQ(ExecConverter(startAnotherRun), 0);
    // not stopped early: the whole clip is there
    EXPECT_NEAR(probe(out).duration, probe(media("clip.avi")).duration, 0.5);
}

TEST(Progress, NoCallbackIsAllowed)
{
    ClearConverter();
    for (const auto &[n, v] : phoneOptions(media("clip.avi")))
        ASSERT_EQ(SetOptionValueA(n.c_str(), v.c_str()), 0);
    std::string out = outputPath("nocallback.avi");
    ASSERT_EQ(SetOptionA(out.c_str()), 0);
    // With no callback, the run goes to the end with nothing reported.
    EXPECT_EQ(ExecConverter(nullptr), 0);
    EXPECT_EQ(probe(out).videoCodec, "mpeg4");
}

} // namespace
} // namespace step2test
