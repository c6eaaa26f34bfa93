// The phone table, the profile choice and the option list, without a window.
#include "core/DvdTitle.h"
#include "core/EncodingProfiles.h"
#include "core/Phones.h"

#include <QSet>
#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace vt {
namespace {

// Each phone's code, item and picture must be unique in the table. Collecting them in sets and
// comparing the set sizes with the table size catches any duplicate, because a duplicate merges
// into one set entry. The loop takes each entry by reference, so comparing `phoneFor` with `&p`
// checks that the lookup returns the table's own entry for that code.
TEST(PhoneTable, CodesItemsAndPicturesAreEachTheirPhonesOwn)
{
    QSet<QString> codes, items, pictures;
    for (const Phone& p : phones()) {
        codes.insert(QLatin1String(p.code));
        items.insert(QLatin1String(p.item));
        pictures.insert(QLatin1String(p.picture));
        EXPECT_EQ(phoneFor(QLatin1String(p.code)), &p) << p.code;
    }
    EXPECT_EQ(codes.size(), qsizetype(phones().size()));
    EXPECT_EQ(items.size(), qsizetype(phones().size()));
    EXPECT_EQ(pictures.size(), qsizetype(phones().size()));
    // The default code and the code the design has ticked must both be found in the table.
    EXPECT_NE(phoneFor(QLatin1String(kDefaultPhoneCode)), nullptr);
    EXPECT_NE(phoneFor(QLatin1String(kDesignTickedPhoneCode)), nullptr);
}

// Each phone gets 2 qualities × 3 contents × 3 sources, which is 18 lookups. Each lookup must find
// a row, and that row must carry the phone's own profile set and the asked quality. The ASSERT
// stops the test at the first combination with no row.
TEST(ProfileTable, EveryPhoneHasARowForEveryContentAndQuality)
{
    for (const Phone& phone : phones()) {
        for (Quality q : {Quality::BetterPicture, Quality::BetterSound}) {
            for (const char* content : {"Film", "Home", "TV"}) {
                for (const char* source : {"DVD", "CD", "Harddisk"}) {
                    const EncodingProfile* row = pickEncodingProfile(
                        QLatin1String(phone.code), q, QLatin1String(content), QLatin1String(source));
                    ASSERT_NE(row, nullptr) << phone.code << " " << content << " " << source;
                    EXPECT_EQ(row->phones, phone.profiles);
                    EXPECT_EQ(row->quality, q);
                }
            }
        }
    }
    // Codes are compared exactly, case and blanks included.
    for (const char* code : {" 9500", "NGAGE", "sx1", ""})
        EXPECT_EQ(pickEncodingProfile(QLatin1String(code), Quality::BetterPicture,
                                      QStringLiteral("Film"), QStringLiteral("DVD")),
                  nullptr)
            << code;
}

TEST(OptionList, EmptyFieldsAreLeftOutButTheRateAndTheOutputAlwaysGo)
{
    // Starts from the design's fields and clears three of them, so the list shows which empty
    // fields are dropped and which entries stay anyway.
    EncodingFields f = designEncodingFields();
    f.input = QStringLiteral("/in.mpg");
    f.output = QStringLiteral("/out.avi");
    f.cropLeft.clear();
    f.audioCodec.clear();
    f.qscale.clear();
    // `true` selects the qscale mode. The cleared crop-left and audio-codec fields have no entry
    // at all. The cleared qscale still sends "-qscale", with an empty value, in third place. "-y"
    // and the output go last as entries without a name.
    const QList<ConverterOption> withQscale = converterOptions(f, true);
    const QList<ConverterOption> expected{
        {"-i", QStringLiteral("/in.mpg")},   {"-vcodec", QStringLiteral("mpeg4")},
        {"-qscale", QString()},              {"-r", QStringLiteral("12")},
        {"-s", QStringLiteral("176x144")},   {"-croptop", QStringLiteral("0")},
        {"-cropbottom", QStringLiteral("0")}, {"-cropright", QStringLiteral("0")},
        {"-ab", QStringLiteral("12")},       {"-ar", QStringLiteral("8000")},
        {"-ac", QStringLiteral("1")},        {nullptr, QStringLiteral("-y")},
        {nullptr, QStringLiteral("/out.avi")},
    };
    // The sizes are checked first, so the loop below never indexes past the end of either list.
    ASSERT_EQ(withQscale.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_STREQ(withQscale[i].name, expected[i].name) << i;
        EXPECT_EQ(withQscale[i].value, expected[i].value) << i;
    }
    // The bitrate mode sends "-b" in the same place; an empty output is still the last entry.
    f.output.clear();
    // `false` selects the bitrate mode. Index 2 then holds "-b" with the design's 184 instead of
    // "-qscale".
    const QList<ConverterOption> withBitrate = converterOptions(f, false);
    EXPECT_STREQ(withBitrate[2].name, "-b");
    EXPECT_EQ(withBitrate[2].value, QStringLiteral("184"));
    EXPECT_EQ(withBitrate.last().name, nullptr);
    EXPECT_EQ(withBitrate.last().value, QString());
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// A title path has the form drive, VIDEO_TS, VTS_nn_1.VOB. Letters may be in either case, and the
// drive comes back upper-case ("e:\" reads as "E:\"). A one-digit title set, a part other than 1,
// a missing ".VOB", a path without a drive and an empty string are all refused.
TEST(DvdTitle, PathMadeAndReadInOneForm)
{
    const struct {
        const char* path;
        std::optional<DvdTitleRef> ref;
    } cases[] = {
        {"D:\\VIDEO_TS\\VTS_02_1.VOB", DvdTitleRef{QStringLiteral("D:\\"), 2}},
        {"e:\\video_ts\\vts_12_1.vob", DvdTitleRef{QStringLiteral("E:\\"), 12}},
        {"D:\\VIDEO_TS\\VTS_2_1.VOB", std::nullopt},
        {"D:\\VIDEO_TS\\VTS_02_2.VOB", std::nullopt},
        {"D:\\VIDEO_TS\\VTS_03", std::nullopt},
        {"/media/dvd/VIDEO_TS/VTS_01_1.VOB", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<DvdTitleRef> ref = DvdTitleRef::fromPath(QLatin1String(c.path));
        ASSERT_EQ(ref.has_value(), c.ref.has_value());
        if (!ref)
            continue;
        EXPECT_EQ(*ref, *c.ref);
        // Round trip: the path made from a parsed reference must parse back to the same reference.
        EXPECT_EQ(DvdTitleRef::fromPath(ref->path()), ref) << "the made path reads back";
    }
    // The title set is written with two digits, so 7 becomes "VTS_07".
    EXPECT_EQ((DvdTitleRef{QStringLiteral("D:\\"), 7}).path(), QStringLiteral("D:\\VIDEO_TS\\VTS_07_1.VOB"));
}

TEST(DvdTitle, TitleIndexIsTheUnitsDigitAndLeadsBackToItsTitleSet)
{
    // "VTS_03" gives index 2, which is the units digit minus one. "VTS_0" has no full two-digit
    // number and gives none.
    EXPECT_EQ(titleIndexOf(QStringLiteral("D:\\VIDEO_TS\\VTS_03")), 2);
    EXPECT_EQ(titleIndexOf(QStringLiteral("D:\\VIDEO_TS\\VTS_0")), std::nullopt);
    const DvdTitleRef d3{QStringLiteral("D:\\"), 3}, d10{QStringLiteral("D:\\"), 10},
        d12{QStringLiteral("D:\\"), 12};
    // The index ignores the tens digit. 3 gives 2, 12 gives 1, and 10 gives -1.
    EXPECT_EQ(d3.titleIndex(), 2);
    EXPECT_EQ(d10.titleIndex(), -1);
    EXPECT_EQ(d12.titleIndex(), 1);
    // The index the window derived from a path names that path's own title set again, also
    // past title set 9; another index names title set index + 1.
    EXPECT_EQ(d12.withTitleIndex(1), d12);
    EXPECT_EQ(d10.withTitleIndex(-1), d10);
    EXPECT_EQ(d12.withTitleIndex(4), (DvdTitleRef{QStringLiteral("D:\\"), 5}));
    EXPECT_EQ(d3.withTitleIndex(0), (DvdTitleRef{QStringLiteral("D:\\"), 1}));
}

// Only title sets 1 to 99 can be named. Index 98 gives 99, while 99 (which would be 100) and -2
// (which would be -1) give none. The int extremes must give none as well, even though index + 1 of
// the maximum int does not fit in an int.
TEST(DvdTitle, TitleIndexOutsideTheTitleSetsNamesNone)
{
    const DvdTitleRef d3{QStringLiteral("D:\\"), 3};
    const struct {
        int index;
        std::optional<int> titleSet;
    } cases[] = {
        {98, 99}, {99, {}}, {-2, {}}, {1000, {}},
        {std::numeric_limits<int>::max(), {}}, {std::numeric_limits<int>::min(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const std::optional<DvdTitleRef> ref = d3.withTitleIndex(c.index);
        ASSERT_EQ(ref.has_value(), c.titleSet.has_value());
        // Only the title set is compared here; the drive is not checked.
        if (ref)
            EXPECT_EQ(ref->titleSet, *c.titleSet);
    }
}

}  // namespace
}  // namespace vt
