#pragma once
// Which sectors of a title set make up the requested part of a title: its cells in playback
// order, cut at VOBU boundaries at the start time and at the end of the requested length.
#include "RipTypes.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <vector>

namespace vt::ripper {

class DvdDisc;

struct SectorExtent {
    uint32_t first = 0;  // sectors of the title set's title VOBs, both included
    uint32_t last = 0;
};

struct RipPlan {
    int titleSet = 0;
    std::vector<SectorExtent> extents;
    double startSeconds = 0;  // where the first VOBU taken begins, from the range's beginning
    double endSeconds = 0;    // where the data taken ends
    uint64_t sectors() const;
};

// Throws DvdError: NoSuchTitle, DamagedIfo, UnreadableSector, NothingToExtract, Unsupported.
RipPlan planRip(DvdDisc& disc, int titleNumber, const RangeRequest& range);

// Thrown by planRip when the stop flag is set while it follows the title's VOBUs.
struct PlanningStopped : std::exception {
    const char* what() const noexcept override { return "stopped"; }
};
// Throws PlanningStopped when stop is not null and set.
void throwIfStopped(const std::atomic<bool>* stop);

// The same, looking at stop (when not null) while it reads the disc.
RipPlan planRip(DvdDisc& disc, int titleNumber, const RangeRequest& range, const std::atomic<bool>* stop);

}  // namespace vt::ripper
