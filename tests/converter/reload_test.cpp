// The program loads and releases the converter library for every run. Here a
// process that does not link FFmpeg itself does the same a few times under the
// leak checker: nothing that a load leaves behind may pile up.
#include <gtest/gtest.h>

#include <cstdint>
#include <dlfcn.h>
#include <filesystem>
#include <sanitizer/lsan_interface.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// environ is passed to posix_spawnp so that ffmpeg gets the test's environment, including the PATH
// used to find it.
extern char **environ;

namespace {
namespace fs = std::filesystem;

using Callback = int32_t (*)(double, double, int32_t);

// The callback always returns 1, so every run goes to the end.
int32_t goOn(double, double, int32_t) { return 1; }

// makeClip writes a 2-second 320x240 test picture with a tone, as MPEG-4 video and MP2 audio. It
// returns true only when the spawn works and ffmpeg exits with 0.
bool makeClip(const std::string &path)
{
    std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                     "testsrc=d=2:s=320x240:r=25", "-f", "lavfi", "-i", "sine=d=2",
                                     "-c:v", "mpeg4", "-c:a", "mp2", path};
    std::vector<char *> args;
    for (std::string &a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    return posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0
        && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <typename F>
F symbol(void *lib, const char *name)
{
    // The result is null when the library has no such name, which the test checks before any call.
    return reinterpret_cast<F>(dlsym(lib, name));
}

TEST(Reload, LoadRunAndReleaseLeaveNothingBehind)
{
    char pattern[] = "/tmp/step2-reload-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string clip = dir + "/clip.avi";
    ASSERT_TRUE(makeClip(clip));

    for (int run = 0; run < 3; ++run) {
        // Each of the three passes loads a fresh handle. RTLD_LOCAL keeps its symbols out of the
        // global namespace, and the handle is closed at the end of the pass.
        void *lib = dlopen(STEP2_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        auto clear = symbol<int32_t (*)()>(lib, "ClearConverter");
        auto option = symbol<int32_t (*)(const char *)>(lib, "SetOptionA");
        auto value = symbol<int32_t (*)(const char *, const char *)>(lib, "SetOptionValueA");
        auto exec = symbol<int32_t (*)(Callback)>(lib, "ExecConverter");
        ASSERT_TRUE(clear && option && value && exec);
        clear();
        const std::string out = dir + "/out" + std::to_string(run) + ".avi";
        // The return codes are ORed together, so the result is 0 only when every call returned 0.
        int32_t options = value("-i", clip.c_str()) | value("-vcodec", "mpeg4") | value("-qscale", "5")
            | value("-s", "176x144") | value("-acodec", "mp3") | value("-ar", "16000") | value("-ac", "1")
            | option("-y") | option(out.c_str());
        EXPECT_EQ(options, 0);
        EXPECT_EQ(exec(goOn), 0);
        EXPECT_TRUE(fs::exists(out));
        EXPECT_EQ(dlclose(lib), 0);
    }
    // __lsan_do_recoverable_leak_check reports leaks without ending the process, and returns
    // nonzero when any were found after the three load and release passes.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "memory left behind by loading and releasing";
    fs::remove_all(dir);
}

} // namespace
