/*
 * Runs a function in a forked child process and collects, through two pipes, the string it returns
 * and whatever it writes to standard error. The constructor forks and starts the work at once.
 * finish() then drains both pipes with poll until both close or the time bound runs out, counted
 * from the fork. On timeout it kills the child; either way it reaps the child and fills a
 * ChildEnd. The destructor kills and reaps a child whose finish() was never called, and runInChild
 * does construction and finish() in one step.
 */
#include "InChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace vt::test {

std::string ChildEnd::describe() const
{
    std::string s = timedOut ? "timed out" : signal ? "killed by signal " + std::to_string(signal)
                                                    : "exit code " + std::to_string(exitCode);
    s += " after " + std::to_string(seconds) + " s";
    if (!errors.empty())
        s += "; standard error:\n" + errors.substr(0, 4000);
    return s;
}

namespace {

void writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += std::size_t(n);
    }
}

}  // namespace

namespace {

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Child::Child(const std::function<std::string()>& work, double timeoutSeconds) : timeout_(timeoutSeconds)
{
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    // Flushing stdio before the fork keeps buffered output from being written twice, once by each
    // process.
    std::fflush(nullptr);
    started_ = now();
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("fork");
    if (pid_ == 0) {
        ::close(out[0]);
        ::close(err[0]);
        ::dup2(err[1], 2);
        std::string result;
        try {
            result = work();
        } catch (const std::exception& e) {
            result = std::string("exception: ") + e.what();
        }
        writeAll(out[1], result);
        ::close(out[1]);
        std::fflush(nullptr);
        // exit() rather than _exit(): the sanitizers report at exit.
        std::exit(0);
    }
    ::close(out[1]);
    ::close(err[1]);
    // Closing the write ends just above is what lets the parent's reads see end-of-file once the
    // child exits.
    out_ = out[0];
    err_ = err[0];
}

Child::~Child()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        finish();
    }
}

ChildEnd Child::finish()
{
    ChildEnd end;
    if (pid_ <= 0)
        return end;
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    std::string* sinks[2] = {&end.result, &end.errors};
    int open = 2;
    while (open > 0) {
        // Example: a 5 s bound started at 100.0 with now at 103.2 leaves 1.8 s, so poll waits at
        // most 1801 ms; the +1 keeps a sub-millisecond remainder from becoming a zero-wait poll.
        const double left = started_ + timeout_ - now();
        if (left <= 0) {
            end.timedOut = true;
            ::kill(pid_, SIGKILL);
            break;
        }
        if (::poll(fds, 2, int(left * 1000) + 1) <= 0)
            continue;
        for (pollfd& f : fds) {
            if (f.fd < 0 || !(f.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buf[4096];
            const ssize_t n = ::read(f.fd, buf, sizeof buf);
            if (n > 0) {
                sinks[&f - fds]->append(buf, std::size_t(n));
            } else {
                ::close(f.fd);
                f.fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& f : fds) {
        if (f.fd >= 0)
            ::close(f.fd);
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    end.seconds = now() - started_;
    // After a timeout the child died from the SIGKILL sent in the loop, so signal and exitCode
    // keep their defaults.
    if (end.timedOut)
        return end;
    if (WIFSIGNALED(status))
        end.signal = WTERMSIG(status);
    else if (WIFEXITED(status))
        end.exitCode = WEXITSTATUS(status);
    return end;
}

ChildEnd runInChild(const std::function<std::string()>& work, double timeoutSeconds)
{
    return Child(work, timeoutSeconds).finish();
}

}  // namespace vt::test
