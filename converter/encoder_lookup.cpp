#include "encoder_lookup.h"

namespace step2 {
namespace {

bool usable(const AVCodec *codec, AVMediaType type)
{
    return codec && codec->type == type && av_codec_is_encoder(codec)
        && !(codec->capabilities & (AV_CODEC_CAP_EXPERIMENTAL | AV_CODEC_CAP_HARDWARE));
}

} // namespace

const AVCodec *findEncoder(AVCodecID id, AVMediaType type)
{
    // The first software encoder of the codec, in FFmpeg's own order
    // (libmp3lame before libshine, the native mpeg4 before hardware wrappers).
    void *it = nullptr;
    while (const AVCodec *codec = av_codec_iterate(&it)) {
        if (codec->id == id && usable(codec, type))
            return codec;
    }
    return nullptr;
}

const AVCodec *findEncoder(const std::string &name, AVMediaType type)
{
    if (name.empty())
        return nullptr;
    const AVCodec *byName = avcodec_find_encoder_by_name(name.c_str());
    if (usable(byName, type))
        return byName;
    const AVCodecDescriptor *desc = avcodec_descriptor_get_by_name(name.c_str());
    if (!desc || desc->type != type)
        return nullptr;
    return findEncoder(desc->id, type);
}

} // namespace step2
