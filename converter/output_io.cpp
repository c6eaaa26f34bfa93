#include "output_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace step2 {
namespace {

using vt::wholefile::WholeFile;

// The buffer sizes of libavformat's file protocol.
constexpr int kFileBuffer = 256 * 1024;
constexpr int kPipeBuffer = 32 * 1024;

int writePacket(void *opaque, uint8_t *data, int size)
{
    int err = static_cast<WholeFile *>(opaque)->write(data, size_t(size));
    return err ? AVERROR(err) : size;
}

int64_t seekTo(void *opaque, int64_t offset, int whence)
{
    int fd = static_cast<WholeFile *>(opaque)->fd();
    if (whence & AVSEEK_SIZE) {
        struct stat st {};
        if (fstat(fd, &st) != 0)
            return AVERROR(errno);
        return S_ISFIFO(st.st_mode) ? 0 : st.st_size;
    }
    off_t at = lseek(fd, offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
}

} // namespace

void OutputIoFree::operator()(AVIOContext *io) const
{
    av_freep(&io->buffer);
    avio_context_free(&io);
}

OutputIoPtr openOutputIo(WholeFile &file)
{
    struct stat st {};
    bool pipe = fstat(file.fd(), &st) == 0 && S_ISFIFO(st.st_mode);
    int size = pipe ? kPipeBuffer : kFileBuffer;
    auto *buffer = static_cast<unsigned char *>(av_malloc(size));
    if (!buffer)
        return nullptr;
    AVIOContext *io = avio_alloc_context(buffer, size, 1, &file, nullptr, writePacket, seekTo);
    if (!io) {
        av_free(buffer);
        return nullptr;
    }
    // The muxer marks a flush point after every packet: as with the file
    // protocol, a file or device is written in whole buffers all the same, a
    // pipe packet by packet.
    if (pipe)
        io->seekable = 0;
    else
        io->min_packet_size = size;
    return OutputIoPtr(io);
}

} // namespace step2
