// vantoria-disc: the disc work of the program in a process of its own. It reads one request
// line from standard input and answers on standard output (see Protocol.h). A disc whose data
// crashes or hangs the DVD reading library ends or stalls only this process; the ripping
// control then tells the user that the disc is damaged.
#include "discwork/Protocol.h"
#include "ripper/DvdDisc.h"
#include "ripper/Extraction.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

using namespace vt;
using discwork::json;

namespace {

// One answer line; false once the control no longer reads.
bool answer(const json& j)
{
    const std::string line = j.dump() + "\n";
    return std::fwrite(line.data(), 1, line.size(), stdout) == line.size() && std::fflush(stdout) == 0;
}

discwork::Scan scan(const std::string& source)
{
    discwork::Scan s;
    try {
        ripper::DvdDisc disc(source);
        s.identity = disc.identity();
        s.titles = disc.titles();
    } catch (const ripper::DvdError& e) {
        s.failure = e.failure();
        s.message = e.what();
    }
    return s;
}

// The control's answers to the progress lines, read on a thread of their own: "go" lets the
// extraction go on, "stop" or the end of the input stops it.
class Answers {
public:
    void readAll()
    {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::lock_guard lock(mutex_);
            if (line == "stop") {
                stop_ = true;
                break;
            }
            ++gos_;
            changed_.notify_all();
        }
        std::lock_guard lock(mutex_);
        stop_ = true;
        changed_.notify_all();
    }

    // Waits for the answer to the n-th progress line (1 for the first).
    void waitFor(long n)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || gos_ >= n; });
    }

    const std::atomic<bool>& stop() const { return stop_; }
    void stopNow() { stop_ = true; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    long gos_ = 0;
    std::atomic<bool> stop_{false};
};

int rip(const json& request)
{
    // A request that the helper must not take is answered as a failed extraction, so that the
    // control tells why instead of reporting a damaged disc.
    ripper::RipRequest job;
    try {
        job = discwork::ripRequestFromJson(request);
    } catch (const std::exception& e) {
        ripper::RipResult refused;
        refused.outcome = ripper::RipOutcome::Failed;
        refused.failure = ripper::Failure::Unsupported;
        refused.message = std::string("the disc reader refused the extraction request: ") + e.what();
        return answer(discwork::toJson(refused)) ? 0 : 1;
    }
    Answers answers;
    std::thread reader([&] { answers.readAll(); });
    reader.detach();  // it ends with the process
    long sent = 0;
    const ripper::RipResult r = ripper::extractTitle(
        job, answers.stop(), [&](double percent) {
            if (answers.stop())
                return;
            if (!answer(json{{"progress", percent}})) {
                answers.stopNow();
                return;
            }
            answers.waitFor(++sent);
        });
    answer(discwork::toJson(r));
    std::fflush(stdout);
    _exit(0);  // the reader thread may still wait for input
}

// Limits of this process: it ends with the program, writes no core file, and memory that a
// damaged disc makes it ask for without end runs out here instead of on the machine.
void limitProcess()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1)
        _exit(3);  // the program has already gone
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
#if !defined(__SANITIZE_ADDRESS__)
    constexpr rlim_t kMemory = rlim_t(2) << 30;
    const rlimit memory{kMemory, kMemory};
    ::setrlimit(RLIMIT_AS, &memory);
#endif
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main()
{
    limitProcess();
    std::string line;
    if (!std::getline(std::cin, line)) {
        std::fprintf(stderr, "vantoria-disc: no request\n");
        return 2;
    }
    try {
        const json request = json::parse(line);
        const std::string work = request.at("work").get<std::string>();
        if (work == "scan")
            return answer(discwork::toJson(scan(request.at("source").get<std::string>()))) ? 0 : 1;
        if (work == "identity")
            return answer(json{{"identity", ripper::DvdDisc::identityOf(request.at("source").get<std::string>())}})
                       ? 0 : 1;
        if (work == "rip")
            return rip(request);
        std::fprintf(stderr, "vantoria-disc: unknown work %s\n", work.c_str());
    } catch (const json::exception& e) {
        std::fprintf(stderr, "vantoria-disc: bad request: %s\n", e.what());
    }
    return 2;
}
