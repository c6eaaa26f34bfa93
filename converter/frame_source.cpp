#include "frame_source.h"

namespace step2 {
namespace {

// Groups of pictures decoded at once. Each decoder holds about three DVD
// pictures of half a megabyte, and each group its packets: two decode DVD
// video faster than the encoder takes it.
constexpr size_t kGroupDecoders = 2;
// Output frames waiting for the run's thread in each part, parts open at
// once, and decoded pictures waiting for the scaler: enough to keep the
// threads busy, few enough to keep memory small. The parts bound what is
// read ahead: a group is read only when a decoder is about to be free.
constexpr size_t kPartLength = 2;
constexpr size_t kOpenParts = kGroupDecoders;
constexpr size_t kGroupsAhead = 1;
constexpr size_t kPictureQueueLength = 4;
// A group longer than this is streamed: its packets are not held longer.
constexpr size_t kMaxHeldPackets = 120;

// Decoding errors of single packets (damaged data) are skipped, as players do;
// only errors of the machine end the run.
bool fatalDecodeError(int ret) { return ret == AVERROR(ENOMEM) || ret == AVERROR_BUG; }

constexpr int kIPicture = 1;
constexpr int kBPicture = 3;

} // namespace

FrameSource::FrameSource(MediaInput &input, VideoStage &video, const PictureRenderer::Settings &rendering,
                         AudioSink audio)
    : input_(input)
    , video_(video)
    , audio_(std::move(audio))
    , rendering_(rendering)
    , groups_(kGroupsAhead)
    , pictures_(kPictureQueueLength)
    , output_(kPartLength, kOpenParts)
{
    const AVCodecContext *decoder = input.videoDecoder.get();
    canSkip_ = (decoder->codec_id == AV_CODEC_ID_MPEG1VIDEO || decoder->codec_id == AV_CODEC_ID_MPEG2VIDEO)
        && decoder->thread_count == 1;
    if (canSkip_) {
        groupDecoders_.resize(kGroupDecoders);
        for (GroupDecoder &worker : groupDecoders_) {
            if (openVideoDecoder(input, worker.decoder) < 0) {
                groupDecoders_.clear(); // everything is streamed then
                break;
            }
            worker.renderer.emplace(rendering);
        }
    }
    audioSink_ = [this](FramePtr frame) {
        return audio_(std::move(frame)) ? 0 : AVERROR_EXIT; // cancelled, or the sound failed
    };
    streamSink_ = [this](FramePtr frame) {
        Places places = video_.take(frame.get());
        if (places.empty() || pictures_.push({std::move(frame), places, streamPart_}))
            return 0;
        return AVERROR_EXIT; // cancelled, or the scaling failed
    };
}

FrameSource::~FrameSource() { cancel(); }

void FrameSource::start()
{
    reader_ = std::thread([this] {
        int ret = readAll();
        if (ret < 0 || cancelled_) {
            fail(ret == AVERROR_EXIT ? 0 : ret);
            return;
        }
        // Every part is opened now, and every open one will be closed.
        groups_.close();
        pictures_.close();
        output_.finish();
    });
    scaler_ = std::thread([this] {
        int ret = renderAll();
        if (ret < 0)
            fail(ret);
    });
    for (GroupDecoder &worker : groupDecoders_) {
        worker.thread = std::thread([this, &worker] {
            int ret = decodeGroups(worker);
            if (ret < 0)
                fail(ret);
        });
    }
}

void FrameSource::fail(int error)
{
    {
        std::lock_guard lock(failureMutex_);
        if (failure_ == 0)
            failure_ = error;
    }
    cancelled_ = true;
    groups_.cancel();
    pictures_.cancel();
    output_.cancel();
}

void FrameSource::cancel()
{
    fail(0);
    finish();
}

int FrameSource::finish()
{
    if (reader_.joinable())
        reader_.join();
    if (scaler_.joinable())
        scaler_.join();
    for (GroupDecoder &worker : groupDecoders_) {
        if (worker.thread.joinable())
            worker.thread.join();
    }
    std::lock_guard lock(failureMutex_);
    return failure_;
}

bool FrameSource::next(FramePtr &frame)
{
    for (;;) {
        if (!waiting_ && !output_.pop(waiting_))
            return false;
        if (waiting_->pts < nextPts_) { // a place that is filled already
            waiting_.reset();
            continue;
        }
        if (waiting_->pts > nextPts_) {
            // No picture came for this place (a damaged one that did not
            // decode): the next picture fills it, as on the reading thread.
            frame.reset(av_frame_clone(waiting_.get()));
            if (!frame) {
                fail(AVERROR(ENOMEM));
                return false;
            }
            frame->pts = nextPts_++;
            return true;
        }
        frame = std::move(waiting_);
        ++nextPts_;
        return true;
    }
}

PictureRenderer::Emit FrameSource::emitTo(Part part)
{
    return [this, part](AVFrame *out) {
        FramePtr copy(av_frame_clone(out));
        if (!copy)
            return AVERROR(ENOMEM);
        return output_.push(part, std::move(copy)) ? 0 : AVERROR_EXIT; // cancelled
    };
}

int FrameSource::renderAll()
{
    PictureRenderer renderer(rendering_);
    Picture picture;
    while (pictures_.pop(picture)) {
        if (!picture.frame) {
            output_.close(picture.part);
            continue;
        }
        int ret = renderer.render(picture.frame.get(), picture.places, emitTo(picture.part));
        if (ret < 0)
            return ret == AVERROR_EXIT ? 0 : ret;
        picture.frame.reset();
    }
    return 0;
}

int FrameSource::decodeGroups(GroupDecoder &worker)
{
    Group group;
    while (groups_.pop(group)) {
        int ret = decodeGroup(worker, group);
        if (ret < 0)
            return ret == AVERROR_EXIT ? 0 : ret;
        output_.close(group.part);
        group = Group();
    }
    return 0;
}

int FrameSource::decodeGroup(GroupDecoder &worker, Group &group)
{
    const PictureRenderer::Emit emit = emitTo(group.part);
    size_t next = 0; // the first picture of the group that has not come out
    const FrameSink sink = [&](FramePtr frame) {
        // Pictures come out in the order of their timestamps; one that does
        // not is none of the group's and is left out.
        size_t i = next;
        while (i < group.places.size() && group.places[i].first != frame->pts)
            ++i;
        if (i == group.places.size())
            return 0;
        next = i + 1;
        const Places places = group.places[i].second;
        return places.empty() ? 0 : worker.renderer->render(frame.get(), places, emit);
    };
    AVCodecContext *decoder = worker.decoder.get();
    for (PacketPtr &packet : group.packets) {
        if (cancelled_)
            return AVERROR_EXIT;
        int ret = decode(decoder, packet.get(), sink);
        if (ret < 0)
            return ret;
        packet.reset(); // the decoder keeps what it needs
    }
    // The last reference picture waits inside the decoder for the next one.
    return drain(decoder, sink);
}

// A B picture is never a reference in MPEG-1/2: one that the output rate has
// no place for need not be decoded. The decision takes the same timing as
// the pictures that are decoded, and it can be taken here because the
// decoder has then put out every picture that comes before it in time (B
// pictures come out at once, references one reference later). Until the
// first picture is out, or without a timestamp, every picture is decoded.
bool FrameSource::skippable(const AVPacket *packet, const MpegPicture &picture) const
{
    return canSkip_ && packet->pts != AV_NOPTS_VALUE && video_.started() && picture.type == kBPicture
        && !video_.wanted(packet->pts);
}

int FrameSource::readAll()
{
    PacketPtr packet = makePacket();
    if (!packet)
        return AVERROR(ENOMEM);
    while (!cancelled_) {
        int ret = av_read_frame(input_.format.get(), packet.get());
        if (ret == AVERROR_EOF)
            break;
        if (ret < 0)
            return ret;
        if (packet->stream_index == input_.videoIndex) {
            ++videoPackets_;
            lastPacketCorrupt_ = packet->flags & AV_PKT_FLAG_CORRUPT;
            ret = onVideoPacket(packet.get());
        } else if (packet->stream_index == input_.audioIndex) {
            lastPacketCorrupt_ = packet->flags & AV_PKT_FLAG_CORRUPT;
            ret = decode(input_.audioDecoder.get(), packet.get(), audioSink_);
        }
        av_packet_unref(packet.get());
        if (ret < 0)
            return ret;
    }
    if (cancelled_)
        return AVERROR_EXIT;
    int ret = endOfVideo();
    if (ret >= 0 && input_.audioDecoder)
        ret = drain(input_.audioDecoder.get(), audioSink_);
    return ret;
}

// The route of a group is settled when the picture after its first one is
// read: only then is it known whether that group refers to the one before it
// (an open group starting with B pictures), which must then be streamed with
// it. Until then the group before is held whole in `previous_` (or, when it
// was streamed, the reading thread's decoder is kept open on it).
int FrameSource::onVideoPacket(AVPacket *packet)
{
    const MpegPicture info = canSkip_ ? readMpegPicture(packet) : MpegPicture();
    if (groupDecoders_.empty())
        return stream(packet, info);
    const bool groupStart = info.sequenceHeader && info.type == kIPicture;
    int ret;
    if (route_ == Route::None) {
        route_ = groupStart ? Route::Held : Route::Streamed;
        heldWhole_ = groupStart;
    } else if (groupStart) {
        if (awaiting_ && (ret = settleHeld(false)) < 0) // a group of one picture refers to nothing
            return ret;
        if (route_ == Route::Held) {
            if (heldWhole_) {
                previous_ = std::move(held_);
                held_.clear();
            } else if ((ret = streamHeld()) < 0) {
                return ret;
            }
        }
        route_ = Route::Held;
        heldWhole_ = true;
        awaiting_ = true;
        closedGroup_ = info.closedGroup;
    } else if (awaiting_ && info.type != 0) {
        if ((ret = settleHeld(!closedGroup_ && info.type == kBPicture)) < 0)
            return ret;
    }

    if (route_ == Route::Streamed)
        return stream(packet, info);
    // A group with a B picture, a field picture or a picture without a
    // timestamp is streamed, as is one too long to hold.
    if (info.type == kBPicture || info.field || (info.type != 0 && packet->pts == AV_NOPTS_VALUE))
        heldWhole_ = false;
    PacketPtr held = makePacket();
    if (!held)
        return AVERROR(ENOMEM);
    av_packet_move_ref(held.get(), packet);
    held_.push_back({std::move(held), info});
    if (heldMustStream() && !awaiting_)
        return streamHeld();
    if (held_.size() > 2 * kMaxHeldPackets) // a first picture followed by no other
        return settleHeld(true);
    return 0;
}

bool FrameSource::heldMustStream() const { return !heldWhole_ || held_.size() > kMaxHeldPackets; }

// The current group has shown whether it refers to the group before it.
int FrameSource::settleHeld(bool needsPrevious)
{
    awaiting_ = false;
    int ret = 0;
    if (!previous_.empty()) {
        std::vector<HeldPacket> previous = std::move(previous_);
        previous_.clear();
        if (!needsPrevious)
            return dispatch(std::move(previous));
        for (const HeldPacket &held : previous) {
            if ((ret = stream(held.packet.get(), held.picture)) < 0)
                return ret;
        }
        return streamHeld();
    }
    if (streamOpen_) {
        if (needsPrevious)
            return streamHeld();
        ret = endStream();
    }
    if (ret >= 0 && heldMustStream())
        ret = streamHeld();
    return ret;
}

int FrameSource::endOfVideo()
{
    int ret = awaiting_ ? settleHeld(false) : 0;
    if (ret >= 0 && route_ == Route::Held)
        ret = heldWhole_ ? dispatch(std::move(held_)) : streamHeld();
    held_.clear();
    if (ret >= 0 && streamOpen_)
        ret = endStream();
    return ret;
}

// The current group goes to the reading thread's decoder after all.
int FrameSource::streamHeld()
{
    route_ = Route::Streamed;
    for (const HeldPacket &held : held_) {
        int ret = stream(held.packet.get(), held.picture);
        if (ret < 0)
            return ret;
    }
    held_.clear();
    return 0;
}

int FrameSource::stream(const AVPacket *packet, const MpegPicture &picture)
{
    if (!streamOpen_) {
        if (!output_.open(streamPart_))
            return AVERROR_EXIT;
        streamOpen_ = true;
    }
    AVCodecContext *decoder = input_.videoDecoder.get();
    bool skip = skippable(packet, picture);
    if (skip)
        video_.pass(packet->pts);
    decoder->skip_frame = skip ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
    return decode(decoder, packet, streamSink_);
}

// Ends a run of streamed groups: the pictures still inside the decoder come
// out, and the decoder starts afresh with the next run.
int FrameSource::endStream()
{
    AVCodecContext *decoder = input_.videoDecoder.get();
    decoder->skip_frame = AVDISCARD_DEFAULT;
    int ret = drain(decoder, streamSink_);
    if (ret < 0)
        return ret;
    streamOpen_ = false;
    return pictures_.push({nullptr, {}, streamPart_}) ? 0 : AVERROR_EXIT;
}

// A group that decodes apart: the timing takes its pictures now, in order
// (without B pictures, the order of the packets is that of the pictures).
int FrameSource::dispatch(std::vector<HeldPacket> packets)
{
    Group group;
    for (HeldPacket &held : packets) {
        if (held.picture.type != 0)
            group.places.emplace_back(held.packet->pts, video_.take(held.packet->pts));
        group.packets.push_back(std::move(held.packet));
    }
    if (!output_.open(group.part))
        return AVERROR_EXIT;
    return groups_.push(std::move(group)) ? 0 : AVERROR_EXIT;
}

// Sends a packet (null: the end) to a decoder and every frame that comes out
// to `sink`.
int FrameSource::decode(AVCodecContext *decoder, const AVPacket *packet, const FrameSink &sink)
{
    int ret = avcodec_send_packet(decoder, packet);
    if (ret < 0 && fatalDecodeError(ret))
        return ret;
    for (;;) {
        FramePtr frame = makeFrame();
        if (!frame)
            return AVERROR(ENOMEM);
        ret = avcodec_receive_frame(decoder, frame.get());
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return 0;
        if (ret < 0)
            return fatalDecodeError(ret) ? ret : 0;
        if ((ret = sink(std::move(frame))) < 0)
            return ret;
    }
}

// The frames still inside a decoder; it then takes packets afresh.
int FrameSource::drain(AVCodecContext *decoder, const FrameSink &sink)
{
    int ret = decode(decoder, nullptr, sink);
    avcodec_flush_buffers(decoder);
    return ret;
}

// Reads the start codes of a packet up to its first picture's coding
// extension; bytes past the packet's end are never read.
FrameSource::MpegPicture FrameSource::readMpegPicture(const AVPacket *packet)
{
    const uint8_t *data = packet->data;
    const int size = packet->size;
    MpegPicture info;
    for (int i = 0; i + 6 < size; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1)
            continue;
        const uint8_t code = data[i + 3];
        if (info.type == 0) {
            if (code == 0xB3) {
                info.sequenceHeader = true;
            } else if (code == 0xB8 && i + 7 < size) {
                info.closedGroup = (data[i + 7] & 0x60) != 0; // closed_gop, broken_link
            } else if (code == 0x00) {
                info.type = (data[i + 5] >> 3) & 7;
            }
        } else if (code == 0xB5 && (data[i + 4] >> 4) == 8) {
            info.field = (data[i + 6] & 3) != 3; // picture_structure of the coding extension
            break;
        } else if (code == 0x00 || (code >= 0x01 && code <= 0xAF)) {
            break; // the next picture, or slices: MPEG-1 has no extension
        }
    }
    return info;
}


} // namespace step2
