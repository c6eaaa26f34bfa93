// Reads and decodes the input on a helper thread, and takes the video
// through its stage there (timing, crop, scale), so that this work overlaps
// with the encoding; the run's own thread takes the output frames in order.
// Decoded sound goes to a receiver of its own, on the same helper thread.
#pragma once

#include "ff_ptr.h"
#include "media_input.h"
#include "video_stage.h"
#include "work_queue.h"

#include <atomic>
#include <functional>
#include <thread>

namespace step2 {

class FrameSource {
public:
    // Takes one decoded audio frame; false ends the reading.
    using AudioSink = std::function<bool(FramePtr)>;

    // From start() until the destructor or finish(), the helper thread alone
    // uses the input's demuxer and decoders and the video stage.
    FrameSource(MediaInput &input, VideoStage &video, AudioSink audio);
    ~FrameSource();
    FrameSource(const FrameSource &) = delete;
    FrameSource &operator=(const FrameSource &) = delete;

    void start();
    // The next output frame (pts in the encoder's time base); false when
    // there are no more.
    bool next(FramePtr &frame) { return frames_.pop(frame); }
    // Ends reading early and waits for the helper thread.
    void cancel();
    // Waits for the helper thread; 0 or the AVERROR that ended the reading.
    int finish();

    // Valid after finish(): what reading saw of the video stream.
    int64_t videoPackets() const { return videoPackets_; }
    bool lastPacketCorrupt() const { return lastPacketCorrupt_; }

private:
    int readAll();
    bool skippable(const AVPacket *packet) const;
    int decode(AVCodecContext *decoder, const AVPacket *packet, bool audio);

    MediaInput &input_;
    VideoStage &video_;
    AudioSink audio_;
    // Whether undecoded B pictures can be left out (MPEG-1/2 on one thread).
    bool canSkip_ = false;
    WorkQueue<FramePtr> frames_;
    std::atomic<bool> cancelled_ = false;
    std::thread thread_;
    int status_ = 0;
    int64_t videoPackets_ = 0;
    bool lastPacketCorrupt_ = false;
};

} // namespace step2
