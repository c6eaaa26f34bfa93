#pragma once
// The encoding profiles: for each phone group, quality and kind of content, the values that
// step 2 writes into the encoding fields, and the option list those fields give the converter.
#include "core/Phones.h"

#include <QList>
#include <QString>
#include <span>

namespace vt {

enum class Quality { BetterPicture, BetterSound };

// The content class of a row. Film is the content type "Film"; the other content types are
// Other, which the rows of "9500" split by source once more.
enum class ContentClass { Film, Other, OtherFromDvd, OtherFromElsewhere };

// One row of the profile tables. A null text means that the row leaves the field as it is.
struct EncodingProfile {
    Quality quality;
    PhoneGroup phones;
    ContentClass content;
    bool useQscale;
    const char* frameSize;
    const char* frameBitrate;
    const char* qscale;
    const char* cropTopBottom;
    const char* cropLeftRight;
    const char* audioCodec;
    const char* audioBitrate;
};

// Every row, both qualities.
std::span<const EncodingProfile> encodingProfiles();

// The row for a stored phone code, a quality, a content type and a source type; null when the
// code is none of the listed phones.
const EncodingProfile* pickEncodingProfile(const QString& phoneCode, Quality quality,
                                           const QString& contentType, const QString& sourceType);

// The texts of the window's encoding fields, by what each holds.
struct EncodingFields {
    QString input, videoCodec, frameBitrate, qscale, frameRate, frameSize;
    QString cropTop, cropBottom, cropLeft, cropRight;
    QString audioCodec, audioBitrate, audioRate, audioChannels, output;
};

// The fields as the window's design fills them.
EncodingFields designEncodingFields();

// Writes a row and the values that every row writes into the fields. The input and output
// files are the caller's.
void writeEncodingProfile(const EncodingProfile& row, EncodingFields& fields);

// One option for the converter: with a name, SetOptionValueA(name, value); without,
// SetOptionA(value), where an empty value counts as rejected and is not sent.
struct ConverterOption {
    const char* name;
    QString value;
    bool operator==(const ConverterOption&) const = default;
};

// The options that the fields give, in the order they are sent. An empty field is left out
// (the converter keeps its own rule), except the rate of the chosen mode, which goes even
// empty; "-y" and the output file close the list.
QList<ConverterOption> converterOptions(const EncodingFields& fields, bool useQscale);

}  // namespace vt
