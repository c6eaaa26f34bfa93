#include "PartFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace vt::wholefile {

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kRandomLetters = 6;
constexpr char kSuffix[] = ".part";
// A name may be 255 bytes long; a longer output name gives up its end to the .part suffix.
constexpr std::size_t kLongestStem = 200;

// The part of the output's name that its .part names begin with: the name, cut at a character
// boundary when it is too long for the suffix.
std::string stemOf(const std::string& name)
{
    if (name.size() <= kLongestStem)
        return name;
    std::size_t cut = kLongestStem;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;  // not inside a UTF-8 sequence
    return name.substr(0, cut);
}

bool isLetter(char c)
{
    return c != '\0' && std::strchr(kLetters, c) != nullptr;
}

struct DirCloser {
    DIR* dir;
    ~DirCloser() { ::closedir(dir); }
};

}  // namespace

PathParts splitPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string newPartName(const std::string& path)
{
    const std::string name = splitPath(path).name;
    std::random_device rng;
    std::string part = path.substr(0, path.size() - name.size()) + stemOf(name) + '.';
    for (std::size_t i = 0; i < kRandomLetters; ++i)
        part += kLetters[rng() % (sizeof kLetters - 1)];
    return part + kSuffix;
}

bool isPartOf(const std::string& candidate, const std::string& name)
{
    const std::string stem = stemOf(name);
    const std::size_t suffix = sizeof kSuffix - 1;
    if (candidate.size() != stem.size() + 1 + kRandomLetters + suffix || candidate.compare(0, stem.size(), stem) != 0 ||
        candidate[stem.size()] != '.' || candidate.compare(candidate.size() - suffix, suffix, kSuffix) != 0)
        return false;
    for (std::size_t i = stem.size() + 1; i < stem.size() + 1 + kRandomLetters; ++i) {
        if (!isLetter(candidate[i]))
            return false;
    }
    return true;
}

int createLockedPart(const std::string& path, mode_t mode, std::string& part)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = newPartName(path);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -errno;
        }
        // Another run that removes abandoned files may have found it before it was locked: it then
        // holds the lock itself, or has removed the file already. Either way a new name is taken.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            continue;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        part = std::move(candidate);
        return fd;
    }
    return -EEXIST;
}

void removeAbandonedParts(const std::string& path)
{
    const PathParts where = splitPath(path);
    DIR* dir = ::opendir(where.folder.c_str());
    if (!dir)
        return;
    const DirCloser closer{dir};
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isPartOf(entry->d_name, where.name))
            continue;
        // Opened for writing: on NFS a lock is taken through the server and needs it.
        const int fd = ::openat(dirFd, entry->d_name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
}

}  // namespace vt::wholefile
