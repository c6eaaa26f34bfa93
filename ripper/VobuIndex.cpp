#include "VobuIndex.h"

#include "DvdDisc.h"
#include "DvdError.h"
#include "Packs.h"
#include "TitlePlan.h"

#include <dvdread/nav_read.h>
#include <dvdread/nav_types.h>

#include <cmath>
#include <string>

namespace vt::ripper {

namespace {

constexpr double kEpsilon = 1e-3;
constexpr std::size_t kNone = std::size_t(-1);

// Presentation times count at 90 kHz; the navigation data keeps their low 32 bits.
double seconds(uint32_t from, uint32_t to)
{
    return double(uint32_t(to - from)) / 90000.0;
}

}  // namespace

void VobuIndex::FileCloser::operator()(dvd_file_t* f) const
{
    DVDCloseFile(f);
}

VobuIndex::VobuIndex(DvdDisc& disc, ifo_handle_t* ifo, int titleSet, uint32_t first, uint32_t last,
                     const std::atomic<bool>* stop)
    : disc_(disc), file_(DVDOpenFile(disc.reader(), titleSet, DVD_READ_TITLE_VOBS)), titleSet_(titleSet),
      first_(first), last_(last), stop_(stop)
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
            if (s < first || s > last)
                continue;
            if (!units_.empty() && s <= units_.back().sector) {
                units_.clear();
                break;
            }
            units_.push_back({s, false, std::nullopt});
        }
    }
    // A map that misses the cell's start, or whose every VOBU of the cell is damaged, may be the
    // damaged part: the nav packs themselves tell.
    if (units_.empty() || units_.front().sector != first || nextReadable(kNone) == kNone)
        walk();
    const std::size_t r = nextReadable(kNone);
    if (r == kNone)
        throw DvdError(Failure::DamagedIfo, disc_.videoFileAt(titleSet_, first_) + " is damaged (no VOBU of sectors " +
                                                std::to_string(first_) + " to " + std::to_string(last_) +
                                                " of title set " + std::to_string(titleSet_) + " can be read)");
    // The cell begins with its first VOBU; when that one is damaged, the elapsed time that the
    // first readable one gives leads back to it.
    const Nav& n = *nav(r);
    origin_ = r == 0 ? n.startPts : n.startPts - uint32_t(std::llround(n.elapsed * 90000.0));
}

VobuIndex::~VobuIndex() = default;

// The nav pack at a sector; none when it cannot be read or is no nav pack. end (when not null)
// receives the sector after the VOBU's last one, as the nav pack gives it.
std::optional<VobuIndex::Nav> VobuIndex::readNav(uint32_t sector, uint64_t* end)
{
    uint8_t buf[kSectorSize];
    if (DVDReadBlocks(file_.get(), int(sector), 1, buf) != 1 || !isNavPack(buf))
        return std::nullopt;
    pci_t pci;
    navRead_PCI(&pci, buf + 0x2d);
    if (end) {
        dsi_t dsi;
        navRead_DSI(&dsi, buf + DSI_START_BYTE);
        *end = uint64_t(sector) + dsi.dsi_gi.vobu_ea + 1;
    }
    const dvd_time_t& e = pci.pci_gi.e_eltm;
    return Nav{pci.pci_gi.vobu_s_ptm, pci.pci_gi.vobu_e_ptm, playbackSeconds(e.hour, e.minute, e.second, e.frame_u)};
}

const std::optional<VobuIndex::Nav>& VobuIndex::nav(std::size_t i)
{
    Unit& u = units_[i];
    if (!u.read) {
        u.nav = readNav(u.sector, nullptr);
        u.read = true;
    }
    return u.nav;
}

double VobuIndex::startOf(std::size_t i)
{
    return seconds(origin_, nav(i)->startPts);
}

double VobuIndex::endOf(std::size_t i)
{
    const Nav& n = *nav(i);
    return startOf(i) + seconds(n.startPts, n.endPts);
}

std::size_t VobuIndex::nextReadable(std::size_t i)
{
    for (std::size_t j = i == kNone ? 0 : i + 1; j < units_.size(); ++j) {
        if (readable(j))
            return j;
    }
    return kNone;
}

// A binary search over the readable VOBUs: a probe that meets a damaged one looks at the next
// readable one instead, within the part still searched.
std::size_t VobuIndex::lastStartingBy(double t)
{
    std::size_t lo = 0;  // the readable VOBUs before lo begin before t
    std::size_t hi = units_.size();  // those from hi on do not
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        std::size_t r = mid;
        while (r < hi && !readable(r))
            ++r;
        if (r == hi)
            hi = mid;
        else if (startOf(r) < t)
            lo = r + 1;
        else
            hi = r;
    }
    return lo == 0 ? kNone : lo - 1;  // lo - 1 is a readable VOBU
}

std::optional<VobuIndex::Cut> VobuIndex::startAt(double t)
{
    const std::size_t u = lastStartingBy(t + kEpsilon);
    if (u != kNone && endOf(u) > t + kEpsilon)
        return Cut{units_[u].sector, startOf(u)};
    const std::size_t next = nextReadable(u);
    if (next == kNone)
        return std::nullopt;
    return Cut{units_[next].sector, startOf(next)};
}

std::optional<VobuIndex::Cut> VobuIndex::endAt(double t)
{
    const std::size_t before = lastStartingBy(t - kEpsilon);
    std::size_t cut = 0;
    double at = 0;
    if (before != kNone && endOf(before) >= t - kEpsilon) {
        cut = before + 1;  // t lies in that VOBU or at its end
        at = cut < units_.size() && readable(cut) ? startOf(cut) : endOf(before);
    } else {
        cut = nextReadable(before);  // t lies in damaged VOBUs, which are taken
        if (cut == kNone)
            return std::nullopt;
        at = startOf(cut);
    }
    if (cut >= units_.size())
        return std::nullopt;
    return Cut{units_[cut].sector - 1, at};
}

// Without a usable address map, follow the VOBUs of the cell one by one: each nav pack gives
// the end of its VOBU, which must lie inside the cell. A VOBU whose nav pack cannot be read or
// gives an end outside the cell is damaged, and the next one begins at the next nav pack. The
// walk always advances and ends at the cell's end.
void VobuIndex::walk()
{
    units_.clear();
    uint64_t s = first_;
    while (s <= last_) {
        throwIfStopped(stop_);
        uint64_t end = 0;
        std::optional<Nav> n = readNav(uint32_t(s), &end);
        if (n && end <= uint64_t(last_) + 1) {
            units_.push_back({uint32_t(s), true, n});
            s = end;
            continue;
        }
        units_.push_back({uint32_t(s), true, std::nullopt});
        do {
            if (++s % 1024 == 0)
                throwIfStopped(stop_);
        } while (s <= last_ && !readNav(uint32_t(s), nullptr));
    }
}

}  // namespace vt::ripper
