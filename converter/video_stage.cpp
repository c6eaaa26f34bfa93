/*
 * Maps each input picture's timestamp to the output frame indexes it fills, and crops and scales
 * decoded pictures to the encoder's size. VideoStage keeps a running output time and a shift that
 * absorbs timestamp jumps. Pictures whose index is already behind are dropped, and gaps are filled
 * by repeating a picture. PictureRenderer scales a picture once and emits it once per index.
 */
#include "video_stage.h"

#include "media_input.h"

#include <cmath>

namespace step2 {
namespace {

// Timestamps that jump back by more than this, or forward by more than
// kJumpForward, are a discontinuity (joined DVD cells, a restarted clock):
// the picture then goes on right after the previous frame.
constexpr double kJumpBack = 1.0;
// For example, a step from 5.0 s back to 2.0 s, or forward by 12 s, counts as a jump.
constexpr double kJumpForward = 10.0;

} // namespace

// Without a usable input rate, one frame is taken to last 0.04 s. This length places frames that
// have no timestamp or that follow a jump.
VideoStage::VideoStage(const AVCodecContext *encoder, AVRational inputTimeBase, AVRational inputRate,
                       double origin)
    : outputTimeBase_(encoder->time_base)
    , inputTimeBase_(inputTimeBase)
    , inputFrameTime_(inputRate.num > 0 && inputRate.den > 0 ? av_q2d(av_inv_q(inputRate)) : 0.04)
    , origin_(origin)
{
}

PictureRenderer::Settings PictureRenderer::settingsFor(const ConverterOptions &opts, const AVCodecContext *encoder)
{
    return {opts.cropTop,
            opts.cropBottom,
            opts.cropLeft,
            opts.cropRight,
            encoder->width,
            encoder->height,
            encoder->pix_fmt,
            encoder->flags & AV_CODEC_FLAG_QSCALE ? encoder->global_quality : -1};
}

VideoStage::Place VideoStage::place(int64_t timestamp) const
{
    // A picture with no timestamp goes one frame after the previous one, or at 0 when it is the
    // first.
    if (timestamp == AV_NOPTS_VALUE)
        return {started() ? lastTime_ + inputFrameTime_ : 0.0, shift_};
    double t = timestamp * av_q2d(inputTimeBase_) - origin_ + shift_;
    // A late first picture is moved to time 0, and a shift of −t keeps the pictures after it in
    // step.
    if (!started() && t > kMaxLeadSeconds)
        return {0.0, -t}; // the first picture comes long after the origin
    if (started() && (t < lastTime_ - kJumpBack || t > lastTime_ + kJumpForward)) {
        // With a last time of 5.0, a frame time of 0.04 and t = 2.0, the picture lands at 5.04.
        // The shift then grows by 3.04, so the frames after it follow on.
        double shift = shift_ + lastTime_ + inputFrameTime_ - t;
        return {lastTime_ + inputFrameTime_, shift};
    }
    return {t, shift_};
}

int64_t VideoStage::indexOf(double time) const
{
    // Rounds to the nearest output index: at 1/25 s a time of 0.5 gives 12.5, which rounds to 13.
    return std::llround(time * av_q2d(av_inv_q(outputTimeBase_)));
}

// Uses the same test as take(), so a picture that is not wanted would have had empty places.
bool VideoStage::wanted(int64_t timestamp) const { return indexOf(place(timestamp).time) >= nextIndex_; }

void VideoStage::pass(int64_t timestamp)
{
    Place p = place(timestamp);
    lastTime_ = p.time;
    // nextIndex_ is left alone, matching take() for a picture whose places would be empty.
    shift_ = p.shift;
}

Places VideoStage::take(int64_t timestamp)
{
    Place p = place(timestamp);
    lastTime_ = p.time;
    shift_ = p.shift;
    // With nextIndex_ 10 and index 12, the picture fills 10..12 and is repeated three times. An
    // index below 10 gives empty places and the picture is dropped.
    Places places{nextIndex_, indexOf(p.time)};
    if (!places.empty())
        nextIndex_ = places.last + 1;
    return places;
}

int PictureRenderer::render(AVFrame *decoded, Places places, const Emit &emit)
{
    int ret = scale(decoded);
    if (ret < 0)
        return ret;
    for (int64_t index = places.first; index <= places.last; ++index) {
        scaled_->pts = index;
        if ((ret = emit(scaled_.get())) < 0)
            return ret;
    }
    return 0;
}

int PictureRenderer::scale(AVFrame *decoded)
{
    // Crop by moving the plane pointers; the scaler reads only the kept area.
    decoded->crop_top = settings_.cropTop;
    decoded->crop_bottom = settings_.cropBottom;
    decoded->crop_left = settings_.cropLeft;
    decoded->crop_right = settings_.cropRight;
    // Applying the crop moves the data pointers and lowers width and height, which the scaler then
    // reads.
    int ret = av_frame_apply_cropping(decoded, AV_FRAME_CROP_UNALIGNED);
    if (ret < 0)
        return ret;

    // The old context is released into sws_getCachedContext, which reuses it when the sizes and
    // formats match, so the pointer is never owned twice.
    sws_.reset(sws_getCachedContext(sws_.release(), decoded->width, decoded->height,
                                    AVPixelFormat(decoded->format), settings_.width, settings_.height,
                                    settings_.pixelFormat, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!sws_)
        return AVERROR(EINVAL);

    // A fresh picture each time: the encoder may still hold the previous one.
    scaled_ = makeFrame();
    if (!scaled_)
        return AVERROR(ENOMEM);
    scaled_->format = settings_.pixelFormat;
    scaled_->width = settings_.width;
    scaled_->height = settings_.height;
    if ((ret = av_frame_get_buffer(scaled_.get(), 0)) < 0)
        return ret;
    ret = sws_scale(sws_.get(), decoded->data, decoded->linesize, 0, decoded->height, scaled_->data,
                    scaled_->linesize);
    if (ret < 0)
        return ret;
    // With a fixed quantizer the picture carries the encoder's global_quality. A quality of −1
    // leaves the frame's own value.
    if (settings_.quality >= 0)
        scaled_->quality = settings_.quality;
    return 0;
}

} // namespace step2
