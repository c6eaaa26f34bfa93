// A DVD title converted from end to end: the real ripping control on DVD folders authored at
// test time, the real converter library, and the window driven as the user drives it.
#include "tests/ripper/Media.h"
#include "tests/support/WindowFixture.h"

#include "platform/CheckBox.h"
#include "platform/DvdDialogs.h"
#include "platform/DvdRippingControl.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <regex>
#include <thread>

using namespace vt;
using vt::testing::WindowFixture;
namespace fs = std::filesystem;

namespace {

// A disc of one long title: 15 minutes black, then 2 minutes 30 white. Built once per build
// tree (programs of this folder may start side by side).
fs::path longDisc()
{
    static const fs::path disc = [] {
        const fs::path dir = fs::path(DVD_E2E_MEDIA_DIR);
        fs::create_directories(dir);
        const int lock = ::open((dir / ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
        ::flock(lock, LOCK_EX);
        if (!fs::exists(dir / "ready")) {
            fs::remove_all(dir / "long");
            const std::string rate = "30000/1001";
            vt::test::runProgram(
                {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                 "color=black:size=352x240:rate=" + rate + ":duration=900[a];color=white:size=352x240:rate=" +
                     rate + ":duration=150[b];[a][b]concat=n=2:v=1:a=0",
                 "-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono", "-t", "1050", "-target", "ntsc-dvd", "-s",
                 "352x240", "-b:v", "200k", "-b:a", "64k", "-ac", "1", (dir / "long.mpg").string()});
            std::ofstream(dir / "long.xml") << "<dvdauthor dest=\"" << (dir / "long").string()
                                            << "\"><vmgm/><titleset><titles><pgc><vob file=\""
                                            << (dir / "long.mpg").string() << "\"/></pgc></titles></titleset></dvdauthor>";
            vt::test::runProgram({"env", "VIDEO_FORMAT=NTSC", "dvdauthor", "-x", (dir / "long.xml").string()});
            fs::remove(dir / "long.mpg");
            std::ofstream(dir / "ready") << "1";
        }
        ::flock(lock, LOCK_UN);
        ::close(lock);
        return dir / "long";
    }();
    return disc;
}

struct Probe {
    QString videoCodec, audioCodec;
    int width = 0, height = 0;
    double duration = -1;
};

Probe probe(const fs::path& file)
{
    Probe p;
    const std::string out = vt::test::runProgram({"ffprobe", "-v", "error", "-show_entries",
                                                  "stream=codec_type,codec_name,width,height:format=duration",
                                                  "-of", "default=nw=1", file.string()});
    std::istringstream in(out);
    std::string line, type, codec;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "codec_name")
            codec = value;
        else if (key == "codec_type") {
            type = value;
            (type == "video" ? p.videoCodec : p.audioCodec) = QString::fromStdString(codec);
        } else if (key == "width" && value != "N/A")
            p.width = std::stoi(value);
        else if (key == "height" && value != "N/A")
            p.height = std::stoi(value);
        else if (key == "duration" && value != "N/A")
            p.duration = std::stod(value);
    }
    return p;
}

// Whether the 2048-byte pack at `offset` of `data` is a navigation pack, the first pack of each
// video unit: a pack header, the system header, then the private stream of the PCI packet.
bool navPackAt(const std::string& data, std::size_t offset)
{
    auto startCode = [&](std::size_t at, unsigned char id) {
        return at + 4 <= data.size() && data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1 &&
               static_cast<unsigned char>(data[at + 3]) == id;
    };
    return startCode(offset, 0xBA) && startCode(offset + 14, 0xBB) && startCode(offset + 38, 0xBF);
}

std::string contentOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The average brightness (0 to 255) of each frame of a video.
std::vector<double> frameBrightness(const fs::path& file)
{
    const std::string out = vt::test::runProgram({"ffprobe", "-v", "error", "-f", "lavfi", "-i",
                                                  "movie=" + file.string() + ",signalstats", "-show_entries",
                                                  "frame_tags=lavfi.signalstats.YAVG", "-of", "csv=p=0"});
    std::vector<double> values;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            values.push_back(std::stod(line));
    return values;
}

class EndToEndTest : public WindowFixture {
protected:
    void SetUp() override
    {
        services.converterLibrary = QStringLiteral(STEP2_LIBRARY);
    }
    void TearDown() override
    {
        window.reset();  // the window goes before the control it uses
        control.reset();
    }

    // The disc folder in drive D and the real ripping control reading it.
    void insert(const fs::path& disc)
    {
        const fs::path d = mapDrive(QLatin1Char('D'), QStringLiteral("dvd")).toStdString();
        fs::copy(disc, d, fs::copy_options::recursive);
        control = std::make_unique<DvdRippingControl>(*drives);
        services.ripper = control.get();
        QObject::connect(control.get(), &RippingControl::Progress, [this](double p) {
            percents.push_back(p);
            if (p == 100.0 && fs::exists(tempFile()) && fs::file_size(tempFile()) > 0)
                extracted = probe(tempFile());
        });
    }

    // The title selection chooses title n and presses OK.
    void answerTitle(int n)
    {
        control->setDialogHook([n](QDialog& d) {
            auto& dlg = dynamic_cast<TitleSelectDialog&>(d);
            dlg.chooseTitle(n);
            dlg.okButton()->click();
            return dlg.result();
        });
    }

    fs::path tempFile() const { return fs::path(tmp.filePath(QStringLiteral("c/temp.mpg")).toStdString()); }
    fs::path output() const { return fs::path(desktop.folder.toStdString()) / "My Video.avi"; }

    // "DVD", Open with title n, then `beforeNext` (menu choices), Next, Next, and the wait
    // until "Action" can be pressed.
    Main& ready(int title, const std::function<void(Main&)>& beforeNext = {})
    {
        Main& m = start();
        m.show();
        QTest::mouseClick(m.OptionDVD, Qt::LeftButton, {}, QPoint(5, 5));
        answerTitle(title);
        m.Pushbutton1->click();
        EXPECT_FALSE(m.Button_Next1->isHidden());
        if (beforeNext)
            beforeNext(m);
        QObject::connect(m.cmd_execute, &QPushButton::clicked, [this] { ++presses; });
        m.Button_Next1->click();
        m.Button_Next2->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m.Action->isEnabled(); }, 2000));
        return m;
    }

    // ready(), then Action and the wait until step 2 has brought the window back to the first
    // question.
    Main& convert(int title, const std::function<void(Main&)>& beforeNext = {})
    {
        Main& m = ready(title, beforeNext);
        m.Action->click();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return m.Label1->text() == QStringLiteral("Ready. Would you like to do another one?"); }, 60000))
            << m.Label1->text().toStdString();
        return m;
    }

    std::unique_ptr<DvdRippingControl> control;
    std::vector<double> percents;
    std::optional<Probe> extracted;  // the intermediate file as the extraction left it
    int presses = 0;
};

}  // namespace

TEST_F(EndToEndTest, SecondTitleBecomesThePhoneVideo)
{
    insert(vt::test::dvdMedia().ntsc);
    const auto titles = vt::test::lsdvdTitles(vt::test::dvdMedia().ntsc);
    ASSERT_GE(titles.size(), 2u);
    Main& m = convert(2);

    EXPECT_EQ(m.state().DVDPath, "D:\\VIDEO_TS\\VTS_01_1.VOB");
    EXPECT_EQ(control->chosenTitle(), 2);
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100.0);
    ASSERT_TRUE(extracted);
    EXPECT_NEAR(extracted->duration, titles[1].seconds, 1.0);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(m.Timer1->isActive());

    const QString ready = QStringLiteral("Ready. Move the video to your phone. It's here: ") + m.state().OutputFile;
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(messages.shown.last().text, ready);
    ASSERT_TRUE(fs::exists(output()));
    EXPECT_FALSE(fs::exists(tempFile()));

    const Probe p = probe(output());
    EXPECT_EQ(p.videoCodec, m.txt_video_codec->text());
    EXPECT_EQ(p.audioCodec, m.txt_audio_codec->text());
    EXPECT_EQ(QStringLiteral("%1x%2").arg(p.width).arg(p.height), m.txt_frame_size->text());
    EXPECT_NEAR(p.duration, titles[1].seconds, 1.0);
}

TEST_F(EndToEndTest, StartAndStopLimitsTakeOneMinuteFromMinuteFifteen)
{
    insert(longDisc());
    Main& m = convert(1, [](Main& w) {
        // A stop choice counts when it is made after the title was opened.
        ASSERT_TRUE(w.chooseMenuItem(w.start15));
        ASSERT_TRUE(w.chooseMenuItem(w.onemin));
    });
    ASSERT_TRUE(extracted);
    EXPECT_NEAR(extracted->duration, 60.0, 2.0);
    EXPECT_EQ(presses, 1);
    ASSERT_TRUE(fs::exists(output()));
    EXPECT_FALSE(fs::exists(tempFile()));
    const Probe p = probe(output());
    EXPECT_NEAR(p.duration, 60.0, 2.0);
    // The title is black for its first 15 minutes and white after: the extraction began at the
    // second 900 of the title (the second 1 being its beginning), cut at the disc's nearest
    // video unit before it, so only its first seconds are black.
    const std::vector<double> frames = frameBrightness(output());
    ASSERT_GT(frames.size(), 100u);
    const double perSecond = frames.size() / p.duration;
    const auto black = std::count_if(frames.begin(), frames.end(), [](double y) { return y < 50; });
    EXPECT_LE(black, 3 * perSecond);
    EXPECT_GT(frames.back(), 200.0);
}

TEST_F(EndToEndTest, RefusedExtractionReturnsToTheSourceQuestionWithItsReason)
{
    // "Test Run" takes minute 15 to 16: past the end of a 3-second title.
    insert(vt::test::dvdMedia().ntsc);
    Main& m = ready(2);
    ASSERT_TRUE(m.chooseMenuItem(m.test));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m.Pushbutton3->isHidden(); }, 10000));

    ASSERT_FALSE(percents.empty());
    EXPECT_LT(percents.back(), 100.0);
    EXPECT_TRUE(m.Label17->text().startsWith(QStringLiteral("Cannot extract: "))) << m.Label17->text().toStdString();
    EXPECT_FALSE(m.Label17->isHidden());
    EXPECT_EQ(m.Label1->text(), QStringLiteral("Error. Please try again"));
    EXPECT_TRUE(m.Label_TopMessage->isHidden());
    EXPECT_FALSE(m.OptionDVD->isHidden());
    EXPECT_FALSE(m.Pushbutton1->isHidden());
    EXPECT_TRUE(m.Pushbutton1->isEnabled());
    EXPECT_TRUE(m.options->isEnabled());
    EXPECT_EQ(m.state().ConvertStep, ConversionStep::None);
    EXPECT_FALSE(m.Timer1->isActive());
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(messages.shown.isEmpty());  // no question about a partly extracted movie

    // "Open" works again and leads to the content question.
    answerTitle(1);
    m.Pushbutton1->click();
    EXPECT_FALSE(m.Button_Next1->isHidden());
    EXPECT_EQ(m.state().DVDPath, "D:\\VIDEO_TS\\VTS_01_1.VOB");
}

TEST_F(EndToEndTest, StopBeforeAnythingWasExtractedLeavesAnOlderFileAndReturnsToTheSourceQuestion)
{
    insert(vt::test::dvdMedia().ntsc);
    const struct {
        MsgAnswer answer;
        bool whileAsking;  // the end of the extraction reaches the window while the question is open
    } cases[] = {
        {MsgAnswer::Yes, true}, {MsgAnswer::No, true}, {MsgAnswer::Yes, false}, {MsgAnswer::No, false},
    };
    // An intermediate file of an earlier extraction, of another disc.
    const std::string older = contentOf(vt::test::dvdMedia().pal / "VIDEO_TS" / "VTS_01_1.VOB");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer == MsgAnswer::Yes ? "Yes" : "No") + (c.whileAsking ? ", while asking" : ""));
        std::ofstream(tempFile(), std::ios::binary | std::ios::trunc) << older;
        percents.clear();
        messages.shown.clear();
        presses = 0;
        // The extraction waits at its first step, before any video is written, until the
        // question about the stop is open.
        std::promise<void> asked;
        std::shared_future<void> askedSeen = asked.get_future().share();
        control->setWorkerProgressHook([askedSeen](double p) {
            if (p == 0.0)
                askedSeen.wait_for(std::chrono::seconds(10));
        });
        Main& m = ready(2);
        m.Action->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !percents.empty(); }, 10000));

        messages.answers.push(c.answer);
        messages.onShow = [&](const ScriptedMessageBoxes::Shown&) {
            asked.set_value();
            if (c.whileAsking) {
                control->waitForFinished();
                QCoreApplication::sendPostedEvents();
            }
        };
        m.Pushbutton3->click();
        messages.onShow = nullptr;
        control->waitForFinished();
        QTest::qWait(2500);  // longer than the hand-over to step 2 after a completion

        EXPECT_EQ(presses, 0);
        EXPECT_TRUE(fs::exists(tempFile()) && contentOf(tempFile()) == older);
        EXPECT_FALSE(fs::exists(output()));
        ASSERT_FALSE(percents.empty());
        EXPECT_LT(percents.back(), 100.0);
        EXPECT_EQ(m.Label17->text().toStdString(), "Stopped before any of the title was extracted");
        EXPECT_EQ(m.Label1->text().toStdString(), "Error. Please try again");
        EXPECT_FALSE(m.OptionDVD->isHidden());
        EXPECT_FALSE(m.Pushbutton1->isHidden());
        EXPECT_TRUE(m.Pushbutton1->isEnabled());
        EXPECT_TRUE(m.Pushbutton3->isHidden());
        EXPECT_EQ(m.state().ConvertStep, ConversionStep::None);
        EXPECT_FALSE(m.Timer1->isActive());
        EXPECT_EQ(messages.shown.size(), 1);  // the question about the stop only
    }
}

TEST_F(EndToEndTest, ExitDuringStepOneLeavesTheStoppedFileUnderTheRipFileName)
{
    insert(longDisc());
    // Slowed down, so that Exit comes while the title is being extracted.
    control->setWorkerProgressHook([](double) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    Main& m = ready(1);
    const fs::path part = tempFile().string() + ".part";
    // Where the program ends, its disc reader ends with it.
    qint64 readerAtExit = -1;
    process.onExit = [&] {
        readerAtExit = control->extractionPid();
        if (readerAtExit > 0)
            ::kill(pid_t(readerAtExit), SIGKILL);
    };
    m.Action->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !percents.empty() && percents.back() >= 5.0; }, 20000));
    ASSERT_TRUE(m.chooseMenuItem(m.exit));
    EXPECT_EQ(process.exits, 1);
    EXPECT_EQ(readerAtExit, 0);  // the reader had ended
    control->waitForFinished();

    EXPECT_FALSE(fs::exists(part));
    ASSERT_TRUE(fs::exists(tempFile()));
    // Whole video units from the title's beginning: the start of its video file, ending just
    // before a video unit.
    const std::string ripped = contentOf(tempFile());
    const std::string title = contentOf(fs::path(tmp.filePath(QStringLiteral("dvd")).toStdString()) / "VIDEO_TS" /
                                        "VTS_01_1.VOB");
    ASSERT_GT(ripped.size(), 0u);
    EXPECT_LT(ripped.size(), title.size() / 2);
    EXPECT_EQ(ripped.size() % 2048, 0u);
    EXPECT_TRUE(ripped == title.substr(0, ripped.size()));
    EXPECT_TRUE(navPackAt(ripped, 0));
    EXPECT_TRUE(navPackAt(title, ripped.size()));
}
