#pragma once
// Helpers of the core's tests: an extraction in one call, and the bytes that a title's cells
// hold in its VOB.
#include "ripper/Extraction.h"

#include <atomic>
#include <filesystem>
#include <string>

namespace vt::test {

ripper::RipResult rip(const std::filesystem::path& disc, int title, const std::filesystem::path& out,
                      ripper::RangeRequest range = {}, int audio = 0, const ripper::ProgressFn& progress = {},
                      std::atomic<bool>* stop = nullptr);

// The bytes of a title's cells in its title set's first VOB, in the title's order, as the IFO
// files list them (see titleCellSectors).
std::string cellBytes(const std::filesystem::path& disc, int title);

}  // namespace vt::test
