#pragma once
// An opened DVD: a folder holding VIDEO_TS, a disc image file or a DVD device.
// Opening refuses a scrambled disc (by its drive's copyright data or by the scrambling marks of
// its first title set) before any of its video data is read through libdvdread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_types.h>

namespace vt::ripper {

struct TitleInfo {
    int number = 0;       // 1 for the first title of the disc
    int titleSet = 0;     // the VTS that holds it
    int titleInSet = 0;   // its number inside that title set
    double seconds = 0;   // playback time of the title's program chain
    int chapters = 0;
    int angles = 1;
    int audioStreams = 0;
    bool damaged = false;  // the title set's IFO is missing or damaged
};

class DvdDisc {
public:
    // Throws DvdError (NoDisc, Encrypted, DamagedIfo).
    explicit DvdDisc(const std::string& hostPath);
    ~DvdDisc();
    DvdDisc(const DvdDisc&) = delete;
    DvdDisc& operator=(const DvdDisc&) = delete;

    const std::vector<TitleInfo>& titles() const { return titles_; }
    const TitleInfo& title(int number) const;  // throws NoSuchTitle

    // A text that differs between discs (the MD5 of the disc's IFO files, as hex).
    const std::string& identity() const { return identity_; }
    // The identity of whatever is at hostPath now; empty when nothing readable is there.
    static std::string identityOf(const std::string& hostPath);

    dvd_reader_t* reader() const { return dvd_; }
    // The IFO of one title set, loaded once; throws DamagedIfo.
    ifo_handle_t* titleSetIfo(int titleSet);
    // Size of a title set's title VOBs in sectors.
    uint32_t titleSetSectors(int titleSet);

    // Reads the first packs of the title set's video straight from the medium and throws
    // DvdError(Encrypted) when they are scrambled.
    void checkNotScrambled(int titleSet);

private:
    enum class Kind { Folder, Image, Device };
    int readRawSectors(int titleSet, uint8_t* buf, int count);  // sectors read
    void loadTitles();

    std::string path_;
    Kind kind_ = Kind::Folder;
    dvd_reader_t* dvd_ = nullptr;
    ifo_handle_t* vmg_ = nullptr;
    std::map<int, ifo_handle_t*> vts_;
    std::vector<TitleInfo> titles_;
    std::string identity_;
};

// Seconds of a DVD playback time (BCD hours, minutes, seconds and frames at 25 or 29.97 a second).
double playbackSeconds(const uint8_t hour, uint8_t minute, uint8_t second, uint8_t frameU);

}  // namespace vt::ripper
