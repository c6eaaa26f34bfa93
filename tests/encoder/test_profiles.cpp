// The profile step: which row a phone, quality, content and source choose, and what it writes.
#include "app/Main.h"
#include "core/EncodingProfiles.h"
#include "encoder/EncodingJob.h"
#include "tests/support/WindowFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <map>

namespace vt::testing {
namespace {

using Fields = std::map<QString, QString>;

// The field texts by design name, and "UseQscale".
Fields fieldsOf(Main& m)
{
    Fields f;
    for (QLineEdit* e : m.EncodingPanel->findChildren<QLineEdit*>())
        f[e->objectName()] = e->text();
    f[QStringLiteral("UseQscale")] = m.state().UseQscale ? QStringLiteral("True") : QStringLiteral("False");
    return f;
}

// One apply of the profile: the stored phone, the picture choice (Sharp_Option when true,
// Smooth_Option when false), the content type and the source type.
struct ProfileRun {
    QString phone;  // empty: nothing stored
    bool betterPicture;
    QString content;
    QString source;
};

struct ProfileCase {
    const char* name;
    QList<ProfileRun> runs;   // in one session of the program
    Fields expected;   // after the last run
    bool unchangedOtherwise = false;  // and every other field as before the runs
};
void PrintTo(const ProfileCase& c, std::ostream* os)
{
    *os << c.name;
}


class ProfileTest : public WindowFixture, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileTest, WritesTheRow)
{
    const ProfileCase& c = GetParam();
    Main& m = start();
    m.state().InputFile = QStringLiteral("/videos/clip.avi");
    const Fields before = fieldsOf(m);
    for (const ProfileRun& r : c.runs) {
        // An empty phone stores nothing. So the single run of noStoredPhoneIs9500 sees no phone,
        // and later runs see the last phone stored.
        if (!r.phone.isEmpty())
            store(QStringLiteral("phone"), r.phone);
        (r.betterPicture ? m.Sharp_Option : m.Smooth_Option)->setChecked(true);
        m.state().ContentType = r.content;
        m.state().SourceType = r.source;
        // The runs share one window, so a run can keep field values that the run before it wrote.
        m.encodingJob().ApplyEncodingProfile();
    }
    const Fields after = fieldsOf(m);
    // after.at throws for a name that is no field, so a misspelled expected name fails the test.
    for (const auto& [field, text] : c.expected)
        EXPECT_EQ(after.at(field), text) << field.toStdString();
    // Compares every field with its value before the runs, so it is set only for the case whose
    // runs change nothing.
    if (c.unchangedOtherwise)
        EXPECT_EQ(after, before);
}

const QString H = QStringLiteral("Harddisk"), DVD = QStringLiteral("DVD"), CD = QStringLiteral("CD");
const QString Home = QStringLiteral("Home"), Film = QStringLiteral("Film"), TV = QStringLiteral("TV");

// Beyond each phone's own row: 9500 home video gets 272x200 from a DVD but 264x200 from the hard
// disk, while film from a CD gets the film row. A run that writes no side crops or bitrate keeps
// the values from the run before it. The lower-case "sx1" matches no row.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ProfileTest,
    ::testing::Values(
        ProfileCase{"noStoredPhoneIs9500",
                    {{QString(), true, Home, H}},
                    {{"txt_frame_size", "264x200"}, {"txt_frame_bitrate", "200"}, {"UseQscale", "False"},
                     {"croptop", "0"}, {"cropbottom", "0"}, {"txt_audio_codec", "mp3"},
                     {"txt_audio_bitrate", "32"}, {"txt_frame_rate", "10"}, {"txt_audio_rate", "16000"},
                     {"txt_audio_channels", "1"}, {"txt_video_codec", "mpeg4"},
                     {"txt_input_file", "/videos/clip.avi"}, {"qscale_txt", "7"}}},
        ProfileCase{"n9500HomeFromDvd",
                    {{"9500", true, Home, DVD}},
                    {{"txt_frame_size", "272x200"}, {"croptop", "0"}, {"cropbottom", "0"},
                     {"txt_frame_bitrate", "200"}, {"UseQscale", "False"}}},
        ProfileCase{"n9500HomeFromHardDisk",
                    {{"9500", true, Home, H}},
                    {{"txt_frame_size", "264x200"}}},
        ProfileCase{"n9500FilmFromCdIgnoresTheSource",
                    {{"9500", false, Film, CD}},
                    {{"txt_frame_size", "272x320"}, {"croptop", "60"}, {"cropbottom", "60"},
                     {"txt_frame_bitrate", "150"}, {"txt_audio_bitrate", "48"}}},
        ProfileCase{"n7710BetterSoundFilm",
                    {{"7710", false, Film, H}},
                    {{"txt_frame_size", "240X180"}, {"txt_frame_bitrate", "180"}, {"croptop", "30"},
                     {"cropleft", "0"}, {"txt_audio_bitrate", "32"}, {"UseQscale", "False"}}},
        ProfileCase{"familyFirstRunKeepsSideCrops",
                    {{"3650", true, TV, H}},
                    {{"UseQscale", "True"}, {"qscale_txt", "5"}, {"cropleft", "0"}, {"cropright", "0"},
                     {"croptop", "10"}, {"txt_frame_size", "208x196"}, {"txt_frame_bitrate", "184"}}},
        ProfileCase{"sideCropsKeptFromTheFilmRunBefore",
                    {{"3650", true, Film, H}, {"3650", true, Home, H}},
                    {{"cropleft", "50"}, {"cropright", "50"}, {"croptop", "10"}}},
        ProfileCase{"bitrateKeptThroughQualityScaleRun",
                    {{"9500", true, Home, H}, {"6630", false, Film, H}},
                    {{"UseQscale", "True"}, {"qscale_txt", "9"}, {"txt_frame_bitrate", "200"},
                     {"txt_audio_bitrate", "64"}}},
        ProfileCase{"sx1WritesDvd3gpOnTheDesktop",
                    {{"SX1", true, Home, H}},
                    {{"txt_audio_codec", "aac"}, {"qscale_txt", "9"}, {"txt_audio_bitrate", "64"}}},
        ProfileCase{"codeDifferingInCaseWritesNothing",
                    {{"sx1", true, Film, H}},
                    {{"txt_frame_size", "176x144"}, {"txt_audio_codec", "amr_nb"}, {"UseQscale", "False"}},
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

class ProfileFieldsTest : public WindowFixture {};

TEST_F(ProfileFieldsTest, OutputFileAndInputFile)
{
    Main& m = start();
    m.state().OutputFile = QStringLiteral("/elsewhere/Chosen.avi");
    m.state().InputFile.clear();
    m.txt_input_file->setText(QStringLiteral("/videos/old.avi"));

    store(QStringLiteral("phone"), QStringLiteral("X70"));
    m.encodingJob().ApplyEncodingProfile();
    // OutputFile goes into the output field, and an empty InputFile replaces the old input text
    // with nothing.
    EXPECT_EQ(m.txt_output_file->text(), QStringLiteral("/elsewhere/Chosen.avi"));
    EXPECT_EQ(m.txt_input_file->text(), QString());  // an empty InputFile is written as it is

    // "SX1" writes DVD.3gp on the Desktop, whatever output file was chosen.
    store(QStringLiteral("phone"), QStringLiteral("SX1"));
    m.encodingJob().ApplyEncodingProfile();
    // SX1 ignores OutputFile and joins DVD.3gp to the desktop folder.
    EXPECT_EQ(m.txt_output_file->text(), QDir(desktop.folder).filePath(QStringLiteral("DVD.3gp")));
    // With the desktop folder cleared, the test expects "/DVD.3gp": the name after a bare
    // separator, not a path relative to the current directory.
    desktop.folder.clear();
    m.encodingJob().ApplyEncodingProfile();
    EXPECT_EQ(m.txt_output_file->text(), QStringLiteral("/DVD.3gp"));
}

}  // namespace
}  // namespace vt::testing
