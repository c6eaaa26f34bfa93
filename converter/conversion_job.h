// One run of the converter: all of its state lives here, from opening the
// input to the trailer of the output.
#pragma once

#include "audio_stage.h"
#include "frame_source.h"
#include "media_input.h"
#include "media_output.h"
#include "options.h"
#include "step2.h"
#include "video_stage.h"

#include <optional>

namespace step2 {

class ConversionJob {
public:
    ConversionJob(ConverterOptions options, Step2Callback callback);

    // Converts. 0: converted, or stopped through the callback with a finished
    // file of what was converted; non-zero: failed, the output is removed.
    int run();

private:
    int convert();
    // Encodes the output frames as they come.
    int useFrames(FrameSource &source);
    // Encodes one output frame and reports the position reached.
    int encodeVideo(const AVFrame *frame);
    // Output position reached, in seconds.
    double position() const;
    int checkComplete(const FrameSource &source) const;
    // Calls back; remembers a stop when the answer is 0.
    void report(int32_t state, double current);

    ConverterOptions options_;
    Step2Callback callback_;
    MediaInput input_;
    MediaOutput output_;
    std::optional<VideoStage> video_;
    std::optional<AudioStage> audio_;
    int64_t framesOut_ = 0; // output frames encoded
    bool reported_ = false;
    bool stopRequested_ = false;
    // Where the run is, for the line that reports a failure.
    const char *stage_ = nullptr;
};

} // namespace step2
