/*
 * Builds the output: a muxer (3GP falling back to MP4 when 3GP cannot hold the chosen encoders),
 * video and audio encoders set up from the options and the input's decoders, then the file opened
 * through WholeFile and the header written. During the run, encode sends frames and writes the
 * packets through write, which holds audio packets back until the video has come near them. finish
 * flushes both encoders, releases the held sound, writes the trailer and commits the file; discard
 * removes a file that never got that far.
 */
#include "media_output.h"

#include "encoder_lookup.h"
#include "log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sys/stat.h>
#include <thread>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace step2 {
namespace {

// Avi, and any value not listed, falls through to "avi".
const char *muxerName(Container c)
{
    switch (c) {
    case Container::ThreeGp:
        return "3gp";
    case Container::Mp4:
        return "mp4";
    case Container::Avi:
        break;
    }
    return "avi";
}

// An encoder named in the options is used as given even if the container cannot hold it; the
// encoder openers reject it later only when avformat_query_codec answers 0. Otherwise the
// container's default codec, then the fallback when no encoder for that default exists.
const AVCodec *chooseEncoder(const std::string &name, AVCodecID containerDefault, AVCodecID fallback,
                             AVMediaType type)
{
    if (!name.empty())
        return findEncoder(name, type);
    if (const AVCodec *codec = findEncoder(containerDefault, type))
        return codec;
    return findEncoder(fallback, type);
}

const AVCodec *videoEncoderFor(const ConverterOptions &opts, const AVOutputFormat *ofmt)
{
    return chooseEncoder(opts.videoEncoder, ofmt->video_codec, AV_CODEC_ID_MPEG4, AVMEDIA_TYPE_VIDEO);
}

const AVCodec *audioEncoderFor(const ConverterOptions &opts, const AVOutputFormat *ofmt)
{
    return chooseEncoder(opts.audioEncoder, ofmt->audio_codec, AV_CODEC_ID_AAC, AVMEDIA_TYPE_AUDIO);
}

bool holds(const AVOutputFormat *ofmt, const AVCodec *codec)
{
    // avformat_query_codec gives 1 for yes, 0 for no and a negative value when it cannot tell;
    // only a definite yes counts here.
    return codec && avformat_query_codec(ofmt, codec->id, FF_COMPLIANCE_NORMAL) == 1;
}

// The muxer for the output. 3GP is the phone profile of the MP4 family and
// holds fewer codecs (no MP3, for one); when it cannot hold a stream, the
// file is written in the MP4 form, which phones of the family play as well.
const AVOutputFormat *chooseMuxer(const ConverterOptions &opts, bool withAudio)
{
    const AVOutputFormat *ofmt = av_guess_format(muxerName(opts.container), nullptr, nullptr);
    if (!ofmt || opts.container != Container::ThreeGp)
        return ofmt;
    // Encoders are chosen again per muxer because, with none named, the default codec depends on
    // the muxer, so MP4 may bring different ones than 3GP.
    auto holdsAll = [&](const AVOutputFormat *f) {
        return holds(f, videoEncoderFor(opts, f)) && (!withAudio || holds(f, audioEncoderFor(opts, f)));
    };
    if (holdsAll(ofmt))
        return ofmt;
    const AVOutputFormat *mp4 = av_guess_format(muxerName(Container::Mp4), nullptr, nullptr);
    // If the MP4 muxer cannot hold them either, the 3GP muxer is kept and any failure comes from
    // the encoder openers.
    return mp4 && holdsAll(mp4) ? mp4 : ofmt;
}

// Where the file goes: the output itself, or the target of a link to a
// regular file, so that a link still leads to the new file.
std::string finalPathFor(const std::string &output)
{
    struct stat link {};
    // lstat looks at the path itself, so a missing path or one that is not a symbolic link is
    // written under its own name; realpath resolves the whole chain of links, and when it fails (a
    // dangling link) the link's own path is used.
    if (lstat(output.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return output;
    char *real = realpath(output.c_str(), nullptr);
    if (!real)
        return output;
    std::string target(real);
    std::free(real);
    return target;
}

AVRational outputRate(const ConverterOptions &opts, const AVStream *in)
{
    AVRational rate{0, 1};
    if (opts.frameRate)
        rate = AVRational{opts.frameRate->num, opts.frameRate->den};
    else if (in->avg_frame_rate.num > 0 && in->avg_frame_rate.den > 0)
        rate = in->avg_frame_rate;
    else if (in->r_frame_rate.num > 0 && in->r_frame_rate.den > 0)
        rate = in->r_frame_rate;
    // A missing, negative or above-1000 rate becomes 25/1; av_reduce then keeps 30000/1001 as it
    // is, since both terms fit in 16 bits, but replaces larger terms with the nearest fraction
    // that fits.
    if (rate.num <= 0 || av_q2d(rate) > 1000)
        rate = AVRational{25, 1};
    // MPEG-4 part 2 and H.263 carry the time base in 16 bits.
    av_reduce(&rate.num, &rate.den, rate.num, rate.den, 65535);
    return rate;
}

AVPixelFormat outputPixelFormat(const AVCodec *codec)
{
    // YUV420P is taken when the encoder lists no formats or lists it anywhere; otherwise its first
    // listed format.
    if (!codec->pix_fmts)
        return AV_PIX_FMT_YUV420P;
    for (const AVPixelFormat *p = codec->pix_fmts; *p != AV_PIX_FMT_NONE; ++p) {
        if (*p == AV_PIX_FMT_YUV420P)
            return *p;
    }
    return codec->pix_fmts[0];
}

int addStream(MediaOutput &out, AVCodecContext *enc, AVStream *&st)
{
    st = avformat_new_stream(out.format.get(), nullptr);
    if (!st)
        return AVERROR(ENOMEM);
    // The stream starts with the encoder's time base, but avformat_write_header may change it,
    // which is why encode rescales each packet from enc->time_base to st->time_base.
    st->time_base = enc->time_base;
    return avcodec_parameters_from_context(st->codecpar, enc);
}

int openVideoEncoder(const ConverterOptions &opts, const MediaInput &input, MediaOutput &out)
{
    const AVOutputFormat *ofmt = out.format->oformat;
    const AVCodec *codec = videoEncoderFor(opts, ofmt);
    if (!codec)
        return AVERROR_ENCODER_NOT_FOUND;
    if (avformat_query_codec(ofmt, codec->id, FF_COMPLIANCE_NORMAL) == 0)
        return AVERROR(EINVAL);

    const AVCodecContext *dec = input.videoDecoder.get();
    // Example: 720x576 with 8 cropped left and 8 right gives 704x576; below 2 pixels in either
    // direction is refused.
    int croppedW = dec->width - opts.cropLeft - opts.cropRight;
    int croppedH = dec->height - opts.cropTop - opts.cropBottom;
    if (croppedW < 2 || croppedH < 2)
        return AVERROR(EINVAL);

    CodecPtr enc(avcodec_alloc_context3(codec));
    if (!enc)
        return AVERROR(ENOMEM);
    // Without an asked size, the cropped size is rounded down to even, as 4:2:0 chroma halves both
    // dimensions: 703 becomes 702.
    enc->width = opts.width ? *opts.width : croppedW & ~1;
    enc->height = opts.height ? *opts.height : croppedH & ~1;
    enc->pix_fmt = outputPixelFormat(codec);
    enc->sample_aspect_ratio = AVRational{1, 1};
    AVRational rate = outputRate(opts, input.videoStream());
    enc->framerate = rate;
    // The time base is the inverse of the frame rate, so a frame's pts counts frames: at 25/1, pts
    // 3 is 0.12 s.
    enc->time_base = av_inv_q(rate);
    // A fixed quantizer wins over a bitrate; FF_QP2LAMBDA converts it to the lambda scale of
    // global_quality. With neither, the encoder's default rate control applies.
    if (opts.qscale) {
        enc->flags |= AV_CODEC_FLAG_QSCALE;
        enc->global_quality = *opts.qscale * FF_QP2LAMBDA;
    } else if (opts.videoBitrate) {
        enc->bit_rate = *opts.videoBitrate;
    }
    if (opts.highQuality) {
        // Rate-distortion macroblock decision with motion search compared by
        // SATD, and four motion vectors per macroblock where MPEG-4 allows it.
        enc->mb_decision = FF_MB_DECISION_RD;
        enc->me_cmp = FF_CMP_SATD;
        enc->me_sub_cmp = FF_CMP_SATD;
        enc->mb_cmp = FF_CMP_SATD;
        if (codec->id == AV_CODEC_ID_MPEG4)
            enc->flags |= AV_CODEC_FLAG_4MV;
    }
    if (ofmt->flags & AVFMT_GLOBALHEADER)
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Slice threads pay off only for tall pictures: one per 16 macroblock
    // rows at the most, so phone-sized pictures are encoded on one thread.
    enc->thread_count = std::clamp((enc->height + 15) / 16 / 16, 1, int(std::thread::hardware_concurrency()) + 1);
    enc->thread_type = FF_THREAD_SLICE | FF_THREAD_FRAME;
    int ret = avcodec_open2(enc.get(), codec, nullptr);
    if (ret < 0)
        return ret;
    if ((ret = addStream(out, enc.get(), out.videoStream)) < 0)
        return ret;
    out.videoStream->avg_frame_rate = rate;
    out.videoEncoder = std::move(enc);
    return 0;
}

// An asked rate must appear exactly in the encoder's list, else 0, which openAudioEncoder turns
// into EINVAL; an encoder listing no rates takes any. Without one, the input rate (44100 when
// unknown) or the nearest listed rate is used: 22050 against 48000, 44100, 32000 picks 32000, and
// ties keep the earlier entry.
int chooseSampleRate(const AVCodec *codec, std::optional<int> asked, int inputRate)
{
    const int *rates = codec->supported_samplerates;
    if (asked) {
        if (!rates)
            return *asked;
        for (const int *r = rates; *r; ++r) {
            if (*r == *asked)
                return *r;
        }
        return 0;
    }
    if (inputRate <= 0)
        inputRate = 44100;
    if (!rates)
        return inputRate;
    int best = rates[0];
    for (const int *r = rates; *r; ++r) {
        if (std::abs(*r - inputRate) < std::abs(best - inputRate))
            best = *r;
    }
    return best;
}

bool layoutSupported(const AVCodec *codec, int channels)
{
    // Only the channel count is compared; the list ends at an entry with 0 channels, and an
    // encoder without a list accepts any count.
    if (!codec->ch_layouts)
        return true;
    for (const AVChannelLayout *l = codec->ch_layouts; l->nb_channels; ++l) {
        if (l->nb_channels == channels)
            return true;
    }
    return false;
}

int openAudioEncoder(const ConverterOptions &opts, const MediaInput &input, MediaOutput &out)
{
    const AVOutputFormat *ofmt = out.format->oformat;
    const AVCodec *codec = audioEncoderFor(opts, ofmt);
    if (!codec)
        return AVERROR_ENCODER_NOT_FOUND;
    if (avformat_query_codec(ofmt, codec->id, FF_COMPLIANCE_NORMAL) == 0)
        return AVERROR(EINVAL);

    const AVCodecContext *dec = input.audioDecoder.get();
    CodecPtr enc(avcodec_alloc_context3(codec));
    if (!enc)
        return AVERROR(ENOMEM);
    enc->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    enc->sample_rate = chooseSampleRate(codec, opts.sampleRate, dec->sample_rate);
    if (enc->sample_rate <= 0)
        return AVERROR(EINVAL);
    // Without an asked count, the input's count is kept within 1..2: a 5.1 input gives stereo, a
    // decoder reporting 0 channels gives mono.
    int channels = opts.channels ? *opts.channels : std::min(std::max(dec->ch_layout.nb_channels, 1), 2);
    if (!layoutSupported(codec, channels))
        return AVERROR(EINVAL);
    av_channel_layout_default(&enc->ch_layout, channels);
    if (opts.audioBitrate)
        enc->bit_rate = *opts.audioBitrate;
    enc->time_base = AVRational{1, enc->sample_rate};
    if (ofmt->flags & AVFMT_GLOBALHEADER)
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int ret = avcodec_open2(enc.get(), codec, nullptr);
    if (ret < 0)
        return ret;
    if ((ret = addStream(out, enc.get(), out.audioStream)) < 0)
        return ret;
    out.audioEncoder = std::move(enc);
    return 0;
}

} // namespace

int MediaOutput::encode(AVCodecContext *enc, AVStream *st, AVPacket *packet, const AVFrame *frame)
{
    // Flushing (a null frame) an encoder that is already flushed answers AVERROR_EOF, which counts
    // as done rather than as a failure.
    int ret = avcodec_send_frame(enc, frame);
    if (ret < 0 && !(frame == nullptr && ret == AVERROR_EOF))
        return fail(stage::Encode, ret);
    // Takes out every packet that is ready: EAGAIN means the encoder needs more input, EOF that a
    // flush is complete, and both end the call with 0.
    for (;;) {
        ret = avcodec_receive_packet(enc, packet);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return 0;
        if (ret < 0)
            return fail(stage::Encode, ret);
        av_packet_rescale_ts(packet, enc->time_base, st->time_base);
        packet->stream_index = st->index;
        if ((ret = write(packet)) < 0)
            return fail(stage::Write, ret);
    }
}

namespace {

// How far the sound may run ahead of the pictures in the file.
constexpr double kSoundAhead = 0.5;

double secondsOf(const AVPacket *packet, const AVStream *st)
{
    return packet->pts == AV_NOPTS_VALUE ? 0.0 : packet->pts * av_q2d(st->time_base);
}

} // namespace

// Under writing_, a video packet goes straight to the muxer and advances videoEnd_; an audio
// packet is moved into heldSound_, leaving the encoder's packet empty for reuse. Example: with
// video written up to 10.0 s, sound at 10.4 s goes out at once, while sound at 10.6 s waits for a
// video packet ending past 10.1 s.
int MediaOutput::write(AVPacket *packet)
{
    std::lock_guard lock(writing_);
    if (packet->stream_index == videoStream->index) {
        // A missing or negative duration counts as 0, so the end is the packet's pts alone.
        int64_t duration = packet->duration > 0 ? packet->duration : 0;
        videoEnd_ = std::max(videoEnd_, (packet->pts + duration) * av_q2d(videoStream->time_base));
        int ret = av_interleaved_write_frame(format.get(), packet);
        return ret < 0 ? ret : writeHeldSound(videoEnd_ + kSoundAhead);
    }
    PacketPtr held = makePacket();
    if (!held)
        return AVERROR(ENOMEM);
    av_packet_move_ref(held.get(), packet);
    heldSound_.push_back(std::move(held));
    return writeHeldSound(videoEnd_ + kSoundAhead);
}

// Writes the held sound that starts before `until` (seconds). Called with
// writing_ held.
int MediaOutput::writeHeldSound(double until)
{
    // Sound goes out in order; a packet without a pts counts as 0 s and so is written at once. The
    // front packet is popped whether or not its write succeeded.
    while (!heldSound_.empty() && secondsOf(heldSound_.front().get(), audioStream) < until) {
        int ret = av_interleaved_write_frame(format.get(), heldSound_.front().get());
        heldSound_.pop_front();
        if (ret < 0)
            return ret;
    }
    return 0;
}

int MediaOutput::finish(bool stopped)
{
    // Video is flushed before audio; encode has already noted the failing stage through fail.
    int ret = encodeVideo(nullptr);
    if (ret >= 0 && audioEncoder)
        ret = encodeAudio(nullptr);
    if (ret < 0)
        return ret;
    {
        std::lock_guard lock(writing_);
        ret = writeHeldSound(stopped ? videoEnd_ : std::numeric_limits<double>::infinity());
        heldSound_.clear();
    }
    if (ret < 0)
        return fail(stage::Write, ret);
    if ((ret = av_write_trailer(format.get())) < 0)
        return fail(stage::Write, ret);
    // On the disk before it takes the name, so that not even a power cut
    // leaves a cut file under the output's name.
    if (int err = file.commit(vt::wholefile::Placing::ReplaceAtOnce, /*sync=*/true))
        return fail(stage::Write, AVERROR(err));
    return 0;
}

void MediaOutput::discard()
{
    // The muxer context goes before io because its pb points at io; then the unfinished file is
    // removed.
    format.reset();
    io.reset();
    file.discard();
}

int openOutput(const ConverterOptions &opts, const MediaInput &input, MediaOutput &out)
{
    // An audio stream is wanted only when an audio decoder is open, as openInput leaves
    // audioDecoder null for sound it could not decode.
    const AVOutputFormat *ofmt = chooseMuxer(opts, input.audioDecoder != nullptr);
    if (!ofmt)
        return AVERROR_MUXER_NOT_FOUND;
    AVFormatContext *raw = nullptr;
    int ret = avformat_alloc_output_context2(&raw, ofmt, nullptr, nullptr);
    if (ret < 0)
        return ret;
    out.format.reset(raw);
    out.videoPacket = makePacket();
    out.audioPacket = makePacket();
    if (!out.videoPacket || !out.audioPacket)
        return AVERROR(ENOMEM);
    if ((ret = openVideoEncoder(opts, input, out)) < 0)
        return ret;
    if (input.audioDecoder && (ret = openAudioEncoder(opts, input, out)) < 0)
        return ret;

    struct stat existing {};
    // lstat sees a link itself, so an existing link counts as an existing output; the stat calls
    // follow links, so writing through a link onto the input is refused too.
    if (lstat(opts.output.c_str(), &existing) == 0) {
        if (!opts.overwrite)
            return out.fail(stage::WriteHeader, AVERROR(EEXIST));
        // Writing over the input would destroy it while it is being read.
        struct stat target {}, source {};
        if (stat(opts.output.c_str(), &target) == 0 && stat(opts.input.c_str(), &source) == 0
            && target.st_dev == source.st_dev && target.st_ino == source.st_ino)
            return out.fail(stage::WriteHeader, AVERROR(EINVAL));
    }
    if ((ret = out.file.open(finalPathFor(opts.output), 0666)) != 0)
        return out.fail(stage::WriteHeader, AVERROR(ret));
    out.io = openOutputIo(out.file);
    if (!out.io)
        return out.fail(stage::WriteHeader, AVERROR(ENOMEM));
    // The muxer writes through the file's descriptor only; a muxer that
    // opens further files may open local ones only.
    out.format->pb = out.io.get();
    out.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    out.format->protocol_whitelist = av_strdup("file");
    // On failure the stage is noted, and the destructor's discard removes the partly written file.
    if ((ret = avformat_write_header(out.format.get(), nullptr)) < 0)
        return out.fail(stage::WriteHeader, ret);
    return 0;
}

} // namespace step2
