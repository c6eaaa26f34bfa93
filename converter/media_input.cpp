/*
 * Opens a local input file, picks the first video and the first audio stream that have a decoder
 * and are not attached pictures, makes the demuxer discard the others, and opens their decoders.
 * It then sets the origin to the earlier of the two streams' start times, falling back to the
 * container's start or 0, and the duration in seconds when the container knows it.
 */
#include "media_input.h"

#include <algorithm>
#include <limits>

namespace step2 {
namespace {

int firstStream(AVFormatContext *fmt, AVMediaType type)
{
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        const AVStream *st = fmt->streams[i];
        // Attached pictures (cover art) are passed over, and so is a stream with no decoder, so
        // that a later stream of the same type can be chosen; -1 when none qualifies.
        if (st->codecpar->codec_type != type || (st->disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        if (avcodec_find_decoder(st->codecpar->codec_id))
            return int(i);
    }
    return -1;
}

int openDecoder(AVStream *st, CodecPtr &out)
{
    const AVCodec *codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec)
        return AVERROR_DECODER_NOT_FOUND;
    CodecPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx)
        return AVERROR(ENOMEM);
    int ret = avcodec_parameters_to_context(ctx.get(), st->codecpar);
    if (ret < 0)
        return ret;
    // Lets the decoder read packet timestamps in the stream's own time base.
    ctx->pkt_timebase = st->time_base;
    if (codec->id == AV_CODEC_ID_MPEG1VIDEO || codec->id == AV_CODEC_ID_MPEG2VIDEO) {
        // Slice threads add CPU time and save none on DVD-sized pictures;
        // such video is decoded on several threads a group of pictures at a
        // time where it allows that (see frame_source.h).
        ctx->thread_count = 1;
    } else {
        ctx->thread_count = 0; // one per core
        ctx->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    }
    if ((ret = avcodec_open2(ctx.get(), codec, nullptr)) < 0)
        return ret;
    out = std::move(ctx);
    return 0;
}

double startOf(const AVStream *st)
{
    // A missing stream (no audio) or an unknown start counts as infinitely late, so std::min in
    // openInput takes the other stream's start.
    if (!st || st->start_time == AV_NOPTS_VALUE)
        return std::numeric_limits<double>::infinity();
    return st->start_time * av_q2d(st->time_base);
}

} // namespace

int openVideoDecoder(const MediaInput &input, CodecPtr &out) { return openDecoder(input.videoStream(), out); }

int openInput(const std::string &path, MediaInput &input)
{
    AVFormatContext *raw = nullptr;
    AVDictionary *opts = fileOnlyOptions();
    int ret = avformat_open_input(&raw, localUrl(path).c_str(), nullptr, &opts);
    av_dict_free(&opts);
    if (ret < 0)
        return ret;
    input.format.reset(raw);
    AVFormatContext *fmt = raw;

    if ((ret = avformat_find_stream_info(fmt, nullptr)) < 0)
        return ret;
    input.videoIndex = firstStream(fmt, AVMEDIA_TYPE_VIDEO);
    if (input.videoIndex < 0)
        return AVERROR_STREAM_NOT_FOUND;
    input.audioIndex = firstStream(fmt, AVMEDIA_TYPE_AUDIO);
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        if (int(i) != input.videoIndex && int(i) != input.audioIndex)
            fmt->streams[i]->discard = AVDISCARD_ALL;
    }

    if ((ret = openDecoder(input.videoStream(), input.videoDecoder)) < 0)
        return ret;
    if (input.audioIndex >= 0 && openDecoder(input.audioStream(), input.audioDecoder) < 0) {
        // An audio stream that cannot be decoded is left out; the video goes on.
        input.audioStream()->discard = AVDISCARD_ALL;
        input.audioIndex = -1;
    }

    // Example: video starts at 0.50 s and audio at 0.48 s, so the origin is 0.48; when neither
    // start is known, the container's start_time (in AV_TIME_BASE units, microseconds) is used,
    // else 0.
    double start = std::min(startOf(input.videoStream()), startOf(input.audioStream()));
    if (start == std::numeric_limits<double>::infinity())
        start = fmt->start_time != AV_NOPTS_VALUE ? fmt->start_time / double(AV_TIME_BASE) : 0.0;
    input.origin = start;
    // A zero, negative or unknown container duration leaves duration at 0.
    if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
        input.duration = fmt->duration / double(AV_TIME_BASE);
    return 0;
}

} // namespace step2
