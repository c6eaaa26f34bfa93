// Opening the input: demuxer, first video and first audio stream, decoders.
#pragma once

#include "ff_ptr.h"

#include <string>

namespace step2 {

// A stream that starts after the origin is put in step by filling the time
// before it (the first picture repeated, or silence), up to this long; a
// later start is a broken clock, and the stream then begins at the origin.
constexpr double kMaxLeadSeconds = 30.0;

struct MediaInput {
    InputFormatPtr format;
    int videoIndex = -1;
    int audioIndex = -1; // -1: the input has no audio; the output then has none
    CodecPtr videoDecoder;
    CodecPtr audioDecoder;
    double origin = 0;   // time (s) that maps to position 0 of the output
    double duration = 0; // input duration (s); 0 when unknown

    AVStream *videoStream() const { return format->streams[videoIndex]; }
    AVStream *audioStream() const { return audioIndex >= 0 ? format->streams[audioIndex] : nullptr; }
};

// Opens `path` as a local file and its decoders. Returns 0 or an AVERROR code;
// a file without a video stream fails.
int openInput(const std::string &path, MediaInput &input);

// Another decoder for the input's video stream, set up as its own.
int openVideoDecoder(const MediaInput &input, CodecPtr &out);

} // namespace step2
