// Files written whole or not at all: in both ways of writing them (a file without a name, and a
// locked .part file where the file system cannot make one), with writers that finish, give up or
// are killed.
#include "wholefile/PartFiles.h"
#include "wholefile/WholeFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

using namespace vt::wholefile;
namespace fs = std::filesystem;

namespace {

// Unnamed writes through a file without a name; Part writes through a .part file beside the
// output.
enum class Way { Unnamed, Part };

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Truncates, so an earlier file's longer content never survives.
void writeFile(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// Only the folder's own entries, not recursive; directories and symlinks count as names too.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// Only the names isPartOf takes for parts of `name`, so bystander files with other forms are left
// out.
std::set<std::string> partsIn(const fs::path& folder, const std::string& name)
{
    std::set<std::string> parts;
    for (const std::string& n : namesIn(folder)) {
        if (isPartOf(n, name))
            parts.insert(n);
    }
    return parts;
}

// Empties the folder first, so each test starts with no files left from an earlier run.
fs::path freshFolder(const std::string& name)
{
    const fs::path p = fs::path(WHOLEFILE_SCRATCH) / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// A writer in a child process: it opens `path`, writes a little and waits there to be killed.
class LiveWriter {
public:
    // The pipe makes the constructor wait until the child has opened the file and written to it. A
    // child that fails, or exits without answering, leaves answer at 0, and that throws.
    explicit LiveWriter(const fs::path& path)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            // Never deleted, so the file is neither committed nor discarded; only the kill ends
            // it.
            auto* file = new WholeFile;  // lives until the child is killed
            const bool ok = file->open(path.string(), 0644) == 0 && file->write("cut", 3) == 0;
            (void)!::write(ready[1], ok ? "y" : "n", 1);
            // Keeps the child alive, holding its open file, until SIGKILL.
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char answer = 0;
        (void)!::read(ready[0], &answer, 1);
        ::close(ready[0]);
        if (answer != 'y')
            throw std::runtime_error("the writer could not open " + path.string());
    }
    ~LiveWriter() { kill(); }
    // SIGKILL gives the writer no chance to clean up. waitpid reaps the child, and setting pid_ to
    // -1 makes a second call or the destructor do nothing.
    void kill()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
};

std::string describe(Way way)
{
    return way == Way::Unnamed ? "Unnamed" : "Part";
}

// Runs each test once per Way. The Part run sets VANTORIA_REFUSE_TMPFILE, and TearDown unsets it
// so later tests start without it.
class WholeFileTest : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override
    {
        if (GetParam() == Way::Part)
            ::setenv("VANTORIA_REFUSE_TMPFILE", "1", 1);
        else
            ::unsetenv("VANTORIA_REFUSE_TMPFILE");
    }
    void TearDown() override { ::unsetenv("VANTORIA_REFUSE_TMPFILE"); }

    // What lies beside the output while it is written: nothing, or one .part file.
    std::size_t partsWhileWriting() const { return GetParam() == Way::Part ? 1 : 0; }
};

// Each of the two placings, both over an earlier file and with none, makes four runs that each end
// with only the output left.
TEST_P(WholeFileTest, TakesItsNameOnlyWhenWhole)
{
    for (Placing placing : {Placing::RemoveEarlierFirst, Placing::ReplaceAtOnce}) {
        for (bool earlier : {false, true}) {
            SCOPED_TRACE(std::to_string(int(placing)) + (earlier ? " over an earlier file" : " new"));
            const fs::path folder = freshFolder("whole");
            const fs::path out = folder / "temp.mpg";
            if (earlier)
                writeFile(out, "earlier");
            WholeFile file;
            ASSERT_EQ(file.open(out.string(), 0644), 0);
            EXPECT_FALSE(file.inPlace());
            ASSERT_EQ(file.write("new ", 4), 0);
            ASSERT_EQ(file.write("content", 7), 0);
            // Until commit, the output's name shows only the earlier file, untouched, or nothing
            // at all.
            EXPECT_EQ(fs::exists(out), earlier);
            if (earlier)
                EXPECT_EQ(readFile(out), "earlier");
            EXPECT_EQ(namesIn(folder).size(), (earlier ? 1 : 0) + partsWhileWriting());
            EXPECT_EQ(partsIn(folder, "temp.mpg").size(), partsWhileWriting());

            // Sync is asked only with ReplaceAtOnce, so both values of sync are run.
            ASSERT_EQ(file.commit(placing, /*sync=*/placing == Placing::ReplaceAtOnce), 0);
            EXPECT_EQ(readFile(out), "new content");
            EXPECT_EQ(namesIn(folder), std::set<std::string>{"temp.mpg"});
        }
    }
}

TEST_P(WholeFileTest, GivesTheModeThatOpenGivesANewFile)
{
    const fs::path folder = freshFolder("mode");
    // With umask 027 a plain open with 0666 gives 0640. The reference file shows what a new file
    // gets, and the umask is put back before any ASSERT can return early.
    const mode_t before = ::umask(027);
    const int reference = ::open((folder / "reference").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    WholeFile file;
    const int opened = file.open((folder / "out.avi").string(), 0666);
    const int committed = opened == 0 ? file.commit(Placing::ReplaceAtOnce, false) : -1;
    ::umask(before);
    ASSERT_GE(reference, 0);
    ::close(reference);
    ASSERT_EQ(opened, 0);
    ASSERT_EQ(committed, 0);
    struct stat made {}, expected {};
    ASSERT_EQ(::stat((folder / "out.avi").c_str(), &made), 0);
    ASSERT_EQ(::stat((folder / "reference").c_str(), &expected), 0);
    EXPECT_EQ(made.st_mode & 07777, 0640u);
    EXPECT_EQ(made.st_mode, expected.st_mode);
}

TEST_P(WholeFileTest, AFileGivenUpLeavesTheEarlierOneAndNothingElse)
{
    const fs::path folder = freshFolder("given-up");
    const fs::path out = folder / "temp.mpg";
    writeFile(out, "earlier");
    {
        WholeFile file;
        ASSERT_EQ(file.open(out.string(), 0644), 0);
        ASSERT_EQ(file.write("cut", 3), 0);
        // After discard the file can no longer be committed, and commit returns EBADF.
        file.discard();
        EXPECT_EQ(file.commit(Placing::ReplaceAtOnce, false), EBADF);
    }
    {
        // Destroyed without commit or discard, it must leave no trace, just as discard does.
        WholeFile file;  // dropped without a word
        ASSERT_EQ(file.open(out.string(), 0644), 0);
        ASSERT_EQ(file.write("cut", 3), 0);
    }
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"temp.mpg"});
    EXPECT_EQ(readFile(out), "earlier");
}

TEST_P(WholeFileTest, AKilledWriterLeavesNothingThatOutlivesTheNextOpen)
{
    // The bystanders are a download-like .part, another output's part, a directory and a symlink
    // with part-like names; none may be removed.
    const fs::path folder = freshFolder("killed");
    const fs::path out = folder / "temp.mpg";
    // Files that are not abandoned .part files of this output are never touched.
    writeFile(folder / "temp.mpg.part", "a download");
    writeFile(folder / "other.mpg.aB3xY9.part", "another output's");
    fs::create_directory(folder / "temp.mpg.dir123.part");
    fs::create_symlink(folder / "other.mpg.aB3xY9.part", folder / "temp.mpg.link12.part");
    const std::set<std::string> bystanders = namesIn(folder);

    auto newParts = [&] {
        std::set<std::string> parts = partsIn(folder, "temp.mpg");
        for (const std::string& b : bystanders)
            parts.erase(b);
        return parts;
    };

    LiveWriter live(out);
    // In the Unnamed way no parts appear, so every count here is 0.
    const std::set<std::string> liveParts = newParts();
    EXPECT_EQ(liveParts.size(), partsWhileWriting());
    LiveWriter killed(out);
    // A killed writer leaves its .part behind until the next open of the same output.
    killed.kill();
    EXPECT_EQ(newParts().size(), 2 * partsWhileWriting()) << "the live writer's and the killed one's";

    // The next writer removes what the killed one left; the live writer's file stays.
    WholeFile next;
    ASSERT_EQ(next.open(out.string(), 0644), 0);
    ASSERT_EQ(next.write("whole", 5), 0);
    ASSERT_EQ(next.commit(Placing::RemoveEarlierFirst, false), 0);
    EXPECT_EQ(readFile(out), "whole");
    std::set<std::string> expected = bystanders;
    expected.insert("temp.mpg");
    expected.insert(liveParts.begin(), liveParts.end());
    // The live writer's part survives the next writer's cleanup, because its writer is still
    // running.
    EXPECT_EQ(namesIn(folder), expected);

    // Once the live writer is killed too, the next open removes its file.
    live.kill();
    WholeFile last;
    ASSERT_EQ(last.open(out.string(), 0644), 0);
    // Opening alone removes the abandoned part; discard then leaves only the committed output.
    last.discard();
    expected = bystanders;
    expected.insert("temp.mpg");
    EXPECT_EQ(namesIn(folder), expected);
    EXPECT_EQ(readFile(folder / "temp.mpg.part"), "a download");
    EXPECT_EQ(readFile(folder / "other.mpg.aB3xY9.part"), "another output's");
}

// The name generator gives the instances readable names, Unnamed and Part.
INSTANTIATE_TEST_SUITE_P(Ways, WholeFileTest, ::testing::Values(Way::Unnamed, Way::Part),
                         [](const auto& info) { return describe(info.param); });

TEST(WholeFileInPlace, DevicesAndPipesAreWrittenDirectlyAndKept)
{
    const fs::path folder = freshFolder("in-place");
    const fs::path fifo = folder / "pipe.mpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);

    // A pipe without a reader fails at once rather than waiting for one.
    WholeFile unread;
    EXPECT_EQ(unread.open(fifo.string(), 0644), ENXIO);

    // Opened non-blocking so that opening the read end does not wait for a writer.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    WholeFile piped;
    ASSERT_EQ(piped.open(fifo.string(), 0644), 0);
    EXPECT_TRUE(piped.inPlace());
    ASSERT_EQ(piped.write("through", 7), 0);
    // Asked to sync, as a file would be: a pipe or device is not synced (fsync refuses them).
    EXPECT_EQ(piped.commit(Placing::ReplaceAtOnce, /*sync=*/true), 0);
    char got[16] = {};
    // The pipe gets exactly the seven bytes written; inPlace means no temporary file was used.
    EXPECT_EQ(::read(reader, got, sizeof got), 7);
    EXPECT_EQ(std::string(got), "through");
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(fifo));

    WholeFile device;
    ASSERT_EQ(device.open("/dev/null", 0644), 0);
    EXPECT_TRUE(device.inPlace());
    ASSERT_EQ(device.write("nothing", 7), 0);
    EXPECT_EQ(device.commit(Placing::RemoveEarlierFirst, /*sync=*/true), 0);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // Writes to /dev/full fail with ENOSPC, and write passes that error back.
    WholeFile full;
    ASSERT_EQ(full.open("/dev/full", 0644), 0);
    EXPECT_EQ(full.write("x", 1), ENOSPC);
    full.discard();
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    // None of the in-place writes created any file beside the pipe.
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"pipe.mpg"});
}

TEST(WholeFileErrors, AnUnwritablePlaceFailsWithItsReasonAndMakesNothing)
{
    const fs::path folder = freshFolder("errors");
    writeFile(folder / "plain", "x");
    fs::create_directory(folder / "folder.mpg");
    const struct {
        fs::path path;
        int error;
    } cases[] = {
        {folder / "missing" / "out.mpg", ENOENT},
        {folder / "plain" / "out.mpg", ENOTDIR},
        {folder / "folder.mpg", EISDIR},
    };
    // Each case runs with the variable set to each of the two values; the trace marks the second
    // run as .part.
    for (const char* refuse : {"", "1"}) {
        ::setenv("VANTORIA_REFUSE_TMPFILE", refuse, 1);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path.string() + (*refuse ? " (.part)" : ""));
            WholeFile file;
            EXPECT_EQ(file.open(c.path.string(), 0644), c.error);
            // A failed open leaves no descriptor open.
            EXPECT_EQ(file.fd(), -1);
        }
    }
    ::unsetenv("VANTORIA_REFUSE_TMPFILE");
    // Neither way left a temporary or .part file behind, not even inside the directory named like
    // the output.
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"plain", "folder.mpg"}));
    EXPECT_TRUE(fs::is_empty(folder / "folder.mpg"));
}

}  // namespace
