// step2-run: loads libstep2.so, sends its arguments the way the encoding job
// does ("-hq", "-y" and bare arguments alone, every other "-name value" as a
// pair), runs the conversion and prints how often the library called back.
//
//   step2-run [--lib PATH] OPTIONS...
//
// The library is PATH, else $STEP2_LIBRARY, else libstep2.so in the folder
// above this program's own (build/ for build/bench/step2-run).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

using ClearFn = int32_t (*)();
using SetOptionFn = int32_t (*)(const char *);
using SetOptionValueFn = int32_t (*)(const char *, const char *);
using Callback = int32_t (*)(double, double, int32_t);
using ExecFn = int32_t (*)(Callback);

long g_calls = 0;

int32_t countCall(double, double, int32_t)
{
    ++g_calls;
    return 1;
}

std::string defaultLibrary()
{
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "libstep2.so";
    std::string path(self, size_t(n));
    path = path.substr(0, path.rfind('/')); // build/bench
    path = path.substr(0, path.rfind('/')); // build
    return path + "/libstep2.so";
}

bool isFlag(const char *arg) { return std::strcmp(arg, "-hq") == 0 || std::strcmp(arg, "-y") == 0; }

} // namespace

int main(int argc, char **argv)
{
    int first = 1;
    std::string library;
    if (argc > 2 && std::strcmp(argv[1], "--lib") == 0) {
        library = argv[2];
        first = 3;
    } else if (const char *env = std::getenv("STEP2_LIBRARY"); env && *env) {
        library = env;
    } else {
        library = defaultLibrary();
    }

    void *lib = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::fprintf(stderr, "step2-run: cannot load %s: %s\n", library.c_str(), dlerror());
        return 1;
    }
    auto clear = reinterpret_cast<ClearFn>(dlsym(lib, "ClearConverter"));
    auto setOption = reinterpret_cast<SetOptionFn>(dlsym(lib, "SetOptionA"));
    auto setOptionValue = reinterpret_cast<SetOptionValueFn>(dlsym(lib, "SetOptionValueA"));
    auto exec = reinterpret_cast<ExecFn>(dlsym(lib, "ExecConverter"));
    if (!clear || !setOption || !setOptionValue || !exec) {
        std::fprintf(stderr, "step2-run: %s lacks the converter functions\n", library.c_str());
        dlclose(lib);
        return 1;
    }

    clear();
    int32_t rejected = 0;
    for (int i = first; i < argc; ++i) {
        int32_t r;
        if (argv[i][0] != '-' || isFlag(argv[i])) {
            r = setOption(argv[i]);
        } else if (i + 1 < argc) {
            r = setOptionValue(argv[i], argv[i + 1]);
            ++i;
        } else {
            r = 1;
        }
        if (r != 0)
            std::fprintf(stderr, "step2-run: option rejected: %s\n", argv[i]);
        if (std::strcmp(argv[i], "-hq") != 0) // as in the job, a refused "-hq" still runs
            rejected |= r;
    }
    int32_t result = rejected ? rejected : exec(countCall);
    std::printf("callback calls: %ld\nresult: %d\n", g_calls, int(result));
    dlclose(lib);
    return int(result);
}
