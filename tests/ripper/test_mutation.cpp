// Seeded mutations of the authored two-title-set disc: each copy has some of its IFO, BUP and VOB
// files cut short or changed in a few bytes. The title scan and the extraction of every title run
// on each copy in a child process of their own, built with the address and undefined-behaviour
// sanitizers: no copy may crash them, hang them or draw a sanitizer report, none of the disc's
// files may change, and no extraction that completes may hold more than the title's cells on the
// intact disc (damage that makes a title take in other data must fail it or cost data, never add).
//
//   ripper_mutation_tests [--seed=N] [--count=N]    (defaults: seed 1, 100 copies)
//
// The same program is built as build/bench/disc-mutation for longer runs by hand. A failure
// names the seed and the copy, so that it reproduces.
#include "DamagedDiscs.h"
#include "InChild.h"
#include "Media.h"
#include "ripper/DvdDisc.h"
#include "ripper/DvdError.h"
#include "ripper/Extraction.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <memory>
#include <sstream>
#include <string_view>

using namespace vt::ripper;
using namespace vt::test;
namespace fs = std::filesystem;

namespace {

uint64_t gSeed = 1;
int gCount = 100;
constexpr double kChildSeconds = 30;  // a hang, on a machine however loaded

constexpr int kAtOnce = 6;  // children at a time

std::size_t hashOf(const std::string& data)
{
    return std::hash<std::string_view>()(data);
}

// The disc's files and a hash of each, by name.
std::map<std::string, std::size_t> hashes(const fs::path& videoTs)
{
    std::map<std::string, std::size_t> h;
    for (const auto& f : fs::directory_iterator(videoTs))
        h[f.path().filename().string()] = hashOf(readFile(f.path()));
    return h;
}

void writeBytes(const fs::path& p, const std::string& data)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc) << data;
}

// A byte among the first entries of a table that says what a title is made of: the title table of
// VIDEO_TS.IFO (the title set and the number in it of each title); the chapter map or the program
// chain table of a title set IFO. Anywhere in the file when the table's pointer is damaged.
std::size_t titleTableByte(const std::string& data, bool vmg, std::mt19937_64& rng)
{
    const std::size_t pointer = vmg ? 0xC4 : (rng() % 2 ? 0xC8 : 0xCC);
    const std::size_t table = pointer + 4 <= data.size() ? std::size_t(readBe32(data, pointer)) * 2048 : 0;
    return (table + rng() % 32) % data.size();
}

// Changes one copy of the disc and tells how.
std::string mutate(const fs::path& videoTs, std::mt19937_64& rng)
{
    const std::vector<std::string> info = {"VIDEO_TS.IFO", "VTS_01_0.IFO", "VTS_02_0.IFO"};
    const std::vector<std::string> video = {"VTS_01_1.VOB", "VTS_02_1.VOB"};
    auto pick = [&](std::size_t n) { return std::size_t(rng() % n); };
    std::ostringstream told;
    const int changes = 1 + int(rng() % 3);
    for (int i = 0; i < changes; ++i) {
        const bool vob = rng() % 4 == 0;
        std::string name = vob ? video[pick(video.size())] : info[pick(info.size())];
        // An IFO change often goes to its backup too, so that libdvdread cannot fall back on it.
        const int where = vob ? 0 : int(rng() % 3);  // 0: the file, 1: its backup, 2: both
        if (where == 1)
            name.replace(name.size() - 3, 3, "BUP");
        const fs::path file = videoTs / name;
        std::string data = readFile(file);
        if (data.empty())
            continue;
        if (rng() % 3 == 0) {
            // Cut short; an IFO often at or near a sector boundary.
            std::size_t size = std::size_t(rng() % data.size());
            if (!vob && rng() % 2 == 0)
                size = size / 2048 * 2048 + (rng() % 2 ? 0 : rng() % 16);
            data.resize(std::min(size, data.size()));
            told << name << " cut to " << size << "; ";
        } else {
            const int bytes = 1 + int(rng() % 8);
            told << name << " bytes";
            for (int b = 0; b < bytes; ++b) {
                std::size_t at = std::size_t(rng() % data.size());
                if (vob && rng() % 2 == 0)
                    at = at / 2048 * 2048 + 0x400 + rng() % 0x400;  // into the DSI of a pack
                if (!vob && rng() % 2 == 0)
                    at = rng() % std::min<std::size_t>(data.size(), 0x1200);  // the header and first tables
                else if (!vob && rng() % 3 == 0)
                    at = titleTableByte(data, name.rfind("VIDEO_TS", 0) == 0, rng);
                at = std::min(at, data.size() - 1);
                const uint8_t values[] = {0x00, 0xFF, 0x01, 0x80, uint8_t(rng())};
                data[at] = char(values[rng() % 5]);
                told << " " << at << "=" << unsigned(uint8_t(data[at]));
            }
            told << "; ";
        }
        writeBytes(file, data);
        if (where == 2) {
            std::string backup = name;
            backup.replace(backup.size() - 3, 3, "BUP");
            writeBytes(videoTs / backup, data);
            told << "(and " << backup << ") ";
        }
    }
    return told.str();
}

// The disc work that the program does on a disc, in the child: what it came to, as text.
std::string discWork(const fs::path& disc, const fs::path& out)
{
    std::ostringstream r;
    DvdDisc::identityOf(disc.string());
    int titles = 3;
    try {
        const DvdDisc d(disc.string());
        titles = int(d.titles().size());
        r << "titles " << titles << ":";
        for (const TitleInfo& t : d.titles())
            r << " " << t.seconds << (t.damaged ? " (" + t.damage + ")" : "");
        r << "\n";
    } catch (const DvdError& e) {
        r << "refused: " << e.what() << "\n";
    }
    std::atomic<bool> stop{false};
    // Every title whole; a part of a title of each title set, which looks for VOBU boundaries.
    for (int t = 1; t <= std::min(titles, 4); ++t) {
        for (int part = 0; part < (t == 1 || t == 3 ? 2 : 1); ++part) {
            RipRequest request;
            request.source = disc.string();
            request.title = t;
            request.output = out.string();
            if (part == 1) {
                request.range.startSeconds = 1.5;
                request.range.lengthSeconds = 1;
                request.audioStream = 1;
            }
            const RipResult result = extractTitle(request, stop, {});
            r << "title " << t << (part ? " part" : "") << ": " << int(result.outcome) << " " << result.bytesWritten
              << " " << result.message << "\n";
        }
    }
    return r.str();
}

// The bytes that each title of the intact disc holds in its cells, read from its IFO files.
std::map<int, uint64_t> titleBytes(const fs::path& disc)
{
    std::map<int, uint64_t> bytes;
    for (const TitleListing& t : lsdvdTitles(disc)) {
        for (const CellSectors& c : titleCellSectors(disc, t.number))
            bytes[t.number] += (uint64_t(c.last) - c.first + 1) * 2048;
    }
    return bytes;
}

// The completed extractions of a child's report that wrote more than their title holds.
std::string oversized(const std::string& report, const std::map<int, uint64_t>& limits)
{
    std::ostringstream found;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        int title = 0;
        int outcome = -1;
        unsigned long long bytes = 0;
        const std::size_t colon = line.find(": ");
        if (line.rfind("title ", 0) != 0 || colon == std::string::npos ||
            std::sscanf(line.c_str() + 6, "%d", &title) != 1 ||
            std::sscanf(line.c_str() + colon + 2, "%d %llu", &outcome, &bytes) != 2)
            continue;
        const auto limit = limits.find(title);
        if (outcome == int(RipOutcome::Completed) && (limit == limits.end() || bytes > limit->second))
            found << line << " (the title holds " << (limit == limits.end() ? 0 : limit->second) << " bytes)\n";
    }
    return found.str();
}

bool sanitizerReport(const std::string& errors)
{
    for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer"}) {
        if (errors.find(mark) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace

TEST(DiscMutations, NeitherCrashNorHangNorSanitizerReportNorChangedFiles)
{
    const fs::path source = dvdMedia().ntsc;
    const auto sourceHashes = hashes(source / "VIDEO_TS");
    const std::map<int, uint64_t> limits = titleBytes(source);
    ASSERT_EQ(limits.size(), 3u);
    const fs::path work = freshFolder("mutations");
    std::mt19937_64 rng(gSeed);
    int refused = 0;
    int extracted = 0;
    struct Copy {
        int index = 0;
        fs::path disc;
        std::string how;
        std::map<std::string, std::size_t> before;
        std::unique_ptr<Child> child;
    };
    for (int first = 0; first < gCount; first += kAtOnce) {
        std::vector<Copy> batch;
        for (int i = first; i < std::min(gCount, first + kAtOnce); ++i) {
            Copy c;
            c.index = i;
            c.disc = work / ("disc" + std::to_string(i - first));
            const fs::path out = work / ("out" + std::to_string(i - first));
            fs::remove_all(c.disc);
            fs::remove_all(out);
            fs::create_directories(out);
            fs::copy(source, c.disc, fs::copy_options::recursive);
            c.how = mutate(c.disc / "VIDEO_TS", rng);
            c.before = hashes(c.disc / "VIDEO_TS");
            c.child = std::make_unique<Child>([disc = c.disc, out] { return discWork(disc, out / "rip.mpg"); },
                                              kChildSeconds);
            batch.push_back(std::move(c));
        }
        for (Copy& c : batch) {
            const ChildEnd end = c.child->finish();
            SCOPED_TRACE(testing::Message() << "seed " << gSeed << ", copy " << c.index << ": " << c.how);
            ASSERT_FALSE(end.timedOut) << end.describe();
            ASSERT_EQ(end.signal, 0) << end.describe();
            ASSERT_FALSE(sanitizerReport(end.errors)) << end.describe();
            ASSERT_EQ(end.exitCode, 0) << end.describe();
            EXPECT_EQ(hashes(c.disc / "VIDEO_TS"), c.before);
            EXPECT_EQ(oversized(end.result, limits), "") << end.result;
            refused += end.result.rfind("refused", 0) == 0;
            std::istringstream lines(end.result);
            for (std::string line; std::getline(lines, line);)
                extracted += line.rfind("title ", 0) == 0 && line.find(": 0 ") != std::string::npos;
        }
    }
    EXPECT_EQ(hashes(source / "VIDEO_TS"), sourceHashes);
    // Not a target: what the copies came to, so that a change of the mutations can be judged.
    std::printf("%d copies (seed %llu): %d refused on opening, %d extractions completed\n", gCount,
                static_cast<unsigned long long>(gSeed), refused, extracted);
}

// Leak checks on; a smaller quarantine and shorter allocation stacks keep a hundred short child
// processes quick.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:quarantine_size_mb=8:malloc_context_size=10";
}
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seed=", 7) == 0) {
            gSeed = std::strtoull(argv[i] + 7, nullptr, 10);
        } else if (std::strncmp(argv[i], "--count=", 8) == 0) {
            gCount = std::atoi(argv[i] + 8);
        } else {
            std::fprintf(stderr, "usage: %s [--seed=N] [--count=N]\n", argv[0]);
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
