#include "WholeFile.h"

#include "PartFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace vt::wholefile {

namespace {

// A file without a name is linked through its entry in /proc: linkat() with AT_EMPTY_PATH would
// need a capability that the program does not have.
std::string procPathOf(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

bool tmpfileRefused()
{
    const char* refuse = std::getenv("VANTORIA_REFUSE_TMPFILE");
    return refuse && *refuse;
}

// open() answers so where the file system (or the kernel) cannot make a file without a name.
bool noTmpfileHere(int err)
{
    return err == EOPNOTSUPP || err == EISDIR || err == EINVAL;
}

int linkAs(const std::string& self, const std::string& name)
{
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

}  // namespace

int WholeFile::open(const std::string& path, mode_t mode)
{
    discard();
    path_ = path;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        return openInPlace();
    }
    removeAbandonedParts(path);
    if (!tmpfileRefused()) {
        fd_ = ::open(splitPath(path).folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ < 0 && !noTmpfileHere(errno))
            return errno;
        if (fd_ >= 0 && ::access(procPathOf(fd_).c_str(), F_OK) == 0) {
            // Locked like a .part file: it may be linked under a .part name on its way to its own.
            ::flock(fd_, LOCK_EX | LOCK_NB);
            kind_ = Kind::Unnamed;
            return 0;
        }
        if (fd_ >= 0)
            ::close(fd_);  // no /proc to link it through
    }
    fd_ = createLockedPart(path, mode, part_);
    if (fd_ < 0)
        return -std::exchange(fd_, -1);
    kind_ = Kind::Part;
    return 0;
}

int WholeFile::openInPlace()
{
    // Not waiting for a reader of a named pipe.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        return errno;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    kind_ = Kind::InPlace;
    return 0;
}

int WholeFile::write(const void* data, std::size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        at += n;
        size -= std::size_t(n);
    }
    return 0;
}

int WholeFile::commit(Placing placing, bool sync)
{
    if (fd_ < 0)
        return EBADF;
    int err = 0;
    if (kind_ != Kind::InPlace) {
        err = sync && ::fsync(fd_) != 0 ? errno : place(placing);
        if (err != 0) {
            discard();
            return err;
        }
    }
    // Closed only now: a file without a name cannot be linked once closed, and the lock marks a
    // .part as the file of a live writer until it has been renamed.
    if (::close(std::exchange(fd_, -1)) != 0) {
        err = errno;
        if (kind_ != Kind::InPlace)
            ::unlink(path_.c_str());  // it may not be whole
    }
    kind_ = Kind::None;
    return err;
}

int WholeFile::place(Placing placing)
{
    if (kind_ == Kind::Unnamed)
        return linkUnnamed(placing);
    if (placing == Placing::RemoveEarlierFirst && ::unlink(path_.c_str()) != 0 && errno != ENOENT)
        return errno;
    if (::rename(part_.c_str(), path_.c_str()) != 0)
        return errno;
    part_.clear();
    return 0;
}

int WholeFile::linkUnnamed(Placing placing)
{
    const std::string self = procPathOf(fd_);
    if (placing == Placing::RemoveEarlierFirst) {
        // Another file may take the name between the removal and the link; the new one wins.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
                return errno;
            if (const int err = linkAs(self, path_); err != EEXIST)
                return err;
        }
        return EEXIST;
    }
    // A link never replaces a file: where one has the name, the new file is linked beside it under
    // a .part name and renamed over it.
    if (const int err = linkAs(self, path_); err != EEXIST)
        return err;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string part = newPartName(path_);
        const int err = linkAs(self, part);
        if (err == EEXIST)
            continue;
        if (err != 0)
            return err;
        if (::rename(part.c_str(), path_.c_str()) == 0)
            return 0;
        const int renameErr = errno;
        ::unlink(part.c_str());
        return renameErr;
    }
    return EEXIST;
}

void WholeFile::discard()
{
    // A .part file is removed before it is closed: while it is locked, no other run touches it.
    if (kind_ == Kind::Part && !part_.empty())
        ::unlink(part_.c_str());
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    part_.clear();
    kind_ = Kind::None;
}

}  // namespace vt::wholefile
