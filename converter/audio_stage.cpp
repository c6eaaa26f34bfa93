/*
 * Turns decoded audio into encoder-sized frames. configure builds a resampler from the frame's
 * rate, format and layout to the encoder's. convertInto resamples into the reusable buffer_ and
 * appends the result to the sample FIFO. encodeReady cuts the FIFO into frames of frameSize_
 * samples with running timestamps. push handles one decoded frame, adding leading silence before
 * the first one, and flush empties the resampler and the FIFO. AudioWorker calls push on its own
 * thread from a bounded queue and keeps the first error.
 */
#include "audio_stage.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

namespace step2 {

// frameSize_ is the encoder's fixed frame size, or 1024 when it reports none or accepts variable
// sizes; the FIFO starts with room for two such frames.
AudioStage::AudioStage(AVCodecContext *encoder, AVRational inputTimeBase, double origin)
    : encoder_(encoder)
    , inputTimeBase_(inputTimeBase)
    , origin_(origin)
    , frameSize_(encoder->frame_size > 0 && !(encoder->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE)
                     ? encoder->frame_size
                     : 1024)
    , fifo_(av_audio_fifo_alloc(encoder->sample_fmt, encoder->ch_layout.nb_channels, frameSize_ * 2))
    , buffer_(makeFrame())
{
}

AudioStage::~AudioStage() { av_channel_layout_uninit(&inLayout_); }

int AudioStage::configure(const AVFrame *decoded)
{
    AVChannelLayout layout{};
    // An unspecified or empty layout becomes the default layout for its channel count, at least
    // one channel, so the resampler always gets a concrete input layout.
    int ret = decoded->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || decoded->ch_layout.nb_channels <= 0
        ? (av_channel_layout_default(&layout, std::max(decoded->ch_layout.nb_channels, 1)), 0)
        : av_channel_layout_copy(&layout, &decoded->ch_layout);
    if (ret < 0)
        return ret;
    // Input unchanged since the last frame: the current resampler stays, with its buffered
    // samples.
    if (swr_ && decoded->sample_rate == inRate_ && decoded->format == inFormat_
        && av_channel_layout_compare(&layout, &inLayout_) == 0) {
        av_channel_layout_uninit(&layout);
        return 0;
    }
    // A null input drains the old resampler into the FIFO before it is replaced, so samples it
    // still holds are kept.
    if (swr_ && (ret = convertInto(nullptr, 0)) < 0) { // keep what the old resampler holds
        av_channel_layout_uninit(&layout);
        return ret;
    }
    SwrContext *raw = nullptr;
    ret = swr_alloc_set_opts2(&raw, &encoder_->ch_layout, encoder_->sample_fmt, encoder_->sample_rate, &layout,
                              AVSampleFormat(decoded->format), decoded->sample_rate, 0, nullptr);
    swr_.reset(raw);
    // The new input description is stored even when allocation failed; swr_ may then be null, and
    // the next frame tries again.
    av_channel_layout_uninit(&inLayout_);
    inLayout_ = layout;
    inRate_ = decoded->sample_rate;
    inFormat_ = decoded->format;
    if (ret < 0)
        return ret;
    return swr_init(swr_.get());
}

int AudioStage::convertInto(const uint8_t *const *data, int samples)
{
    // room is the most output samples this input plus the buffered ones can give; zero means there
    // is nothing to write.
    int room = swr_get_out_samples(swr_.get(), samples);
    if (room < 0)
        return room;
    if (room == 0)
        return 0;
    av_frame_unref(buffer_.get());
    buffer_->format = encoder_->sample_fmt;
    buffer_->sample_rate = encoder_->sample_rate;
    buffer_->nb_samples = room;
    int ret = av_channel_layout_copy(&buffer_->ch_layout, &encoder_->ch_layout);
    if (ret < 0 || (ret = av_frame_get_buffer(buffer_.get(), 0)) < 0)
        return ret;
    // got 0 means nothing came out; a negative value is passed up as the error.
    int got = swr_convert(swr_.get(), buffer_->data, room, const_cast<const uint8_t **>(data), samples);
    if (got <= 0)
        return got;
    return av_audio_fifo_write(fifo_.get(), reinterpret_cast<void **>(buffer_->data), got) < 0
        ? AVERROR(ENOMEM)
        : 0;
}

int AudioStage::writeSilence(int samples)
{
    av_frame_unref(buffer_.get());
    buffer_->format = encoder_->sample_fmt;
    buffer_->nb_samples = samples;
    int ret = av_channel_layout_copy(&buffer_->ch_layout, &encoder_->ch_layout);
    if (ret < 0 || (ret = av_frame_get_buffer(buffer_.get(), 0)) < 0)
        return ret;
    av_samples_set_silence(buffer_->data, 0, samples, encoder_->ch_layout.nb_channels, encoder_->sample_fmt);
    return av_audio_fifo_write(fifo_.get(), reinterpret_cast<void **>(buffer_->data), samples) < 0
        ? AVERROR(ENOMEM)
        : 0;
}

int AudioStage::push(const AVFrame *decoded, MediaOutput &out)
{
    if (!fifo_ || !buffer_)
        return AVERROR(ENOMEM);
    int ret;
    if (!started_) {
        started_ = true;
        // Audio that begins after position 0 gets silence in front, so that it
        // stays in step with the video in every container.
        if (decoded->best_effort_timestamp != AV_NOPTS_VALUE) {
            // lead is the first timestamp's distance from origin_ in seconds; for example pts 4500
            // in a 1/90000 time base with origin 0 gives 0.05 s, which is 2400 silent samples at
            // 48000 Hz.
            double lead = decoded->best_effort_timestamp * av_q2d(inputTimeBase_) - origin_;
            if (lead > 0 && lead < kMaxLeadSeconds
                && (ret = writeSilence(int(std::lround(lead * encoder_->sample_rate)))) < 0)
                return ret;
        }
    }
    // The silence is written straight in the encoder's format, so it does not depend on the
    // resampler set up here.
    if ((ret = configure(decoded)) < 0)
        return ret;
    if ((ret = convertInto(decoded->extended_data, decoded->nb_samples)) < 0)
        return ret;
    return encodeReady(out, false);
}

int AudioStage::flush(MediaOutput &out)
{
    if (!fifo_ || !buffer_)
        return AVERROR(ENOMEM);
    int ret;
    if (swr_ && (ret = convertInto(nullptr, 0)) < 0)
        return ret;
    return encodeReady(out, true);
}

int AudioStage::encodeReady(MediaOutput &out, bool final)
{
    const int caps = encoder_->codec->capabilities;
    const bool shortLastFrame = caps & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    for (;;) {
        int available = av_audio_fifo_size(fifo_.get());
        // Before the end only full frames leave; when final, everything left is encoded.
        if (available == 0 || (available < frameSize_ && !final))
            return 0;
        int take = std::min(available, frameSize_);
        // With frameSize_ 1152 and 500 samples left at the end, the frame gets 652 silent samples
        // after them, unless the encoder takes a short last frame of 500.
        int samples = take < frameSize_ && !shortLastFrame ? frameSize_ : take;

        FramePtr frame = makeFrame();
        if (!frame)
            return AVERROR(ENOMEM);
        frame->format = encoder_->sample_fmt;
        frame->sample_rate = encoder_->sample_rate;
        frame->nb_samples = samples;
        int ret = av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout);
        if (ret < 0 || (ret = av_frame_get_buffer(frame.get(), 0)) < 0)
            return ret;
        if (samples > take)
            av_samples_set_silence(frame->data, take, samples - take, encoder_->ch_layout.nb_channels,
                                   encoder_->sample_fmt);
        if (av_audio_fifo_read(fifo_.get(), reinterpret_cast<void **>(frame->data), take) < take)
            return AVERROR(EINVAL);
        frame->pts = nextPts_;
        // Timestamps count samples from 0, padding and leading silence included.
        nextPts_ += samples;
        if ((ret = out.encodeAudio(frame.get())) < 0)
            return ret;
    }
}

namespace {

// Decoded audio frames waiting for the worker (AC-3: 32 ms each).
constexpr size_t kAudioQueueLength = 8;

} // namespace

AudioWorker::AudioWorker(AudioStage &stage, MediaOutput &out)
    : stage_(stage)
    , out_(out)
    , frames_(kAudioQueueLength)
{
}

AudioWorker::~AudioWorker() { cancel(); }

void AudioWorker::start()
{
    thread_ = std::thread([this] {
        FramePtr frame;
        while (frames_.pop(frame)) {
            int ret = stage_.push(frame.get(), out_);
            frame.reset();
            // After a failure, status_ is set and the queue is cancelled, so later pushes return
            // false.
            if (ret < 0) {
                status_ = ret;
                frames_.cancel();
                return;
            }
        }
    });
}

int AudioWorker::finish()
{
    // Closing lets the thread finish the queued frames before pop returns false; status_ is read
    // only after the join.
    frames_.close();
    if (thread_.joinable())
        thread_.join();
    return status_;
}

void AudioWorker::cancel()
{
    // Frames still queued are dropped; the thread stops at its next pop.
    frames_.cancel();
    if (thread_.joinable())
        thread_.join();
}

} // namespace step2
