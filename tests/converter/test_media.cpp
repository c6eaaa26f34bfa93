/*
 * Before any test runs, ffmpeg builds the shared media into a fresh folder under /tmp, which is
 * removed at the end unless STEP2_KEEP_MEDIA is set. The tests then use these helpers to run
 * outside programs and collect their output, to read stream facts from ffprobe JSON, to number
 * output paths, to list files beside an output and to capture stderr. media, outputPath and
 * captureStderr build on g_dir, which stays empty until the environment's SetUp has run.
 */
#include "test_media.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace step2test {
namespace fs = std::filesystem;

// runProgram looks up argv[0] in PATH and sends stdin and stderr to /dev/null. stdout goes either
// to /dev/null or through a pipe, and its text is appended to stdoutText. The result is the exit
// code, or -1 when the pipe, spawn or wait fails or the child ends by a signal.
int runProgram(const std::vector<std::string> &argv, std::string *stdoutText)
{
    int pipeFds[2] = {-1, -1};
    if (stdoutText && pipe(pipeFds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutText) {
        // In the child, stdout becomes the pipe's write end and both original ends are closed. The
        // read loop sees end of file only once every copy of the write end is gone.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (stdoutText) {
        // The parent must close its own write end before reading, or read would never return 0.
        close(pipeFds[1]);
        if (rc == 0) {
            // All output is read before waitpid, so a child that writes more than the pipe holds
            // is not left blocked.
            char buf[65536];
            ssize_t n;
            while ((n = read(pipeFds[0], buf, sizeof buf)) > 0)
                stdoutText->append(buf, size_t(n));
        }
        close(pipeFds[0]);
    }
    if (rc != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

std::string g_dir;

int ffmpeg(std::vector<std::string> args)
{
    // -y lets each clip overwrite an earlier file of the same name, and -nostdin stops ffmpeg from
    // reading the terminal.
    args.insert(args.begin(), {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"});
    return runProgram(args);
}

std::vector<std::string> lavfi(const std::string &graph) { return {"-f", "lavfi", "-i", graph}; }

// Test pictures and tones; every clip is a few seconds long.
struct MediaEnvironment : ::testing::Environment {
    void SetUp() override
    {
        char pattern[] = "/tmp/step2-tests-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        g_dir = pattern;
        auto make = [](const std::string &name, std::vector<std::string> inputs, std::vector<std::string> encode) {
            std::vector<std::string> args = std::move(inputs);
            args.insert(args.end(), encode.begin(), encode.end());
            args.push_back(media(name));
            ASSERT_EQ(ffmpeg(args), 0) << "could not make " << name;
        };
        // av gives two lavfi inputs: a testsrc picture and a 440 Hz tone of the same length.
        // std::to_string of a double prints six decimals, so av("320x240", "25", 44100, 4) yields
        // "testsrc=d=4.000000:s=320x240:r=25".
        auto av = [](const std::string &size, const std::string &rate, int sampleRate, double seconds) {
            std::vector<std::string> in = lavfi("testsrc=d=" + std::to_string(seconds) + ":s=" + size + ":r=" + rate);
            auto tone = lavfi("sine=f=440:d=" + std::to_string(seconds) + ":sample_rate=" + std::to_string(sampleRate));
            in.insert(in.end(), tone.begin(), tone.end());
            return in;
        };
        make("clip.avi", av("320x240", "25", 44100, 4), {"-c:v", "mpeg4", "-c:a", "libmp3lame", "-ac", "2"});
        make("dvd.mpg", av("720x480", "30000/1001", 48000, 4), {"-target", "ntsc-dvd", "-ac", "2"});
        make("lpcm.mpg", av("720x480", "30000/1001", 48000, 3),
             {"-target", "ntsc-dvd", "-c:a", "pcm_s16be", "-ac", "2"});
        make("mpeg1.mpeg", av("352x240", "30000/1001", 44100, 3),
             {"-c:v", "mpeg1video", "-c:a", "mp2", "-ac", "2", "-f", "mpeg"});
        make("clip.asf", av("320x240", "25", 44100, 3), {"-c:v", "wmv2", "-c:a", "wmav2"});
        make("clip.dv", av("720x480", "30000/1001", 48000, 2),
             {"-pix_fmt", "yuv411p", "-c:v", "dvvideo", "-c:a", "pcm_s16le", "-ac", "2", "-f", "dv"});
        // Two program streams joined byte by byte: the clock starts again half way.
        std::ifstream dvd(media("dvd.mpg"), std::ios::binary);
        // The whole of dvd.mpg is read into memory and written twice, end to end, as joined.mpg.
        std::string bytes((std::istreambuf_iterator<char>(dvd)), std::istreambuf_iterator<char>());
        writeFile(media("joined.mpg"), bytes + bytes);
        make("silent.avi", lavfi("testsrc=d=3:s=320x240:r=25"), {"-c:v", "mpeg4"});
        make("sound.avi", lavfi("sine=d=3"), {"-c:a", "mp2"});
        // Blue borders of 20 (top), 10 (bottom), 40 (left) and 30 (right)
        // pixels round a red picture.
        make("borders.avi",
             lavfi("color=c=blue:s=320x240:r=25:d=1,drawbox=x=40:y=20:w=250:h=210:color=red:t=fill"),
             {"-c:v", "mpeg4", "-q:v", "2"});
    }
    void TearDown() override
    {
        if (!g_dir.empty() && !std::getenv("STEP2_KEEP_MEDIA"))
            fs::remove_all(g_dir);
    }
};

// The environment is registered during static initialisation, so SetUp runs before any test.
// googletest takes ownership of the object.
const auto *g_env = ::testing::AddGlobalTestEnvironment(new MediaEnvironment);

// ffprobe gives sample_rate as a string, so both numbers and numeric strings are accepted. Any
// other JSON value gives 0.
int toInt(const nlohmann::json &v)
{
    if (v.is_number())
        return v.get<int>();
    if (v.is_string())
        return std::atoi(v.get<std::string>().c_str());
    return 0;
}

} // namespace

const std::string &mediaDir() { return g_dir; }

std::string media(const std::string &name) { return g_dir + "/" + name; }

// The counter makes each path unique within the run, so the first call with "progress.avi" gives
// out/1-progress.avi. Any file already at that path is removed.
std::string outputPath(const std::string &name)
{
    static int counter = 0;
    fs::create_directories(g_dir + "/out");
    std::string path = g_dir + "/out/" + std::to_string(++counter) + "-" + name;
    fs::remove(path);
    return path;
}

Probe probe(const std::string &path)
{
    Probe p;
    std::string text;
    // A failed ffprobe, or JSON that cannot be parsed or has no "streams", returns a Probe with ok
    // left at its default.
    if (runProgram({"ffprobe", "-v", "error", "-of", "json", "-show_streams", "-show_format", path}, &text) != 0)
        return p;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.contains("streams"))
        return p;
    for (const auto &st : doc["streams"]) {
        std::string type = st.value("codec_type", "");
        // Only the first video stream and the first audio stream are read; any later streams of
        // either kind are ignored.
        if (type == "video" && p.videoCodec.empty()) {
            p.videoCodec = st.value("codec_name", "");
            p.width = st.value("width", 0);
            p.height = st.value("height", 0);
            p.frameRate = st.value("r_frame_rate", "");
        } else if (type == "audio" && p.audioCodec.empty()) {
            p.audioCodec = st.value("codec_name", "");
            p.sampleRate = st.contains("sample_rate") ? toInt(st["sample_rate"]) : 0;
            p.channels = st.value("channels", 0);
        }
    }
    if (doc.contains("format") && doc["format"].contains("duration"))
        p.duration = std::atof(doc["format"]["duration"].get<std::string>().c_str());
    if (doc.contains("format") && doc["format"].contains("tags"))
        p.brand = doc["format"]["tags"].value("major_brand", "");
    p.ok = true;
    return p;
}

std::vector<uint8_t> firstFrameRgb(const std::string &path)
{
    std::string raw;
    // Decodes only the first picture as packed RGB, three bytes per pixel. The vector is empty
    // when ffmpeg writes nothing.
    runProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt",
                "rgb24", "-"},
               &raw);
    return std::vector<uint8_t>(raw.begin(), raw.end());
}

int64_t fileSize(const std::string &path)
{
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    // A missing or unreadable file gives -1 instead of throwing.
    return ec ? -1 : int64_t(size);
}

void writeFile(const std::string &path, const std::string &bytes)
{
    // The file is truncated and then closed when the temporary stream ends at the semicolon.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> leftoversOf(const std::string &path)
{
    fs::path p(path);
    // Leftovers are names that begin with the output's file name followed by a dot, such as
    // "killed.avi.part". The output itself does not match, and the names come in directory order.
    std::string prefix = p.filename().string() + ".";
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(p.parent_path())) {
        std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(name);
    }
    return names;
}

std::string captureStderr(const std::function<void()> &body)
{
    std::string file = mediaDir() + "/stderr.txt";
    // Text already buffered for stderr is flushed first, so it reaches the real stderr and not the
    // file.
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // File descriptor 2 points at the file while body runs. The saved copy restores it afterwards,
    // and the second flush pushes body's buffered text into the file before that happens.
    dup2(fd, STDERR_FILENO);
    close(fd);
    body();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string testName(std::string text)
{
    // googletest accepts only letters, digits and underscores in parameter names, so every other
    // byte becomes '_'. For example, "29.97" becomes "29_97".
    for (char &c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return text;
}

} // namespace step2test
