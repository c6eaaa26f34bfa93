// Every distinct option set of the phone profiles, on DVD-like input: the output carries what
// was asked. The option sets come from the program's own profile table and option list.
#include "converter_run.h"
#include "test_media.h"

#include "core/EncodingProfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace step2test {
namespace {

struct ProfileCase {
    OptionList options;  // as the encoding job sends them, without input, "-y" and output
    int width;
    int height;
    std::string audioCodec;
    std::string extension;
};

std::string text(const QString &s)
{
    return s.toStdString();
}

// The window's fields for one row: the design values, the row written over them.
ProfileCase caseOf(const vt::EncodingProfile &row, const std::string &extension)
{
    vt::EncodingFields fields = vt::designEncodingFields();
    vt::writeEncodingProfile(row, fields);
    ProfileCase c;
    for (const vt::ConverterOption &o : vt::converterOptions(fields, row.useQscale)) {
        if (o.name && std::string(o.name) != "-i")
            c.options.emplace_back(o.name, text(o.value));
    }
    const QStringList size = fields.frameSize.toLower().split(QLatin1Char('x'));
    c.width = size.value(0).toInt();
    c.height = size.value(1).toInt();
    c.audioCodec = text(fields.audioCodec);
    c.extension = extension;
    return c;
}

// Each distinct option set once, in the file type its phone gets; the last one also as MP4.
std::vector<ProfileCase> profileCases()
{
    std::vector<ProfileCase> cases;
    for (const vt::EncodingProfile &row : vt::encodingProfiles()) {
        ProfileCase c = caseOf(row, row.phones == vt::PhoneGroup::SX1 ? ".3gp" : ".avi");
        const bool seen = std::any_of(cases.begin(), cases.end(), [&](const ProfileCase &o) {
            return o.options == c.options && o.extension == c.extension;
        });
        if (!seen)
            cases.push_back(c);
    }
    ProfileCase mp4 = caseOf(vt::encodingProfiles().back(), ".mp4");
    cases.push_back(mp4);
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<ProfileCase> &info)
{
    std::string name = std::to_string(info.index);
    for (const auto &[option, value] : info.param.options)
        name += "_" + value;
    name += "_" + info.param.extension.substr(1);
    return testName(name);
}

class Profile : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(Profile, OutputHasTheAskedStreams)
{
    const ProfileCase &c = GetParam();
    OptionList opts{{"-i", media("dvd.mpg")}};
    opts.insert(opts.end(), c.options.begin(), c.options.end());
    std::string out = outputPath("profile" + std::to_string(c.width) + "x" + std::to_string(c.height) + c.extension);
    RunResult run = convert(opts, out);
    ASSERT_EQ(run.options, 0);
    ASSERT_EQ(run.exec, 0);

    Probe p = probe(out);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.videoCodec, "mpeg4");
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.frameRate, "10/1");
    EXPECT_EQ(p.audioCodec, c.audioCodec);
    EXPECT_EQ(p.sampleRate, 16000);
    EXPECT_EQ(p.channels, 1);
    Probe in = probe(media("dvd.mpg"));
    EXPECT_NEAR(p.duration, in.duration, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Tables, Profile, ::testing::ValuesIn(profileCases()), caseName);

} // namespace
} // namespace step2test
