// The muxer's way to the output file: an AVIOContext over the descriptor of a
// file that takes its name when whole, so that no file name ever reaches
// libavformat's protocols.
#pragma once

#include "wholefile/WholeFile.h"

#include <memory>

extern "C" {
#include <libavformat/avio.h>
}

namespace step2 {

struct OutputIoFree {
    void operator()(AVIOContext *io) const;
};
using OutputIoPtr = std::unique_ptr<AVIOContext, OutputIoFree>;

// Writes to `file` and seeks in it (the MP4 and AVI muxers go back to fill
// in sizes), buffered as libavformat's file protocol buffers: in 256 KiB for
// a file or device, packet by packet for a pipe. Null when out of memory.
OutputIoPtr openOutputIo(vt::wholefile::WholeFile &file);

} // namespace step2
