/*
 * Chooses and writes the step-2 encoding values. The phone code is looked up in the code list of
 * the chosen quality to get its phone group. The content and source types then narrow that to a
 * content class, and the table row with the same quality, group and class is copied into the
 * window's encoding fields. pickEncodingProfile returns a pointer into the static table, so the
 * row outlives every call. writeEncodingProfile also sets the rate mode in the conversion state.
 */
#include "encoder/EncodingProfiles.h"

#include "app/AppConstants.h"
#include "app/Main.h"
#include "app/Shared.h"

#include <QLineEdit>
#include <QRadioButton>
#include <array>
#include <utility>

namespace vt {

namespace {

using enum Quality;
using enum PhoneGroup;
using enum ContentClass;

// A null column means the row leaves that field untouched: writeIf skips it, so the field keeps
// whatever text it already had.
constexpr const char* keeps = nullptr;

// Codes in the order in which each quality compares them.
constexpr std::array<std::pair<const char*, PhoneGroup>, 11> kBetterPictureCodes{{
    {"3650", Family}, {"6600", Family}, {"9500", N9500}, {"7710", N7710}, {"7610", Family},
    {"6260", Family}, {"3230", Family}, {"6630", Family}, {"ngage", Family}, {"X70", Family},
    {"SX1", SX1},
}};
// Holds the same codes with the same groups as the picture list, only in another order; because
// each code appears once, the order never changes which group a code finds.
constexpr std::array<std::pair<const char*, PhoneGroup>, 11> kBetterSoundCodes{{
    {"3650", Family}, {"6600", Family}, {"9500", N9500}, {"3230", Family}, {"7710", N7710},
    {"7610", Family}, {"6260", Family}, {"6630", Family}, {"ngage", Family}, {"X70", Family},
    {"SX1", SX1},
}};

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
// Goes to the audio rate field, while the table's last column fills the audio bitrate field.
constexpr const char* kAudioRate = "16000";
constexpr const char* kAudioChannels = "1";
constexpr const char* kVideoCodec = "mpeg4";
// The rows of "SX1" write this file on the Desktop instead of the chosen output file.
constexpr const char* kSX1Output = "DVD.3gp";

void writeIf(QLineEdit* field, const char* text)
{
    // A null text neither clears nor overwrites, so a keeps column leaves earlier text in place.
    if (text)
        field->setText(QString::fromLatin1(text));
}

}  // namespace

const EncodingProfile* pickEncodingProfile(const QString& phoneCode, Quality quality,
                                           const QString& contentType, const QString& sourceType)
{
    // Only the list depends on quality; "7710", for example, maps to N7710 in either list.
    const auto& codes = quality == BetterPicture ? kBetterPictureCodes : kBetterSoundCodes;
    const std::pair<const char*, PhoneGroup>* found = nullptr;
    for (const auto& code : codes) {
        if (phoneCode == QLatin1String(code.first)) {
            found = &code;
            break;
        }
    }
    // A code in neither list, including a different letter case such as "sx1", yields no row, and
    // ApplyEncodingProfile then writes nothing.
    if (!found)
        return nullptr;

    const PhoneGroup phones = found->second;
    // Any content type other than exactly "Film" counts as Other, and only N9500 splits it
    // further. With BetterPicture, source "DVD" gives OtherFromDvd and 272x200, and any other
    // source gives OtherFromElsewhere and 264x200.
    ContentClass content = Other;
    if (contentType == QLatin1String("Film"))
        content = Film;
    else if (phones == N9500)
        content = sourceType == QLatin1String("DVD") ? OtherFromDvd : OtherFromElsewhere;

    // Every group and class the lookup above can produce has exactly one row per quality, so a
    // listed code finds its single match here.
    for (const EncodingProfile& row : kProfiles) {
        if (row.quality == quality && row.phones == phones && row.content == content)
            return &row;
    }
    return nullptr;
}

void writeEncodingProfile(Main& m, const EncodingProfile& row)
{
    ConversionState& st = m.state();
    // Rows with useQscale true give only a qscale text, and rows with false give only a bitrate,
    // so the field of the unused mode keeps its previous text.
    st.UseQscale = row.useQscale;
    writeIf(m.txt_frame_size, row.frameSize);
    writeIf(m.txt_frame_bitrate, row.frameBitrate);
    writeIf(m.qscale_txt, row.qscale);
    // One column fills both opposite crop fields; the Family Film rows, for example, write 50 into
    // all four.
    writeIf(m.croptop, row.cropTopBottom);
    writeIf(m.cropbottom, row.cropTopBottom);
    writeIf(m.cropleft, row.cropLeftRight);
    writeIf(m.cropright, row.cropLeftRight);
    writeIf(m.txt_audio_codec, row.audioCodec);
    writeIf(m.txt_audio_bitrate, row.audioBitrate);

    writeIf(m.txt_frame_rate, kFrameRate);
    writeIf(m.txt_audio_rate, kAudioRate);
    writeIf(m.txt_audio_channels, kAudioChannels);
    writeIf(m.txt_video_codec, kVideoCodec);
    // The input file always comes from the conversion state, never from the row.
    m.txt_input_file->setText(st.InputFile);
    // SX1 rows send the output to DVD.3gp in the place onDesktop gives, whatever output file was
    // chosen.
    m.txt_output_file->setText(row.phones == SX1
                                   ? m.shared().onDesktop(QString::fromLatin1(kSX1Output))
                                   : st.OutputFile);
}

void ApplyEncodingProfile(Main& m)
{
    // An empty stored setting falls back to kDefaultPhone, whose lookup then decides the row like
    // any stored code.
    QString phoneCode = m.shared().setting(kKeyPhone);
    if (phoneCode.isEmpty())
        phoneCode = kDefaultPhone;
    // Sharp selects BetterPicture; anything else, including neither button checked, selects
    // BetterSound.
    const Quality quality = m.Sharp_Option->isChecked() ? BetterPicture : BetterSound;
    if (const EncodingProfile* row = pickEncodingProfile(phoneCode, quality, m.state().ContentType,
                                                         m.state().SourceType))
        writeEncodingProfile(m, *row);
}

}  // namespace vt
