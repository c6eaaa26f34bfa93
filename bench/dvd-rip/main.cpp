// dvd-rip SOURCE_FOLDER TITLE OUT [START_SECONDS [FRAMES]]
// Extracts one title (or a part of it) through the extraction core, without the window,
// and prints what was written and how long it took.
#include "ripper/Extraction.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: dvd-rip SOURCE_FOLDER TITLE OUT [START_SECONDS [FRAMES]]\n");
        return 2;
    }
    vt::ripper::RipRequest request;
    request.source = argv[1];
    request.title = std::atoi(argv[2]);
    request.output = argv[3];
    if (argc > 4)
        request.range.startSeconds = std::atof(argv[4]);
    if (argc > 5)
        request.range.lengthSeconds = std::atof(argv[5]) / 30.0;

    std::atomic<bool> stop{false};
    const auto t0 = std::chrono::steady_clock::now();
    const vt::ripper::RipResult r = vt::ripper::extractTitle(request, stop, {});
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (r.outcome == vt::ripper::RipOutcome::Failed) {
        std::printf("failed: %s\n", r.message.c_str());
        return 1;
    }
    std::printf("title %d: %llu bytes in %.3f s (%.1f MB/s)\n", request.title,
                static_cast<unsigned long long>(r.bytesWritten), secs,
                secs > 0 ? double(r.bytesWritten) / 1e6 / secs : 0.0);
    return 0;
}
