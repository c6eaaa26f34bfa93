#pragma once
// The encoding profiles: for each phone, quality and kind of content, the values that step 2
// writes into the encoding fields before it hands them to the converter.
#include <QString>

namespace vt {

class Main;

enum class Quality { BetterPicture, BetterSound };

// Which phones a row serves. The quality-scale family is the eight phones that share their rows.
enum class PhoneGroup { Family, SX1, N7710, N9500 };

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

// The row for a stored phone code, a quality, a content type and a source type; null when the
// code is none of the listed ones (compared exactly, case included).
const EncodingProfile* pickEncodingProfile(const QString& phoneCode, Quality quality,
                                           const QString& contentType, const QString& sourceType);

// Writes the row and the values that every row writes into the window's encoding fields and
// sets the rate mode.
void writeEncodingProfile(Main& m, const EncodingProfile& row);

// The profile step of step 2: the stored phone (the first phone when none is stored), the
// quality chosen in the window, the content and source types; writes nothing when no row fits.
void ApplyEncodingProfile(Main& m);

}  // namespace vt
