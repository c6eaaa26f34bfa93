/*
 * Copies the fifteen texts between the panel's line edits and an EncodingFields record, in both
 * directions, through one shared pairing, so read and write always cover the same fields.
 */
#include "encoder/EncodingPanel.h"

#include <QLineEdit>

namespace vt {

namespace {

// Each field of the record with its control.
template <typename Panel, typename Fields, typename Visit>
void eachField(Panel& p, Fields& f, Visit visit)
{
    visit(p.txt_input_file, f.input);
    visit(p.txt_video_codec, f.videoCodec);
    visit(p.txt_frame_bitrate, f.frameBitrate);
    visit(p.qscale_txt, f.qscale);
    visit(p.txt_frame_rate, f.frameRate);
    visit(p.txt_frame_size, f.frameSize);
    visit(p.croptop, f.cropTop);
    visit(p.cropbottom, f.cropBottom);
    visit(p.cropleft, f.cropLeft);
    visit(p.cropright, f.cropRight);
    visit(p.txt_audio_codec, f.audioCodec);
    visit(p.txt_audio_bitrate, f.audioBitrate);
    visit(p.txt_audio_rate, f.audioRate);
    visit(p.txt_audio_channels, f.audioChannels);
    visit(p.txt_output_file, f.output);
}

}  // namespace

EncodingFields EncodingPanel::read() const
{
    EncodingFields f;
    // Because the lambda takes a non-const QString&, the template deduces Fields as
    // EncodingFields, and each visit overwrites that field with its control's current text.
    eachField(*this, f, [](QLineEdit* edit, QString& text) { text = edit->text(); });
    return f;
}

void EncodingPanel::write(const EncodingFields& fields) const
{
    // Here Fields deduces as const EncodingFields, and the same pairing hands each stored text to
    // setText. The method can be const because only the controls the pointers point to change.
    eachField(*this, fields, [](QLineEdit* edit, const QString& text) { edit->setText(text); });
}

}  // namespace vt
