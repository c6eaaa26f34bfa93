#pragma once
// DVD folders damaged the way an interrupted copy or a scratched disc damages them, made at test
// time from copies of the authored two-title-set NTSC disc (see Media.h). Built once per test
// program, below its temporary folder; tests read them and must not change them.
#include <filesystem>
#include <string>
#include <vector>

namespace vt::test {

struct DamagedDisc {
    std::string name;             // what is wrong, for test traces
    std::filesystem::path path;   // the disc folder (it holds VIDEO_TS)
    bool opens = true;            // whether the disc's title list can be read at all
    int title = 1;                // a title whose extraction meets the damage
    double startSeconds = 0;      // a start time that leads that extraction into the damage
    std::string damagedFile;      // the disc file that a message about the damage names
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
const std::vector<DamagedDisc>& damagedDiscs();

// Big-endian helpers for the disc data, shared by the tests that damage discs.
unsigned readBe32(const std::string& data, std::size_t offset);
void writeBe32(std::string& data, std::size_t offset, unsigned value);
void writeFileBytes(const std::filesystem::path& p, const std::string& data);

}  // namespace vt::test
