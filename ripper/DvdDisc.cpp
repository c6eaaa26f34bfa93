#include "DvdDisc.h"

#include "DvdError.h"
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
#include <sstream>

namespace vt::ripper {

namespace fs = std::filesystem;

namespace {

// libdvdread reports through this logger instead of writing to the terminal.
void quietLog(void*, dvd_logger_level_t, const char*, va_list) {}
const dvd_logger_cb kQuiet = {quietLog};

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
    const std::string wanted = std::to_string(major(dev)) + ":" + std::to_string(minor(dev));
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, majMin;
        fields >> id >> parent >> majMin;
        if (majMin != wanted)
            continue;
        const std::size_t dash = line.find(" - ");
        if (dash == std::string::npos)
            return {};
        std::istringstream rest(line.substr(dash + 3));
        std::string type, source;
        rest >> type >> source;
        struct stat st {};
        const bool opticalFs = type == "udf" || type == "iso9660";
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
        out += digits[d[i] >> 4];
        out += digits[d[i] & 15];
    }
    return out;
}

dvd_reader_t* openReader(const std::string& path)
{
    return DVDOpen2(nullptr, &kQuiet, path.c_str());
}

}  // namespace

double playbackSeconds(uint8_t hour, uint8_t minute, uint8_t second, uint8_t frameU)
{
    auto bcd = [](uint8_t v) { return (v >> 4) * 10 + (v & 15); };
    const double fps = ((frameU & 0xC0) >> 6) == 1 ? 25.0 : 29.97;
    return bcd(hour) * 3600.0 + bcd(minute) * 60.0 + bcd(second) + bcd(frameU & 0x3F) / fps;
}

DvdDisc::DvdDisc(const std::string& hostPath) : path_(hostPath)
{
    struct stat st {};
    if (hostPath.empty() || ::stat(hostPath.c_str(), &st) != 0)
        throw DvdError(Failure::NoDisc, "no DVD was found there");
    std::string openPath = hostPath;
    if (S_ISDIR(st.st_mode)) {
        const fs::path videoTs = videoTsFolder(hostPath);
        if (videoTs.empty())
            throw DvdError(Failure::NoDisc, "the folder holds no VIDEO_TS");
        // A mounted disc: its drive tells whether the disc is encrypted.
        const std::string device = mountedDevice(st.st_dev);
        if (!device.empty())
            checkDevice(device);
        kind_ = Kind::Folder;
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
    try {
        vmg_ = ifoOpen(dvd_, 0);
        if (!vmg_ || !vmg_->tt_srpt || !vmg_->vmgi_mat)
            throw DvdError(Failure::DamagedIfo, "VIDEO_TS.IFO is missing or damaged");
        unsigned char id[16];
        if (DVDDiscID(dvd_, id) == 0)
            identity_ = hex(id, 16);
        loadTitles();
        // A CSS disc scrambles its title sets alike: the first one tells; the one that is
        // extracted is checked again before it is read.
        if (!titles_.empty())
            checkNotScrambled(titles_.front().titleSet);
    } catch (...) {
        for (auto& [n, ifo] : vts_)
            ifoClose(ifo);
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

std::string DvdDisc::identityOf(const std::string& hostPath)
{
    struct stat st {};
    if (hostPath.empty() || ::stat(hostPath.c_str(), &st) != 0)
        return {};
    std::string openPath = hostPath;
    if (S_ISDIR(st.st_mode)) {
        const fs::path videoTs = videoTsFolder(hostPath);
        if (videoTs.empty())
            return {};
        openPath = videoTs.string();
    }
    dvd_reader_t* dvd = openReader(openPath);
    if (!dvd)
        return {};
    unsigned char id[16];
    const bool ok = DVDDiscID(dvd, id) == 0;
    DVDClose(dvd);
    return ok ? hex(id, 16) : std::string();
}

const TitleInfo& DvdDisc::title(int number) const
{
    if (number < 1 || number > int(titles_.size()))
        throw DvdError(Failure::NoSuchTitle, "the disc has no title " + std::to_string(number));
    return titles_[number - 1];
}

ifo_handle_t* DvdDisc::titleSetIfo(int titleSet)
{
    auto it = vts_.find(titleSet);
    if (it == vts_.end())
        it = vts_.emplace(titleSet, ifoOpen(dvd_, titleSet)).first;
    ifo_handle_t* ifo = it->second;
    char name[32];
    std::snprintf(name, sizeof name, "VTS_%02d_0.IFO", titleSet);
    if (!ifo || !ifo->vtsi_mat || !ifo->vts_ptt_srpt || !ifo->vts_pgcit)
        throw DvdError(Failure::DamagedIfo, std::string(name) + " is missing or damaged");
    return ifo;
}

uint32_t DvdDisc::titleSetSectors(int titleSet)
{
    dvd_file_t* f = DVDOpenFile(dvd_, titleSet, DVD_READ_TITLE_VOBS);
    if (!f)
        return 0;
    const ssize_t n = DVDFileSize(f);
    DVDCloseFile(f);
    return n > 0 ? uint32_t(n) : 0;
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
        try {
            ifo_handle_t* ifo = titleSetIfo(t.title_set_nr);
            const vts_ptt_srpt_t* ptt = ifo->vts_ptt_srpt;
            if (t.vts_ttn < 1 || t.vts_ttn > ptt->nr_of_srpts || ptt->title[t.vts_ttn - 1].nr_of_ptts < 1)
                throw DvdError(Failure::DamagedIfo, "title map damaged");
            const int pgcn = ptt->title[t.vts_ttn - 1].ptt[0].pgcn;
            if (pgcn < 1 || pgcn > ifo->vts_pgcit->nr_of_pgci_srp)
                throw DvdError(Failure::DamagedIfo, "program chain missing");
            const pgc_t* pgc = ifo->vts_pgcit->pgci_srp[pgcn - 1].pgc;
            const dvd_time_t& pt = pgc->playback_time;
            info.seconds = playbackSeconds(pt.hour, pt.minute, pt.second, pt.frame_u);
            info.audioStreams = ifo->vtsi_mat->nr_of_vts_audio_streams;
        } catch (const DvdError&) {
            info.damaged = true;
        }
        titles_.push_back(info);
    }
}

int DvdDisc::readRawSectors(int titleSet, uint8_t* buf, int count)
{
    char name[40];
    std::snprintf(name, sizeof name, "VTS_%02d_1.VOB", titleSet);
    if (kind_ == Kind::Folder) {
        fs::path file = fs::path(path_) / name;
        std::error_code ec;
        if (!fs::exists(file, ec)) {
            std::string lower = name;
            for (char& c : lower)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            file = fs::path(path_) / lower;
        }
        Fd f(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        if (f.fd < 0)
            return 0;
        return int(std::max<ssize_t>(0, ::pread(f.fd, buf, std::size_t(count) * kSectorSize, 0)) /
                   ssize_t(kSectorSize));
    }
    uint32_t size = 0;
    const uint32_t lba = UDFFindFile(dvd_, (std::string("/VIDEO_TS/") + name).c_str(), &size);
    if (lba == 0)
        return 0;
    count = std::min<int>(count, int(size / kSectorSize));
    Fd f(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    if (f.fd < 0)
        return 0;
    const ssize_t n = ::pread(f.fd, buf, std::size_t(count) * kSectorSize, off_t(lba) * kSectorSize);
    return int(std::max<ssize_t>(0, n) / ssize_t(kSectorSize));
}

// Reads the first packs of the title set's video straight from the medium, so that no
// decryption layer can hide the scrambling marks.
void DvdDisc::checkNotScrambled(int titleSet)
{
    constexpr int kPacks = 16;
    std::vector<uint8_t> buf(kPacks * kSectorSize);
    // A file too short or absent is reported when the title is read.
    const int read = readRawSectors(titleSet, buf.data(), kPacks);
    for (int i = 0; i < read; ++i) {
        if (isScrambled(buf.data() + i * kSectorSize))
            throw DvdError(Failure::Encrypted, "the disc is encrypted (CSS); encrypted discs are not read");
    }
}

}  // namespace vt::ripper
