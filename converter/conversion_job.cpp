#include "conversion_job.h"

#include <algorithm>
#include <unistd.h>

namespace step2 {
namespace {

// An input whose header promises more video frames than could be read, by
// more than a tenth and at least this many, is taken as cut off.
constexpr double kMissingFraction = 0.1;
constexpr int64_t kMissingFrames = 10;

// Decoding errors of single packets (damaged data) are skipped, as players do;
// only errors of the machine end the run.
bool fatalDecodeError(int ret)
{
    return ret == AVERROR(ENOMEM) || ret == AVERROR_BUG;
}

} // namespace

ConversionJob::ConversionJob(ConverterOptions options, Step2Callback callback)
    : options_(std::move(options))
    , callback_(callback)
{
}

int ConversionJob::run()
{
    int ret = convert();
    if (ret < 0 && output_.fileCreated) {
        output_.format.reset();
        unlink(options_.output.c_str());
    }
    if (reported_)
        report(3, video_ ? video_->position() : 0.0);
    return ret < 0 ? 1 : 0;
}

void ConversionJob::report(int32_t state, double current)
{
    reported_ = true;
    if (callback_ && callback_(input_.duration, current, state) == 0)
        stopRequested_ = true;
}

int ConversionJob::convert()
{
    if (options_.input.empty() || options_.output.empty())
        return AVERROR(EINVAL);
    decoded_ = makeFrame();
    if (!decoded_)
        return AVERROR(ENOMEM);
    int ret = openInput(options_.input, input_);
    if (ret < 0)
        return ret;
    report(0, 0.0);
    if ((ret = openOutput(options_, input_, output_)) < 0)
        return ret;

    const AVStream *vin = input_.videoStream();
    video_.emplace(options_, output_.videoEncoder.get(), vin->time_base,
                   vin->avg_frame_rate.num > 0 ? vin->avg_frame_rate : vin->r_frame_rate, input_.origin);
    if (output_.audioEncoder)
        audio_.emplace(output_.audioEncoder.get(), input_.audioStream()->time_base, input_.origin);

    if ((ret = readAll()) < 0)
        return ret;
    if (!stopRequested_) {
        // Frames still inside the decoders.
        if ((ret = decodeVideo(nullptr)) < 0)
            return ret;
        if (audio_ && (ret = decodeAudio(nullptr)) < 0)
            return ret;
        if ((ret = checkComplete()) < 0)
            return ret;
    }
    if (audio_ && (ret = audio_->flush(output_)) < 0)
        return ret;
    return output_.finish();
}

int ConversionJob::readAll()
{
    PacketPtr packet = makePacket();
    if (!packet)
        return AVERROR(ENOMEM);
    while (!stopRequested_) {
        int ret = av_read_frame(input_.format.get(), packet.get());
        if (ret == AVERROR_EOF)
            return 0;
        if (ret < 0)
            return ret;
        if (packet->stream_index == input_.videoIndex) {
            ++videoPackets_;
            lastPacketCorrupt_ = packet->flags & AV_PKT_FLAG_CORRUPT;
            ret = decodeVideo(packet.get());
        } else if (packet->stream_index == input_.audioIndex && audio_) {
            lastPacketCorrupt_ = packet->flags & AV_PKT_FLAG_CORRUPT;
            ret = decodeAudio(packet.get());
        }
        av_packet_unref(packet.get());
        if (ret < 0)
            return ret;
    }
    return 0;
}

int ConversionJob::decode(AVCodecContext *decoder, const AVPacket *packet,
                          const std::function<int(AVFrame *)> &use)
{
    int ret = avcodec_send_packet(decoder, packet);
    if (ret < 0 && fatalDecodeError(ret))
        return ret;
    while (!stopRequested_) {
        ret = avcodec_receive_frame(decoder, decoded_.get());
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return 0;
        if (ret < 0)
            return fatalDecodeError(ret) ? ret : 0;
        ret = use(decoded_.get());
        av_frame_unref(decoded_.get());
        if (ret < 0)
            return ret;
    }
    return 0;
}

int ConversionJob::decodeVideo(const AVPacket *packet)
{
    return decode(input_.videoDecoder.get(), packet,
                  [this](AVFrame *f) { return video_->push(f, [this](AVFrame *out) { return emitVideo(out); }); });
}

int ConversionJob::decodeAudio(const AVPacket *packet)
{
    return decode(input_.audioDecoder.get(), packet, [this](AVFrame *f) { return audio_->push(f, output_); });
}

int ConversionJob::emitVideo(AVFrame *frame)
{
    if (stopRequested_)
        return 0;
    int ret = output_.encodeVideo(frame);
    if (ret < 0)
        return ret;
    report(1, video_->position());
    return 0;
}

int ConversionJob::checkComplete() const
{
    if (video_->framesOut() == 0)
        return AVERROR_INVALIDDATA; // nothing of the picture could be decoded
    // A file cut off inside a packet ends with a damaged one; a file cut
    // between packets ends short of the frame count in its header.
    if (lastPacketCorrupt_)
        return AVERROR_INVALIDDATA;
    int64_t declared = input_.videoStream()->nb_frames;
    if (declared > 0 && declared - videoPackets_ > std::max(kMissingFrames, int64_t(kMissingFraction * declared)))
        return AVERROR_INVALIDDATA;
    return 0;
}

} // namespace step2
