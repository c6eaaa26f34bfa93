#pragma once
// Extraction of one title (or a part of it) into a program stream file.
#include "DvdError.h"
#include "TitlePlan.h"

#include <atomic>
#include <functional>

namespace vt::ripper {

// Called with the percent done, below 100, from the thread that extracts.
using ProgressFn = std::function<void(double percent)>;

// Runs one extraction on the calling thread. A stop request ends it at the next VOBU boundary,
// so that the file ends with whole VOBUs; one made before any video was written (also while the
// title is planned) ends it with no file. The file takes the name OUTPUT only when the extraction
// has ended (wholefile/WholeFile.h); one that fails or is killed leaves the earlier OUTPUT
// untouched and no cut file behind. An output that names a file of the disc (or a place in its VIDEO_TS folder)
// fails before anything is opened for writing.
RipResult extractTitle(const RipRequest& request, const std::atomic<bool>& stop, const ProgressFn& progress);

}  // namespace vt::ripper
