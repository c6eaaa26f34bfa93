// Audio between decoder and encoder: resample and downmix, then fixed-size
// frames for the encoder out of a sample FIFO.
#pragma once

#include "ff_ptr.h"
#include "media_output.h"
#include "work_queue.h"

#include <thread>

namespace step2 {

class AudioStage {
public:
    AudioStage(AVCodecContext *encoder, AVRational inputTimeBase, double origin);
    ~AudioStage();
    AudioStage(const AudioStage &) = delete;
    AudioStage &operator=(const AudioStage &) = delete;

    // Resamples one decoded frame into the FIFO and encodes every full frame.
    int push(const AVFrame *decoded, MediaOutput &out);
    // Drains the resampler and encodes what is left, the last frame short
    // or padded with silence as the encoder needs.
    int flush(MediaOutput &out);

private:
    int configure(const AVFrame *decoded);
    int convertInto(const uint8_t *const *data, int samples);
    int writeSilence(int samples);
    int encodeReady(MediaOutput &out, bool final);

    AVCodecContext *encoder_;
    AVRational inputTimeBase_;
    double origin_;
    int frameSize_;
    bool started_ = false;
    int64_t nextPts_ = 0;
    SwrPtr swr_;
    FifoPtr fifo_;
    FramePtr buffer_;
    AVChannelLayout inLayout_{};
    int inRate_ = 0;
    int inFormat_ = -1;
};

// Runs an AudioStage on a thread of its own, so that resampling and encoding
// the sound overlap with the work on the pictures.
class AudioWorker {
public:
    // From start() until finish(), cancel() or the destructor, the worker's
    // thread alone uses the stage and the output's audio encoder.
    AudioWorker(AudioStage &stage, MediaOutput &out);
    ~AudioWorker();
    AudioWorker(const AudioWorker &) = delete;
    AudioWorker &operator=(const AudioWorker &) = delete;

    void start();
    // Hands over one decoded frame, waiting while many wait. False once the
    // worker has stopped (cancelled or failed).
    bool push(FramePtr frame) { return frames_.push(std::move(frame)); }
    // No more frames: waits until those handed over are encoded. 0 or the
    // AVERROR that stopped the worker.
    int finish();
    // Drops the waiting frames and waits for the thread.
    void cancel();

private:
    AudioStage &stage_;
    MediaOutput &out_;
    WorkQueue<FramePtr> frames_;
    std::thread thread_;
    int status_ = 0;
};

} // namespace step2
