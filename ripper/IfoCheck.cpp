#include "IfoCheck.h"

#include <dvdread/ifo_types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <algorithm>
#include <memory>
#include <vector>

namespace vt::ripper {

namespace {

constexpr uint64_t kBlock = 2048;
// Far above any real IFO file (a few hundred kilobytes); a larger one is not read whole.
constexpr int64_t kMaxBlocks = 32768;
constexpr std::size_t kNone = std::size_t(-1);

struct FileCloser {
    void operator()(dvd_file_t* f) const { DVDCloseFile(f); }
};

// The bytes of the file, read as libdvdread reads them (whole blocks).
struct Bytes {
    std::vector<uint8_t> d;
    bool has(uint64_t offset, uint64_t n) const { return offset <= d.size() && n <= d.size() - offset; }
    uint32_t be16(uint64_t o) const { return uint32_t(d[o]) << 8 | d[o + 1]; }
    uint32_t be32(uint64_t o) const { return be16(o) << 16 | be16(o + 2); }
};

// A table that the header of an info file points to by its sector.
struct Table {
    const char* what;
    std::size_t pointer;     // where the header keeps its sector
    bool mandatory;          // libdvdread refuses the file without it
    uint64_t headerSize;     // what libdvdread reads first
    std::size_t lastByteAt;  // where the table's header keeps its last byte; kNone: not kept
    uint64_t entrySize;      // size of an entry counted by the 16 bits at the table's start; 0: none
};

const Table kVmgTables[] = {
    {"title table", offsetof(vmgi_mat_t, tt_srpt), true, TT_SRPT_SIZE, 4, 0},
    {"menu table", offsetof(vmgi_mat_t, vmgm_pgci_ut), false, PGCI_UT_SIZE, 4, PGCI_LU_SIZE},
    {"parental table", offsetof(vmgi_mat_t, ptl_mait), false, PTL_MAIT_SIZE, 4, PTL_MAIT_COUNTRY_SIZE},
    {"title set table", offsetof(vmgi_mat_t, vts_atrt), true, VTS_ATRT_SIZE, 4, 4},
    {"text table", offsetof(vmgi_mat_t, txtdt_mgi), false, TXTDT_MGI_SIZE, kNone, 0},
    {"menu cell table", offsetof(vmgi_mat_t, vmgm_c_adt), false, C_ADT_SIZE, 4, 0},
    {"menu VOBU map", offsetof(vmgi_mat_t, vmgm_vobu_admap), false, VOBU_ADMAP_SIZE, 0, 0},
};

const Table kVtsTables[] = {
    {"chapter table", offsetof(vtsi_mat_t, vts_ptt_srpt), true, VTS_PTT_SRPT_SIZE, 4, 4},
    {"program chain table", offsetof(vtsi_mat_t, vts_pgcit), true, PGCIT_SIZE, 4, PGCI_SRP_SIZE},
    {"menu table", offsetof(vtsi_mat_t, vtsm_pgci_ut), false, PGCI_UT_SIZE, 4, PGCI_LU_SIZE},
    {"time map table", offsetof(vtsi_mat_t, vts_tmapt), false, VTS_TMAPT_SIZE, 4, 4},
    {"menu cell table", offsetof(vtsi_mat_t, vtsm_c_adt), false, C_ADT_SIZE, 4, 0},
    {"menu VOBU map", offsetof(vtsi_mat_t, vtsm_vobu_admap), false, VOBU_ADMAP_SIZE, 0, 0},
    {"cell table", offsetof(vtsi_mat_t, vts_c_adt), true, C_ADT_SIZE, 4, 0},
    {"VOBU map", offsetof(vtsi_mat_t, vts_vobu_admap), true, VOBU_ADMAP_SIZE, 0, 0},
};

// What is wrong with a table, or nullptr.
const char* tableProblem(const Bytes& b, const Table& t)
{
    const uint64_t start = uint64_t(b.be32(t.pointer)) * kBlock;
    if (start == 0)
        return t.mandatory ? "is missing" : nullptr;
    if (!b.has(start, t.headerSize))
        return "lies past the end of the file";
    if (t.lastByteAt == kNone)
        return nullptr;
    const uint64_t size = uint64_t(b.be32(start + t.lastByteAt)) + 1;
    if (size < t.headerSize)
        return "is damaged";
    if (!b.has(start, size))
        return "runs past the end of the file";
    if (t.entrySize && t.headerSize + uint64_t(b.be16(start)) * t.entrySize > size)
        return "counts more entries than it holds";
    return nullptr;
}

// A program chain at byte offset pgc: its own tables must lie in the file, as libdvdread reads them.
bool chainReadable(const Bytes& b, uint64_t pgc)
{
    if (!b.has(pgc, PGC_SIZE))
        return false;
    const uint64_t programs = b.d[pgc + offsetof(pgc_t, nr_of_programs)];
    const uint64_t cells = b.d[pgc + offsetof(pgc_t, nr_of_cells)];
    const uint64_t commands = b.be16(pgc + offsetof(pgc_t, command_tbl_offset));
    if (commands) {
        const uint64_t c = pgc + commands;
        if (!b.has(c, PGC_COMMAND_TBL_SIZE))
            return false;
        const uint64_t n = uint64_t(b.be16(c)) + b.be16(c + 2) + b.be16(c + 4);
        if (n > 255 || !b.has(c + PGC_COMMAND_TBL_SIZE, n * COMMAND_DATA_SIZE))
            return false;
    }
    const uint64_t map = b.be16(pgc + offsetof(pgc_t, program_map_offset));
    const uint64_t playback = b.be16(pgc + offsetof(pgc_t, cell_playback_offset));
    const uint64_t position = b.be16(pgc + offsetof(pgc_t, cell_position_offset));
    return (!map || b.has(pgc + map, programs)) && (!playback || b.has(pgc + playback, cells * 24)) &&
           (!position || b.has(pgc + position, cells * 4));
}

// Every program chain of a program chain table at byte offset pgcit (one whose header and
// entries lie in the file, as tableProblem found) can be read. libdvdread drops a chain that it
// cannot read, and leaks part of it.
bool chainsReadable(const Bytes& b, uint64_t pgcit)
{
    const uint64_t n = b.be16(pgcit);
    if (!b.has(pgcit + PGCIT_SIZE, n * PGCI_SRP_SIZE))
        return false;
    for (uint64_t i = 0; i < n; ++i) {
        if (!chainReadable(b, pgcit + b.be32(pgcit + PGCIT_SIZE + i * PGCI_SRP_SIZE + 4)))
            return false;
    }
    return true;
}

// The same for the chain tables of every language of a menu table at byte offset ut.
bool menuChainsReadable(const Bytes& b, uint64_t ut)
{
    const uint64_t n = b.be16(ut);
    for (uint64_t i = 0; i < n; ++i) {
        const uint64_t pgcit = ut + b.be32(ut + PGCI_UT_SIZE + i * PGCI_LU_SIZE + 4);
        if (!b.has(pgcit, PGCIT_SIZE) || !chainsReadable(b, pgcit))
            return false;
    }
    return true;
}

// The records that some tables point to from their entries, as libdvdread reads them.
bool recordsReadable(const Bytes& b, uint64_t atrt, uint64_t ptlMait, uint64_t tmapt)
{
    if (atrt) {  // the attributes of each title set
        const uint64_t n = b.be16(atrt);
        for (uint64_t i = 0; i < n; ++i) {
            if (!b.has(atrt + b.be32(atrt + VTS_ATRT_SIZE + 4 * i), sizeof(vts_attributes_t)))
                return false;
        }
    }
    if (ptlMait) {  // the parental levels of each country
        const uint64_t countries = b.be16(ptlMait);
        const uint64_t levels = (uint64_t(b.be16(ptlMait + 2)) + 1) * sizeof(pf_level_t);
        for (uint64_t i = 0; i < countries; ++i) {
            if (!b.has(ptlMait + b.be16(ptlMait + PTL_MAIT_SIZE + PTL_MAIT_COUNTRY_SIZE * i + 4), levels))
                return false;
        }
    }
    if (tmapt) {  // the entries of each time map
        const uint64_t n = b.be16(tmapt);
        for (uint64_t i = 0; i < n; ++i) {
            const uint64_t map = tmapt + b.be32(tmapt + VTS_TMAPT_SIZE + 4 * i);
            if (!b.has(map, VTS_TMAP_SIZE) || !b.has(map + VTS_TMAP_SIZE, uint64_t(b.be16(map)) * 4))
                return false;
        }
    }
    return true;
}

}  // namespace

std::string ifoProblem(dvd_reader_t* dvd, int titleSet)
{
    char ifo[16];
    char bup[16];
    if (titleSet == 0) {
        std::snprintf(ifo, sizeof ifo, "VIDEO_TS.IFO");
        std::snprintf(bup, sizeof bup, "VIDEO_TS.BUP");
    } else {
        std::snprintf(ifo, sizeof ifo, "VTS_%02d_0.IFO", titleSet);
        std::snprintf(bup, sizeof bup, "VTS_%02d_0.BUP", titleSet);
    }
    // libdvdread reads the IFO, and its backup only when the IFO cannot be opened.
    std::string name = ifo;
    std::unique_ptr<dvd_file_t, FileCloser> file(DVDOpenFile(dvd, titleSet, DVD_READ_INFO_FILE));
    if (!file) {
        file.reset(DVDOpenFile(dvd, titleSet, DVD_READ_INFO_BACKUP_FILE));
        name = bup;
    }
    if (!file)
        return std::string(ifo) + " is missing, and so is its backup";
    const ssize_t blocks = DVDFileSize(file.get());
    if (blocks <= 0)
        return name + " is empty or cut short";
    Bytes b;
    b.d.resize(std::size_t(std::min<int64_t>(blocks, kMaxBlocks)) * kBlock);
    if (DVDReadBytes(file.get(), b.d.data(), b.d.size()) != ssize_t(b.d.size()))
        return name + " cannot be read";

    const bool vmg = titleSet == 0;
    const char* id = vmg ? "DVDVIDEO-VMG" : "DVDVIDEO-VTS";
    if (std::memcmp(b.d.data(), id, 12) != 0)
        return name + " is damaged (it is not a DVD info file)";
    const uint64_t lastSector = b.be32(vmg ? offsetof(vmgi_mat_t, vmgi_last_sector) : offsetof(vtsi_mat_t, vtsi_last_sector));
    if (!b.has(0, (lastSector + 1) * kBlock))
        return name + " is cut short";

    const Table* begin = vmg ? std::begin(kVmgTables) : std::begin(kVtsTables);
    const Table* end = vmg ? std::end(kVmgTables) : std::end(kVtsTables);
    for (const Table* t = begin; t != end; ++t) {
        if (const char* problem = tableProblem(b, *t))
            return name + " is damaged (its " + t->what + " " + problem + ")";
    }
    auto sectorOf = [&](std::size_t pointer) { return uint64_t(b.be32(pointer)) * kBlock; };
    const bool records = vmg ? recordsReadable(b, sectorOf(offsetof(vmgi_mat_t, vts_atrt)),
                                               sectorOf(offsetof(vmgi_mat_t, ptl_mait)), 0)
                             : recordsReadable(b, 0, 0, sectorOf(offsetof(vtsi_mat_t, vts_tmapt)));
    if (!records)
        return name + " is damaged (one of its tables points past the end of the file)";
    const uint64_t menus = uint64_t(b.be32(vmg ? offsetof(vmgi_mat_t, vmgm_pgci_ut) : offsetof(vtsi_mat_t, vtsm_pgci_ut))) * kBlock;
    if (menus && !menuChainsReadable(b, menus))
        return name + " is damaged (a program chain of its menus cannot be read)";
    if (vmg) {
        const uint64_t firstPlay = b.be32(offsetof(vmgi_mat_t, first_play_pgc));
        if (firstPlay && !chainReadable(b, firstPlay))
            return name + " is damaged (its first program chain cannot be read)";
    } else if (!chainsReadable(b, uint64_t(b.be32(offsetof(vtsi_mat_t, vts_pgcit))) * kBlock)) {
        return name + " is damaged (one of its program chains cannot be read)";
    }
    return {};
}

}  // namespace vt::ripper
