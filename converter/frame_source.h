// Reads and decodes the input on a helper thread, and takes the video
// through its stage there (timing, crop, scale), so that this work overlaps
// with the encoding; the run's own thread takes the results in order.
#pragma once

#include "ff_ptr.h"
#include "media_input.h"
#include "video_stage.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace step2 {

class FrameSource {
public:
    struct Item {
        // audio: a decoded frame; video: an output frame, pts in the encoder's time base
        FramePtr frame;
        bool audio = false;
    };

    // From start() until the destructor or finish(), the helper thread alone
    // uses the input's demuxer and decoders and the video stage.
    FrameSource(MediaInput &input, VideoStage &video);
    ~FrameSource();
    FrameSource(const FrameSource &) = delete;
    FrameSource &operator=(const FrameSource &) = delete;

    void start();
    // The next item; false when there are no more.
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
    bool skippable(const AVPacket *packet) const;
    int decode(AVCodecContext *decoder, const AVPacket *packet, bool audio);
    bool put(FramePtr frame, bool audio);

    MediaInput &input_;
    VideoStage &video_;
    // Whether undecoded B pictures can be left out (MPEG-1/2 on one thread).
    bool canSkip_ = false;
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
