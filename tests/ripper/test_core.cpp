// The extraction core on DVD folders authored at test time.
#include "DamagedDiscs.h"
#include "InChild.h"
#include "Media.h"
#include "RipHelpers.h"
#include "ripper/DvdDisc.h"
#include "ripper/DvdError.h"
#include "ripper/Extraction.h"
#include "ripper/Packs.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace vt::ripper;
using namespace vt::test;
namespace fs = std::filesystem;

namespace {

// One VOBU of these clips: a GOP of 18 frames at 29.97 or of 15 frames at 25 a second.
constexpr double kVobu = 0.61;

void garble(const fs::path& file)
{
    std::string data = readFile(file);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = char(i * 7 + 3);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << data;
}

}  // namespace

TEST(DvdDisc, ListsTitlesAsLsdvdDoes)
{
    for (const fs::path& disc : {dvdMedia().ntsc, dvdMedia().pal}) {
        SCOPED_TRACE(disc.string());
        const DvdDisc d(disc.string());
        const std::vector<TitleListing> expected = lsdvdTitles(disc);
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(d.titles().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const TitleInfo& t = d.titles()[i];
            EXPECT_EQ(t.number, expected[i].number);
            EXPECT_NEAR(t.seconds, expected[i].seconds, 0.0015);
            EXPECT_EQ(t.chapters, expected[i].chapters);
            EXPECT_EQ(t.titleSet, expected[i].titleSet);
            EXPECT_EQ(t.titleInSet, expected[i].titleInSet);
            EXPECT_FALSE(t.damaged);
        }
    }
    const DvdDisc ntsc(dvdMedia().ntsc.string());
    const DvdDisc iso(dvdMedia().ntscIso.string());  // the same disc as an image
    ASSERT_EQ(iso.titles().size(), ntsc.titles().size());
    for (std::size_t i = 0; i < iso.titles().size(); ++i) {
        EXPECT_EQ(iso.titles()[i].seconds, ntsc.titles()[i].seconds);
        EXPECT_EQ(iso.titles()[i].titleSet, ntsc.titles()[i].titleSet);
    }
    EXPECT_EQ(ntsc.titles().back().titleSet, 2);
    EXPECT_EQ(ntsc.titles().back().audioStreams, 2);
}

TEST(DvdDisc, IdentityTellsDiscsApart)
{
    const DvdDisc ntsc(dvdMedia().ntsc.string());
    const DvdDisc pal(dvdMedia().pal.string());
    EXPECT_FALSE(ntsc.identity().empty());
    EXPECT_NE(ntsc.identity(), pal.identity());
    EXPECT_EQ(DvdDisc::identityOf(dvdMedia().ntsc.string()), ntsc.identity());
    EXPECT_EQ(DvdDisc::identityOf((dvdMedia().ntsc / "VIDEO_TS").string()), ntsc.identity());
    EXPECT_EQ(DvdDisc::identityOf(freshFolder("empty").string()), "");
}

TEST(DvdDisc, RefusesWhatItCannotRead)
{
    const fs::path noIfo = copyDisc(dvdMedia().ntsc, "noifo");
    garble(noIfo / "VIDEO_TS" / "VIDEO_TS.IFO");
    garble(noIfo / "VIDEO_TS" / "VIDEO_TS.BUP");
    const fs::path scrambled = copyDisc(dvdMedia().ntsc, "scrambled");
    markScrambled(scrambled / "VIDEO_TS" / "VTS_01_1.VOB");
    const fs::path scrambledIso = freshFolder("iso") / "scrambled.iso";
    makeIso(scrambled, scrambledIso);
    const struct {
        fs::path path;
        Failure failure;
    } cases[] = {
        {scrambledIso, Failure::Encrypted},
        {"/dev/null", Failure::NoDisc},
        {"/nonexistent/disc", Failure::NoDisc},
        {freshFolder("nodisc"), Failure::NoDisc},
        {noIfo, Failure::DamagedIfo},
        {scrambled, Failure::Encrypted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        try {
            DvdDisc d(c.path.string());
            ADD_FAILURE() << "opened";
        } catch (const DvdError& e) {
            EXPECT_EQ(e.failure(), c.failure) << e.what();
            EXPECT_GT(std::string(e.what()).size(), 10u);
        }
    }
}

TEST(Extraction, WholeTitleIsTheTitlesVobData)
{
    const fs::path out = freshFolder("whole");
    for (int t = 1; t <= 3; ++t) {
        const RipResult r = rip(dvdMedia().ntsc, t, out / ("t" + std::to_string(t) + ".mpg"));
        ASSERT_EQ(r.outcome, RipOutcome::Completed) << r.message;
        EXPECT_EQ(r.percent, 100.0);
    }
    // Titles 1 and 2 share title set 1, one after the other; title 3 is all of title set 2.
    const fs::path vts = dvdMedia().ntsc / "VIDEO_TS";
    EXPECT_EQ(readFile(out / "t1.mpg") + readFile(out / "t2.mpg"), readFile(vts / "VTS_01_1.VOB"));
    EXPECT_EQ(readFile(out / "t3.mpg"), readFile(vts / "VTS_02_1.VOB"));
    ASSERT_EQ(rip(dvdMedia().ntscIso, 3, out / "iso3.mpg").outcome, RipOutcome::Completed);
    EXPECT_EQ(readFile(out / "iso3.mpg"), readFile(vts / "VTS_02_1.VOB"));
    EXPECT_EQ(fs::file_size(out / "t1.mpg"), fs::file_size(dvdMedia().clipA));
    EXPECT_NEAR(videoTimes(out / "t1.mpg").duration, 4.0, kVobu);
}

TEST(Extraction, StartAndLengthCutAtVobuBoundaries)
{
    const fs::path out = freshFolder("cut");
    const struct {
        fs::path disc;
        int title;
        double start;
        int frames;  // 30 a second; 0 to the end
    } cases[] = {
        {dvdMedia().ntsc, 3, 2, 90},   // from inside the second cell into the third
        {dvdMedia().ntsc, 3, 0.3, 15}, // inside the first VOBU
        {dvdMedia().ntsc, 3, 4, 0},    // to the end
        {dvdMedia().ntsc, 1, 1, 30},
        {dvdMedia().ntsc, 2, 0, 60},
        {dvdMedia().pal, 1, 1.5, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.disc << " title " << c.title << " from " << c.start << " s, "
                                        << c.frames << " frames");
        const fs::path whole = out / "whole.mpg";
        const fs::path part = out / "part.mpg";
        ASSERT_EQ(rip(c.disc, c.title, whole).outcome, RipOutcome::Completed);
        RangeRequest range;
        range.startSeconds = c.start;
        range.lengthSeconds = c.frames / 30.0;
        const RipResult r = rip(c.disc, c.title, part, range);
        ASSERT_EQ(r.outcome, RipOutcome::Completed) << r.message;
        const StreamTimes w = videoTimes(whole);
        const StreamTimes p = videoTimes(part);
        const double offset = p.start - w.start;
        EXPECT_LE(offset, c.start + 0.01);
        EXPECT_NEAR(offset, c.start, kVobu);
        const double wanted = c.frames > 0 ? std::min(c.frames / 30.0, w.duration - offset) : w.duration - offset;
        EXPECT_NEAR(p.duration, wanted, kVobu);
    }
}

TEST(Extraction, ChapterRangeTakesThoseChaptersOnly)
{
    const fs::path out = freshFolder("chapters");
    ASSERT_EQ(rip(dvdMedia().ntsc, 3, out / "whole.mpg").outcome, RipOutcome::Completed);
    RangeRequest range;
    range.firstChapter = 2;
    range.lastChapter = 2;
    ASSERT_EQ(rip(dvdMedia().ntsc, 3, out / "ch2.mpg", range).outcome, RipOutcome::Completed);
    range.lastChapter = 0;  // chapter 2 to the end, starting one second into it
    range.startSeconds = 1;
    ASSERT_EQ(rip(dvdMedia().ntsc, 3, out / "ch2on.mpg", range).outcome, RipOutcome::Completed);

    // lsdvd: chapter 2 of title 3 runs from 1.8 s for 2.4 s.
    const StreamTimes w = videoTimes(out / "whole.mpg");
    const StreamTimes ch2 = videoTimes(out / "ch2.mpg");
    EXPECT_NEAR(ch2.start - w.start, 1.8, 0.05);
    EXPECT_NEAR(ch2.duration, 2.4, kVobu);
    const StreamTimes on = videoTimes(out / "ch2on.mpg");
    EXPECT_NEAR(on.start - w.start, 2.8, kVobu);
    EXPECT_NEAR(on.start + on.duration, w.start + w.duration, 0.05);
}

TEST(Extraction, AudioChoiceKeepsOneStreamAndThePackLayout)
{
    const fs::path out = freshFolder("audio");
    ASSERT_EQ(rip(dvdMedia().ntsc, 3, out / "all.mpg").outcome, RipOutcome::Completed);
    ASSERT_EQ(rip(dvdMedia().ntsc, 3, out / "second.mpg", {}, 2).outcome, RipOutcome::Completed);
    EXPECT_EQ(audioStreamIds(out / "all.mpg"), (std::vector<std::string>{"0x80", "0x81"}));
    EXPECT_EQ(audioStreamIds(out / "second.mpg"), (std::vector<std::string>{"0x81"}));
    EXPECT_EQ(fs::file_size(out / "second.mpg"), fs::file_size(out / "all.mpg"));
    EXPECT_NEAR(videoTimes(out / "second.mpg").duration, videoTimes(out / "all.mpg").duration, 0.001);

    const RipResult none = rip(dvdMedia().ntsc, 3, out / "third.mpg", {}, 3);
    EXPECT_EQ(none.outcome, RipOutcome::Failed);
    EXPECT_EQ(none.failure, Failure::NoSuchTitle);
}

TEST(Extraction, StopHalfWayEndsBeforeTheNextVobu)
{
    const fs::path out = freshFolder("stop");
    ASSERT_EQ(rip(dvdMedia().ntsc, 3, out / "whole.mpg").outcome, RipOutcome::Completed);
    std::atomic<bool> stop{false};
    std::vector<double> seen;
    const RipResult r = rip(dvdMedia().ntsc, 3, out / "half.mpg", {}, 0, [&](double p) {
        seen.push_back(p);
        if (p >= 50)
            stop = true;
    }, &stop);
    ASSERT_EQ(r.outcome, RipOutcome::Stopped) << r.message;
    ASSERT_FALSE(seen.empty());
    EXPECT_LT(seen.back(), 100.0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

    const std::string whole = readFile(out / "whole.mpg");
    const std::string half = readFile(out / "half.mpg");
    ASSERT_GT(half.size(), 0u);
    ASSERT_LT(half.size(), whole.size());
    EXPECT_EQ(half.size(), r.bytesWritten);
    EXPECT_EQ(whole.compare(0, half.size(), half), 0);  // a prefix of the title
    EXPECT_TRUE(isNavPack(reinterpret_cast<const uint8_t*>(whole.data() + half.size())));
    const StreamTimes h = videoTimes(out / "half.mpg");
    EXPECT_GT(h.duration, 1.0);
    EXPECT_LT(h.duration, videoTimes(out / "whole.mpg").duration - 1.0);
}

TEST(Extraction, FailuresAreToldAndLeaveNoFile)
{
    const fs::path out = freshFolder("fail");
    std::ofstream(out / "file") << "x";
    const fs::path shortVob = copyDisc(dvdMedia().ntsc, "shortvob");
    fs::resize_file(shortVob / "VIDEO_TS" / "VTS_02_1.VOB", 100 * kSectorSize);
    const fs::path badVts = copyDisc(dvdMedia().ntsc, "badvts");
    garble(badVts / "VIDEO_TS" / "VTS_02_0.IFO");
    garble(badVts / "VIDEO_TS" / "VTS_02_0.BUP");
    const fs::path scrambled = copyDisc(dvdMedia().ntsc, "scrambled2");
    markScrambled(scrambled / "VIDEO_TS" / "VTS_02_1.VOB");  // the disc opens; title 3 is refused
    const fs::path scrambledLater = copyDisc(dvdMedia().ntsc, "scrambled3");
    markScrambled(scrambledLater / "VIDEO_TS" / "VTS_02_1.VOB", 200, 20);  // past the packs checked on opening
    RangeRequest late;
    late.startSeconds = 900;

    const struct {
        const char* what;
        fs::path disc;
        int title;
        fs::path output;
        RangeRequest range;
        Failure failure;
    } cases[] = {
        {"folder is a file", dvdMedia().ntsc, 1, out / "file" / "temp.mpg", {}, Failure::UnwritableFile},
        {"disk full", dvdMedia().ntsc, 1, "/dev/full", {}, Failure::UnwritableFile},
        {"short VOB", shortVob, 3, out / "short.mpg", {}, Failure::UnreadableSector},
        {"damaged title set IFO", badVts, 3, out / "badvts.mpg", {}, Failure::DamagedIfo},
        {"encrypted title set", scrambled, 3, out / "enc.mpg", {}, Failure::Encrypted},
        {"encrypted further on", scrambledLater, 3, out / "enc2.mpg", {}, Failure::Encrypted},
        {"no such title", dvdMedia().ntsc, 4, out / "none.mpg", {}, Failure::NoSuchTitle},
        {"start after the end", dvdMedia().ntsc, 1, out / "late.mpg", late, Failure::NothingToExtract},
        {"no disc", freshFolder("nodisc2"), 1, out / "nodisc.mpg", {}, Failure::NoDisc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RipResult r = rip(c.disc, c.title, c.output, c.range);
        EXPECT_EQ(r.outcome, RipOutcome::Failed);
        EXPECT_EQ(r.failure, c.failure) << r.message;
        EXPECT_FALSE(r.message.empty());
        if (c.output != "/dev/full")
            EXPECT_FALSE(fs::exists(c.output));
    }
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // The other title set of a disc with one damaged IFO still extracts.
    EXPECT_EQ(rip(badVts, 1, out / "ok.mpg").outcome, RipOutcome::Completed);
}

namespace {

bool names(const std::string& message, const std::string& file)
{
    return message.find(file) != std::string::npos;
}

// The title scan, the title information and the extraction on a damaged disc, with what went
// wrong told back as text (empty: every check held).
std::string workOnDamagedDisc(const DamagedDisc& d, const fs::path& out)
{
    fs::create_directories(out.parent_path());
    std::ostringstream problems;
    auto expect = [&](bool ok, const std::string& what) {
        if (!ok)
            problems << what << "\n";
    };
    DvdDisc::identityOf(d.path.string());
    int otherTitle = 0;  // a title of another title set, which the damage leaves alone
    try {
        const DvdDisc disc(d.path.string());
        expect(d.opens, "the disc opened");
        const TitleInfo& damaged = disc.title(d.title);
        for (const TitleInfo& t : disc.titles()) {
            if (t.titleSet != damaged.titleSet) {
                expect(!t.damaged, "title " + std::to_string(t.number) + " is marked damaged: " + t.damage);
                otherTitle = t.number;
            }
        }
        if (damaged.damaged)
            expect(names(damaged.damage, d.damagedFile), "the title's damage is told as: " + damaged.damage);
    } catch (const DvdError& e) {
        expect(!d.opens, std::string("the disc was refused: ") + e.what());
        expect(e.failure() == Failure::DamagedIfo && names(e.what(), d.damagedFile),
               std::string("the disc was refused as: ") + e.what());
    }
    RangeRequest range;
    range.startSeconds = d.startSeconds;
    const RipResult r = rip(d.path, d.title, out, range);
    if (d.completes) {
        expect(r.outcome == RipOutcome::Completed, "the extraction ended as " + std::to_string(int(r.outcome)) +
                                                       ": " + r.message);
        expect(readFile(out) == cellBytes(d.path, d.title), "the rip file is not the title's cells");
    } else {
        expect(r.outcome == RipOutcome::Failed && names(r.message, d.damagedFile),
               "the extraction ended as " + std::to_string(int(r.outcome)) + ": " + r.message);
        expect(!fs::exists(out) && !fs::exists(out.string() + ".part"), "the extraction left a file");
    }
    if (otherTitle) {
        const RipResult other = rip(d.path, otherTitle, out.parent_path() / "other.mpg");
        expect(other.outcome == RipOutcome::Completed, "title " + std::to_string(otherTitle) + ": " + other.message);
    }
    return problems.str();
}

// Extracts title 3 of the NTSC disc into `file` in a child process that is killed half way.
ChildEnd ripKilledHalfWay(const fs::path& file)
{
    return runInChild([&] {
        rip(dvdMedia().ntsc, 3, file, {}, 0, [](double p) {
            if (p >= 40)
                ::raise(SIGKILL);
        });
        return std::string("not killed");
    }, 30);
}

}  // namespace

TEST(DamagedDiscs, ScanTitleInformationAndExtractionEndWithTheDamageNamed)
{
    const fs::path out = freshFolder("damaged-out");
    for (const DamagedDisc& d : damagedDiscs()) {
        SCOPED_TRACE(d.name);
        const ChildEnd end = runInChild([&] { return workOnDamagedDisc(d, out / d.path.filename() / "rip.mpg"); }, 30);
        ASSERT_TRUE(end.clean()) << end.describe();
        EXPECT_EQ(end.result, "");
    }
}

TEST(DamagedDiscs, DvdRipProgramEndsWithAMessage)
{
    const fs::path out = freshFolder("dvd-rip-out");
    for (const DamagedDisc& d : damagedDiscs()) {
        SCOPED_TRACE(d.name);
        const ChildEnd end = runInChild([&] {
            int code = 0;
            const std::string printed = runProgram({DVD_RIP_PROGRAM, d.path.string(), std::to_string(d.title),
                                                    (out / "rip.mpg").string(), std::to_string(d.startSeconds)},
                                                   &code);
            return std::to_string(code) + " " + printed;
        }, 30);
        ASSERT_TRUE(end.clean()) << end.describe();
        if (d.completes) {
            const std::string wrote = "0 title " + std::to_string(d.title) + ": " +
                                      std::to_string(cellBytes(d.path, d.title).size()) + " bytes";
            EXPECT_EQ(end.result.rfind(wrote, 0), 0u) << end.result;
            continue;
        }
        EXPECT_EQ(end.result.rfind("1 failed: ", 0), 0u) << end.result;  // code -1: ended by a signal
        EXPECT_TRUE(names(end.result, d.damagedFile)) << end.result;
    }
}

TEST(Extraction, NeverWritesToTheDiscItReads)
{
    const fs::path disc = copyDisc(dvdMedia().ntsc, "own");
    const fs::path vts = disc / "VIDEO_TS";
    const fs::path elsewhere = freshFolder("own-out");
    fs::create_symlink(vts / "VTS_01_1.VOB", elsewhere / "symlink.mpg");
    fs::create_hard_link(vts / "VTS_02_1.VOB", elsewhere / "hardlink.mpg");
    const fs::path iso = elsewhere / "own.iso";
    makeIso(disc, iso);
    const std::string isoBefore = readFile(iso);
    std::map<fs::path, std::string> before;
    for (const auto& f : fs::directory_iterator(vts))
        before[f.path()] = readFile(f.path());

    const struct {
        fs::path source;
        fs::path output;
    } cases[] = {
        {disc, vts / "VTS_01_1.VOB"},
        {disc, vts / "VTS_01_0.IFO"},
        {disc, vts / "new.mpg"},
        {disc, disc / "VIDEO_TS" / ".." / "VIDEO_TS" / "VTS_02_1.VOB"},
        {disc, elsewhere / "symlink.mpg"},
        {disc, elsewhere / "hardlink.mpg"},
        {iso, iso},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output.string());
        const RipResult r = rip(c.source, 1, c.output);
        EXPECT_EQ(r.outcome, RipOutcome::Failed);
        EXPECT_EQ(r.failure, Failure::UnwritableFile) << r.message;
    }
    int code = 0;
    const std::string printed = runProgram({DVD_RIP_PROGRAM, disc.string(), "1", (vts / "VTS_01_1.VOB").string()}, &code);
    EXPECT_EQ(code, 1) << printed;

    for (const auto& [file, data] : before)
        EXPECT_EQ(readFile(file), data) << file;
    EXPECT_EQ(std::distance(fs::directory_iterator(vts), fs::directory_iterator()), std::ptrdiff_t(before.size()));
    EXPECT_EQ(readFile(iso), isoBefore);
}

TEST(Extraction, TheRipFileAppearsWhenWholeAndAKilledOneLeavesNothing)
{
    const fs::path out = freshFolder("temporary");
    const fs::path file = out / "temp.mpg";
    const std::string title3 = readFile(dvdMedia().ntsc / "VIDEO_TS" / "VTS_02_1.VOB");

    // Killed half way: nothing at all in the folder.
    const ChildEnd killed = ripKilledHalfWay(file);
    ASSERT_EQ(killed.signal, SIGKILL) << killed.describe();
    EXPECT_TRUE(fs::is_empty(out));

    // The rip file appears at the end; nothing shows in the folder while it is written.
    bool seenWhileWriting = false;
    const RipResult r = rip(dvdMedia().ntsc, 3, file, {}, 0, [&](double p) {
        if (p > 0 && !seenWhileWriting) {
            seenWhileWriting = true;
            EXPECT_TRUE(fs::is_empty(out));
        }
    });
    ASSERT_EQ(r.outcome, RipOutcome::Completed) << r.message;
    EXPECT_TRUE(seenWhileWriting);
    EXPECT_EQ(readFile(file), title3);

    // A failed extraction leaves the earlier rip file alone, and nothing else.
    RangeRequest late;
    late.startSeconds = 900;
    EXPECT_EQ(rip(dvdMedia().ntsc, 3, file, late).outcome, RipOutcome::Failed);
    const fs::path shortVob = copyDisc(dvdMedia().ntsc, "temporary-short");
    fs::resize_file(shortVob / "VIDEO_TS" / "VTS_02_1.VOB", 300 * kSectorSize);
    EXPECT_EQ(rip(shortVob, 3, file).outcome, RipOutcome::Failed);
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
    EXPECT_EQ(readFile(file), title3);

    // Stopped before any video was written (here while the start is looked for): no file.
    const DamagedDisc& looping = damagedDiscs().at(3);
    ASSERT_EQ(looping.name, "looping VOBU map");
    std::atomic<bool> stop{true};
    RangeRequest from;
    from.startSeconds = looping.startSeconds;
    const RipResult stopped = rip(looping.path, looping.title, out / "stopped.mpg", from, 0, {}, &stop);
    EXPECT_EQ(stopped.outcome, RipOutcome::Stopped) << stopped.message;
    EXPECT_EQ(stopped.bytesWritten, 0u);
    EXPECT_FALSE(fs::exists(out / "stopped.mpg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
}

// Where the file system cannot make a file without a name, the rip file is written as
// temp.mpg.XXXXXX.part: a killed extraction's is removed by the next extraction into the folder,
// one that a live extraction writes is not.
TEST(Extraction, AKilledExtractionsPartFileGoesWithTheNextOne)
{
    struct RefuseTmpfile {
        RefuseTmpfile() { ::setenv("VANTORIA_REFUSE_TMPFILE", "1", 1); }
        ~RefuseTmpfile() { ::unsetenv("VANTORIA_REFUSE_TMPFILE"); }
    } refuse;
    const fs::path out = freshFolder("parts");
    const fs::path file = out / "temp.mpg";
    const std::string title3 = readFile(dvdMedia().ntsc / "VIDEO_TS" / "VTS_02_1.VOB");
    auto names = [&] {
        std::set<std::string> found;
        for (const auto& e : fs::directory_iterator(out))
            found.insert(e.path().filename().string());
        return found;
    };

    // A live extraction, waiting half way.
    int halfWay[2];
    ASSERT_EQ(::pipe(halfWay), 0);
    Child live([&] {
        rip(dvdMedia().ntsc, 3, file, {}, 0, [&](double p) {
            if (p >= 40) {
                (void)!::write(halfWay[1], "h", 1);
                for (;;)
                    ::pause();
            }
        });
        return std::string("not half way");
    }, 60);
    ::close(halfWay[1]);
    char byte = 0;
    ASSERT_EQ(::read(halfWay[0], &byte, 1), 1) << live.finish().describe();
    ::close(halfWay[0]);
    const std::set<std::string> liveParts = names();
    ASSERT_EQ(liveParts.size(), 1u);

    const ChildEnd killed = ripKilledHalfWay(file);
    ASSERT_EQ(killed.signal, SIGKILL) << killed.describe();
    std::set<std::string> left = names();
    ASSERT_EQ(left.size(), 2u);
    left.erase(*liveParts.begin());
    ASSERT_EQ(left.size(), 1u);
    const std::string part = *left.begin();
    EXPECT_EQ(part.size(), std::string("temp.mpg.XXXXXX.part").size()) << part;
    EXPECT_EQ(part.rfind("temp.mpg.", 0), 0u) << part;
    EXPECT_GT(fs::file_size(out / part), 0u);
    EXPECT_LT(fs::file_size(out / part), title3.size());

    const RipResult r = rip(dvdMedia().ntsc, 3, file);
    ASSERT_EQ(r.outcome, RipOutcome::Completed) << r.message;
    EXPECT_EQ(readFile(file), title3);
    std::set<std::string> expected = liveParts;
    expected.insert("temp.mpg");
    EXPECT_EQ(names(), expected);
}
