#include "frame_source.h"

namespace step2 {
namespace {

// Decoded frames waiting for the run's thread; enough to keep both threads
// busy, few enough to keep memory small.
constexpr size_t kQueueLength = 8;

// Decoding errors of single packets (damaged data) are skipped, as players do;
// only errors of the machine end the run.
bool fatalDecodeError(int ret) { return ret == AVERROR(ENOMEM) || ret == AVERROR_BUG; }

} // namespace

FrameSource::FrameSource(MediaInput &input)
    : input_(input)
{
}

FrameSource::~FrameSource() { cancel(); }

void FrameSource::start() { thread_ = std::thread([this] { run(); }); }

void FrameSource::run()
{
    int ret = readAll();
    std::lock_guard lock(mutex_);
    status_ = ret;
    done_ = true;
    changed_.notify_all();
}

bool FrameSource::next(Item &item)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !queue_.empty() || done_; });
    if (queue_.empty())
        return false;
    item = std::move(queue_.front());
    queue_.pop_front();
    changed_.notify_all();
    return true;
}

void FrameSource::cancel()
{
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        changed_.notify_all();
    }
    if (thread_.joinable())
        thread_.join();
}

int FrameSource::finish()
{
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    return status_;
}

bool FrameSource::put(FramePtr frame, bool audio)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.size() < kQueueLength || cancelled_; });
    if (cancelled_)
        return false;
    queue_.push_back(Item{std::move(frame), audio});
    changed_.notify_all();
    return true;
}

int FrameSource::readAll()
{
    PacketPtr packet = makePacket();
    if (!packet)
        return AVERROR(ENOMEM);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (cancelled_)
                return 0;
        }
        int ret = av_read_frame(input_.format.get(), packet.get());
        if (ret == AVERROR_EOF)
            break;
        if (ret < 0)
            return ret;
        if (packet->stream_index == input_.videoIndex) {
            ++videoPackets_;
            lastPacketCorrupt_ = packet->flags & AV_PKT_FLAG_CORRUPT;
            ret = decode(input_.videoDecoder.get(), packet.get(), false);
        } else if (packet->stream_index == input_.audioIndex) {
            lastPacketCorrupt_ = packet->flags & AV_PKT_FLAG_CORRUPT;
            ret = decode(input_.audioDecoder.get(), packet.get(), true);
        }
        av_packet_unref(packet.get());
        if (ret < 0)
            return ret;
    }
    // Frames still inside the decoders.
    int ret = decode(input_.videoDecoder.get(), nullptr, false);
    if (ret >= 0 && input_.audioDecoder)
        ret = decode(input_.audioDecoder.get(), nullptr, true);
    return ret;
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
        if (!put(std::move(frame), audio))
            return 0; // cancelled
    }
}

} // namespace step2
