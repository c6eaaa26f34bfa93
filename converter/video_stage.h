// Video between decoder and encoder: the output's frame timing, crop and
// scale. The timing runs where the pictures are read, so that it can also
// tell which pictures need not be decoded at all; crop and scale run on the
// threads that decode or on one of their own.
#pragma once

#include "ff_ptr.h"
#include "options.h"

#include <functional>

namespace step2 {

// The output's frame places that one decoded picture fills: [first, last],
// empty (first > last) when the output rate has no place for it.
struct Places {
    int64_t first;
    int64_t last;
    bool empty() const { return first > last; }
};

// Crop and scale to the encoder's picture, for one thread: each thread that
// renders has a renderer of its own, made from the run's settings.
class PictureRenderer {
public:
    // `emit` receives each output frame (pts in the encoder's time base) and
    // returns 0 or an AVERROR code. The frame may be sent again for the next
    // place, so a receiver that keeps it takes a reference.
    using Emit = std::function<int(AVFrame *)>;

    struct Settings {
        int cropTop, cropBottom, cropLeft, cropRight;
        int width, height;
        AVPixelFormat pixelFormat;
        int quality; // fixed quantizer as lambda, or -1
    };
    // What a renderer needs of the options and the encoder's settings.
    static Settings settingsFor(const ConverterOptions &opts, const AVCodecContext *encoder);

    explicit PictureRenderer(const Settings &settings)
        : settings_(settings)
    {
    }

    // Crops and scales a picture once and sends the result for each place.
    // Returns 0 or an AVERROR code.
    int render(AVFrame *decoded, Places places, const Emit &emit);

private:
    int scale(AVFrame *decoded);

    const Settings settings_;
    SwsPtr sws_;
    FramePtr scaled_;
};

// The output's frame timing: which output places each input picture fills.
// Used by one thread.
class VideoStage {
public:
    // Takes what it needs of the encoder's settings now; the encoder itself
    // is not touched later.
    VideoStage(const AVCodecContext *encoder, AVRational inputTimeBase, AVRational inputRate, double origin);

    // Moves the timing over one decoded frame and tells its places. A frame
    // without places needs no pixel work.
    Places take(const AVFrame *decoded) { return take(decoded->best_effort_timestamp); }
    // The same for a picture known by its timestamp (input time base) alone.
    Places take(int64_t timestamp);

    // Whether a picture with this timestamp (input time base), coming next,
    // would get a place in the output. Changes nothing.
    bool wanted(int64_t timestamp) const;
    // Moves the timing over a picture that was not decoded because it was not
    // wanted, exactly as take() would have done with it.
    void pass(int64_t timestamp);
    // Whether a picture was taken or passed yet.
    bool started() const { return lastTime_ > -1e299; }

private:
    struct Place {
        double time;  // seconds on the output's time line
        double shift; // shift_ after this picture
    };
    Place place(int64_t timestamp) const;
    int64_t indexOf(double time) const;

    AVRational outputTimeBase_;
    AVRational inputTimeBase_;
    double inputFrameTime_;
    double origin_;
    double lastTime_ = -1e300;
    double shift_ = 0; // added to the input's times after discontinuities
    int64_t nextIndex_ = 0;
};

} // namespace step2
