// The output: muxer, video and audio encoders, and the path from encoder to file.
#pragma once

#include "ff_ptr.h"
#include "media_input.h"
#include "options.h"

namespace step2 {

struct MediaOutput {
    OutputFormatPtr format;
    CodecPtr videoEncoder;
    CodecPtr audioEncoder; // null when the input has no audio
    AVStream *videoStream = nullptr;
    AVStream *audioStream = nullptr;
    PacketPtr packet;
    bool fileCreated = false; // the output file was opened for writing

    // Sends a frame (null: flush) to an encoder and writes every packet that
    // comes out. Returns 0 or an AVERROR code.
    int encodeVideo(const AVFrame *frame) { return encode(videoEncoder.get(), videoStream, frame); }
    int encodeAudio(const AVFrame *frame) { return encode(audioEncoder.get(), audioStream, frame); }

    // Flushes both encoders and writes the trailer.
    int finish();

private:
    int encode(AVCodecContext *enc, AVStream *st, const AVFrame *frame);
};

// Sets up the encoders from the options and the input, opens the file (an
// existing one only with "-y") and writes the header. Returns 0 or an AVERROR code.
int openOutput(const ConverterOptions &opts, const MediaInput &input, MediaOutput &output);

} // namespace step2
