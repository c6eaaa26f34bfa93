#pragma once
// One run of the disc helper program (discwork/): started for one piece of disc work, spoken
// to over its standard input and output, one line at a time, and never waited for without a
// bound. The helper runs in a process group of its own, which kill() ends as a whole.
#include <sys/types.h>

#include <chrono>
#include <string>

namespace vt {

class DiscHelper {
public:
    // Starts the program; started() tells whether that worked.
    explicit DiscHelper(const std::string& program);
    ~DiscHelper();  // kills a helper that still runs and reaps it
    DiscHelper(const DiscHelper&) = delete;
    DiscHelper& operator=(const DiscHelper&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    const std::string& startError() const { return startError_; }

    // Writes one line to the helper; false when it no longer reads.
    bool send(const std::string& line);

    enum class Read {
        Line,    // a whole line came
        Ended,   // the helper closed its output: it ended or is ending
        Silent,  // nothing came and the helper wrote nothing for the whole bound
        Woken,   // wakeFd became readable (drained here)
    };
    // Waits for the next line. Time in which the helper writes data (an extraction from a slow
    // drive between two progress steps) does not count as silence; reading alone does, since a
    // helper caught in a loop over damaged disc data may read without end.
    Read readLine(std::string& line, std::chrono::milliseconds silence, int wakeFd = -1);

    void kill();
    // Waits for the helper's end, killing it when it has not ended within `grace`, and tells
    // how it ended: empty for a normal exit with status 0, otherwise a short text
    // ("Segmentation fault", "exit status 2").
    std::string finish(std::chrono::milliseconds grace);

private:
    // Bytes written by the helper so far, from /proc; -1 when unknown.
    long long writtenCount() const;

    pid_t pid_ = -1;
    int in_ = -1;   // the helper's standard input
    int out_ = -1;  // the helper's standard output
    std::string buffer_;
    bool reaped_ = false;
    std::string ending_;
    std::string startError_;
};

}  // namespace vt
