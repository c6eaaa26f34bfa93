#include "frame_source.h"

namespace step2 {
namespace {

// Output frames waiting for the run's thread; enough to keep both threads busy, few
// enough to keep memory small.
constexpr size_t kQueueLength = 8;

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
    , frames_(kQueueLength)
{
    const AVCodecContext *decoder = input.videoDecoder.get();
    canSkip_ = (decoder->codec_id == AV_CODEC_ID_MPEG1VIDEO || decoder->codec_id == AV_CODEC_ID_MPEG2VIDEO)
        && decoder->thread_count == 1;
}

FrameSource::~FrameSource() { cancel(); }

void FrameSource::start()
{
    thread_ = std::thread([this] {
        status_ = readAll();
        frames_.close();
    });
}

void FrameSource::cancel()
{
    cancelled_ = true;
    frames_.cancel();
    if (thread_.joinable())
        thread_.join();
}

int FrameSource::finish()
{
    if (thread_.joinable())
        thread_.join();
    return status_;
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
    const VideoStage::Emit emit = [this](AVFrame *out) {
        FramePtr copy(av_frame_clone(out));
        if (!copy)
            return AVERROR(ENOMEM);
        return frames_.push(std::move(copy)) ? 0 : AVERROR_EXIT; // cancelled
    };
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
        } else if ((ret = video_.push(frame.get(), emit)) < 0) {
            return ret;
        }
    }
}

} // namespace step2
