#pragma once
// The VOBUs of one cell of a title set and their times from the cell's beginning, read from
// their nav packs as they are needed. A VOBU whose nav pack cannot be read, is no nav pack or
// gives an end outside its cell is damaged: the searches pass over it, so that damage near a
// start or an end time costs the damaged VOBUs, not the extraction. A cell without one
// readable VOBU fails, naming the video file that holds it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_types.h>

namespace vt::ripper {

class DvdDisc;

class VobuIndex {
public:
    // Sectors first..last of the title set's title VOBs. Throws DvdError, and PlanningStopped
    // when stop (if not null) is set while it follows the VOBUs one by one.
    VobuIndex(DvdDisc& disc, ifo_handle_t* ifo, int titleSet, uint32_t first, uint32_t last,
              const std::atomic<bool>* stop);
    ~VobuIndex();
    VobuIndex(const VobuIndex&) = delete;
    VobuIndex& operator=(const VobuIndex&) = delete;

    struct Cut {
        uint32_t sector = 0;  // the first sector taken for a start, the last for an end
        double seconds = 0;   // from the cell's beginning
    };
    // Where data taken from t seconds into the cell begins: the VOBU in which t lies, or the
    // first readable VOBU after t when t lies in damaged ones. None when no readable VOBU
    // begins after t.
    std::optional<Cut> startAt(double t);
    // Where data taken up to t seconds into the cell ends: before the first VOBU that begins at
    // or after t; when t lies in damaged VOBUs, before the first readable one after them. None
    // when no readable VOBU begins at or after t (the data runs to the cell's end).
    std::optional<Cut> endAt(double t);

private:
    struct Nav {
        uint32_t startPts = 0;
        uint32_t endPts = 0;
        double elapsed = 0;  // the cell's elapsed time that the nav pack gives
    };
    struct Unit {
        uint32_t sector = 0;
        bool read = false;  // nav is known (or known to be damaged)
        std::optional<Nav> nav;
    };
    std::optional<Nav> readNav(uint32_t sector, uint64_t* next);
    const std::optional<Nav>& nav(std::size_t i);
    bool readable(std::size_t i) { return nav(i).has_value(); }
    double startOf(std::size_t i);
    double endOf(std::size_t i);
    // The last readable VOBU whose start is at or before t; none as npos.
    std::size_t lastStartingBy(double t);
    std::size_t nextReadable(std::size_t i);  // the first readable after i (npos: from the start)
    void walk();

    struct FileCloser {
        void operator()(dvd_file_t* f) const;
    };
    DvdDisc& disc_;
    std::unique_ptr<dvd_file_t, FileCloser> file_;
    int titleSet_;
    uint32_t first_;
    uint32_t last_;
    const std::atomic<bool>* stop_;
    std::vector<Unit> units_;
    uint32_t origin_ = 0;  // presentation time of the cell's beginning
};

}  // namespace vt::ripper
