#pragma once
// Failures of the DVD extraction core. The text is a short sentence for the user.
#include <stdexcept>
#include <string>

namespace vt::ripper {

enum class Failure {
    NoDisc,            // nothing that reads like a DVD at the source
    Encrypted,         // the disc is scrambled; it is refused, never decrypted
    DamagedIfo,        // an IFO file (and its backup) is missing or does not make sense
    UnreadableSector,  // a sector of the title could not be read
    UnwritableFile,    // the rip file could not be created or written
    NoSuchTitle,       // the title, chapter or audio stream asked for does not exist
    NothingToExtract,  // the start lies at or after the end of the title
    Unsupported,       // a title layout that this core does not extract (several angles)
};

class DvdError : public std::runtime_error {
public:
    DvdError(Failure failure, const std::string& what) : std::runtime_error(what), failure_(failure) {}
    Failure failure() const { return failure_; }

private:
    Failure failure_;
};

}  // namespace vt::ripper
