#include "conversion_job.h"

#include "log.h"

#include <algorithm>

namespace step2 {
namespace {

// An input whose header promises more video frames than could be read, by
// more than a tenth and at least this many, is taken as cut off.
constexpr double kMissingFraction = 0.1;
constexpr int64_t kMissingFrames = 10;

} // namespace

ConversionJob::ConversionJob(ConverterOptions options, Step2Callback callback)
    : options_(std::move(options))
    , callback_(callback)
{
}

int ConversionJob::run()
{
    int ret = convert();
    if (ret < 0) {
        output_.discard();
        if (ret == AVERROR_EXIT)
            reportFailure(stage::Encode, ret, "stopped before the first picture");
        else
            reportFailure(output_.failedAt.load() ? output_.failedAt.load() : stage_, ret);
    }
    if (reported_)
        report(STEP2_FINISHED, position());
    return ret < 0 ? 1 : 0;
}

void ConversionJob::report(int32_t state, double current)
{
    reported_ = true;
    if (callback_ && callback_(input_.duration, current, state) == 0)
        stopRequested_ = true;
}

int ConversionJob::convert()
{
    stage_ = stage::OpenInput;
    if (options_.input.empty() || options_.output.empty())
        return AVERROR(EINVAL);
    int ret = openInput(options_.input, input_);
    if (ret < 0)
        return ret;
    report(STEP2_STARTING, 0.0);
    // Stopped before anything was converted: there is no file to finish.
    if (stopRequested_)
        return AVERROR_EXIT;
    stage_ = stage::OpenEncoder;
    if ((ret = openOutput(options_, input_, output_)) < 0)
        return ret;
    stage_ = stage::Encode;

    const AVStream *vin = input_.videoStream();
    video_.emplace(output_.videoEncoder.get(), vin->time_base,
                   vin->avg_frame_rate.num > 0 ? vin->avg_frame_rate : vin->r_frame_rate, input_.origin);
    if (output_.audioEncoder)
        audio_.emplace(output_.audioEncoder.get(), input_.audioStream()->time_base, input_.origin);

    // The sound is resampled and encoded on a thread of its own, fed by the
    // reading thread; only the video encoding and the callback stay here.
    std::optional<AudioWorker> audioWorker;
    if (audio_) {
        audioWorker.emplace(*audio_, output_);
        audioWorker->start();
    }
    const auto sound = [&audioWorker](FramePtr frame) { return audioWorker && audioWorker->push(std::move(frame)); };
    FrameSource source(input_, *video_, PictureRenderer::settingsFor(options_, output_.videoEncoder.get()), sound);
    source.start();
    ret = useFrames(source);
    if (ret < 0 || stopRequested_) {
        if (audioWorker)
            audioWorker->cancel();
        source.cancel();
    }
    int readResult = source.finish();
    int audioResult = audioWorker ? audioWorker->finish() : 0;
    if (ret < 0)
        return ret;
    if (audioResult < 0)
        return audioResult;
    stage_ = stage::ReadInput;
    if (!stopRequested_ && readResult < 0)
        return readResult;
    if (framesOut_ == 0)
        return AVERROR_INVALIDDATA; // no picture: nothing that a player could show
    if (!stopRequested_ && (ret = checkComplete(source)) < 0)
        return ret;
    stage_ = stage::Encode;
    if (audio_ && (ret = audio_->flush(output_)) < 0)
        return ret;
    stage_ = stage::Write;
    return output_.finish(stopRequested_);
}

int ConversionJob::useFrames(FrameSource &source)
{
    FramePtr frame;
    while (!stopRequested_ && source.next(frame)) {
        int ret = encodeVideo(frame.get());
        frame.reset();
        if (ret < 0)
            return ret;
    }
    return 0;
}

int ConversionJob::encodeVideo(const AVFrame *frame)
{
    int ret = output_.encodeVideo(frame);
    if (ret < 0)
        return ret;
    framesOut_ = frame->pts + 1;
    report(STEP2_CONVERTING, position());
    return 0;
}

double ConversionJob::position() const
{
    return output_.videoEncoder ? framesOut_ * av_q2d(output_.videoEncoder->time_base) : 0.0;
}

int ConversionJob::checkComplete(const FrameSource &source) const
{
    // A file cut off inside a packet ends with a damaged one; a file cut
    // between packets ends short of the frame count in its header.
    if (source.lastPacketCorrupt())
        return AVERROR_INVALIDDATA;
    int64_t declared = input_.videoStream()->nb_frames;
    int64_t read = source.videoPackets();
    if (declared > 0 && declared - read > std::max(kMissingFrames, int64_t(kMissingFraction * declared)))
        return AVERROR_INVALIDDATA;
    return 0;
}

} // namespace step2
