// Video between decoder and encoder: the output's frame timing, crop and
// scale. The timing runs where the pictures are decoded, so that it can also
// tell which pictures need not be decoded at all; crop and scale may run on a
// thread of their own. The timing members (take, wanted, pass, started) are
// used by one thread, render by one thread, which may be another.
#pragma once

#include "ff_ptr.h"
#include "options.h"

#include <functional>

namespace step2 {

class VideoStage {
public:
    // `emit` receives each output frame (pts in the encoder's time base) and
    // returns 0 or an AVERROR code. The frame may be sent again for the next
    // place, so a receiver that keeps it takes a reference.
    using Emit = std::function<int(AVFrame *)>;

    // Takes what it needs of the encoder's settings now; the encoder itself
    // is not touched later.
    VideoStage(const ConverterOptions &opts, const AVCodecContext *encoder, AVRational inputTimeBase,
               AVRational inputRate, double origin);

    // The output places [first, last] that one decoded frame fills; empty
    // (first > last) when the output rate has no place for it.
    struct Places {
        int64_t first;
        int64_t last;
        bool empty() const { return first > last; }
    };

    // Moves the timing over one decoded frame and tells its places. A frame
    // without places needs no pixel work.
    Places take(const AVFrame *decoded);
    // Crops and scales a frame that take() gave places, once, and sends the
    // result for each place. Returns 0 or an AVERROR code.
    int render(AVFrame *decoded, Places places, const Emit &emit);

    // Whether a picture with this timestamp (input time base), coming next,
    // would get a place in the output. Changes nothing.
    bool wanted(int64_t timestamp) const;
    // Moves the timing over a picture that was not decoded because it was not
    // wanted, exactly as push() would have done with it.
    void pass(int64_t timestamp);
    // Whether a picture was pushed or passed yet.
    bool started() const { return lastTime_ > -1e299; }

private:
    struct Place {
        double time;  // seconds on the output's time line
        double shift; // shift_ after this picture
    };
    Place place(int64_t timestamp) const;
    int64_t indexOf(double time) const;
    int scale(AVFrame *decoded);

    int cropTop_, cropBottom_, cropLeft_, cropRight_;
    int width_, height_;
    AVPixelFormat pixelFormat_;
    AVRational outputTimeBase_;
    int quality_; // fixed quantizer as lambda, or -1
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
