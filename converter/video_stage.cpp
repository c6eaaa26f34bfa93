#include "video_stage.h"

#include "media_input.h"

#include <cmath>

namespace step2 {
namespace {

// Timestamps that jump back by more than this, or forward by more than
// kJumpForward, are a discontinuity (joined DVD cells, a restarted clock):
// the picture then goes on right after the previous frame.
constexpr double kJumpBack = 1.0;
constexpr double kJumpForward = 10.0;

} // namespace

VideoStage::VideoStage(const ConverterOptions &opts, AVCodecContext *encoder, AVRational inputTimeBase,
                       AVRational inputRate, double origin)
    : opts_(opts)
    , encoder_(encoder)
    , inputTimeBase_(inputTimeBase)
    , inputFrameTime_(inputRate.num > 0 && inputRate.den > 0 ? av_q2d(av_inv_q(inputRate)) : 0.04)
    , origin_(origin)
{
}

int VideoStage::push(AVFrame *decoded, const Emit &emit)
{
    const bool first = lastTime_ < -1e299;
    double t;
    if (decoded->best_effort_timestamp != AV_NOPTS_VALUE) {
        t = decoded->best_effort_timestamp * av_q2d(inputTimeBase_) - origin_ + shift_;
        if (first && t > kMaxLeadSeconds) {
            shift_ = -t; // the first picture comes long after the origin
            t = 0.0;
        } else if (!first && (t < lastTime_ - kJumpBack || t > lastTime_ + kJumpForward)) {
            shift_ += lastTime_ + inputFrameTime_ - t;
            t = lastTime_ + inputFrameTime_;
        }
    } else {
        t = first ? 0.0 : lastTime_ + inputFrameTime_;
    }
    lastTime_ = t;

    double outputRate = av_q2d(av_inv_q(encoder_->time_base));
    int64_t index = std::llround(t * outputRate);
    if (index < nextIndex_)
        return 0; // no place for it at the output rate: dropped before scaling

    int ret = scale(decoded);
    if (ret < 0)
        return ret;
    while (nextIndex_ <= index) {
        scaled_->pts = nextIndex_++;
        if ((ret = emit(scaled_.get())) < 0)
            return ret;
    }
    return 0;
}

int VideoStage::scale(AVFrame *decoded)
{
    // Crop by moving the plane pointers; the scaler reads only the kept area.
    decoded->crop_top = opts_.cropTop;
    decoded->crop_bottom = opts_.cropBottom;
    decoded->crop_left = opts_.cropLeft;
    decoded->crop_right = opts_.cropRight;
    int ret = av_frame_apply_cropping(decoded, AV_FRAME_CROP_UNALIGNED);
    if (ret < 0)
        return ret;

    sws_.reset(sws_getCachedContext(sws_.release(), decoded->width, decoded->height,
                                    AVPixelFormat(decoded->format), encoder_->width, encoder_->height,
                                    encoder_->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!sws_)
        return AVERROR(EINVAL);

    // A fresh picture each time: the encoder may still hold the previous one.
    scaled_ = makeFrame();
    if (!scaled_)
        return AVERROR(ENOMEM);
    scaled_->format = encoder_->pix_fmt;
    scaled_->width = encoder_->width;
    scaled_->height = encoder_->height;
    if ((ret = av_frame_get_buffer(scaled_.get(), 0)) < 0)
        return ret;
    ret = sws_scale(sws_.get(), decoded->data, decoded->linesize, 0, decoded->height, scaled_->data,
                    scaled_->linesize);
    if (ret < 0)
        return ret;
    if (encoder_->flags & AV_CODEC_FLAG_QSCALE)
        scaled_->quality = encoder_->global_quality;
    return 0;
}

} // namespace step2
