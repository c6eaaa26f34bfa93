#include "TitlePlan.h"

#include "DvdDisc.h"
#include "DvdError.h"
#include "Packs.h"

#include <dvdread/nav_read.h>
#include <dvdread/nav_types.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace vt::ripper {

namespace {

constexpr double kEpsilon = 1e-3;

struct Cell {
    uint32_t first = 0;
    uint32_t last = 0;
    double seconds = 0;
};

struct FileCloser {
    void operator()(dvd_file_t* f) const { DVDCloseFile(f); }
};
using DvdFile = std::unique_ptr<dvd_file_t, FileCloser>;

DvdError damaged(int titleSet, const std::string& what)
{
    char name[32];
    std::snprintf(name, sizeof name, "VTS_%02d_0.IFO", titleSet);
    return DvdError(Failure::DamagedIfo, std::string(name) + " is damaged (" + what + ")");
}

void checkStop(const std::atomic<bool>* stop)
{
    if (stop && stop->load())
        throw PlanningStopped();
}

// The cells of chapters first..last of a title, in playback order.
std::vector<Cell> titleCells(DvdDisc& disc, const TitleInfo& t, int first, int last)
{
    const ttu_t& ttu = disc.chapterMap(t);
    std::vector<Cell> cells;
    for (int c = first; c <= last; ++c) {
        const ptt_info_t& ptt = ttu.ptt[c - 1];
        const pgc_t& pgc = disc.programChain(t.titleSet, ptt.pgcn);
        if (ptt.pgn < 1 || ptt.pgn > pgc.nr_of_programs)
            throw damaged(t.titleSet, "program of chapter " + std::to_string(c));
        const int firstCell = pgc.program_map[ptt.pgn - 1];
        // The chapter runs to the next chapter's program in the same chain, or to the chain's end.
        int lastCell = pgc.nr_of_cells;
        if (c < ttu.nr_of_ptts && ttu.ptt[c].pgcn == ptt.pgcn && ttu.ptt[c].pgn > ptt.pgn &&
            ttu.ptt[c].pgn <= pgc.nr_of_programs)
            lastCell = pgc.program_map[ttu.ptt[c].pgn - 1] - 1;
        if (firstCell < 1 || firstCell > lastCell || lastCell > pgc.nr_of_cells)
            throw damaged(t.titleSet, "cells of chapter " + std::to_string(c));
        for (int i = firstCell; i <= lastCell; ++i) {
            const cell_playback_t& cp = pgc.cell_playback[i - 1];
            if (cp.block_type == BLOCK_TYPE_ANGLE_BLOCK)
                throw DvdError(Failure::Unsupported,
                               "title " + std::to_string(t.number) + " has several camera angles, which are not extracted");
            if (cp.first_sector > cp.last_sector)
                throw damaged(t.titleSet, "cell sectors");
            const dvd_time_t& pt = cp.playback_time;
            cells.push_back({cp.first_sector, cp.last_sector,
                             playbackSeconds(pt.hour, pt.minute, pt.second, pt.frame_u)});
        }
    }
    return cells;
}

// Finds VOBU starts within a cell and their times from the cell's beginning.
class VobuIndex {
public:
    VobuIndex(DvdDisc& disc, ifo_handle_t* ifo, int titleSet, const Cell& cell, const std::atomic<bool>* stop)
        : disc_(disc), file_(DVDOpenFile(disc.reader(), titleSet, DVD_READ_TITLE_VOBS)), titleSet_(titleSet), stop_(stop)
    {
        if (!file_)
            throw DvdError(Failure::UnreadableSector,
                           "the video of title set " + std::to_string(titleSet) + " cannot be opened");
        // The address map lists the VOBU starts of the whole title set in ascending order; one
        // that is not in order is not used.
        const vobu_admap_t* admap = ifo->vts_vobu_admap;
        if (admap && admap->vobu_start_sectors && uint64_t(admap->last_byte) + 1 > VOBU_ADMAP_SIZE) {
            const std::size_t n = std::size_t((uint64_t(admap->last_byte) + 1 - VOBU_ADMAP_SIZE) / 4);
            for (std::size_t i = 0; i < n; ++i) {
                const uint32_t s = admap->vobu_start_sectors[i];
                if (s < cell.first || s > cell.last)
                    continue;
                if (!starts_.empty() && s <= starts_.back()) {
                    starts_.clear();
                    break;
                }
                starts_.push_back(s);
            }
        }
        if (starts_.empty() || starts_.front() != cell.first)
            walk(cell);
        origin_ = ptsAt(starts_.front());
    }

    // Start of the last VOBU that begins at or before t seconds into the cell.
    uint32_t startAtOrBefore(double t, double& at)
    {
        std::size_t lo = 0, hi = starts_.size();  // answer in [lo, hi)
        while (hi - lo > 1) {
            const std::size_t mid = (lo + hi) / 2;
            if (timeOf(mid) <= t + kEpsilon)
                lo = mid;
            else
                hi = mid;
        }
        at = timeOf(lo);
        return starts_[lo];
    }

    // Index of the first VOBU that begins at or after t; count() when none does.
    std::size_t firstAtOrAfter(double t, double& at)
    {
        std::size_t lo = 0, hi = starts_.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (timeOf(mid) >= t - kEpsilon)
                hi = mid;
            else
                lo = mid + 1;
        }
        at = lo < starts_.size() ? timeOf(lo) : -1;
        return lo;
    }

    uint32_t start(std::size_t i) const { return starts_[i]; }
    std::size_t count() const { return starts_.size(); }

private:
    void readNav(uint32_t sector, uint8_t* buf)
    {
        if (DVDReadBlocks(file_.get(), int(sector), 1, buf) != 1)
            throw DvdError(Failure::UnreadableSector, "sector " + std::to_string(sector) + " of title set " +
                                                          std::to_string(titleSet_) + " cannot be read");
        if (!isNavPack(buf))
            throw damaged(titleSet_, "no VOBU starts at sector " + std::to_string(sector));
    }

    uint32_t ptsAt(uint32_t sector)
    {
        uint8_t buf[kSectorSize];
        readNav(sector, buf);
        pci_t pci;
        navRead_PCI(&pci, buf + 0x2d);
        return pci.pci_gi.vobu_s_ptm;
    }

    double timeOf(std::size_t i)
    {
        // Presentation times count at 90 kHz; the navigation data keeps their low 32 bits.
        const uint64_t d = (uint64_t(ptsAt(starts_[i])) - origin_) & ((uint64_t(1) << 32) - 1);
        return double(d) / 90000.0;
    }

    // Without a usable address map, follow the VOBUs of the cell one by one: each nav pack
    // gives the end of its VOBU, which must lie inside the cell, so the walk always advances
    // and ends at the cell's end.
    void walk(const Cell& cell)
    {
        starts_.clear();
        uint64_t s = cell.first;
        uint8_t buf[kSectorSize];
        while (s <= cell.last) {
            checkStop(stop_);
            readNav(uint32_t(s), buf);
            starts_.push_back(uint32_t(s));
            dsi_t dsi;
            navRead_DSI(&dsi, buf + DSI_START_BYTE);
            const uint64_t next = s + uint64_t(dsi.dsi_gi.vobu_ea) + 1;
            if (next > uint64_t(cell.last) + 1)
                throw DvdError(Failure::DamagedIfo, disc_.videoFileAt(titleSet_, uint32_t(s)) +
                                                        " is damaged (the VOBU at sector " + std::to_string(s) +
                                                        " of title set " + std::to_string(titleSet_) +
                                                        " ends outside its cell)");
            s = next;
        }
    }

    DvdDisc& disc_;
    DvdFile file_;
    int titleSet_;
    const std::atomic<bool>* stop_;
    std::vector<uint32_t> starts_;
    uint32_t origin_ = 0;
};

}  // namespace

uint64_t RipPlan::sectors() const
{
    uint64_t n = 0;
    for (const SectorExtent& e : extents)
        n += uint64_t(e.last) - e.first + 1;
    return n;
}

RipPlan planRip(DvdDisc& disc, int titleNumber, const RangeRequest& range)
{
    return planRip(disc, titleNumber, range, nullptr);
}

RipPlan planRip(DvdDisc& disc, int titleNumber, const RangeRequest& range, const std::atomic<bool>* stop)
{
    const TitleInfo& t = disc.title(titleNumber);
    ifo_handle_t* ifo = disc.titleSetIfo(t.titleSet);
    const int nChapters = disc.chapterMap(t).nr_of_ptts;
    const int first = range.firstChapter < 1 ? 1 : range.firstChapter;
    if (first > nChapters)
        throw DvdError(Failure::NoSuchTitle, "title " + std::to_string(titleNumber) + " has no chapter " +
                                                 std::to_string(first));
    const int last = (range.lastChapter < 1 || range.lastChapter > nChapters) ? nChapters
                                                                               : std::max(first, range.lastChapter);
    const std::vector<Cell> cells = titleCells(disc, t, first, last);
    uint32_t lastSector = 0;
    for (const Cell& c : cells)
        lastSector = std::max(lastSector, c.last);
    disc.checkVideoFiles(t.titleSet, lastSector);

    std::vector<double> begin(cells.size() + 1, 0.0);  // cumulative start time of each cell
    for (std::size_t i = 0; i < cells.size(); ++i)
        begin[i + 1] = begin[i] + cells[i].seconds;
    const double total = begin.back();

    const double start = std::max(0.0, range.startSeconds);
    if (start >= total - kEpsilon && start > 0)
        throw DvdError(Failure::NothingToExtract,
                       "the title is " + std::to_string(int(std::lround(total))) +
                           " seconds long; nothing follows second " + std::to_string(int(std::lround(start))));
    RipPlan plan;
    plan.titleSet = t.titleSet;

    // The start: the VOBU in which it lies.
    std::size_t k = 0;
    while (k + 1 < cells.size() && begin[k + 1] <= start + kEpsilon)
        ++k;
    uint32_t startSector = cells[k].first;
    plan.startSeconds = begin[k];
    if (start - begin[k] > kEpsilon) {
        VobuIndex index(disc, ifo, t.titleSet, cells[k], stop);
        double at = 0;
        startSector = index.startAtOrBefore(start - begin[k], at);
        plan.startSeconds = begin[k] + at;
    }

    // The end, counted from where the data taken begins: the first VOBU boundary at or after it.
    const double end = range.lengthSeconds > 0 ? std::min(total, plan.startSeconds + range.lengthSeconds) : total;
    std::size_t j = cells.size() - 1;
    while (j > k && begin[j] >= end - kEpsilon)
        --j;
    uint32_t endSector = cells[j].last;
    plan.endSeconds = begin[j + 1];
    if (end - begin[j] < cells[j].seconds - kEpsilon) {
        checkStop(stop);
        VobuIndex index(disc, ifo, t.titleSet, cells[j], stop);
        double at = 0;
        const std::size_t n = index.firstAtOrAfter(end - begin[j], at);
        if (n < index.count()) {
            endSector = index.start(n) - 1;
            plan.endSeconds = begin[j] + at;
        }
    }

    for (std::size_t i = k; i <= j; ++i) {
        SectorExtent e{cells[i].first, cells[i].last};
        if (i == k)
            e.first = startSector;
        if (i == j)
            e.last = endSector;
        if (e.first <= e.last && e.last != uint32_t(-1))
            plan.extents.push_back(e);
    }
    if (plan.extents.empty())
        throw DvdError(Failure::NothingToExtract, "the chosen part of the title holds no video");
    return plan;
}

}  // namespace vt::ripper
