#include "DamagedDiscs.h"

#include "Media.h"

#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

namespace vt::test {

namespace fs = std::filesystem;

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
    for (std::size_t i = 0; i < 4; ++i)
        data[offset + i] = char((value >> (24 - 8 * i)) & 0xFF);
}

void writeFileBytes(const fs::path& p, const std::string& data)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << data;
    if (!out.flush())
        throw std::runtime_error("cannot write " + p.string());
}

namespace {

constexpr std::size_t kSector = 2048;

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
    const std::size_t pgc = pgcit + readBe32(data, pgcit + 8 + 4);  // start byte of the first chain
    if (pgc + 0xE6 > data.size())
        throw std::runtime_error("no program chain in " + ifo.string());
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
        const bool nav = p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == 0xBA && p[0x400] == 0 && p[0x401] == 0 &&
                         p[0x402] == 1 && p[0x403] == 0xBF && p[0x406] == 1;
        if (nav) {
            writeBe32(data, off + 0x407 + 8, value);  // after the SCR and the nav pack's own address
            ++changed;
        }
    }
    if (changed == 0)
        throw std::runtime_error("no nav pack in " + vob.string());
    writeFileBytes(vob, data);
}

std::vector<DamagedDisc> build()
{
    const fs::path source = dvdMedia().ntsc;
    const fs::path root = freshFolder("damaged");
    auto copy = [&](const std::string& folder) {
        const fs::path p = root / folder;
        fs::copy(source, p, fs::copy_options::recursive);
        return p;
    };
    std::vector<DamagedDisc> discs;

    {
        const fs::path d = copy("badchain");
        const std::size_t at = firstChainCommandCount(d / "VIDEO_TS" / "VTS_02_0.IFO");
        patchByte(d / "VIDEO_TS" / "VTS_02_0.IFO", at, 0xFF);
        patchByte(d / "VIDEO_TS" / "VTS_02_0.BUP", at, 0xFF);
        discs.push_back({"bad program chain", d, true, 3, 0, "VTS_02_0.IFO"});
    }
    {
        const fs::path d = copy("cutifo");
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
        if (::mkfifo((d / "VIDEO_TS" / "VTS_01_1.VOB").c_str(), 0644) != 0)
            throw std::runtime_error("mkfifo");
        discs.push_back({"pipe as VOB", d, true, 1, 0, "VTS_01_1.VOB"});
    }
    {
        const fs::path d = copy("missingvob");
        fs::remove(d / "VIDEO_TS" / "VTS_01_1.VOB");
        discs.push_back({"missing VOB", d, true, 1, 0, "VTS_01_1.VOB"});
    }
    return discs;
}

}  // namespace

const std::vector<DamagedDisc>& damagedDiscs()
{
    static const std::vector<DamagedDisc> discs = build();
    return discs;
}

}  // namespace vt::test
