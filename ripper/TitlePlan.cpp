#include "TitlePlan.h"

#include "DvdDisc.h"
#include "DvdError.h"
#include "VobuIndex.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace vt::ripper {

namespace {

constexpr double kEpsilon = 1e-3;

struct Cell {
    uint32_t first = 0;
    uint32_t last = 0;
    double seconds = 0;
};

// The cells of chapters first..last of a title, in playback order. The title is every cell of
// each program chain that its chapter map names, in the order the map first names them, and each
// cell is taken once: a chapter runs from its first cell to the next place in the title where a
// chapter begins, the first chapter from the title's beginning. So the whole title is its chains
// whole, and chapters that point back into ground already taken add nothing.
std::vector<Cell> titleCells(DvdDisc& disc, const TitleInfo& t, int first, int last)
{
    const ttu_t& map = disc.chapterMap(t);  // its chains and programs are in range
    std::vector<int> chains;
    std::vector<std::size_t> chainStart;  // where each chain's first cell lies in the title
    std::size_t cellCount = 0;
    std::vector<std::size_t> begins(std::size_t(map.nr_of_ptts));
    for (int c = 0; c < map.nr_of_ptts; ++c) {
        const ptt_info_t& ptt = map.ptt[c];
        const pgc_t& pgc = disc.programChain(t.titleSet, ptt.pgcn);
        auto chain = std::find(chains.begin(), chains.end(), int(ptt.pgcn));
        if (chain == chains.end()) {
            chains.push_back(ptt.pgcn);
            chainStart.push_back(cellCount);
            cellCount += pgc.nr_of_cells;
            chain = chains.end() - 1;
        }
        const std::size_t programStart = chainStart[std::size_t(chain - chains.begin())] + pgc.program_map[ptt.pgn - 1] - 1;
        begins[std::size_t(c)] = c == 0 ? 0 : programStart;
    }
    std::vector<bool> taken(cellCount, false);
    for (int c = first; c <= last; ++c) {
        const std::size_t from = begins[std::size_t(c - 1)];
        std::size_t to = cellCount;
        for (std::size_t b : begins) {
            if (b > from)
                to = std::min(to, b);
        }
        std::fill(taken.begin() + std::ptrdiff_t(from), taken.begin() + std::ptrdiff_t(to), true);
    }

    std::vector<Cell> cells;
    std::size_t at = 0;
    for (int pgcn : chains) {
        const pgc_t& pgc = disc.programChain(t.titleSet, pgcn);
        for (int i = 0; i < pgc.nr_of_cells; ++i, ++at) {
            if (!taken[at])
                continue;
            const cell_playback_t& cp = pgc.cell_playback[i];
            if (cp.block_type == BLOCK_TYPE_ANGLE_BLOCK)
                throw DvdError(Failure::Unsupported,
                               "title " + std::to_string(t.number) + " has several camera angles, which are not extracted");
            if (cp.first_sector > cp.last_sector)
                throw damagedIfo(t.titleSet, "cell sectors");
            const dvd_time_t& pt = cp.playback_time;
            cells.push_back({cp.first_sector, cp.last_sector,
                             playbackSeconds(pt.hour, pt.minute, pt.second, pt.frame_u)});
        }
    }
    return cells;
}

}  // namespace

void throwIfStopped(const std::atomic<bool>* stop)
{
    if (stop && stop->load())
        throw PlanningStopped();
}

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

    // The start: the VOBU in which it lies, or the next readable one when that one is damaged;
    // the next cell when the rest of this one is.
    std::size_t k = 0;
    while (k + 1 < cells.size() && begin[k + 1] <= start + kEpsilon)
        ++k;
    uint32_t startSector = cells[k].first;
    plan.startSeconds = begin[k];
    if (start - begin[k] > kEpsilon) {
        const std::optional<VobuIndex::Cut> cut =
            VobuIndex(disc, ifo, t.titleSet, cells[k].first, cells[k].last, stop).startAt(start - begin[k]);
        if (cut) {
            startSector = cut->sector;
            plan.startSeconds = begin[k] + cut->seconds;
        } else if (k + 1 < cells.size()) {
            ++k;
            startSector = cells[k].first;
            plan.startSeconds = begin[k];
        } else {
            throw DvdError(Failure::DamagedIfo, disc.videoFileAt(t.titleSet, cells[k].first) +
                                                    " is damaged (no VOBU after second " +
                                                    std::to_string(int(std::lround(start))) + " can be read)");
        }
    }

    // The end, counted from where the data taken begins: the first VOBU boundary at or after it.
    const double end = range.lengthSeconds > 0 ? std::min(total, plan.startSeconds + range.lengthSeconds) : total;
    std::size_t j = cells.size() - 1;
    while (j > k && begin[j] >= end - kEpsilon)
        --j;
    uint32_t endSector = cells[j].last;
    plan.endSeconds = begin[j + 1];
    if (end - begin[j] < cells[j].seconds - kEpsilon) {
        throwIfStopped(stop);
        const std::optional<VobuIndex::Cut> cut =
            VobuIndex(disc, ifo, t.titleSet, cells[j].first, cells[j].last, stop).endAt(end - begin[j]);
        if (cut) {
            endSector = cut->sector;
            plan.endSeconds = begin[j] + cut->seconds;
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
