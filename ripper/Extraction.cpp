#include "Extraction.h"

#include "DvdDisc.h"
#include "Packs.h"
#include "wholefile/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace vt::ripper {

namespace {

constexpr uint32_t kChunkSectors = 256;  // 512 KiB a read and a write

struct FileCloser {
    void operator()(dvd_file_t* f) const { DVDCloseFile(f); }
};

// The rip file, which takes its name only when the extraction has ended (wholefile/WholeFile.h):
// an extraction that fails or is killed leaves no cut file under that name, and nothing else
// behind. An output that exists and is not a regular file (a device) is written in place and
// never removed.
class OutFile {
public:
    explicit OutFile(const std::string& path)
    {
        if (const int err = file_.open(path, 0644))
            fail(err);
    }

    void write(const uint8_t* data, std::size_t n)
    {
        if (const int err = file_.write(data, n))
            fail(err);
        written_ += n;
    }

    void finish()
    {
        // The earlier rip file goes first: a file system may write a file out in full before
        // renaming it over another one, which would double the time of a fast extraction.
        if (const int err = file_.commit(wholefile::Placing::RemoveEarlierFirst, /*sync=*/false))
            fail(err);
    }

    uint64_t written() const { return written_; }

private:
    [[noreturn]] void fail(int err) const
    {
        throw DvdError(Failure::UnwritableFile, std::string("the rip file cannot be written (") +
                                                    std::strerror(err) + ")");
    }

    wholefile::WholeFile file_;
    uint64_t written_ = 0;
};

// The program stream identity of the title's audio stream n (1 for the first).
int audioIdFor(DvdDisc& disc, int titleNumber, int n)
{
    const TitleInfo& t = disc.title(titleNumber);
    ifo_handle_t* ifo = disc.titleSetIfo(t.titleSet);
    if (n < 1 || n > ifo->vtsi_mat->nr_of_vts_audio_streams || n > 8)
        throw DvdError(Failure::NoSuchTitle,
                       "title " + std::to_string(titleNumber) + " has no audio stream " + std::to_string(n));
    int stream = n - 1;
    const uint16_t control = disc.programChain(t.titleSet, disc.chapterMap(t).ptt[0].pgcn).audio_control[n - 1];
    if (control & 0x8000)
        stream = (control >> 8) & 7;
    switch (ifo->vtsi_mat->vts_audio_attr[n - 1].audio_format) {
    case 0: return 0x80 + stream;  // AC-3
    case 2:
    case 3: return 0xC0 + stream;  // MPEG audio
    case 4: return 0xA0 + stream;  // LPCM
    case 6: return 0x88 + stream;  // DTS
    default:
        throw DvdError(Failure::Unsupported, "the format of audio stream " + std::to_string(n) + " is unknown");
    }
}

}  // namespace

RipResult extractTitle(const RipRequest& request, const std::atomic<bool>& stop, const ProgressFn& progress)
{
    RipResult result;
    try {
        DvdDisc disc(request.source);
        if (const std::string file = disc.fileOfDisc(request.output); !file.empty())
            throw DvdError(Failure::UnwritableFile, "it would be written among the files of the DVD that is read (" + file + ")");
        disc.checkNotScrambled(disc.title(request.title).titleSet);
        const RipPlan plan = planRip(disc, request.title, request.range, &stop);
        const int keepAudio = request.audioStream > 0 ? audioIdFor(disc, request.title, request.audioStream) : -1;
        std::unique_ptr<dvd_file_t, FileCloser> vob(DVDOpenFile(disc.reader(), plan.titleSet, DVD_READ_TITLE_VOBS));
        if (!vob)
            throw DvdError(Failure::UnreadableSector,
                           "the video of title set " + std::to_string(plan.titleSet) + " cannot be opened");
        OutFile out(request.output);

        const uint64_t total = plan.sectors();
        uint64_t done = 0;
        int reported = -1;
        bool stopping = false;
        bool cut = false;
        ScrambleWatch scrambling;  // a lone scrambled pack is damage, copied as it is
        const auto buf = std::make_unique_for_overwrite<uint8_t[]>(kChunkSectors * kSectorSize);
        if (progress)
            progress(0.0);
        for (const SectorExtent& e : plan.extents) {
            for (uint32_t pos = e.first; pos <= e.last && !cut;) {
                const uint32_t n = std::min<uint32_t>(kChunkSectors, e.last - pos + 1);
                stopping = stopping || stop.load();
                if (DVDReadBlocks(vob.get(), int(pos), n, buf.get()) != ssize_t(n))
                    throw DvdError(Failure::UnreadableSector, "sector " + std::to_string(pos) + " of title set " +
                                                                  std::to_string(plan.titleSet) + " cannot be read");
                uint32_t keep = n;
                for (uint32_t i = 0; i < n; ++i) {
                    uint8_t* pack = buf.get() + std::size_t(i) * kSectorSize;
                    if (stopping && isNavPack(pack)) {
                        keep = i;  // a stopped file ends before the next VOBU
                        cut = true;
                        break;
                    }
                    if (scrambling.encryptedAfter(pack))
                        throw DvdError(Failure::Encrypted, "the title is encrypted (CSS); encrypted discs are not read");
                    if (keepAudio >= 0)
                        padOtherAudio(pack, keepAudio);
                }
                out.write(buf.get(), std::size_t(keep) * kSectorSize);
                done += keep;
                pos += n;
                result.percent = total ? double(done) * 100.0 / double(total) : 100.0;
                const int whole = int(result.percent);
                if (progress && whole > reported && whole < 100 && !cut) {
                    reported = whole;
                    progress(result.percent);
                }
            }
            if (cut)
                break;
        }
        if (cut && out.written() == 0)
            throw PlanningStopped();  // stopped before any video: no rip file
        out.finish();
        result.bytesWritten = out.written();
        result.outcome = cut ? RipOutcome::Stopped : RipOutcome::Completed;
        if (!cut)
            result.percent = 100.0;
    } catch (const PlanningStopped&) {
        result.outcome = RipOutcome::Stopped;  // before any video was written: no rip file
        result.percent = 0;
    } catch (const DvdError& e) {
        result.outcome = RipOutcome::Failed;
        result.failure = e.failure();
        result.message = e.what();
    } catch (const std::exception& e) {
        result.outcome = RipOutcome::Failed;
        result.failure = Failure::UnwritableFile;
        result.message = e.what();
    }
    return result;
}

}  // namespace vt::ripper
