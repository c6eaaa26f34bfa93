#pragma once
// The .part files that stand for an output while it is written, where the file system cannot make
// a file without a name: NAME.XXXXXX.part beside it, locked (flock) by its writer for as long as
// the writer lives, so that a .part whose lock can be taken was left by a writer that is gone.
#include <sys/types.h>

#include <string>

namespace vt::wholefile {

// The folder of a path ("." when it names none) and its last part.
struct PathParts {
    std::string folder;
    std::string name;
};
PathParts splitPath(const std::string& path);

// A new .part name for `path` (not made on the disk).
std::string newPartName(const std::string& path);

// Whether `candidate` (a name in the folder) is a .part name of the output named `name`.
bool isPartOf(const std::string& candidate, const std::string& name);

// Makes a .part file for `path` with `mode` (less the umask) and takes its lock. Returns the
// descriptor and sets `part` to its path, or returns -errno.
int createLockedPart(const std::string& path, mode_t mode, std::string& part);

// Removes the .part files of `path` whose lock can be taken: their writers are gone. Files of
// any other name, and whatever is not a regular file, are left alone.
void removeAbandonedParts(const std::string& path);

}  // namespace vt::wholefile
