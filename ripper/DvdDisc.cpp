/*
 * Opens a DVD video from a device, an image file or a folder holding VIDEO_TS, and builds the list
 * of titles from libdvdread's IFO structures. The constructor checks the medium, opens the reader
 * and VIDEO_TS.IFO, and then calls loadTitles. loadTitles checks each title's chapter map, program
 * chain and video files, and marks a title damaged with a message instead of failing the whole
 * disc. titleSetIfo opens title-set IFOs on first use and caches them in vts_ with any damage
 * found. The destructor closes them all before the reader.
 */
#include "DvdDisc.h"

#include "DvdError.h"
#include "IfoCheck.h"
#include "Packs.h"

#include <dvdread/dvd_udf.h>
#include <dvdread/ifo_read.h>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace vt::ripper {

namespace fs = std::filesystem;

namespace {

// libdvdread reports through this logger instead of writing to the terminal.
void quietLog(void*, dvd_logger_level_t, const char*, va_list) {}
const dvd_logger_cb kQuiet = {quietLog};

// Closes the descriptor when the holder leaves scope, so every early return or throw after open
// still closes it; -1 means there is nothing to close.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The VIDEO_TS folder of a copied disc, in either case; empty when there is none.
fs::path videoTsFolder(const fs::path& dir)
{
    std::error_code ec;
    // The folder itself counts when VIDEO_TS.IFO lies directly in it; otherwise a VIDEO_TS
    // subfolder is looked for. Only the all-upper and all-lower spellings match, and a file system
    // error counts as not found.
    if (fs::exists(dir / "VIDEO_TS.IFO", ec) || fs::exists(dir / "video_ts.ifo", ec))
        return dir;
    for (const char* name : {"VIDEO_TS", "video_ts"}) {
        if (fs::is_directory(dir / name, ec))
            return dir / name;
    }
    return {};
}

// A device must hold a disc, and a disc whose copyright data asks for CSS is refused here,
// before libdvdread reads anything from it.
void checkDevice(const std::string& path)
{
    Fd f(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (f.fd < 0)
        throw DvdError(Failure::NoDisc, std::string("the drive cannot be opened (") +
                                            std::strerror(errno) + ")");
    // A drive whose status ioctl fails, or that reports no information, is let through. Only a
    // definite other state, such as an open tray, is refused.
    const int state = ::ioctl(f.fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
    if (state >= 0 && state != CDS_DISC_OK && state != CDS_NO_INFO)
        throw DvdError(Failure::NoDisc, "there is no disc in the drive");
    dvd_struct s{};
    s.type = DVD_STRUCT_COPYRIGHT;
    s.copyright.layer_num = 0;
    if (::ioctl(f.fd, DVD_READ_STRUCT, &s) == 0 && s.copyright.cpst != 0)
        throw DvdError(Failure::Encrypted, "the disc is encrypted (CSS); encrypted discs are not read");
}

// The optical drive whose file system holds a folder (device number dev), or the empty text.
std::string mountedDevice(dev_t dev)
{
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    // The third mountinfo field is "major:minor" of the mounted file system; a device numbered
    // 11,0 is wanted as "11:0".
    const std::string wanted = std::to_string(major(dev)) + ":" + std::to_string(minor(dev));
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, majMin;
        fields >> id >> parent >> majMin;
        if (majMin != wanted)
            continue;
        // The fields after " - " are the file system type and the mount source. Only the first
        // line with the matching number is used.
        const std::size_t dash = line.find(" - ");
        if (dash == std::string::npos)
            return {};
        std::istringstream rest(line.substr(dash + 3));
        std::string type, source;
        rest >> type >> source;
        struct stat st {};
        const bool opticalFs = type == "udf" || type == "iso9660";
        // Only a block device carrying udf or iso9660 counts as an optical disc. A copied folder
        // on a hard disk gives the empty text and skips the drive checks.
        if (opticalFs && ::stat(source.c_str(), &st) == 0 && S_ISBLK(st.st_mode))
            return source;
        return {};
    }
    return {};
}

std::string hex(const unsigned char* d, int n)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < n; ++i) {
        // Each byte becomes two lowercase hex digits, high half first, so the 16 identity bytes
        // give 32 characters.
        out += digits[d[i] >> 4];
        out += digits[d[i] & 15];
    }
    return out;
}

dvd_reader_t* openReader(const std::string& path)
{
    return DVDOpen2(nullptr, &kQuiet, path.c_str());
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string vobName(int titleSet, int part)
{
    char name[24];
    // Title set 3, part 2 gives "VTS_03_2.VOB".
    std::snprintf(name, sizeof name, "VTS_%02d_%d.VOB", titleSet, part);
    return name;
}

std::string ifoName(int titleSet)
{
    char name[24];
    // Part 0 names the info file: title set 3 gives "VTS_03_0.IFO".
    std::snprintf(name, sizeof name, "VTS_%02d_0.IFO", titleSet);
    return name;
}

}  // namespace

DvdError damagedIfo(int titleSet, const std::string& what)
{
    // Names the title set's info file in the message, as in "VTS_02_0.IFO is damaged (title 4 has
    // no chapters)".
    return DvdError(Failure::DamagedIfo, ifoName(titleSet) + " is damaged (" + what + ")");
}

double playbackSeconds(uint8_t hour, uint8_t minute, uint8_t second, uint8_t frameU)
{
    // Fields are BCD, and the top two bits of frameU choose 25 or 29.97 frames. Hour 0x01, minute
    // 0x30, second 0x15 and frameU 0x52 give rate bits 1, so 25 fps, and frame 12. That is 3600 +
    // 1800 + 15 + 12/25 = 5415.48 seconds.
    auto bcd = [](uint8_t v) { return (v >> 4) * 10 + (v & 15); };
    const double fps = ((frameU & 0xC0) >> 6) == 1 ? 25.0 : 29.97;
    return bcd(hour) * 3600.0 + bcd(minute) * 60.0 + bcd(second) + bcd(frameU & 0x3F) / fps;
}

// The files of a VIDEO_TS folder that libdvdread may open, by their names in upper case.
// libdvdread opens them with a plain open(), which never returns on a named pipe that nobody
// writes to, so each is looked at first.
std::map<std::string, DvdDisc::FolderFile> DvdDisc::listFolder(const std::string& videoTs)
{
    // VIDEO_TS.IFO and VTS_nn_m.IFO, with BUP and VOB.
    auto discName = [](const std::string& n) {
        // Names arrive already upper-cased, so the extension test is exact. "A.VOB" passes the
        // extension test but then fails the stem test.
        const std::string ext = n.size() > 4 ? n.substr(n.size() - 4) : std::string();
        if (ext != ".IFO" && ext != ".BUP" && ext != ".VOB")
            return false;
        const std::string stem = n.substr(0, n.size() - 4);
        auto digit = [&](std::size_t i) { return std::isdigit(static_cast<unsigned char>(stem[i])) != 0; };
        // "VTS_01_1.VOB" and "VIDEO_TS.BUP" are kept. "VTS_1_1.VOB" and "VTS_01_10.VOB" are not,
        // because the stem must be exactly eight characters in the VTS_nn_m pattern.
        return stem == "VIDEO_TS" ||
               (stem.size() == 8 && stem.rfind("VTS_", 0) == 0 && digit(4) && digit(5) && stem[6] == '_' && digit(7));
    };
    std::map<std::string, FolderFile> files;
    std::error_code ec;
    // An iteration error ends the listing quietly, keeping what was collected so far.
    for (fs::directory_iterator it(videoTs, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = upper(it->path().filename().string());
        if (!discName(n))
            continue;
        struct stat st {};
        FolderFile f;
        f.path = it->path().string();
        // stat follows links, so a link to a regular file counts as regular. A pipe, folder or
        // dangling link is kept with regular false and size 0, so later steps can name it.
        if (::stat(f.path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            f.regular = true;
            f.size = uint64_t(st.st_size);
        }
        // Keyed by the upper-case name, so "vts_01_1.vob" and "VTS_01_1.VOB" in one folder share
        // one entry, and emplace keeps whichever is met first.
        files.emplace(n, f);
    }
    return files;
}

// The first info file (IFO or BUP) of a folder that is not a regular file, or the empty text.
std::string DvdDisc::oddInfoFile(const std::map<std::string, FolderFile>& files)
{
    for (const auto& [n, f] : files) {
        // Video files are skipped here; a VOB that is not a regular file is reported by videoParts
        // when its title set is read.
        if (!f.regular && n.substr(n.size() - 3) != "VOB")
            return n;
    }
    return {};
}

DvdDisc::DvdDisc(const std::string& hostPath) : path_(hostPath)
{
    struct stat st {};
    if (hostPath.empty() || ::stat(hostPath.c_str(), &st) != 0)
        throw DvdError(Failure::NoDisc, "no DVD was found there");
    // openPath is what libdvdread opens. path_ keeps the VIDEO_TS folder itself, for fileOfDisc
    // and readRawSectors.
    std::string openPath = hostPath;
    if (S_ISDIR(st.st_mode)) {
        const fs::path videoTs = videoTsFolder(hostPath);
        if (videoTs.empty())
            throw DvdError(Failure::NoDisc, "the folder holds no VIDEO_TS");
        // A mounted disc: its drive tells whether the disc is encrypted.
        const std::string device = mountedDevice(st.st_dev);
        // A folder that is not on an optical mount skips the drive checks.
        if (!device.empty())
            checkDevice(device);
        kind_ = Kind::Folder;
        folderFiles_ = listFolder(videoTs.string());
        // An IFO or BUP that is a pipe or folder is refused before libdvdread would open it.
        if (const std::string odd = oddInfoFile(folderFiles_); !odd.empty())
            throw DvdError(Failure::DamagedIfo, odd + " is not a regular file");
        // A folder named VIDEO_TS is opened through its parent; a folder holding VIDEO_TS.IFO
        // under another name is opened itself. "/copy" or "/copy/VIDEO_TS" both open "/copy",
        // while "/x/files" holding VIDEO_TS.IFO opens "/x/files".
        openPath = videoTs.parent_path().string();
        if (videoTs.filename() != "VIDEO_TS" && videoTs.filename() != "video_ts")
            openPath = videoTs.string();
        path_ = videoTs.string();
    } else if (S_ISBLK(st.st_mode)) {
        kind_ = Kind::Device;
        checkDevice(hostPath);
    } else if (S_ISREG(st.st_mode)) {
        kind_ = Kind::Image;
    } else {
        throw DvdError(Failure::NoDisc, "no DVD was found there");
    }

    dvd_ = openReader(openPath);
    if (!dvd_)
        throw DvdError(Failure::NoDisc, "no DVD video could be read there");
    // The reader is open from here on, and a throwing constructor runs no destructor. So every
    // failure must close the cached IFOs and the reader before the error is passed on.
    try {
        if (const std::string problem = ifoProblem(dvd_, 0); !problem.empty())
            throw DvdError(Failure::DamagedIfo, problem);
        vmg_ = ifoOpen(dvd_, 0);
        // A title table that claims titles but has no array would be read by loadTitles, so it
        // counts as damage too.
        if (!vmg_ || !vmg_->tt_srpt || !vmg_->vmgi_mat || (vmg_->tt_srpt->nr_of_srpts > 0 && !vmg_->tt_srpt->title))
            throw DvdError(Failure::DamagedIfo, "VIDEO_TS.IFO is missing or damaged");
        unsigned char id[16];
        // The identity stays empty when libdvdread cannot make the disc ID.
        if (DVDDiscID(dvd_, id) == 0)
            identity_ = hex(id, 16);
        loadTitles();
        // A CSS disc scrambles its title sets alike: the first readable one tells; the one that
        // is extracted is checked again before it is read.
        for (const TitleInfo& t : titles_) {
            // Only the set of the first undamaged title is checked, since a damaged title's files
            // may be missing or unreadable. Without any undamaged title, no pack is looked at.
            if (!t.damaged) {
                checkNotScrambled(t.titleSet);
                break;
            }
        }
    } catch (...) {
        for (auto& [n, ifo] : vts_) {
            if (ifo)
                ifoClose(ifo);
        }
        if (vmg_)
            ifoClose(vmg_);
        DVDClose(dvd_);
        throw;
    }
}

DvdDisc::~DvdDisc()
{
    for (auto& [n, ifo] : vts_) {
        if (ifo)
            ifoClose(ifo);
    }
    if (vmg_)
        ifoClose(vmg_);
    if (dvd_)
        DVDClose(dvd_);
}

// Makes the same identity as the constructor without building a DvdDisc or checking the drive. Any
// failure gives the empty text.
std::string DvdDisc::identityOf(const std::string& hostPath)
{
    struct stat st {};
    if (hostPath.empty() || ::stat(hostPath.c_str(), &st) != 0)
        return {};
    std::string openPath = hostPath;
    if (S_ISDIR(st.st_mode)) {
        const fs::path videoTs = videoTsFolder(hostPath);
        if (videoTs.empty() || !oddInfoFile(listFolder(videoTs.string())).empty())
            return {};
        // The VIDEO_TS folder itself is opened here, whatever its name.
        openPath = videoTs.string();
    } else if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode)) {
        return {};  // as the disc itself refuses it
    }
    dvd_reader_t* dvd = openReader(openPath);
    if (!dvd)
        return {};
    // libdvdread reads VIDEO_TS.IFO with ifoOpen to make the identity.
    unsigned char id[16];
    // DVDDiscID is tried only when VIDEO_TS.IFO passes ifoProblem.
    const bool ok = ifoProblem(dvd, 0).empty() && DVDDiscID(dvd, id) == 0;
    DVDClose(dvd);
    return ok ? hex(id, 16) : std::string();
}

// Answers the name of the disc file that `path` refers to, or the empty text. For a folder disc, a
// path directly inside the VIDEO_TS folder gives its own file name; otherwise each listed file is
// compared by device and inode. For a device or image, only the medium itself matches.
std::string DvdDisc::fileOfDisc(const std::string& path) const
{
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    struct stat out {};
    const bool exists = ::stat(path.c_str(), &out) == 0;
    auto same = [&](const std::string& file) {
        struct stat st {};
        if (!exists || ::stat(file.c_str(), &st) != 0)
            return false;
        // Two device nodes match when they name the same device, even through different paths such
        // as a link to the drive.
        if (S_ISBLK(st.st_mode) && S_ISBLK(out.st_mode))
            return st.st_rdev == out.st_rdev;
        return st.st_dev == out.st_dev && st.st_ino == out.st_ino;
    };
    if (kind_ == Kind::Folder) {
        // A file directly in the VIDEO_TS folder is recognised by its folder alone, even when it
        // does not exist yet. Its name keeps the case given in `path`, while the listed names are
        // upper case.
        if (fs::equivalent(p.parent_path(), path_, ec))
            return p.filename().string();
        for (const auto& [name, f] : folderFiles_) {
            if (same(f.path))
                return name;
        }
        return {};
    }
    return same(path_) ? fs::path(path_).filename().string() : std::string();
}

const TitleInfo& DvdDisc::title(int number) const
{
    // Titles are numbered from 1, so title 1 is titles_[0]; 0 or a number past the list throws
    // NoSuchTitle.
    if (number < 1 || number > int(titles_.size()))
        throw DvdError(Failure::NoSuchTitle, "the disc has no title " + std::to_string(number));
    return titles_[number - 1];
}

ifo_handle_t* DvdDisc::titleSetIfo(int titleSet)
{
    // Numbers outside 1 to 99 can only come from a damaged title table and are refused before any
    // file is opened.
    if (titleSet < 1 || titleSet > 99)
        throw DvdError(Failure::DamagedIfo, "VIDEO_TS.IFO is damaged (it names title set " + std::to_string(titleSet) + ")");
    auto it = vts_.find(titleSet);
    // The first request opens and checks the IFO. The handle, possibly null, and any damage
    // message are cached, so later requests for the set give the same answer without checking
    // again.
    if (it == vts_.end()) {
        std::string problem = ifoProblem(dvd_, titleSet);
        ifo_handle_t* ifo = problem.empty() ? ifoOpen(dvd_, titleSet) : nullptr;
        if (problem.empty() && (!ifo || !ifo->vtsi_mat || !ifo->vts_ptt_srpt || !ifo->vts_pgcit))
            problem = ifoName(titleSet) + " is missing or damaged";
        if (!problem.empty())
            vtsDamage_[titleSet] = problem;
        it = vts_.emplace(titleSet, ifo).first;
    }
    // A damaged set throws on every request, not only the first, so no caller ever gets a null or
    // half-read handle.
    if (const auto damage = vtsDamage_.find(titleSet); damage != vtsDamage_.end())
        throw DvdError(Failure::DamagedIfo, damage->second);
    return it->second;
}

const ttu_t& DvdDisc::chapterMap(const TitleInfo& title)
{
    ifo_handle_t* ifo = titleSetIfo(title.titleSet);
    const vts_ptt_srpt_t* srpt = ifo->vts_ptt_srpt;
    // titleInSet is 1-based: title 1 of the set is srpt->title[0].
    if (!srpt->title || title.titleInSet < 1 || title.titleInSet > srpt->nr_of_srpts)
        throw damagedIfo(title.titleSet, "title " + std::to_string(title.number) + " is not in its chapter table");
    const ttu_t& map = srpt->title[title.titleInSet - 1];
    if (map.nr_of_ptts < 1 || !map.ptt)
        throw damagedIfo(title.titleSet, "title " + std::to_string(title.number) + " has no chapters");
    // Another entry of the title table that names the same title of the set: the one of the two
    // whose chapter count is not the map's is damaged.
    const tt_srpt_t* tt = vmg_->tt_srpt;
    for (int i = 0; i < tt->nr_of_srpts; ++i) {
        const title_info_t& other = tt->title[i];
        // Titles 2 and 5 may both name title 1 of set 3, with title 5 declaring 4 chapters while
        // the map has 6. Asked for title 5, this throws "titles 2 and 5 both name title 1 of title
        // set 3".
        if (i + 1 != title.number && other.title_set_nr == title.titleSet && other.vts_ttn == title.titleInSet &&
            title.chapters != map.nr_of_ptts)
            throw DvdError(Failure::DamagedIfo, "VIDEO_TS.IFO is damaged (titles " +
                                                    std::to_string(std::min(i + 1, title.number)) + " and " +
                                                    std::to_string(std::max(i + 1, title.number)) +
                                                    " both name title " + std::to_string(title.titleInSet) +
                                                    " of title set " + std::to_string(title.titleSet) + ")");
    }
    // Every chapter names a program of a chain of the set that is not the first chain of
    // another title (its entry holds 0x80 and the number of the title in the set). A title may
    // run through several chains; those after its first are no title's entry.
    const std::string of = "the chapter map of title " + std::to_string(title.number);
    const pgcit_t* pgcit = ifo->vts_pgcit;
    for (int c = 0; c < map.nr_of_ptts; ++c) {
        const ptt_info_t& ptt = map.ptt[c];
        const std::string chain = "program chain " + std::to_string(ptt.pgcn);
        if (!pgcit->pgci_srp || ptt.pgcn < 1 || ptt.pgcn > pgcit->nr_of_pgci_srp)
            throw damagedIfo(title.titleSet, of + " names " + chain + ", which the title set does not have");
        const int entry = pgcit->pgci_srp[ptt.pgcn - 1].entry_id;
        // Entry 0x82 marks the first chain of title 2 of the set, so a chapter of title 1 leading
        // there is refused. An entry with the high bit clear belongs to no title's start and is
        // accepted.
        if ((entry & 0x80) && (entry & 0x7F) != title.titleInSet)
            throw damagedIfo(title.titleSet, of + " leads into " + chain + ", the chain of title " +
                                                 std::to_string(entry & 0x7F) + " of the title set");
        const pgc_t& pgc = programChain(title.titleSet, ptt.pgcn);
        // Program numbers are 1-based and must not pass the chain's program count.
        if (ptt.pgn < 1 || ptt.pgn > pgc.nr_of_programs)
            throw damagedIfo(title.titleSet, of + " names program " + std::to_string(ptt.pgn) + " of " + chain +
                                                 ", which has " + std::to_string(pgc.nr_of_programs) + " programs");
    }
    return map;
}

const pgc_t& DvdDisc::programChain(int titleSet, int pgcn)
{
    const pgcit_t* pgcit = titleSetIfo(titleSet)->vts_pgcit;
    const std::string chain = "program chain " + std::to_string(pgcn);
    if (!pgcit->pgci_srp || pgcn < 1 || pgcn > pgcit->nr_of_pgci_srp)
        throw damagedIfo(titleSet, chain + " is missing");
    const pgc_t* pgc = pgcit->pgci_srp[pgcn - 1].pgc;
    if (!pgc)
        throw damagedIfo(titleSet, chain + " cannot be read");
    // A chain without programs needs neither array. Otherwise both must exist, and there may not
    // be more programs than cells.
    if (pgc->nr_of_programs > 0 &&
        (!pgc->program_map || !pgc->cell_playback || pgc->nr_of_programs > pgc->nr_of_cells))
        throw damagedIfo(titleSet, chain + " is incomplete");
    for (int i = 0; i < pgc->nr_of_programs; ++i) {
        // Each program's entry cell must be a cell of the chain, counted from 1.
        if (pgc->program_map[i] < 1 || pgc->program_map[i] > pgc->nr_of_cells)
            throw damagedIfo(titleSet, chain + " names a cell it does not have");
    }
    return *pgc;
}

uint32_t DvdDisc::titleSetSectors(int titleSet)
{
    // Answers 0 rather than throwing when the video files are missing or unusable, or libdvdread
    // cannot open or size them. The size libdvdread gives is in sectors.
    if (!videoFilesProblem(titleSet, 0).empty())
        return 0;
    dvd_file_t* f = DVDOpenFile(dvd_, titleSet, DVD_READ_TITLE_VOBS);
    if (!f)
        return 0;
    const ssize_t n = DVDFileSize(f);
    DVDCloseFile(f);
    return n > 0 ? uint32_t(n) : 0;
}

std::vector<uint64_t> DvdDisc::videoParts(int titleSet, std::string& problem)
{
    // The video files of a title set are VTS_nn_1.VOB, VTS_nn_2.VOB, ... read as one: they end
    // at the first one that is missing, and each counts its whole sectors.
    std::vector<uint64_t> sectors;
    // At most nine parts are looked for, VTS_nn_1 to VTS_nn_9.
    for (int part = 1; part <= 9; ++part) {
        const std::string name = vobName(titleSet, part);
        std::optional<uint64_t> size;
        if (kind_ == Kind::Folder) {
            const auto f = folderFiles_.find(name);
            if (f != folderFiles_.end()) {
                if (!f->second.regular) {
                    problem = name + " is not a regular file";
                    return {};
                }
                size = f->second.size;
            }
        } else {
            uint32_t bytes = 0;
            // UDFFindFile answers the file's start sector, or 0 when it is absent, and puts its
            // size in bytes in `bytes`.
            if (UDFFindFile(dvd_, ("/VIDEO_TS/" + name).c_str(), &bytes) != 0)
                size = bytes;
        }
        if (!size)
            break;
        // Partial sectors are dropped: a part two and a half sectors long counts 2.
        sectors.push_back(*size / kSectorSize);
    }
    // Only a missing first part is a problem. A later gap just ends the list, so VTS_nn_3 after a
    // missing VTS_nn_2 is ignored.
    if (sectors.empty())
        problem = vobName(titleSet, 1) + " is missing";
    return sectors;
}

std::string DvdDisc::videoFilesProblem(int titleSet, uint32_t lastSector)
{
    std::string problem;
    const std::vector<uint64_t> parts = videoParts(titleSet, problem);
    uint64_t sectors = 0;
    for (uint64_t n : parts)
        sectors += n;
    // lastSector 0 checks only that the files exist. Parts of 1000 and 500 sectors hold sectors 0
    // to 1499, so lastSector 1500 fails and names VTS_nn_2.VOB as the last file.
    if (problem.empty() && lastSector > 0 && lastSector >= sectors)
        problem = vobName(titleSet, int(parts.size())) + " (the last video file of title set " +
                  std::to_string(titleSet) + ") ends at sector " + std::to_string(sectors) + ", before sector " +
                  std::to_string(lastSector);
    return problem;
}

std::string DvdDisc::videoFileAt(int titleSet, uint32_t sector)
{
    std::string problem;
    uint64_t end = 0;
    int part = 1;
    // With parts of 1000 and 500 sectors, sector 1200 gives part 2. A sector past the end gives
    // the part after the last, at most 9.
    for (uint64_t n : videoParts(titleSet, problem)) {
        end += n;
        if (sector < end)
            break;
        ++part;
    }
    return vobName(titleSet, std::min(part, 9));
}

void DvdDisc::checkVideoFiles(int titleSet, uint32_t lastSector)
{
    const std::string problem = videoFilesProblem(titleSet, lastSector);
    // Thrown as UnreadableSector, so missing or short video reads as a read failure rather than a
    // damaged IFO.
    if (!problem.empty())
        throw DvdError(Failure::UnreadableSector, problem);
}

void DvdDisc::loadTitles()
{
    const tt_srpt_t* tt = vmg_->tt_srpt;
    for (int i = 0; i < tt->nr_of_srpts; ++i) {
        const title_info_t& t = tt->title[i];
        TitleInfo info;
        info.number = i + 1;
        info.titleSet = t.title_set_nr;
        info.titleInSet = t.vts_ttn;
        info.chapters = t.nr_of_ptts;
        info.angles = t.nr_of_angles;
        // A DvdError from any check marks only this title damaged, keeping its number and message;
        // the loop goes on with the next title. The length comes from the chain of the first
        // chapter.
        try {
            const ttu_t& map = chapterMap(info);
            const pgc_t& pgc = programChain(info.titleSet, map.ptt[0].pgcn);
            const dvd_time_t& pt = pgc.playback_time;
            info.seconds = playbackSeconds(pt.hour, pt.minute, pt.second, pt.frame_u);
            // The stream count is capped at 8 whatever the IFO claims.
            info.audioStreams = std::min<int>(titleSetIfo(info.titleSet)->vtsi_mat->nr_of_vts_audio_streams, 8);
            // Only the presence of the video files is checked here, with no last sector.
            checkVideoFiles(info.titleSet);
        } catch (const DvdError& e) {
            info.damaged = true;
            info.damage = e.what();
        }
        titles_.push_back(info);
    }
}

int DvdDisc::readRawSectors(int titleSet, uint8_t* buf, int count)
{
    const std::string name = vobName(titleSet, 1);
    fs::path file = path_;
    off_t offset = 0;
    // For a folder, the first part is read from its start. For a device or image, the file's start
    // sector in the UDF file system gives the byte offset into path_, and the count is capped at
    // the file's whole sectors.
    if (kind_ == Kind::Folder) {
        const auto f = folderFiles_.find(name);
        if (f == folderFiles_.end() || !f->second.regular)
            return 0;
        file = f->second.path;
    } else {
        uint32_t size = 0;
        const uint32_t lba = UDFFindFile(dvd_, ("/VIDEO_TS/" + name).c_str(), &size);
        if (lba == 0)
            return 0;
        count = std::min<int>(count, int(size / kSectorSize));
        offset = off_t(lba) * off_t(kSectorSize);
    }
    // Never waits on a named pipe put in the place of a file.
    Fd f(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (f.fd < 0 || ::fstat(f.fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISBLK(st.st_mode)))
        return 0;
    const ssize_t n = ::pread(f.fd, buf, std::size_t(count) * kSectorSize, offset);
    // A short read counts only the whole sectors read, and a failed read gives 0.
    return int(std::max<ssize_t>(0, n) / ssize_t(kSectorSize));
}

// Reads the first packs of the title set's video straight from the medium, so that no
// decryption layer can hide the scrambling marks. The same rule as the extraction's: a run of
// scrambled packs, not one damaged pack.
void DvdDisc::checkNotScrambled(int titleSet)
{
    // At most sixteen packs from the start of VTS_nn_1.VOB are looked at; fewer when the file is
    // shorter.
    constexpr int kPacks = 16;
    std::vector<uint8_t> buf(kPacks * kSectorSize);
    // A file too short or absent is reported when the title is read.
    const int read = readRawSectors(titleSet, buf.data(), kPacks);
    ScrambleWatch scrambling;
    for (int i = 0; i < read; ++i) {
        // The watch keeps state from pack to pack, so the packs are fed in their order on the
        // medium.
        if (scrambling.encryptedAfter(buf.data() + i * kSectorSize))
            throw DvdError(Failure::Encrypted, "the disc is encrypted (CSS); encrypted discs are not read");
    }
}

}  // namespace vt::ripper
