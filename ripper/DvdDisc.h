#pragma once
// An opened DVD: a folder holding VIDEO_TS, a disc image file or a DVD device.
// Opening refuses a scrambled disc (by its drive's copyright data or by the scrambling marks of
// its first title set) before any of its video data is read through libdvdread.
// libdvdread trusts the disc: every IFO file is checked against the sizes it declares before
// libdvdread parses it, every pointer and count it hands back is checked before use, and in a
// folder every file of the disc must be a regular file before libdvdread opens it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DvdError.h"
#include "RipTypes.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_types.h>

namespace vt::ripper {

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
    // When path names one of the disc's own files or a place in its VIDEO_TS folder: that
    // file's name (or the folder's); otherwise the empty text.
    std::string fileOfDisc(const std::string& path) const;
    // The IFO of one title set, loaded once; throws DamagedIfo.
    ifo_handle_t* titleSetIfo(int titleSet);
    // Size of a title set's title VOBs in sectors.
    uint32_t titleSetSectors(int titleSet);

    // The chapter map of a title (its entry in the title set's part-of-title table) and one
    // program chain of a title set (pgcn 1 for the first), with their tables present and their
    // program and cell numbers in range; both throw DamagedIfo. Each chapter of the map names a
    // program of a chain that the set has and that is not another title's first chain, and the
    // title table names no other title with the same place in the set unless the chapter counts
    // of title table and map agree.
    const ttu_t& chapterMap(const TitleInfo& title);
    const pgc_t& programChain(int titleSet, int pgcn);
    // Throws DvdError(UnreadableSector) naming the file when the video files of a title set are
    // missing, are not regular files, or end before sector lastSector.
    void checkVideoFiles(int titleSet, uint32_t lastSector = 0);
    // The name of the video file (VTS_nn_m.VOB) that holds a sector of a title set.
    std::string videoFileAt(int titleSet, uint32_t sector);

    // Reads the first packs of the title set's video straight from the medium and throws
    // DvdError(Encrypted) when they hold a run of scrambled packs (see ScrambleWatch).
    void checkNotScrambled(int titleSet);

private:
    enum class Kind { Folder, Image, Device };
    struct FolderFile {
        std::string path;
        bool regular = false;
        uint64_t size = 0;
    };
    static std::map<std::string, FolderFile> listFolder(const std::string& videoTs);
    static std::string oddInfoFile(const std::map<std::string, FolderFile>& files);
    int readRawSectors(int titleSet, uint8_t* buf, int count);  // sectors read
    void loadTitles();
    std::string videoFilesProblem(int titleSet, uint32_t lastSector);
    std::vector<uint64_t> videoParts(int titleSet, std::string& problem);  // sectors of each file

    std::string path_;
    Kind kind_ = Kind::Folder;
    dvd_reader_t* dvd_ = nullptr;
    ifo_handle_t* vmg_ = nullptr;
    std::map<int, ifo_handle_t*> vts_;
    std::map<int, std::string> vtsDamage_;  // why a title set's IFO was refused
    std::map<std::string, FolderFile> folderFiles_;  // by their names in upper case
    std::vector<TitleInfo> titles_;
    std::string identity_;
};

// "VTS_nn_0.IFO is damaged (what)": the failure of a title set's info file.
DvdError damagedIfo(int titleSet, const std::string& what);

// Seconds of a DVD playback time (BCD hours, minutes, seconds and frames at 25 or 29.97 a second).
double playbackSeconds(const uint8_t hour, uint8_t minute, uint8_t second, uint8_t frameU);

}  // namespace vt::ripper
