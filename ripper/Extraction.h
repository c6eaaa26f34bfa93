#pragma once
// Extraction of one title (or a part of it) into a program stream file.
#include "DvdError.h"
#include "TitlePlan.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vt::ripper {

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

// Called with the percent done, below 100, from the thread that extracts.
using ProgressFn = std::function<void(double percent)>;

// Runs one extraction on the calling thread. A stop request ends it at the next VOBU boundary,
// so that the file ends with whole VOBUs; one made before any video was written (also while the
// title is planned) ends it with no file. The file is written as OUTPUT.part and renamed to OUTPUT when the extraction has ended;
// a failed extraction removes only OUTPUT.part. An output that names a file of the disc (or a
// place in its VIDEO_TS folder) fails before anything is opened for writing.
RipResult extractTitle(const RipRequest& request, const std::atomic<bool>& stop, const ProgressFn& progress);

// One extraction at a time on a thread of its own.
class RipWorker {
public:
    using FinishFn = std::function<void(const RipResult&)>;
    RipWorker() = default;
    ~RipWorker();
    RipWorker(const RipWorker&) = delete;
    RipWorker& operator=(const RipWorker&) = delete;

    // Waits for an earlier extraction to end, then starts this one and returns at once.
    // onFinish runs on the worker thread once the extraction has ended.
    void start(RipRequest request, ProgressFn onProgress, FinishFn onFinish);
    void stop();  // harmless when nothing runs
    void join();
    bool running() const { return running_; }

private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
};

}  // namespace vt::ripper
