// Audio between decoder and encoder: resample and downmix, then fixed-size
// frames for the encoder out of a sample FIFO.
#pragma once

#include "ff_ptr.h"
#include "media_output.h"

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

} // namespace step2
