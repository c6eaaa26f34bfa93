#include "platform/DiscHelper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace vt {

using Clock = std::chrono::steady_clock;

DiscHelper::DiscHelper(const std::string& program)
{
    int toHelper[2] = {-1, -1};
    int fromHelper[2] = {-1, -1};
    // The helper's input is a socket: a line sent to a helper that has gone fails with EPIPE
    // instead of raising SIGPIPE, which would end the program.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, toHelper) != 0 ||
        ::pipe2(fromHelper, O_CLOEXEC) != 0) {
        startError_ = std::strerror(errno);
        for (int fd : {toHelper[0], toHelper[1], fromHelper[0], fromHelper[1]})
            if (fd >= 0)
                ::close(fd);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toHelper[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromHelper[1], 1);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A group of its own: a helper that is a script takes its children along when killed.
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    const int err = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(toHelper[0]);
    ::close(fromHelper[1]);
    if (err != 0) {
        startError_ = std::strerror(err);
        ::close(toHelper[1]);
        ::close(fromHelper[0]);
        return;
    }
    pid_ = pid;
    in_ = toHelper[1];
    out_ = fromHelper[0];
    ::shutdown(in_, SHUT_RD);
}

DiscHelper::~DiscHelper()
{
    if (pid_ > 0 && !reaped_)
        finish(std::chrono::milliseconds(0));
    if (in_ >= 0)
        ::close(in_);
    if (out_ >= 0)
        ::close(out_);
}

bool DiscHelper::send(const std::string& line)
{
    if (in_ < 0)
        return false;
    const std::string data = line + "\n";
    std::size_t done = 0;
    while (done < data.size()) {
        // Never blocks: a helper that reads nothing cannot hold the caller.
        const ssize_t n = ::send(in_, data.data() + done, data.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

long long DiscHelper::writtenCount() const
{
    std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "wchar:")
            return value;
    }
    return -1;
}

DiscHelper::Read DiscHelper::readLine(std::string& line, std::chrono::milliseconds silence, int wakeFd)
{
    auto lastActivity = Clock::now();
    long long lastWritten = writtenCount();
    for (;;) {
        const std::size_t eol = buffer_.find('\n');
        if (eol != std::string::npos) {
            line = buffer_.substr(0, eol);
            buffer_.erase(0, eol + 1);
            return Read::Line;
        }
        if (out_ < 0)
            return Read::Ended;
        const auto now = Clock::now();
        const long long written = writtenCount();
        if (written != lastWritten) {
            lastWritten = written;
            lastActivity = now;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(lastActivity + silence - now);
        if (left.count() <= 0)
            return Read::Silent;
        // Looks at what the helper wrote at least every quarter second.
        const int slice = int(std::min<long long>(left.count(), 250));
        pollfd fds[2] = {{out_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int n = ::poll(fds, wakeFd >= 0 ? 2 : 1, slice);
        if (n < 0 && errno != EINTR)
            return Read::Ended;
        if (n <= 0)
            continue;
        if (wakeFd >= 0 && (fds[1].revents & POLLIN)) {
            char drain[64];
            while (::read(wakeFd, drain, sizeof drain) > 0) {
            }
            return Read::Woken;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char chunk[4096];
            const ssize_t got = ::read(out_, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                ::close(out_);
                out_ = -1;
                continue;
            }
            buffer_.append(chunk, std::size_t(got));
            lastActivity = Clock::now();
        }
    }
}

void DiscHelper::kill()
{
    if (pid_ > 0 && !reaped_) {
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
    }
}

std::string DiscHelper::finish(std::chrono::milliseconds grace)
{
    if (pid_ <= 0 || reaped_)
        return ending_;
    if (in_ >= 0) {
        ::close(in_);  // the end of its input asks a helper at work to stop
        in_ = -1;
    }
    // Waits for the end until `until`; false when the helper still runs then.
    int status = 0;
    auto reapBy = [&](Clock::time_point until) {
        for (;;) {
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_ || (r < 0 && errno != EINTR))
                return true;
            if (Clock::now() >= until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    if (!reapBy(Clock::now() + grace)) {
        kill();
        // A process inside a device read ends only when the read returns: it is reaped on a
        // thread of its own then, and nobody waits for it here.
        if (!reapBy(Clock::now() + std::chrono::seconds(1))) {
            std::thread([pid = pid_] {
                while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
                }
            }).detach();
            reaped_ = true;
            ending_ = strsignal(SIGKILL);
            return ending_;
        }
    }
    reaped_ = true;
    if (WIFSIGNALED(status))
        ending_ = strsignal(WTERMSIG(status));
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        ending_ = "exit status " + std::to_string(WEXITSTATUS(status));
    return ending_;
}

}  // namespace vt
