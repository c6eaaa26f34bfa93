// Step 2 for real: "Execute" pressed on a generated movie file with the converter library that
// the program ships, the output checked with ffprobe.
#include "app/Main.h"
#include "platform/RealServices.h"
#include "platform/Shared.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QProcess>
#include <QRadioButton>
#include <optional>

namespace vt::testing {
namespace {

// Runs a program without a shell; its output, or nothing when it failed.
std::optional<QByteArray> runProgram(const QString& program, const QStringList& args)
{
    // The program and its arguments go straight to QProcess, so spaces or shell characters in a
    // temporary path reach the program unchanged.
    QProcess p;
    p.start(program, args);
    // Waits up to 60000 ms, one minute. A timeout, a crash or any non-zero exit code counts as
    // failure, so callers get either the full output or the empty optional, never partial output.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    // Only standard output is returned; standard error is not read, and ffprobe's JSON arrives on
    // standard output.
    return p.readAllStandardOutput();
}

// The streams that probe found. A missing stream leaves an empty object, whose values read as
// empty text or 0 in the checks.
struct Streams {
    QJsonObject video, audio;
};

Streams probe(const QString& file)
{
    // The file: prefix makes ffprobe take the argument as a plain file path. When ffprobe fails,
    // value_or gives an empty array, which parses to an empty document. Both streams then stay
    // empty, and the checks below fail on their values instead of crashing.
    const QByteArray out = runProgram(
        QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
         QStringLiteral("stream=codec_type,codec_name,width,height,r_frame_rate,sample_rate,channels"),
         QStringLiteral("-of"), QStringLiteral("json"), QStringLiteral("file:") + file})
                               .value_or(QByteArray());
    Streams s;
    // Each entry of the streams array is sorted by codec_type: video goes to video and every other
    // type goes to audio. A later stream for the same slot replaces an earlier one.
    for (const QJsonValue v : QJsonDocument::fromJson(out).object().value(QStringLiteral("streams")).toArray()) {
        const QJsonObject o = v.toObject();
        (o.value(QStringLiteral("codec_type")).toString() == QLatin1String("video") ? s.video : s.audio) = o;
    }
    return s;
}

// One profile under test. The name becomes the test name, phone and content are fed to the
// program, and width and height are the picture size the output must have.
struct RealCase {
    const char* name;
    const char* phone;
    const char* content;
    int width, height;
};

// Lets googletest print a failing parameter as its name instead of its raw bytes.
void PrintTo(const RealCase& c, std::ostream* os)
{
    *os << c.name;
}

class RealRunTest : public WindowFixture, public ::testing::WithParamInterface<RealCase> {
protected:
    // Sets the converter library before any test calls start(), so that Execute runs the real
    // converter named by REAL_CONVERTER.
    RealRunTest() { services.converterLibrary = QStringLiteral(REAL_CONVERTER); }
};

// A three-second movie file with picture and sound, made with the ffmpeg program.
QString makeClip(const QTemporaryDir& tmp)
{
    // The clip is made in the fixture's temporary folder and written again on each call; -y lets
    // ffmpeg overwrite it.
    const QString clip = tmp.filePath(QStringLiteral("clip.avi"));
    // Two lavfi sources, both three seconds long, are encoded as MPEG-4 video and 16-bit PCM
    // sound. One is a 320x240 test picture at 25 frames per second, the other a 440 Hz tone at
    // 44100 Hz. Picture size, frame rate and sample rate therefore all differ from what the output
    // checks expect.
    const bool made = runProgram(QStringLiteral("ffmpeg"),
                                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                                  QStringLiteral("testsrc=size=320x240:rate=25:duration=3"),
                                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                  QStringLiteral("sine=frequency=440:sample_rate=44100:duration=3"),
                                  QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                                  QStringLiteral("pcm_s16le"), QStringLiteral("-y"), clip})
                          .has_value();
    // An empty path means ffmpeg failed or wrote nothing; every test asserts against it before
    // going on.
    return made && QFile::exists(clip) ? clip : QString();
}

TEST_P(RealRunTest, WritesMyVideoOnTheDesktopAndRemovesTheIntermediateFile)
{
    const RealCase& c = GetParam();
    const QString clip = makeClip(tmp);
    ASSERT_FALSE(clip.isEmpty());

    // Stored as the phone setting before start(), so the profile is in place when the window is
    // created.
    store(QStringLiteral("phone"), QString::fromLatin1(c.phone));
    Main& m = start();
    // The input and options are written straight into the state after start(), with no file dialog
    // involved.
    m.state().InputFile = clip;
    m.state().ContentType = QString::fromLatin1(c.content);
    m.state().SourceType = QStringLiteral("Harddisk");
    m.Sharp_Option->setChecked(true);
    // An intermediate file left from an earlier extraction on the temporary drive "C:\".
    const QString tempFile = tmp.filePath(QStringLiteral("c/temp.mpg"));
    {
        // Opening for writing fails if tmp/c does not exist, and the ASSERT stops the test at that
        // point rather than later.
        QFile f(tempFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left over");
    }
    // Ties the two names together: the state reports the Windows-style C:\temp.mpg while the file
    // lies under the temporary folder. That link is what lets the last check observe the removal.
    ASSERT_EQ(m.state().TempFile(), QStringLiteral("C:\\temp.mpg"));

    // Every check below reads results that are already finished when the click returns.
    m.cmd_execute->click();

    const QString output = desktop.folder + QStringLiteral("/My Video.avi");
    // Exactly one message, the result. Any extra error box makes the count two or more and stops
    // the test before the probe.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Ready. Move the video to your phone. It's here: ") + output);
    ASSERT_TRUE(QFile::exists(output));
    // Whatever the profile, the output is 10 frames per second MPEG-4 with 16000 Hz mono MP3
    // sound. Only the picture size differs: for example, 264x200 for the 9500 profile, made from
    // the 320x240 source.
    const Streams s = probe(output);
    EXPECT_EQ(s.video.value(QStringLiteral("codec_name")).toString(), QStringLiteral("mpeg4"));
    EXPECT_EQ(s.video.value(QStringLiteral("width")).toInt(), c.width);
    EXPECT_EQ(s.video.value(QStringLiteral("height")).toInt(), c.height);
    EXPECT_EQ(s.video.value(QStringLiteral("r_frame_rate")).toString(), QStringLiteral("10/1"));
    EXPECT_EQ(s.audio.value(QStringLiteral("codec_name")).toString(), QStringLiteral("mp3"));
    EXPECT_EQ(s.audio.value(QStringLiteral("sample_rate")).toString(), QStringLiteral("16000"));
    EXPECT_EQ(s.audio.value(QStringLiteral("channels")).toInt(), 1);
    // The leftover intermediate file is gone after a successful run.
    EXPECT_FALSE(QFile::exists(tempFile));
}

// The lambda names each instance after its case, which gives names such as
// Profiles/RealRunTest.WritesMyVideoOnTheDesktopAndRemovesTheIntermediateFile/n9500HomeByBitrate.
INSTANTIATE_TEST_SUITE_P(Profiles, RealRunTest,
                         ::testing::Values(RealCase{"n9500HomeByBitrate", "9500", "Home", 264, 200},
                                           RealCase{"n3650FilmByQualityScale", "3650", "Film", 308, 276}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain subclass, so the TEST_F tests below share the real converter setup but run once each,
// outside the parameter list.
class RealRunOnce : public RealRunTest {};

TEST_F(RealRunOnce, AFreshHomeGetsADesktopFolderAndTheVideoLandsInIt)
{
    const QString clip = makeClip(tmp);
    ASSERT_FALSE(clip.isEmpty());
    const QString home = tmp.filePath(QStringLiteral("home"));
    // HOME is set to a folder that does not exist yet, so the Desktop folder under it has to be
    // made by the run itself.
    ScopedHome scoped(home);
    // The desktop service is replaced by the XDG lookup, so the output location follows HOME
    // instead of the fixture's desktop folder.
    XdgDesktopFolder xdg;
    services.desktop = &xdg;

    Main& m = start();
    m.state().InputFile = clip;
    m.cmd_execute->click();

    // Expected path: Desktop under the new home, for example tmp/home/Desktop/My Video.avi.
    const QString output = home + QStringLiteral("/Desktop/My Video.avi");
    EXPECT_EQ(m.state().OutputFile, output);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Ready. Move the video to your phone. It's here: ") + output);
    EXPECT_EQ(probe(output).video.value(QStringLiteral("codec_name")).toString(), QStringLiteral("mpeg4"));
}

TEST_F(RealRunOnce, Sx1ThenANokiaWritesDvd3gpOnTheDesktopWithMp3Sound)
{
    const QString clip = makeClip(tmp);
    ASSERT_FALSE(clip.isEmpty());
    // The program runs in a folder of its own, which must stay empty.
    const QString work = tmp.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work));
    // Restores the previous working folder whenever the test leaves, including an early ASSERT
    // return, so later tests don't run inside work.
    struct BackToFolder {
        const QString previous = QDir::currentPath();
        ~BackToFolder() { QDir::setCurrent(previous); }
    } back;
    // Done after back is constructed, so even a failure here leaves the destructor to restore the
    // old folder.
    ASSERT_TRUE(QDir::setCurrent(work));

    Main& m = start();
    // The SX1 item is chosen first, then n6600; the second choice keeps the output name the first
    // one set.
    ASSERT_TRUE(m.chooseMenuItem(m.findChild<QAction*>(QStringLiteral("SX1"))));
    ASSERT_TRUE(m.chooseMenuItem(m.findChild<QAction*>(QStringLiteral("n6600"))));
    m.state().InputFile = clip;
    m.Sharp_Option->setChecked(true);
    m.cmd_execute->click();

    // The bare name stays as the SX-1 set it; the file lies on the Desktop.
    EXPECT_EQ(m.state().OutputFile, QStringLiteral("DVD.3gp"));
    const QString output = QDir(desktop.folder).filePath(QStringLiteral("DVD.3gp"));
    ASSERT_EQ(messages.shown.size(), 2);  // the SX-1 notice, then the result
    // Compared as std::string so that a mismatch prints both texts readably.
    EXPECT_EQ(messages.shown[1].text.toStdString(),
              ("Ready. Move the video to your phone. It's here: " + output).toStdString());
    // Nothing was written into the working folder, neither the output nor any intermediate file,
    // despite the bare output name.
    EXPECT_TRUE(QDir(work).isEmpty());
    const Streams s = probe(output);
    EXPECT_EQ(s.video.value(QStringLiteral("codec_name")).toString(), QStringLiteral("mpeg4"));
    EXPECT_EQ(s.audio.value(QStringLiteral("codec_name")).toString(), QStringLiteral("mp3"));
}

}  // namespace
}  // namespace vt::testing
