/*
 * Wraps the ripper's extraction in a single call for tests and reads back, byte for byte, the
 * sectors of a title's cells from its title set's first VOB.
 */
#include "RipHelpers.h"

#include "DamagedDiscs.h"
#include "Media.h"
#include "ripper/Packs.h"

#include <cstdio>
#include <vector>

namespace vt::test {

namespace fs = std::filesystem;
using namespace vt::ripper;

RipResult rip(const fs::path& disc, int title, const fs::path& out, RangeRequest range, int audio,
              const ProgressFn& progress, std::atomic<bool>* stop)
{
    RipRequest r;
    r.source = disc.string();
    r.title = title;
    r.range = range;
    r.audioStream = audio;
    r.output = out.string();
    std::atomic<bool> never{false};
    // Without a caller's stop flag, a local flag that is never set stands in.
    return extractTitle(r, stop ? *stop : never, progress);
}

std::string cellBytes(const fs::path& disc, int title)
{
    int titleSet = 0;
    const std::vector<CellSectors> cells = titleCellSectors(disc, title, &titleSet);
    char name[16];
    std::snprintf(name, sizeof name, "VTS_%02d_1.VOB", titleSet);
    const std::string vob = readFile(disc / "VIDEO_TS" / name);
    std::string bytes;
    for (const CellSectors& c : cells)
        bytes += vob.substr(std::size_t(c.first) * kSectorSize, std::size_t(c.last - c.first + 1) * kSectorSize);
    return bytes;
}

}  // namespace vt::test
