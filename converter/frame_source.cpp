#include "frame_source.h"

namespace step2 {
namespace {

// Output frames waiting for the run's thread, and decoded pictures waiting for
// the scaler: enough to keep the threads busy, few enough to keep memory small.
constexpr size_t kQueueLength = 8;
constexpr size_t kPictureQueueLength = 4;

// Decoding errors of single packets (damaged data) are skipped, as players do;
// only errors of the machine end the run.
bool fatalDecodeError(int ret) { return ret == AVERROR(ENOMEM) || ret == AVERROR_BUG; }

// The coding type of the first picture in an MPEG-1/2 video packet (1 I, 2 P,
// 3 B), 0 when it holds no picture header.
int mpegPictureType(const uint8_t *data, int size)
{
    for (int i = 0; i + 5 < size; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1 && data[i + 3] == 0)
            return (data[i + 5] >> 3) & 7;
    }
    return 0;
}

constexpr int kBPicture = 3;

} // namespace

FrameSource::FrameSource(MediaInput &input, VideoStage &video, AudioSink audio)
    : input_(input)
    , video_(video)
    , audio_(std::move(audio))
    , pictures_(kPictureQueueLength)
    , frames_(kQueueLength)
{
    const AVCodecContext *decoder = input.videoDecoder.get();
    canSkip_ = (decoder->codec_id == AV_CODEC_ID_MPEG1VIDEO || decoder->codec_id == AV_CODEC_ID_MPEG2VIDEO)
        && decoder->thread_count == 1;
}

FrameSource::~FrameSource() { cancel(); }

void FrameSource::start()
{
    reader_ = std::thread([this] {
        readStatus_ = readAll();
        pictures_.close();
    });
    scaler_ = std::thread([this] {
        scaleStatus_ = renderAll();
        if (scaleStatus_ < 0)
            pictures_.cancel(); // the reading stops at its next picture
        frames_.close();
    });
}

void FrameSource::cancel()
{
    cancelled_ = true;
    pictures_.cancel();
    frames_.cancel();
    finish();
}

int FrameSource::finish()
{
    if (reader_.joinable())
        reader_.join();
    if (scaler_.joinable())
        scaler_.join();
    return readStatus_ < 0 ? readStatus_ : scaleStatus_;
}

int FrameSource::renderAll()
{
    const VideoStage::Emit emit = [this](AVFrame *out) {
        FramePtr copy(av_frame_clone(out));
        if (!copy)
            return AVERROR(ENOMEM);
        return frames_.push(std::move(copy)) ? 0 : AVERROR_EXIT; // cancelled
    };
    Picture picture;
    while (pictures_.pop(picture)) {
        int ret = video_.render(picture.frame.get(), picture.places, emit);
        if (ret < 0)
            return ret == AVERROR_EXIT ? 0 : ret;
        picture.frame.reset();
    }
    return 0;
}

// A B picture is never a reference in MPEG-1/2: one that the output rate has
// no place for need not be decoded. The decision takes the same timing as
// the pictures that are decoded, and it can be taken here because the
// decoder has then put out every picture that comes before it in time (B
// pictures come out at once, references one reference later). Until the
// first picture is out, or without a timestamp, every picture is decoded.
bool FrameSource::skippable(const AVPacket *packet) const
{
    return canSkip_ && packet->pts != AV_NOPTS_VALUE && video_.started()
        && mpegPictureType(packet->data, packet->size) == kBPicture && !video_.wanted(packet->pts);
}

int FrameSource::readAll()
{
    PacketPtr packet = makePacket();
    if (!packet)
        return AVERROR(ENOMEM);
    AVCodecContext *videoDecoder = input_.videoDecoder.get();
    while (!cancelled_) {
        int ret = av_read_frame(input_.format.get(), packet.get());
        if (ret == AVERROR_EOF)
            break;
        if (ret < 0)
            return ret;
        if (packet->stream_index == input_.videoIndex) {
            ++videoPackets_;
            lastPacketCorrupt_ = packet->flags & AV_PKT_FLAG_CORRUPT;
            bool skip = skippable(packet.get());
            if (skip)
                video_.pass(packet->pts);
            videoDecoder->skip_frame = skip ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
            ret = decode(videoDecoder, packet.get(), false);
        } else if (packet->stream_index == input_.audioIndex) {
            lastPacketCorrupt_ = packet->flags & AV_PKT_FLAG_CORRUPT;
            ret = decode(input_.audioDecoder.get(), packet.get(), true);
        }
        av_packet_unref(packet.get());
        if (ret < 0)
            return ret == AVERROR_EXIT ? 0 : ret;
    }
    if (cancelled_)
        return 0;
    // Frames still inside the decoders.
    videoDecoder->skip_frame = AVDISCARD_DEFAULT;
    int ret = decode(videoDecoder, nullptr, false);
    if (ret >= 0 && input_.audioDecoder)
        ret = decode(input_.audioDecoder.get(), nullptr, true);
    return ret == AVERROR_EXIT ? 0 : ret;
}

int FrameSource::decode(AVCodecContext *decoder, const AVPacket *packet, bool audio)
{
    int ret = avcodec_send_packet(decoder, packet);
    if (ret < 0 && fatalDecodeError(ret))
        return ret;
    for (;;) {
        FramePtr frame = makeFrame();
        if (!frame)
            return AVERROR(ENOMEM);
        ret = avcodec_receive_frame(decoder, frame.get());
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return 0;
        if (ret < 0)
            return fatalDecodeError(ret) ? ret : 0;
        if (audio) {
            if (!audio_(std::move(frame)))
                return AVERROR_EXIT; // cancelled, or the sound failed
        } else {
            VideoStage::Places places = video_.take(frame.get());
            if (!places.empty() && !pictures_.push({std::move(frame), places}))
                return AVERROR_EXIT; // cancelled, or the scaling failed
        }
    }
}

} // namespace step2
