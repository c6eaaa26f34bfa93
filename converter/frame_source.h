// Reads and decodes the input on a helper thread, so that decoding and
// encoding overlap; the run's own thread takes the decoded frames in order.
#pragma once

#include "ff_ptr.h"
#include "media_input.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace step2 {

class FrameSource {
public:
    struct Item {
        FramePtr frame;
        bool audio = false;
    };

    // From start() until the destructor or finish(), the helper thread alone
    // uses the input's demuxer and decoders.
    explicit FrameSource(MediaInput &input);
    ~FrameSource();
    FrameSource(const FrameSource &) = delete;
    FrameSource &operator=(const FrameSource &) = delete;

    void start();
    // The next decoded frame; false when there are no more.
    bool next(Item &item);
    // Ends reading early and waits for the helper thread.
    void cancel();
    // Waits for the helper thread; 0 or the AVERROR that ended the reading.
    int finish();

    // Valid after finish(): what reading saw of the video stream.
    int64_t videoPackets() const { return videoPackets_; }
    bool lastPacketCorrupt() const { return lastPacketCorrupt_; }

private:
    void run();
    int readAll();
    int decode(AVCodecContext *decoder, const AVPacket *packet, bool audio);
    bool put(FramePtr frame, bool audio);

    MediaInput &input_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Item> queue_;
    bool done_ = false;
    bool cancelled_ = false;
    int status_ = 0;
    int64_t videoPackets_ = 0;
    bool lastPacketCorrupt_ = false;
};

} // namespace step2
