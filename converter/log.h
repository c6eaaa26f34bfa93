// FFmpeg's log while a conversion runs, and the one line that tells why a
// run failed.
#pragma once

namespace step2 {

// The stages that a failure is reported by.
namespace stage {
constexpr const char *OpenInput = "open input";
constexpr const char *ReadInput = "read input";
constexpr const char *OpenEncoder = "open encoder";
constexpr const char *WriteHeader = "write header";
constexpr const char *Encode = "encode";
constexpr const char *Write = "write";
} // namespace stage

// While it lives, FFmpeg's messages go through this library: warnings and
// errors to stderr, everything below them dropped. On destruction FFmpeg's
// own handler is back for the rest of the process (the preview player uses
// FFmpeg too).
class LogRoute {
public:
    LogRoute();
    ~LogRoute();
    LogRoute(const LogRoute &) = delete;
    LogRoute &operator=(const LogRoute &) = delete;
};

// Writes one line to stderr: the stage and FFmpeg's text for `error`, or
// `why` in its place when given.
void reportFailure(const char *stageName, int error, const char *why = nullptr);

} // namespace step2
