/*
 * Chooses and applies phone encoding settings. pickEncodingProfile maps a stored phone code,
 * quality, content type and source type onto one row of a fixed table. writeEncodingProfile copies
 * that row and the fixed values into the window's field texts, and converterOptions turns those
 * texts into the ordered option list for the converter. A null text in a row leaves the field's
 * earlier value in place, so the result depends on what the fields held before;
 * designEncodingFields gives those starting values.
 */
#include "core/EncodingProfiles.h"

namespace vt {

namespace {

using enum Quality;
using enum PhoneGroup;
using enum ContentClass;

// Null marks a column that the row does not write; writeIf skips it, so the field keeps its
// earlier text. For a qscale row the bitrate stays as it was, which is 184 after the design
// values.
constexpr const char* keeps = nullptr;

// clang-format off
constexpr EncodingProfile kProfiles[] = {
//   quality        phones  content             qscale frame size  bitrate qscale crop t/b crop l/r audio  audio rate
    {BetterPicture, Family, Film,               true,  "308x276",  keeps,  "5",   "50",    "50",    "mp3", "16"},
    {BetterPicture, Family, Other,              true,  "208x196",  keeps,  "5",   "10",    keeps,   "mp3", "16"},
    {BetterPicture, SX1,    Film,               true,  "308x276",  keeps,  "5",   "50",    "50",    "aac", "16"},
    {BetterPicture, SX1,    Other,              true,  "208x196",  keeps,  "9",   "10",    keeps,   "aac", "64"},
    {BetterPicture, N7710,  Film,               false, "320x200",  "220",  keeps, "30",    keeps,   "mp3", "16"},
    {BetterPicture, N7710,  Other,              false, "200x160",  "220",  keeps, "10",    keeps,   "mp3", "16"},
    {BetterPicture, N9500,  Film,               false, "272x320",  "200",  keeps, "60",    keeps,   "mp3", "32"},
    {BetterPicture, N9500,  OtherFromDvd,       false, "272x200",  "200",  keeps, "0",     keeps,   "mp3", "32"},
    {BetterPicture, N9500,  OtherFromElsewhere, false, "264x200",  "200",  keeps, "0",     keeps,   "mp3", "32"},

    {BetterSound,   Family, Film,               true,  "308x276",  keeps,  "9",   "50",    "50",    "mp3", "64"},
    {BetterSound,   Family, Other,              true,  "208x196",  keeps,  "9",   "10",    keeps,   "mp3", "64"},
    {BetterSound,   SX1,    Film,               true,  "308x276",  keeps,  "9",   "50",    "50",    "aac", "64"},
    {BetterSound,   SX1,    Other,              true,  "208x196",  keeps,  "9",   "10",    keeps,   "aac", "64"},
    {BetterSound,   N7710,  Film,               false, "240X180",  "180",  keeps, "30",    keeps,   "mp3", "32"},
    {BetterSound,   N7710,  Other,              false, "200x140",  "180",  keeps, "10",    keeps,   "mp3", "32"},
    {BetterSound,   N9500,  Film,               false, "272x320",  "150",  keeps, "60",    keeps,   "mp3", "48"},
    {BetterSound,   N9500,  OtherFromDvd,       false, "272x200",  "150",  keeps, "0",     keeps,   "mp3", "48"},
    {BetterSound,   N9500,  OtherFromElsewhere, false, "264x200",  "150",  keeps, "0",     keeps,   "mp3", "48"},
};
// clang-format on

// Every row also writes these.
constexpr const char* kFrameRate = "10";
constexpr const char* kAudioRate = "16000";
constexpr const char* kAudioChannels = "1";
constexpr const char* kVideoCodec = "mpeg4";

// Leaves the field untouched for a null text, which is how a row's keeps columns survive.
void writeIf(QString& field, const char* text)
{
    if (text)
        field = QString::fromLatin1(text);
}

}  // namespace

std::span<const EncodingProfile> encodingProfiles()
{
    return kProfiles;
}

const EncodingProfile* pickEncodingProfile(const QString& phoneCode, Quality quality,
                                           const QString& contentType, const QString& sourceType)
{
    // An unknown code gives null before any row is searched; codes are compared exactly, so case
    // matters.
    const Phone* phone = phoneFor(phoneCode);
    if (!phone)
        return nullptr;

    // Any content type but "Film" is Other, and only phones of group N9500 split it by source. So
    // "9500" with content "Music" and source "DVD" gives OtherFromDvd, while an SX1 phone with the
    // same inputs gives Other.
    ContentClass content = Other;
    if (contentType == QLatin1String("Film"))
        content = Film;
    else if (phone->profiles == N9500)
        content = sourceType == QLatin1String("DVD") ? OtherFromDvd : OtherFromElsewhere;

    // The first match wins. The table has one row for each pairing of quality, group and the
    // classes that can be chosen above, so each listed phone finds a row with either quality.
    for (const EncodingProfile& row : kProfiles) {
        if (row.quality == quality && row.phones == phone->profiles && row.content == content)
            return &row;
    }
    return nullptr;
}

EncodingFields designEncodingFields()
{
    EncodingFields f;
    f.input = QStringLiteral("c:\\temp.mpg");
    f.videoCodec = QStringLiteral("mpeg4");
    f.frameBitrate = QStringLiteral("184");
    f.qscale = QStringLiteral("7");
    f.frameRate = QStringLiteral("12");
    f.frameSize = QStringLiteral("176x144");
    f.cropTop = f.cropBottom = f.cropLeft = f.cropRight = QStringLiteral("0");
    f.audioCodec = QStringLiteral("amr_nb");
    f.audioBitrate = QStringLiteral("12");
    f.audioRate = QStringLiteral("8000");
    f.audioChannels = QStringLiteral("1");
    f.output = QStringLiteral("C:\\My Video.avi");
    return f;
}

// A row's one crop text is written to both opposite sides, so "50" for top/bottom sets cropTop and
// cropBottom to 50 each; input and output are never touched.
void writeEncodingProfile(const EncodingProfile& row, EncodingFields& f)
{
    writeIf(f.frameSize, row.frameSize);
    writeIf(f.frameBitrate, row.frameBitrate);
    writeIf(f.qscale, row.qscale);
    writeIf(f.cropTop, row.cropTopBottom);
    writeIf(f.cropBottom, row.cropTopBottom);
    writeIf(f.cropLeft, row.cropLeftRight);
    writeIf(f.cropRight, row.cropLeftRight);
    writeIf(f.audioCodec, row.audioCodec);
    writeIf(f.audioBitrate, row.audioBitrate);

    writeIf(f.frameRate, kFrameRate);
    writeIf(f.audioRate, kAudioRate);
    writeIf(f.audioChannels, kAudioChannels);
    writeIf(f.videoCodec, kVideoCodec);
}

// Empty fields are dropped by the helper lambda, but the rate of the chosen mode is appended
// directly. With useQscale, a blank qscale still sends "-qscale" with an empty value, and only one
// of -qscale and -b goes out.
QList<ConverterOption> converterOptions(const EncodingFields& f, bool useQscale)
{
    QList<ConverterOption> options;
    const auto field = [&options](const char* name, const QString& value) {
        if (!value.isEmpty())
            options.append({name, value});
    };
    field("-i", f.input);
    field("-vcodec", f.videoCodec);
    if (useQscale)
        options.append({"-qscale", f.qscale});
    else
        options.append({"-b", f.frameBitrate});
    field("-r", f.frameRate);
    field("-s", f.frameSize);
    field("-croptop", f.cropTop);
    field("-cropbottom", f.cropBottom);
    field("-cropleft", f.cropLeft);
    field("-cropright", f.cropRight);
    field("-acodec", f.audioCodec);
    field("-ab", f.audioBitrate);
    field("-ar", f.audioRate);
    field("-ac", f.audioChannels);
    // Unnamed entries go as bare values; these two are appended even when the output text is
    // empty.
    options.append({nullptr, QStringLiteral("-y")});
    options.append({nullptr, f.output});
    return options;
}

}  // namespace vt
