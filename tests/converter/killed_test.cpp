// Runs that are killed half way (as the program kills a converter that
// hangs): they leave nothing behind that outlives the next run.
#include "converter_run.h"
#include "test_media.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace step2test {
namespace {
namespace fs = std::filesystem;

// The child's callback: tells the parent when the run is half way, then
// waits there to be killed.
int g_halfWayFd = -1;

int32_t signalHalfWay(double total, double current, int32_t state)
{
    if (state == 1 && current >= total / 2) {
        (void)!write(g_halfWayFd, "h", 1);
        for (;;)
            pause();
    }
    return 1;
}

// A conversion into `out` in a child process, which waits half way to be
// killed.
class HalfWayRun {
public:
    explicit HalfWayRun(const std::string &out)
    {
        int halfWay[2];
        if (pipe(halfWay) != 0)
            return;
        child_ = fork();
        if (child_ == 0) {
            close(halfWay[0]);
            g_halfWayFd = halfWay[1];
            ClearConverter();
            // Uncompressed pictures: half way, the file has had many
            // buffers written to it.
            for (const auto &[n, v] : jobOptions(media("dvd.mpg")))
                SetOptionValueA(n.c_str(), n == "-vcodec" ? "rawvideo" : v.c_str());
            SetOptionA("-y");
            SetOptionA(out.c_str());
            ExecConverter(signalHalfWay);
            _exit(1); // only when the run never got half way
        }
        close(halfWay[1]);
        char byte = 0;
        halfWay_ = child_ > 0 && read(halfWay[0], &byte, 1) == 1;
        close(halfWay[0]);
    }
    ~HalfWayRun() { kill(); }
    bool halfWay() const { return halfWay_; }
    // Returns whether SIGKILL ended it.
    bool kill()
    {
        if (child_ <= 0)
            return false;
        ::kill(child_, SIGKILL);
        int status = 0;
        waitpid(child_, &status, 0);
        child_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t child_ = -1;
    bool halfWay_ = false;
};

std::string freshFolder(const std::string &name)
{
    std::string dir = outputPath(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(Failure, KilledRunLeavesNothingBehind)
{
    std::string dir = freshFolder("killed");
    std::string out = dir + "/killed.avi";
    writeFile(out, "earlier");
    HalfWayRun run(out);
    ASSERT_TRUE(run.halfWay()) << "the run did not get half way";
    EXPECT_TRUE(run.kill());
    EXPECT_TRUE(leftoversOf(out).empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    std::ifstream earlier(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "earlier");
}

// Where the file system cannot make a file without a name, the file is
// written under another name beside the output; a killed run's is removed by
// the next run into the folder, one that a live run writes is not.
TEST(Failure, KilledRunsTemporaryFileGoesWithTheNextRun)
{
    struct RefuseTmpfile {
        RefuseTmpfile() { setenv("VANTORIA_REFUSE_TMPFILE", "1", 1); }
        ~RefuseTmpfile() { unsetenv("VANTORIA_REFUSE_TMPFILE"); }
    } refuse;
    std::string dir = freshFolder("killed-parts");
    std::string out = dir + "/killed.avi";
    HalfWayRun live(out);
    ASSERT_TRUE(live.halfWay()) << "the run did not get half way";
    const std::vector<std::string> liveLeft = leftoversOf(out);
    ASSERT_EQ(liveLeft.size(), 1u);

    HalfWayRun killed(out);
    ASSERT_TRUE(killed.halfWay()) << "the run did not get half way";
    EXPECT_TRUE(killed.kill());
    EXPECT_FALSE(fs::exists(out));
    std::vector<std::string> killedLeft = leftoversOf(out);
    ASSERT_EQ(killedLeft.size(), 2u);
    std::erase(killedLeft, liveLeft[0]);
    ASSERT_EQ(killedLeft.size(), 1u);
    EXPECT_GT(fileSize(dir + "/" + killedLeft[0]), 512 * 1024);

    RunResult run = convert(phoneOptions(media("clip.avi")), out);
    EXPECT_EQ(run.exec, 0);
    EXPECT_EQ(probe(out).videoCodec, "mpeg4");
    EXPECT_EQ(leftoversOf(out), liveLeft);
}

} // namespace
} // namespace step2test
