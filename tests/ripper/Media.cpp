/*
 * Gives the ripper tests their media and the tools to inspect it. Every external tool (ffmpeg,
 * dvdauthor, genisoimage, lsdvd, ffprobe) runs through runProgram, which spawns it without a shell
 * and collects its standard output. dvdMedia builds an NTSC and a PAL DVD folder plus an NTSC
 * image once per media directory. A file lock and a marker file let test programs running side by
 * side share that one build. Temporary test folders sit under a per-process folder that a gtest
 * environment removes at the end, and lsdvd and ffprobe output is parsed into plain structs.
 */
#include "Media.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace vt::test {

namespace fs = std::filesystem;

std::string runProgram(const std::vector<std::string>& argv, int* exitCode)
{
    int pipefd[2];
    if (::pipe(pipefd) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipefd[0]);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipefd[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while (rc == 0 && (n = ::read(pipefd[0], buf, sizeof buf)) > 0)
        out.append(buf, std::size_t(n));
    ::close(pipefd[0]);
    int status = -1;
    if (rc == 0)
        ::waitpid(pid, &status, 0);
    // The code is -1 when the spawn failed or the program died from a signal; without an exitCode
    // pointer any nonzero code throws, with one nothing about the program's status throws.
    const int code = (rc == 0 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    if (exitCode)
        *exitCode = code;
    else if (code != 0)
        throw std::runtime_error("failed: " + argv[0]);
    return out;
}

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened yields an empty string, which the ready check in dvdMedia
    // counts on.
    s << in.rdbuf();
    return s.str();
}

namespace {

void writeFile(const fs::path& p, const std::string& text)
{
    std::ofstream(p) << text;
}

fs::path root()
{
    return fs::path(RIPPER_MEDIA_DIR);
}

void clip(const fs::path& out, const std::string& target, const std::string& size, const std::string& video,
          int seconds, int audioStreams)
{
    const std::string rate = target == "pal-dvd" ? "25" : "30000/1001";
    std::vector<std::string> a = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
                                  "-i", video + "=size=" + size + ":rate=" + rate};
    for (int i = 0; i < audioStreams; ++i) {
        // Input i+1 is a sine tone of 300 + 200·i Hz, so two streams give 300 and 500 Hz; the -t
        // option below bounds these endless lavfi sources.
        a.insert(a.end(), {"-f", "lavfi", "-i", "sine=frequency=" + std::to_string(300 + 200 * i)});
    }
    a.insert(a.end(), {"-map", "0:v"});
    for (int i = 0; i < audioStreams; ++i)
        a.insert(a.end(), {"-map", std::to_string(i + 1) + ":a"});
    a.insert(a.end(), {"-t", std::to_string(seconds), "-target", target, "-s", size, "-b:v", "1500k", "-ac", "1",
                       out.string()});
    runProgram(a);
}

void author(const fs::path& xml, const std::string& format)
{
    // dvdauthor takes the video format from the environment of its own process only.
    runProgram({"env", "VIDEO_FORMAT=" + format, "dvdauthor", "-x", xml.string()});
}

}  // namespace

void makeIso(const fs::path& disc, const fs::path& iso)
{
    runProgram({"genisoimage", "-quiet", "-dvd-video", "-V", "VANTORIA", "-o", iso.string(), disc.string()});
}

namespace {

void build(const fs::path& dir)
{
    fs::create_directories(dir);
    clip(dir / "a.mpg", "ntsc-dvd", "352x240", "testsrc2", 4, 1);
    clip(dir / "b.mpg", "ntsc-dvd", "352x240", "smptebars", 3, 1);
    clip(dir / "c.mpg", "ntsc-dvd", "352x240", "testsrc", 6, 2);
    clip(dir / "p.mpg", "pal-dvd", "352x288", "testsrc", 4, 1);
    // The chapter lists are start times in seconds: "0,2" splits the 4 s clip a into two chapters
    // and "0,2,4" splits the 6 s clip c into three.
    writeFile(dir / "ntsc.xml", "<dvdauthor dest=\"" + (dir / "ntsc").string() + "\"><vmgm/>"
              "<titleset><titles>"
              "<pgc><vob file=\"" + (dir / "a.mpg").string() + "\" chapters=\"0,2\"/></pgc>"
              "<pgc><vob file=\"" + (dir / "b.mpg").string() + "\"/></pgc>"
              "</titles></titleset>"
              "<titleset><titles>"
              "<pgc><vob file=\"" + (dir / "c.mpg").string() + "\" chapters=\"0,2,4\"/></pgc>"
              "</titles></titleset></dvdauthor>");
    writeFile(dir / "pal.xml", "<dvdauthor dest=\"" + (dir / "pal").string() + "\"><vmgm/>"
              "<titleset><titles>"
              "<pgc><vob file=\"" + (dir / "p.mpg").string() + "\" chapters=\"0,2\"/></pgc>"
              "</titles></titleset></dvdauthor>");
    author(dir / "ntsc.xml", "NTSC");
    author(dir / "pal.xml", "PAL");
    makeIso(dir / "ntsc", dir / "ntsc.iso");
}

}  // namespace

const DvdMedia& dvdMedia()
{
    static const DvdMedia media = [] {
        const fs::path dir = root();
        fs::create_directories(dir);
        // Test programs of this folder may start side by side: the first one builds.
        const int lock = ::open((dir / ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
        ::flock(lock, LOCK_EX);
        // The marker is written only after a complete build, so a build cut short is redone, with
        // its partial output folders removed first.
        if (readFile(dir / "ready") != "2") {
            fs::remove_all(dir / "ntsc");
            fs::remove_all(dir / "pal");
            build(dir);
            writeFile(dir / "ready", "2");
        }
        ::flock(lock, LOCK_UN);
        ::close(lock);
        return DvdMedia{dir / "ntsc", dir / "pal", dir / "a.mpg", dir / "ntsc.iso"};
    }();
    return media;
}

fs::path freshFolder(const std::string& name)
{
    // The process id in the path keeps test programs that run side by side out of each other's
    // folders.
    const fs::path p = fs::path(::testing::TempDir()) / ("vt-ripper-" + std::to_string(::getpid())) / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

fs::path copyDisc(const fs::path& disc, const std::string& name)
{
    const fs::path p = freshFolder(name);
    fs::copy(disc, p, fs::copy_options::recursive);
    return p;
}

namespace {
// Removes this program's temporary folders when the tests end.
class TempCleanup : public ::testing::Environment {
public:
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(fs::path(::testing::TempDir()) / ("vt-ripper-" + std::to_string(::getpid())), ec);
    }
};
// Registering at static initialization runs TearDown once after all tests; gtest takes ownership
// of the environment object.
[[maybe_unused]] ::testing::Environment* const cleanup = ::testing::AddGlobalTestEnvironment(new TempCleanup);
}  // namespace

std::vector<TitleListing> lsdvdTitles(const fs::path& disc)
{
    const std::string out = runProgram({"lsdvd", "-x", disc.string()});
    // Example: "Length: 00:00:06.033" gives 0·3600 + 0·60 + 6 + 33/1000 = 6.033 s.
    static const std::regex title(R"(Title: (\d+), Length: (\d+):(\d+):(\d+)\.(\d+) Chapters: (\d+))");
    static const std::regex vts(R"(VTS: (\d+), TTN: (\d+))");
    std::vector<TitleListing> titles;
    std::istringstream in(out);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, title)) {
            TitleListing t;
            t.number = std::stoi(m[1]);
            t.seconds = std::stoi(m[2]) * 3600 + std::stoi(m[3]) * 60 + std::stoi(m[4]) + std::stoi(m[5]) / 1000.0;
            t.chapters = std::stoi(m[6]);
            titles.push_back(t);
        } else if (std::regex_search(line, m, vts) && !titles.empty() && titles.back().titleSet == 0) {
            titles.back().titleSet = std::stoi(m[1]);
            titles.back().titleInSet = std::stoi(m[2]);
        }
    }
    return titles;
}

StreamTimes videoTimes(const fs::path& file)
{
    const std::string out = runProgram({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                        "stream=start_time,duration", "-of", "default=nw=1", file.string()});
    StreamTimes t;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // rfind at position 0 is a prefix test; 11 and 9 are the lengths of the two prefixes, and
        // a field missing from the output stays at -1.
        if (line.rfind("start_time=", 0) == 0)
            t.start = std::stod(line.substr(11));
        else if (line.rfind("duration=", 0) == 0)
            t.duration = std::stod(line.substr(9));
    }
    return t;
}

std::vector<std::string> audioStreamIds(const fs::path& file)
{
    const std::string out = runProgram({"ffprobe", "-v", "error", "-select_streams", "a", "-show_entries",
                                        "stream=id", "-of", "csv=p=0", file.string()});
    std::vector<std::string> ids;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines, such as a trailing one, are skipped.
        if (!line.empty())
            ids.push_back(line);
    }
    return ids;
}

}  // namespace vt::test
