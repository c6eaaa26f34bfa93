#pragma once
// DVD folders damaged the way an interrupted copy or a scratched disc damages them, made at test
// time from copies of the authored two-title-set NTSC disc (see Media.h). Built once per test
// program, below its temporary folder; tests read them and must not change them.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vt::test {

struct DamagedDisc {
    std::string name;             // what is wrong, for test traces
    std::filesystem::path path;   // the disc folder (it holds VIDEO_TS)
    bool opens = true;            // whether the disc's title list can be read at all
    int title = 1;                // a title whose extraction meets the damage
    double startSeconds = 0;      // a start time that leads that extraction into the damage
    std::string damagedFile;      // the disc file that a message about the damage names
    bool completes = false;       // the damage costs nothing: the title extracts whole, as its cells
};

// The table of damaged discs:
//  - "bad program chain": one byte 0xFF in the command table of the program chain of title 3
//    (at 0x10FE of VTS_02_0.IFO and of its BUP), so that libdvdread drops that chain; the titles
//    of title set 1 are intact.
//  - "cut VIDEO_TS.IFO": the file cut to 3000 bytes, its BUP intact.
//  - "cut VIDEO_TS.IFO, no BUP": the same with VIDEO_TS.BUP gone.
//  - "looping VOBU map": every VOBU address map entry of title set 1 (IFO and BUP) is 0xFFFFFF00
//    and every nav pack of VTS_01_1.VOB gives 0xFFFFFFFF as its end address, so that following
//    the VOBUs never advances; met when an extraction starts inside a cell.
//  - "pipe as VOB": VTS_01_1.VOB is a named pipe that nobody writes to.
//  - "missing VOB": VTS_01_1.VOB is gone.
//  - "chapters all at program 1": both chapters of title 1 name program 1 of its chain (IFO and
//    BUP); the title still extracts, each of its cells once.
//  - "chapter in another title's chain": chapter 2 of title 1 names the chain of title 2.
//  - "title named twice": the title table of VIDEO_TS.IFO (and BUP) gives title 2 the place of
//    title 1 in title set 1.
//  - "zeroed cell": every sector of the second cell of title 3 in VTS_02_1.VOB is zero; met when
//    an extraction starts inside that cell.
//  - "no title set IFO": VTS_02_0.IFO and VTS_02_0.BUP are gone.
const std::vector<DamagedDisc>& damagedDiscs();

// The cells of a title as its IFO files list them, read byte by byte without libdvdread: every
// cell of each program chain that the title's chapter map names, in the order the map first
// names them. Sectors of the title set's title VOBs, both ends included. For intact discs.
struct CellSectors {
    unsigned first = 0;
    unsigned last = 0;
};
std::vector<CellSectors> titleCellSectors(const std::filesystem::path& disc, int title, int* titleSet = nullptr);
// The VOBU starts of a title set, from the VOBU address map of its IFO.
std::vector<unsigned> vobuStarts(const std::filesystem::path& disc, int titleSet);

// Sets the chapter map of a title of a set (program chain and program of each chapter; as many
// as it has) and the entry byte of a program chain, in the title set's IFO and its BUP.
void setChapters(const std::filesystem::path& disc, int titleSet, int titleInSet,
                 const std::vector<std::pair<unsigned, unsigned>>& chapters);
void setChainEntry(const std::filesystem::path& disc, int titleSet, int pgcn, unsigned char entry);

// Sets the scrambling mark of the video and audio packs among packs first..first+count-1 of a
// VOB file, as a CSS disc carries it; returns how many it marked.
int markScrambled(const std::filesystem::path& vob, std::size_t first = 0, std::size_t count = 16);

// Big-endian helpers for the disc data, shared by the tests that damage discs.
unsigned readBe32(const std::string& data, std::size_t offset);
void writeBe32(std::string& data, std::size_t offset, unsigned value);
void writeFileBytes(const std::filesystem::path& p, const std::string& data);

}  // namespace vt::test
