// One run of the converter: all of its state lives here, from opening the
// input to the trailer of the output.
#pragma once

#include "audio_stage.h"
#include "media_input.h"
#include "media_output.h"
#include "options.h"
#include "step2.h"
#include "video_stage.h"

#include <functional>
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
    int readAll();
    // Sends a packet (null: drain) to a decoder and hands on every frame.
    int decode(AVCodecContext *decoder, const AVPacket *packet, const std::function<int(AVFrame *)> &use);
    int decodeVideo(const AVPacket *packet);
    int decodeAudio(const AVPacket *packet);
    int emitVideo(AVFrame *frame);
    int checkComplete() const;
    // Calls back; remembers a stop when the answer is 0.
    void report(int32_t state, double current);

    ConverterOptions options_;
    Step2Callback callback_;
    MediaInput input_;
    MediaOutput output_;
    std::optional<VideoStage> video_;
    std::optional<AudioStage> audio_;
    FramePtr decoded_;
    bool reported_ = false;
    bool stopRequested_ = false;
    int64_t videoPackets_ = 0;
    bool lastPacketCorrupt_ = false; // the last packet read was damaged
};

} // namespace step2
