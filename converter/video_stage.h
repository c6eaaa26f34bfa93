// Video between decoder and encoder: frame-rate change, crop and scale.
#pragma once

#include "ff_ptr.h"
#include "options.h"

#include <functional>

namespace step2 {

class VideoStage {
public:
    // `emit` receives each output frame (pts in the encoder's time base) and
    // returns 0 or an AVERROR code.
    using Emit = std::function<int(AVFrame *)>;

    VideoStage(const ConverterOptions &opts, AVCodecContext *encoder, AVRational inputTimeBase,
               AVRational inputRate, double origin);

    // Handles one decoded frame. A frame that the output rate has no place for
    // is dropped before any pixel work; one that fills several places is
    // scaled once and sent for each. Returns 0 or an AVERROR code.
    int push(AVFrame *decoded, const Emit &emit);

    int64_t framesOut() const { return nextIndex_; }
    // Output position reached, in seconds.
    double position() const { return nextIndex_ * av_q2d(encoder_->time_base); }

private:
    int scale(AVFrame *decoded);

    const ConverterOptions &opts_;
    AVCodecContext *encoder_;
    AVRational inputTimeBase_;
    double inputFrameTime_;
    double origin_;
    double lastTime_ = -1e300;
    double shift_ = 0; // added to the input's times after discontinuities
    int64_t nextIndex_ = 0;
    SwsPtr sws_;
    FramePtr scaled_;
};

} // namespace step2
