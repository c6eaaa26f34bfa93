#pragma once
// The plain values of the DVD extraction core that other programs exchange with it: the titles
// of a disc, a request to extract one and its result. Free of the DVD reading library, so that
// the window's side can hold them without reading any disc.
#include "DvdError.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vt::ripper {

struct TitleInfo {
    int number = 0;       // 1 for the first title of the disc
    int titleSet = 0;     // the VTS that holds it
    int titleInSet = 0;   // its number inside that title set
    double seconds = 0;   // playback time of the title's program chain
    int chapters = 0;
    int angles = 1;
    int audioStreams = 0;
    bool damaged = false;  // the title set's IFO, the title's program chain or its video files are damaged
    std::string damage;    // what is damaged, for the user; empty when nothing is
};

struct RangeRequest {
    double startSeconds = 0;   // from the beginning of the first chosen chapter
    double lengthSeconds = 0;  // 0: to the end
    int firstChapter = 1;
    int lastChapter = 0;       // 0: the title's last chapter
};

struct RipRequest {
    std::string source;  // host path of the disc: folder, image file or device
    int title = 1;       // 1 for the first title of the disc
    RangeRequest range;
    int audioStream = 0;  // 0 keeps every audio stream; n keeps only the title's stream n
    std::string output;   // host path of the rip file
};

enum class RipOutcome { Completed, Stopped, Failed };

struct RipResult {
    RipOutcome outcome = RipOutcome::Failed;
    std::optional<Failure> failure;  // set when Failed
    std::string message;             // what went wrong, for the user
    uint64_t bytesWritten = 0;
    double percent = 0;              // how much of the planned part was written
};

}  // namespace vt::ripper
