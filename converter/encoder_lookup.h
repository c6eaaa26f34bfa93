// Finds the FFmpeg encoder that a codec name means ("mpeg4", "mp3", "aac", ...).
#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace step2 {

// An encoder of `type` named `name`, either by encoder name ("libmp3lame")
// or by codec name ("mp3"); nullptr when this FFmpeg cannot encode it.
// Experimental encoders and hardware wrappers count as absent.
const AVCodec *findEncoder(const std::string &name, AVMediaType type);

// The default encoder of `type` for the codec id; nullptr when none.
const AVCodec *findEncoder(AVCodecID id, AVMediaType type);

} // namespace step2
