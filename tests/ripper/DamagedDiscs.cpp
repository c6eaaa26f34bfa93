/*
 * Builds damaged copies of a DVD folder for tests by patching single bytes, cutting or removing
 * files, or swapping a VOB for a named pipe. Most edits read a table's sector from a fixed offset
 * of an IFO (0xC4, 0xC8, 0xCC or 0xE4), multiply it by 2048 and follow offsets inside that table.
 * The big-endian helpers throw rather than read or write outside the data, so a layout that
 * differs from the expected one stops the build instead of corrupting memory. Edits to a title set
 * IFO are made to its BUP as well. damagedDiscs builds the whole table once, on its first call.
 */
#include "DamagedDiscs.h"

#include "Media.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace vt::test {

namespace fs = std::filesystem;

// Bytes are taken as unsigned char before shifting, so a byte of 0x80 or above adds its own value
// instead of a sign-extended one; for example, bytes 00 00 08 00 give 0x800.
unsigned readBe32(const std::string& data, std::size_t offset)
{
    if (offset + 4 > data.size())
        throw std::runtime_error("read past the end of the data");
    unsigned v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(data[offset + i]);
    return v;
}

void writeBe32(std::string& data, std::size_t offset, unsigned value)
{
    if (offset + 4 > data.size())
        throw std::runtime_error("write past the end of the data");
    // The shift goes 24, 16, 8, 0, so the most significant byte lands at offset and the least at
    // offset + 3.
    for (std::size_t i = 0; i < 4; ++i)
        data[offset + i] = char((value >> (24 - 8 * i)) & 0xFF);
}

void writeFileBytes(const fs::path& p, const std::string& data)
{
    // The file is truncated, so its new size is data.size(); operator<< on a std::string writes
    // every byte, zero bytes included.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << data;
    if (!out.flush())
        throw std::runtime_error("cannot write " + p.string());
}

namespace {

// Every IFO table pointer used below is a sector number, and every VOB pack is this size.
constexpr std::size_t kSector = 2048;

unsigned readBe16(const std::string& data, std::size_t offset)
{
    // Reads the four bytes at offset and keeps their upper two, so it throws when fewer than four
    // bytes remain even though only two are used.
    return readBe32(data, offset) >> 16;
}

std::string ifoOf(const fs::path& disc, int titleSet)
{
    char name[16];
    std::snprintf(name, sizeof name, "VTS_%02d_0.IFO", titleSet);
    return readFile(disc / "VIDEO_TS" / name);
}

}  // namespace

// The VIDEO_TS.IFO title table gives the title's title set and its number within that set. The
// chapter table of that set's IFO gives each chapter's program chain, and each chain's table lists
// its cells. Each chain is read once, even when several chapters name it. titleSetOut, when not
// null, receives the title set number.
std::vector<CellSectors> titleCellSectors(const fs::path& disc, int title, int* titleSetOut)
{
    const std::string vmg = readFile(disc / "VIDEO_TS" / "VIDEO_TS.IFO");
    const std::size_t titles = std::size_t(readBe32(vmg, 0xC4)) * kSector;  // title table
    // The first 16 bits of the title table hold the number of titles, and titles are numbered from
    // 1.
    if (title < 1 || unsigned(title) > readBe16(vmg, titles))
        throw std::runtime_error("no title " + std::to_string(title));
    // Entries are 12 bytes and start 8 bytes in, so title 2's entry begins at titles + 20.
    const std::size_t entry = titles + 8 + 12 * std::size_t(title - 1);
    const int titleSet = static_cast<unsigned char>(vmg[entry + 6]);
    const unsigned inSet = static_cast<unsigned char>(vmg[entry + 7]);
    if (titleSetOut)
        *titleSetOut = titleSet;

    const std::string ifo = ifoOf(disc, titleSet);
    const std::size_t ptt = std::size_t(readBe32(ifo, 0xC8)) * kSector;  // chapter table
    const std::size_t from = ptt + readBe32(ifo, ptt + 8 + 4 * (inSet - 1));
    // A title's chapter entries run up to the start of the next title's entries. For the last
    // title, they run to the table's last byte, read at ptt + 4, plus one. With 2 titles in the
    // set, title 1 stops where title 2's offset points.
    const std::size_t to = inSet < readBe16(ifo, ptt) ? ptt + readBe32(ifo, ptt + 8 + 4 * inSet)
                                                      : ptt + readBe32(ifo, ptt + 4) + 1;
    std::vector<unsigned> chains;
    for (std::size_t c = from; c + 4 <= to; c += 4) {
        // Each chapter entry is 4 bytes, and its upper 16 bits are the program chain number; an
        // entry of 0x00020001 gives chain 2.
        const unsigned pgcn = readBe16(ifo, c);
        if (std::find(chains.begin(), chains.end(), pgcn) == chains.end())
            chains.push_back(pgcn);
    }
    const std::size_t pgcit = std::size_t(readBe32(ifo, 0xCC)) * kSector;
    std::vector<CellSectors> cells;
    for (unsigned pgcn : chains) {
        // Chain entries are 8 bytes from pgcit + 8, and the chain's offset from pgcit sits in
        // their last four bytes.
        const std::size_t pgc = pgcit + readBe32(ifo, pgcit + 8 + 8 * (pgcn - 1) + 4);
        const unsigned count = static_cast<unsigned char>(ifo[pgc + 3]);
        // The offset at 0xE8 of a chain leads to its cell playback table; byte 3 of the chain is
        // its cell count.
        const std::size_t playback = pgc + readBe16(ifo, pgc + 0xE8);
        for (unsigned i = 0; i < count; ++i)  // 24 bytes a cell: its first sector at 8, its last at 20
            cells.push_back({readBe32(ifo, playback + 24 * i + 8), readBe32(ifo, playback + 24 * i + 20)});
    }
    return cells;
}

void setChapters(const fs::path& disc, int titleSet, int titleInSet,
                 const std::vector<std::pair<unsigned, unsigned>>& chapters)
{
    for (const char* ext : {"IFO", "BUP"}) {
        char name[16];
        std::snprintf(name, sizeof name, "VTS_%02d_0.%s", titleSet, ext);
        std::string ifo = readFile(disc / "VIDEO_TS" / name);
        const std::size_t ptt = std::size_t(readBe32(ifo, 0xC8)) * kSector;
        // New entries are written one after another from the title's first chapter entry. The
        // table's counts and offsets are left unchanged, so the caller passes exactly as many
        // chapters as the title has. Each entry packs the chain number into the upper 16 bits and
        // the program number into the lower 16.
        std::size_t at = ptt + readBe32(ifo, ptt + 8 + 4 * std::size_t(titleInSet - 1));
        for (const auto& [pgcn, pgn] : chapters) {
            writeBe32(ifo, at, pgcn << 16 | pgn);
            at += 4;
        }
        writeFileBytes(disc / "VIDEO_TS" / name, ifo);
    }
}

void setChainEntry(const fs::path& disc, int titleSet, int pgcn, unsigned char entry)
{
    for (const char* ext : {"IFO", "BUP"}) {
        char name[16];
        std::snprintf(name, sizeof name, "VTS_%02d_0.%s", titleSet, ext);
        std::string ifo = readFile(disc / "VIDEO_TS" / name);
        const std::size_t pgcit = std::size_t(readBe32(ifo, 0xCC)) * kSector;
        // The first byte of the chain's 8-byte entry; at() throws if the entry lies outside the
        // file.
        ifo.at(pgcit + 8 + 8 * std::size_t(pgcn - 1)) = char(entry);
        writeFileBytes(disc / "VIDEO_TS" / name, ifo);
    }
}

int markScrambled(const fs::path& vob, std::size_t first, std::size_t count)
{
    std::string data = readFile(vob);
    int marked = 0;
    // The loop stops after count packs or at the last whole pack of the file, whichever comes
    // first. With first 0 and count 16, it visits the packs at byte 0 through byte 30720.
    for (std::size_t off = first * kSector; off + kSector <= data.size() && off < (first + count) * kSector;
         off += kSector) {
        auto* pack = reinterpret_cast<unsigned char*>(data.data() + off);
        // Data starts after the 14-byte pack header plus the stuffing length held in the low three
        // bits of byte 13. pos + 3 is then the stream id byte of the first packet, and pos + 6 is
        // the flags byte whose 0x10 bit is set.
        const std::size_t pos = 14 + (pack[13] & 7);
        if (pack[pos + 3] == 0xE0 || pack[pos + 3] == 0xBD || pack[pos + 3] == 0xC0) {
            pack[pos + 6] |= 0x10;
            ++marked;
        }
    }
    writeFileBytes(vob, data);
    return marked;
}

std::vector<unsigned> vobuStarts(const fs::path& disc, int titleSet)
{
    const std::string ifo = ifoOf(disc, titleSet);
    const std::size_t map = std::size_t(readBe32(ifo, 0xE4)) * kSector;
    std::vector<unsigned> starts;
    // The map's first four bytes give its last byte relative to map, and entries follow from map +
    // 4. A value of 11 gives two entries, at map + 4 and map + 8.
    for (std::size_t off = map + 4; off + 4 <= map + readBe32(ifo, map) + 1; off += 4)
        starts.push_back(readBe32(ifo, off));
    return starts;
}

namespace {

void patchByte(const fs::path& file, std::size_t offset, unsigned char value)
{
    std::string data = readFile(file);
    if (offset >= data.size())
        throw std::runtime_error("patch past the end of " + file.string());
    data[offset] = char(value);
    writeFileBytes(file, data);
}

// Where one byte 0xFF makes libdvdread drop the first program chain of a title set IFO: the high
// byte of the count of post commands in the chain's command table.
std::size_t firstChainCommandCount(const fs::path& ifo)
{
    const std::string data = readFile(ifo);
    const std::size_t pgcit = std::size_t(readBe32(data, 0xCC)) * kSector;
    // pgcit + 8 is the first chain's 8-byte entry, and its last four bytes hold the chain's offset
    // from pgcit.
    const std::size_t pgc = pgcit + readBe32(data, pgcit + 8 + 4);  // start byte of the first chain
    if (pgc + 0xE6 > data.size())
        throw std::runtime_error("no program chain in " + ifo.string());
    // The 16-bit offset at 0xE4 of the chain leads to its command table, where byte 2 holds the
    // high byte named above. An offset of 0xEC returns pgc + 0xEE.
    const std::size_t commands = (static_cast<unsigned char>(data[pgc + 0xE4]) << 8) |
                                 static_cast<unsigned char>(data[pgc + 0xE5]);
    return pgc + commands + 2;
}

// Every entry of the VOBU address map of a title set IFO (or BUP) set to value.
void fillVobuMap(const fs::path& ifo, unsigned value)
{
    std::string data = readFile(ifo);
    const std::size_t map = std::size_t(readBe32(data, 0xE4)) * kSector;  // its sector in the IFO
    const std::size_t lastByte = readBe32(data, map);
    for (std::size_t off = map + 4; off + 4 <= map + lastByte + 1; off += 4)
        writeBe32(data, off, value);
    writeFileBytes(ifo, data);
}

// The end address of every VOBU (in the DSI packet of its nav pack) set to value.
void fillVobuEnds(const fs::path& vob, unsigned value)
{
    std::string data = readFile(vob);
    int changed = 0;
    for (std::size_t off = 0; off + kSector <= data.size(); off += kSector) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data() + off);
        // A nav pack is recognised by a pack start code at byte 0, a packet with stream id 0xBF at
        // 0x400, and a first data byte of 1 at 0x406.
        const bool nav = p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == 0xBA && p[0x400] == 0 && p[0x401] == 0 &&
                         p[0x402] == 1 && p[0x403] == 0xBF && p[0x406] == 1;
        if (nav) {
            writeBe32(data, off + 0x407 + 8, value);  // after the SCR and the nav pack's own address
            ++changed;
        }
    }
    // Throws instead of writing the file unchanged, so a disc without nav packs cannot be listed
    // as damaged when it is not.
    if (changed == 0)
        throw std::runtime_error("no nav pack in " + vob.string());
    writeFileBytes(vob, data);
}

std::vector<DamagedDisc> build()
{
    const fs::path source = dvdMedia().ntsc;
    const fs::path root = freshFolder("damaged");
    // Each case gets its own full copy of the source disc under a fresh folder, so no two damages
    // share a folder.
    auto copy = [&](const std::string& folder) {
        const fs::path p = root / folder;
        fs::copy(source, p, fs::copy_options::recursive);
        return p;
    };
    std::vector<DamagedDisc> discs;

    {
        const fs::path d = copy("badchain");
        const std::size_t at = firstChainCommandCount(d / "VIDEO_TS" / "VTS_02_0.IFO");
        // The IFO and the BUP get the same byte, so the backup offers no intact copy of the chain
        // to fall back on.
        patchByte(d / "VIDEO_TS" / "VTS_02_0.IFO", at, 0xFF);
        patchByte(d / "VIDEO_TS" / "VTS_02_0.BUP", at, 0xFF);
        discs.push_back({"bad program chain", d, true, 3, 0, "VTS_02_0.IFO"});
    }
    {
        const fs::path d = copy("cutifo");
        // VIDEO_TS.IFO is cut to its first 3000 bytes, leaving its BUP in place.
        fs::resize_file(d / "VIDEO_TS" / "VIDEO_TS.IFO", 3000);
        discs.push_back({"cut VIDEO_TS.IFO", d, false, 1, 0, "VIDEO_TS.IFO"});
    }
    {
        const fs::path d = copy("cutifonobup");
        fs::resize_file(d / "VIDEO_TS" / "VIDEO_TS.IFO", 3000);
        fs::remove(d / "VIDEO_TS" / "VIDEO_TS.BUP");
        discs.push_back({"cut VIDEO_TS.IFO, no BUP", d, false, 1, 0, "VIDEO_TS.IFO"});
    }
    {
        const fs::path d = copy("loopingmap");
        fillVobuMap(d / "VIDEO_TS" / "VTS_01_0.IFO", 0xFFFFFF00);
        fillVobuMap(d / "VIDEO_TS" / "VTS_01_0.BUP", 0xFFFFFF00);
        fillVobuEnds(d / "VIDEO_TS" / "VTS_01_1.VOB", 0xFFFFFFFF);
        discs.push_back({"looping VOBU map", d, true, 1, 1.0, "VTS_01_1.VOB"});
    }
    {
        const fs::path d = copy("pipevob");
        fs::remove(d / "VIDEO_TS" / "VTS_01_1.VOB");
        // Opening this pipe for reading blocks until a writer appears, and none ever does.
        if (::mkfifo((d / "VIDEO_TS" / "VTS_01_1.VOB").c_str(), 0644) != 0)
            throw std::runtime_error("mkfifo");
        discs.push_back({"pipe as VOB", d, true, 1, 0, "VTS_01_1.VOB"});
    }
    {
        const fs::path d = copy("missingvob");
        fs::remove(d / "VIDEO_TS" / "VTS_01_1.VOB");
        discs.push_back({"missing VOB", d, true, 1, 0, "VTS_01_1.VOB"});
    }
    {
        const fs::path d = copy("chaptersatone");
        setChapters(d, 1, 1, {{1, 1}, {1, 1}});
        discs.push_back({"chapters all at program 1", d, true, 1, 0, "VTS_01_0.IFO", true});
    }
    {
        const fs::path d = copy("foreignchain");
        setChapters(d, 1, 1, {{1, 1}, {2, 1}});
        discs.push_back({"chapter in another title's chain", d, true, 1, 0, "VTS_01_0.IFO"});
    }
    {
        const fs::path d = copy("titletwice");
        for (const char* name : {"VIDEO_TS.IFO", "VIDEO_TS.BUP"}) {
            const fs::path file = d / "VIDEO_TS" / name;
            const std::string data = readFile(file);
            // Title 2's entry of the title table: its place in its title set at byte 7.
            patchByte(file, std::size_t(readBe32(data, 0xC4)) * kSector + 8 + 12 + 7, 1);
        }
        discs.push_back({"title named twice", d, true, 2, 0, "VIDEO_TS.IFO"});
    }
    {
        const fs::path d = copy("zeroedcell");
        // The cell sectors are used as sector offsets into VTS_02_1.VOB, both ends included. If a
        // cell runs from sector 100 to 109, bytes 204800 to 225279 are zeroed.
        const CellSectors cell = titleCellSectors(d, 3).at(1);
        std::string vob = readFile(d / "VIDEO_TS" / "VTS_02_1.VOB");
        std::fill(vob.begin() + std::ptrdiff_t(cell.first * kSector), vob.begin() + std::ptrdiff_t((cell.last + 1) * kSector), 0);
        writeFileBytes(d / "VIDEO_TS" / "VTS_02_1.VOB", vob);
        discs.push_back({"zeroed cell", d, true, 3, 2.0, "VTS_02_1.VOB"});
    }
    {
        const fs::path d = copy("novtsifo");
        fs::remove(d / "VIDEO_TS" / "VTS_02_0.IFO");
        fs::remove(d / "VIDEO_TS" / "VTS_02_0.BUP");
        discs.push_back({"no title set IFO", d, true, 3, 0, "VTS_02_0.IFO"});
    }
    return discs;
}

}  // namespace

const std::vector<DamagedDisc>& damagedDiscs()
{
    // The function-local static is built on the first call and shared by all later ones. If build
    // throws, the exception reaches the caller and the next call tries again.
    static const std::vector<DamagedDisc> discs = build();
    return discs;
}

}  // namespace vt::test
