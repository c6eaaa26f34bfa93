/*
 * Reads single 2048-byte MPEG-2 packs. forEachPacket walks the PES packets after the pack header,
 * and the public helpers use that walk to spot scrambled payload, name a pack's audio stream or
 * blank out other audio in place. isNavPack checks fixed offsets instead of walking. A walk stops
 * at the first malformed packet or at one that would run past the sector.
 */
#include "Packs.h"

#include <cstring>

namespace vt::ripper {

namespace {

bool startCode(const uint8_t* p, uint8_t id)
{
    return p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == id;
}

// Walks the PES packets of an MPEG-2 pack; fn(offset of the packet, stream id, packet length
// including its six-byte start) returns false to stop.
template <typename Fn>
void forEachPacket(const uint8_t* pack, Fn fn)
{
    if (!startCode(pack, 0xBA) || (pack[4] & 0xC0) != 0x40)
        return;
    // The pack header is 14 bytes plus the stuffing count in the low three bits of byte 13, so
    // 0x03 puts the first packet at offset 17.
    std::size_t pos = 14 + (pack[13] & 0x07);
    while (pos + 6 <= kSectorSize) {
        const uint8_t* p = pack + pos;
        if (p[0] != 0 || p[1] != 0 || p[2] != 1 || p[3] < 0xB9)
            return;
        // The length field counts the bytes after the six-byte start, so 0x07EC gives 2034 bytes
        // in all.
        const std::size_t len = 6 + ((std::size_t(p[4]) << 8) | p[5]);
        if (pos + len > kSectorSize)
            return;
        if (!fn(pos, p[3], len))
            return;
        pos += len;
    }
}

bool carriesPesHeader(uint8_t id)
{
    return id == 0xBD || (id >= 0xC0 && id <= 0xEF);
}

// Audio identity of one packet: its own id for MPEG audio, its sub-stream for private stream 1.
int audioIdOf(const uint8_t* pack, std::size_t pos, uint8_t id, std::size_t len)
{
    if (id >= 0xC0 && id <= 0xDF)
        return id;
    if (id != 0xBD || len < 9)
        return -1;
    // Byte 8 holds the PES header's data length, and the sub-stream id follows it: a length of 5
    // puts it at pos + 14.
    const std::size_t sub = pos + 9 + pack[pos + 8];
    if (sub >= pos + len)
        return -1;
    const int s = pack[sub];
    return (s >= 0x80 && s <= 0xAF) ? s : -1;
}

}  // namespace

bool isNavPack(const uint8_t* pack)
{
    return startCode(pack, 0xBA) && (pack[4] & 0xC0) == 0x40 && (pack[13] & 0x07) == 0 &&
           startCode(pack + 14, 0xBB) && startCode(pack + 38, 0xBF) && pack[44] == 0x00;
}

bool ScrambleWatch::encryptedAfter(const uint8_t* pack)
{
    bool payload = false;
    bool scrambled = false;
    forEachPacket(pack, [&](std::size_t pos, uint8_t id, std::size_t len) {
        if (carriesPesHeader(id) && len > 6) {
            payload = true;
            // The PES scrambling-control bits are 0x30 of the byte after the six-byte start.
            scrambled = scrambled || (pack[pos + 6] & 0x30) != 0;
        }
        return true;
    });
    // A pack without such payload neither extends nor breaks the run.
    if (payload)
        run_ = scrambled ? run_ + 1 : 0;
    return run_ >= kRun;
}

int audioStreamOf(const uint8_t* pack)
{
    int found = -1;
    forEachPacket(pack, [&](std::size_t pos, uint8_t id, std::size_t len) {
        found = audioIdOf(pack, pos, id, len);
        return found < 0;
    });
    return found;
}

bool padOtherAudio(uint8_t* pack, int keepId)
{
    bool changed = false;
    forEachPacket(pack, [&](std::size_t pos, uint8_t id, std::size_t len) {
        const int audio = audioIdOf(pack, pos, id, len);
        if (audio >= 0 && audio != keepId) {
            // The length field stays as it is, so the packet keeps its size.
            pack[pos + 3] = 0xBE;  // padding stream
            std::memset(pack + pos + 6, 0xFF, len - 6);
            changed = true;
        }
        return true;
    });
    return changed;
}

}  // namespace vt::ripper
