// The output: muxer, video and audio encoders, and the path from encoder to file.
#pragma once

#include "ff_ptr.h"
#include "media_input.h"
#include "options.h"
#include "output_io.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <string>

namespace step2 {

struct MediaOutput {
    MediaOutput() = default;
    MediaOutput(const MediaOutput &) = delete;
    MediaOutput &operator=(const MediaOutput &) = delete;
    // A file that was not finished is removed.
    ~MediaOutput() { discard(); }

    OutputFormatPtr format;
    CodecPtr videoEncoder;
    CodecPtr audioEncoder; // null when the input has no audio
    AVStream *videoStream = nullptr;
    AVStream *audioStream = nullptr;
    PacketPtr videoPacket;
    PacketPtr audioPacket;
    // The file takes the output's name only when it is whole, and a run that
    // is killed leaves nothing behind (wholefile/WholeFile.h). Something that
    // is not a regular file (a device) is written directly and never removed.
    vt::wholefile::WholeFile file;
    OutputIoPtr io; // the muxer's way to the file
    // The stage at which writing failed, when it did.
    std::atomic<const char *> failedAt = nullptr;

    // Sends a frame (null: flush) to an encoder and writes every packet that
    // comes out. Returns 0 or an AVERROR code. Video and audio may be encoded
    // on two threads at once; the writing is taken in turns.
    int encodeVideo(const AVFrame *frame)
    {
        return encode(videoEncoder.get(), videoStream, videoPacket.get(), frame);
    }
    int encodeAudio(const AVFrame *frame)
    {
        return encode(audioEncoder.get(), audioStream, audioPacket.get(), frame);
    }

    // Flushes both encoders, writes the trailer and gives the file its name.
    // After a stop, sound past the last picture is left out.
    int finish(bool stopped = false);
    // Closes and removes a file that was not finished.
    void discard();

    // Notes the stage of a failure (the first one counts) and passes `error` on.
    int fail(const char *stageName, int error)
    {
        const char *none = nullptr;
        failedAt.compare_exchange_strong(none, stageName);
        return error;
    }

private:
    int encode(AVCodecContext *enc, AVStream *st, AVPacket *packet, const AVFrame *frame);
    int write(AVPacket *packet);
    int writeHeldSound(double until);

    std::mutex writing_;
    // Sound is encoded as it is read, which may be well ahead of the video.
    // Its packets wait here until the video has come near them, so that a
    // stopped run's file does not go on with sound after its last picture.
    std::deque<PacketPtr> heldSound_;
    double videoEnd_ = 0; // seconds: the end of the last picture written
};

// Sets up the encoders from the options and the input, opens the file (an
// existing one only with "-y") and writes the header. A ".3gp" output whose
// codecs the 3GP form cannot hold is written in the MP4 form of the same
// family under the same name. Returns 0 or an AVERROR code.
int openOutput(const ConverterOptions &opts, const MediaInput &input, MediaOutput &output);

} // namespace step2
