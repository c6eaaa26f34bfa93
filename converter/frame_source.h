// Reads and decodes the input on a helper thread, which also runs the video
// timing; the pictures that get a place are cropped and scaled on a second
// helper thread, so that this work overlaps with decoding and encoding. The
// run's own thread takes the output frames in order. Decoded sound goes to a
// receiver of its own, on the reading thread.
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

    // From start() until the destructor or finish(), the helper threads alone
    // use the input's demuxer and decoders and the video stage.
    FrameSource(MediaInput &input, VideoStage &video, AudioSink audio);
    ~FrameSource();
    FrameSource(const FrameSource &) = delete;
    FrameSource &operator=(const FrameSource &) = delete;

    void start();
    // The next output frame (pts in the encoder's time base); false when
    // there are no more.
    bool next(FramePtr &frame) { return frames_.pop(frame); }
    // Ends reading early and waits for the helper threads.
    void cancel();
    // Waits for the helper threads; 0 or the AVERROR that ended the reading.
    int finish();

    // Valid after finish(): what reading saw of the video stream.
    int64_t videoPackets() const { return videoPackets_; }
    bool lastPacketCorrupt() const { return lastPacketCorrupt_; }

private:
    // A decoded picture and the output places it fills.
    struct Picture {
        FramePtr frame;
        VideoStage::Places places;
    };

    int readAll();
    int renderAll();
    bool skippable(const AVPacket *packet) const;
    int decode(AVCodecContext *decoder, const AVPacket *packet, bool audio);

    MediaInput &input_;
    VideoStage &video_;
    AudioSink audio_;
    // Whether undecoded B pictures can be left out (MPEG-1/2 on one thread).
    bool canSkip_ = false;
    WorkQueue<Picture> pictures_; // reading -> scaling
    WorkQueue<FramePtr> frames_;  // scaling -> the run's thread
    std::atomic<bool> cancelled_ = false;
    std::thread reader_;
    std::thread scaler_;
    int readStatus_ = 0;
    int scaleStatus_ = 0;
    int64_t videoPackets_ = 0;
    bool lastPacketCorrupt_ = false;
};

} // namespace step2
