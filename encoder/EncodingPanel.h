#pragma once
// The window's encoding fields: the texts step 2 hands to the converter, kept in the controls
// of the encoding panel outside the visible area.
#include "core/EncodingProfiles.h"

class QLineEdit;

namespace vt {

struct EncodingPanel {
    QLineEdit* txt_input_file;
    QLineEdit* txt_video_codec;
    QLineEdit* txt_frame_bitrate;
    QLineEdit* qscale_txt;
    QLineEdit* txt_frame_rate;
    QLineEdit* txt_frame_size;
    QLineEdit* croptop;
    QLineEdit* cropbottom;
    QLineEdit* cropleft;
    QLineEdit* cropright;
    QLineEdit* txt_audio_codec;
    QLineEdit* txt_audio_bitrate;
    QLineEdit* txt_audio_rate;
    QLineEdit* txt_audio_channels;
    QLineEdit* txt_output_file;

    EncodingFields read() const;
    void write(const EncodingFields& fields) const;
};

}  // namespace vt
