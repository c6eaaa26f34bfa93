#pragma once
// A file that appears under its name whole or not at all, and that leaves nothing behind when its
// writer is killed.
//
// It is made without a name (O_TMPFILE) in the folder of its path and linked into place when it is
// whole. Where the file system cannot make such a file, it is written as NAME.XXXXXX.part beside
// the path (see PartFiles.h) and renamed when whole; every later open for the same path removes
// the .part files of that name whose writers are gone. A path that exists and is not a regular
// file (a device, a named pipe) is written in place and never removed.
//
// For tests: a non-empty VANTORIA_REFUSE_TMPFILE in the environment makes every open take the
// .part way, as on a file system without O_TMPFILE.
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace vt::wholefile {

// How the whole file takes the place of an earlier file of the same name.
enum class Placing {
    // The earlier file is removed first; for a moment the name leads to nothing. ext4 writes a
    // file out in full before renaming it over another one (its guard for programs that do not
    // sync), which would cost a fast writer much of its time.
    RemoveEarlierFirst,
    // In one step: the name always leads to the earlier file or to the whole new one.
    ReplaceAtOnce,
};

class WholeFile {
public:
    WholeFile() = default;
    ~WholeFile() { discard(); }
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Opens a file for writing that is to take the name `path`, with the mode `mode` less the
    // umask, as open() gives a new file. Returns 0 or an errno value.
    int open(const std::string& path, mode_t mode);

    int fd() const { return fd_; }
    // An existing device or named pipe, written directly.
    bool inPlace() const { return kind_ == Kind::InPlace; }

    // Writes all of `data` at the file's position. Returns 0 or an errno value (ENOSPC when the
    // file takes no more).
    int write(const void* data, std::size_t size);

    // Gives the file its name (after writing it to the disk when `sync`) and closes it. Returns 0
    // or an errno value; a file that did not take its name is removed.
    int commit(Placing placing, bool sync);

    // Closes the file; one that has not taken its name is removed.
    void discard();

private:
    enum class Kind { None, Unnamed, Part, InPlace };

    int openInPlace();
    int place(Placing placing);
    int linkUnnamed(Placing placing);

    std::string path_;
    std::string part_;  // the .part file's path while it has that name
    int fd_ = -1;
    Kind kind_ = Kind::None;
};

}  // namespace vt::wholefile
