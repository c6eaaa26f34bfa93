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
    return extractTitle(r, stop ? *stop : never, progress);
}

int markScrambled(const fs::path& vob, std::size_t first, std::size_t count)
{
    std::string data = readFile(vob);
    int marked = 0;
    for (std::size_t off = first * kSectorSize; off + kSectorSize <= data.size() && off < (first + count) * kSectorSize;
         off += kSectorSize) {
        auto* pack = reinterpret_cast<uint8_t*>(data.data() + off);
        const std::size_t pos = 14 + (pack[13] & 7);
        if (pack[pos + 3] == 0xE0 || pack[pos + 3] == 0xBD || pack[pos + 3] == 0xC0) {
            pack[pos + 6] |= 0x10;
            ++marked;
        }
    }
    writeFileBytes(vob, data);
    return marked;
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
