#pragma once
// Helpers over single 2048-byte packs of a DVD program stream.
#include <cstddef>
#include <cstdint>

namespace vt::ripper {

constexpr std::size_t kSectorSize = 2048;

// A VOBU begins with a navigation pack: a pack header, a system header and the PCI packet.
bool isNavPack(const uint8_t* pack);

// Tells an encrypted title from a damaged pack, over the packs of a title in their order. CSS
// scrambles every pack that carries video, audio or sub-pictures (a packet with a PES header),
// from the title's start; nav packs and padding stay clear. So a title is encrypted when
// kRun such packs in a row carry the scrambling mark; a lone marked pack among clear ones is a
// damaged byte, which never makes such a run.
class ScrambleWatch {
public:
    static constexpr int kRun = 4;
    // Looks at the next pack; true when it completes a run of scrambled packs.
    bool encryptedAfter(const uint8_t* pack);

private:
    int run_ = 0;
};

// The audio stream of a pack, as the program stream names it: 0xC0..0xDF for MPEG audio,
// 0x80..0xAF (the sub-stream of private stream 1) for AC-3, DTS and LPCM. -1: none.
int audioStreamOf(const uint8_t* pack);

// Turns every audio packet of the pack whose stream is not keepId into a padding packet of the
// same size, so that the pack layout and the navigation data stay valid. Returns true when the
// pack was changed.
bool padOtherAudio(uint8_t* pack, int keepId);

}  // namespace vt::ripper
