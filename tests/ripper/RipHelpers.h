#pragma once
// Helpers of the core's tests: an extraction in one call, and the bytes that a title's cells
// hold in its VOB.
#include "ripper/Extraction.h"

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>

namespace vt::test {

ripper::RipResult rip(const std::filesystem::path& disc, int title, const std::filesystem::path& out,
                      ripper::RangeRequest range = {}, int audio = 0, const ripper::ProgressFn& progress = {},
                      std::atomic<bool>* stop = nullptr);

// Sets the scrambling mark of the video and audio packs among packs first..first+count-1 of a
// VOB file, as a CSS disc carries it; returns how many it marked.
int markScrambled(const std::filesystem::path& vob, std::size_t first = 0, std::size_t count = 16);

// The bytes of a title's cells in its title set's first VOB, in the title's order, as the IFO
// files list them (see titleCellSectors).
std::string cellBytes(const std::filesystem::path& disc, int title);

}  // namespace vt::test
