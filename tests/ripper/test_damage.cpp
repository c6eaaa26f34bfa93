// The extraction core on copies of the authored NTSC disc with damage that costs data, not the
// extraction: chapter maps that point back into their title, damaged VOBUs near a start or an
// end time, a lone scrambled pack.
#include "DamagedDiscs.h"
#include "Media.h"
#include "RipHelpers.h"
#include "ripper/DvdDisc.h"
#include "ripper/DvdError.h"
#include "ripper/Packs.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vt::ripper;
using namespace vt::test;
namespace fs = std::filesystem;

TEST(Extraction, TakesEachCellOfTheTitlesChainsOnce)
{
    const fs::path intact = dvdMedia().ntsc;
    const std::string first = cellBytes(intact, 1);   // the chain of title 1
    const std::string second = cellBytes(intact, 2);  // the chain of title 2, in the same VOB
    // Title 1 runs on into the chain of title 2, which is made no title's entry: one title of two chains.
    const fs::path twoChains = copyDisc(intact, "twochains");
    setChapters(twoChains, 1, 1, {{1, 1}, {2, 1}});
    setChainEntry(twoChains, 1, 2, 0x01);
    const fs::path atProgram2 = copyDisc(intact, "atprogram2");
    setChapters(atProgram2, 1, 1, {{1, 2}, {1, 2}});
    const fs::path atProgram1 = copyDisc(intact, "atprogram1");
    setChapters(atProgram1, 1, 1, {{1, 1}, {1, 1}});
    const struct {
        const char* what;
        fs::path disc;
        int firstChapter;
        int lastChapter;
        std::string expected;
    } cases[] = {
        {"two chains, whole", twoChains, 1, 0, first + second},
        {"two chains, chapter 1", twoChains, 1, 1, first},
        {"two chains, chapter 2", twoChains, 2, 2, second},
        {"both chapters at program 2, whole", atProgram2, 1, 0, first},
        {"both chapters at program 1, chapter 2", atProgram1, 2, 2, first},
    };
    const fs::path out = freshFolder("chains") / "rip.mpg";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RangeRequest range;
        range.firstChapter = c.firstChapter;
        range.lastChapter = c.lastChapter;
        const RipResult r = rip(c.disc, 1, out, range);
        ASSERT_EQ(r.outcome, RipOutcome::Completed) << r.message;
        EXPECT_TRUE(readFile(out) == c.expected) << readFile(out).size() << " bytes, not " << c.expected.size();
    }
}

TEST(Extraction, DamagedVobuNearTheStartOrTheEndCostsThatVobu)
{
    // The second cell of title 3 begins at 1.8 s; its VOBUs last 18 frames each.
    constexpr double kCell = 1.8;
    constexpr double kVobu = 18 / 29.97;
    const CellSectors cell = titleCellSectors(dvdMedia().ntsc, 3).at(1);
    std::vector<unsigned> units;  // the VOBU starts of the cell
    for (unsigned s : vobuStarts(dvdMedia().ntsc, 2)) {
        if (s >= cell.first && s <= cell.last)
            units.push_back(s);
    }
    ASSERT_EQ(units.size(), 4u);
    constexpr int kTitle = -1;  // from the title's start, to its end
    const struct {
        const char* what;
        int damaged;  // the VOBU of the cell whose nav pack is zeroed
        bool whole;   // and the rest of it
        double start;
        double length;
        int from;  // the VOBU of the cell where the rip begins
        int to;    // the VOBU before which it ends
    } cases[] = {
        {"the VOBU after the start's", 1, false, kCell + 0.5 * kVobu, 0, 0, kTitle},
        {"the VOBU of the start", 1, true, kCell + 1.5 * kVobu, 0, 2, kTitle},
        {"the cell's first VOBU, holding the start", 0, false, kCell + 0.5 * kVobu, 0, 1, kTitle},
        {"the VOBU of the end", 2, false, 0, kCell + 2.5 * kVobu, kTitle, 3},
        {"the VOBU after the end's", 3, false, 0, kCell + 2.5 * kVobu, kTitle, 3},
    };
    const fs::path out = freshFolder("vobus") / "rip.mpg";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path disc = copyDisc(dvdMedia().ntsc, "vobus-disc");
        const fs::path vobFile = disc / "VIDEO_TS" / "VTS_02_1.VOB";
        std::string vob = readFile(vobFile);
        const std::size_t zeroFrom = units[std::size_t(c.damaged)] * kSectorSize;
        const std::size_t zeroTo = c.whole ? units[std::size_t(c.damaged) + 1] * kSectorSize : zeroFrom + kSectorSize;
        std::fill(vob.begin() + std::ptrdiff_t(zeroFrom), vob.begin() + std::ptrdiff_t(zeroTo), '\0');
        writeFileBytes(vobFile, vob);

        RangeRequest range;
        range.startSeconds = c.start;
        range.lengthSeconds = c.length;
        const RipResult r = rip(disc, 3, out, range);
        ASSERT_EQ(r.outcome, RipOutcome::Completed) << r.message;
        const std::size_t from = c.from == kTitle ? 0 : units[std::size_t(c.from)] * kSectorSize;
        const std::size_t to = c.to == kTitle ? vob.size() : units[std::size_t(c.to)] * kSectorSize;
        EXPECT_TRUE(readFile(out) == vob.substr(from, to - from))
            << readFile(out).size() << " bytes, not sectors " << from / kSectorSize << " to " << to / kSectorSize;
    }
}

TEST(Extraction, LoneScrambledPackIsCopiedARunFromTheTitlesStartIsEncryption)
{
    const fs::path disc = copyDisc(dvdMedia().ntsc, "lonescrambled");
    const fs::path vob = disc / "VIDEO_TS" / "VTS_01_1.VOB";
    ASSERT_EQ(markScrambled(vob, 3, 1), 1);  // among the packs read on opening
    int marked = 0;
    for (std::size_t s = 300; marked == 0; ++s)  // in the middle of title 1
        marked = markScrambled(vob, s, 1);
    for (const CellSectors& c : titleCellSectors(disc, 2))  // title 2, all of it
        ASSERT_GT(markScrambled(vob, c.first, c.last - c.first + 1), 4);

    EXPECT_NO_THROW(DvdDisc d(disc.string()));
    const fs::path out = freshFolder("lonescrambled-out");
    const RipResult one = rip(disc, 1, out / "t1.mpg");
    ASSERT_EQ(one.outcome, RipOutcome::Completed) << one.message;
    EXPECT_TRUE(readFile(out / "t1.mpg") == cellBytes(disc, 1));
    const RipResult two = rip(disc, 2, out / "t2.mpg");
    EXPECT_EQ(two.outcome, RipOutcome::Failed);
    EXPECT_EQ(two.failure, Failure::Encrypted) << two.message;
}
