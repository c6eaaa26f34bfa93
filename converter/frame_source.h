// Reads and decodes the input on helper threads and hands the run's own thread
// the output frames in order.
//
// The reading thread demuxes, decodes the sound for its receiver and runs the
// video timing. MPEG-1/2 video is cut into groups of pictures, each starting
// with a sequence header and an I picture; a group without B pictures that
// the next group does not refer to is decoded whole by one of a few group
// decoders, so that several groups decode at once. The reading thread knows
// the places of such a group's pictures from their timestamps before they
// are decoded, and the group decoder crops and scales those with places.
// All other video (other codecs, groups with B pictures, and a group that a
// later one refers to) is decoded on the reading thread itself, where the
// timing decides per B picture whether it is needed at all; its pictures
// with places are cropped and scaled on a thread of their own.
#pragma once

#include "ff_ptr.h"
#include "media_input.h"
#include "part_queue.h"
#include "video_stage.h"
#include "work_queue.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace step2 {

class FrameSource {
public:
    // Takes one decoded audio frame; false ends the reading.
    using AudioSink = std::function<bool(FramePtr)>;

    // From start() until the destructor or finish(), the helper threads alone
    // use the input's demuxer and decoders and the video stage.
    FrameSource(MediaInput &input, VideoStage &video, const PictureRenderer::Settings &rendering,
                AudioSink audio);
    ~FrameSource();
    FrameSource(const FrameSource &) = delete;
    FrameSource &operator=(const FrameSource &) = delete;

    void start();
    // The next output frame (pts in the encoder's time base, one after the
    // other); false when there are no more.
    bool next(FramePtr &frame);
    // Ends reading early and waits for the helper threads.
    void cancel();
    // Waits for the helper threads; 0 or the AVERROR that ended the reading.
    int finish();

    // Valid after finish(): what reading saw of the video stream.
    int64_t videoPackets() const { return videoPackets_; }
    bool lastPacketCorrupt() const { return lastPacketCorrupt_; }

private:
    using Part = PartQueue<FramePtr>::Part;
    // Takes one decoded frame; returns 0 or an AVERROR code.
    using FrameSink = std::function<int(FramePtr)>;

    // What the headers of an MPEG-1/2 video packet say of its first picture.
    struct MpegPicture {
        int type = 0;                // coding type: 1 I, 2 P, 3 B; 0 when the packet holds no picture
        bool sequenceHeader = false; // a sequence header comes before it
        bool closedGroup = false;    // its group is closed, or its link to the one before broken
        bool field = false;          // it is one field of a frame
    };
    static MpegPicture readMpegPicture(const AVPacket *packet);
    struct HeldPacket {
        PacketPtr packet;
        MpegPicture picture;
    };

    // A picture decoded on the reading thread and the output places it
    // fills; without a frame it says that its part is complete.
    struct Picture {
        FramePtr frame;
        Places places;
        Part part = 0;
    };
    // A group of pictures for a group decoder, with the places of its
    // pictures by timestamp, in order.
    struct Group {
        std::vector<PacketPtr> packets;
        std::vector<std::pair<int64_t, Places>> places;
        Part part = 0;
    };
    struct GroupDecoder {
        CodecPtr decoder;
        std::optional<PictureRenderer> renderer;
        std::thread thread;
    };
    // Where the current group goes.
    enum class Route { None, Held, Streamed };

    int readAll();
    int renderAll();
    int decodeGroups(GroupDecoder &worker);
    int decodeGroup(GroupDecoder &worker, Group &group);
    void fail(int error);
    PictureRenderer::Emit emitTo(Part part);

    int onVideoPacket(AVPacket *packet);
    int settleHeld(bool needsPrevious);
    bool heldMustStream() const;
    int endOfVideo();
    int streamHeld();
    int stream(const AVPacket *packet, const MpegPicture &picture);
    int endStream();
    int dispatch(std::vector<HeldPacket> packets);
    bool skippable(const AVPacket *packet, const MpegPicture &picture) const;
    static int decode(AVCodecContext *decoder, const AVPacket *packet, const FrameSink &sink);
    static int drain(AVCodecContext *decoder, const FrameSink &sink);

    MediaInput &input_;
    VideoStage &video_;
    AudioSink audio_;
    const PictureRenderer::Settings rendering_;
    // Whether undecoded B pictures can be left out (MPEG-1/2 on one thread).
    bool canSkip_ = false;
    FrameSink audioSink_;  // decoded sound -> audio_
    FrameSink streamSink_; // pictures decoded on the reading thread -> timing -> scaler

    // The reading thread's view of the video, see the .cpp.
    std::vector<GroupDecoder> groupDecoders_; // none: everything is streamed
    Route route_ = Route::None;
    std::vector<HeldPacket> held_;    // the current group, while held
    bool heldWhole_ = true;           // it can be decoded apart (so far)
    std::vector<HeldPacket> previous_; // the previous group, held until the current one shows whether it refers to it
    bool awaiting_ = false;           // the current group has shown only its first picture
    bool closedGroup_ = false;        // the current group says it refers to no earlier one
    bool streamOpen_ = false;         // the reading thread's decoder is inside a run of groups
    Part streamPart_ = 0;

    WorkQueue<Group> groups_;     // reading -> group decoders
    WorkQueue<Picture> pictures_; // reading -> scaling
    PartQueue<FramePtr> output_;  // all -> the run's thread, in order
    FramePtr waiting_;            // popped from output_, not yet given out
    int64_t nextPts_ = 0;

    std::atomic<bool> cancelled_ = false;
    std::thread reader_;
    std::thread scaler_;
    std::mutex failureMutex_;
    int failure_ = 0; // the first error of any helper thread
    int64_t videoPackets_ = 0;
    bool lastPacketCorrupt_ = false;
};

} // namespace step2
