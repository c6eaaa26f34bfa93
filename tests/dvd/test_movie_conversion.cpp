// A movie file converted through the window as a user does it, with the real converter library:
// "Hard Disk", Open (or File > Open), Next, Next, Action, then the phone video on the Desktop.
#include "platform/CheckBox.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace vt;
using vt::testing::WindowFixture;

namespace {

// Runs the real window against the converter library named by REAL_CONVERTER. The source clip is
// made and the result is read with the ffmpeg and ffprobe programs, so the test checks what the
// conversion really writes.
class MovieConversionTest : public WindowFixture {
protected:
    MovieConversionTest() { services.converterLibrary = QStringLiteral(REAL_CONVERTER); }

    // Runs a program with an argument list and waits at most 60 seconds. A timeout, a crash or a
    // nonzero exit gives an empty array. A good run that prints nothing gives "ok", so every
    // caller can judge success by isEmpty alone.
    static QByteArray run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);  // no shell
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return {};
        const QByteArray out = p.readAllStandardOutput();
        return out.isEmpty() ? QByteArray("ok") : out;
    }

    // Two seconds of test picture and tone, as a camera's AVI might hold them.
    QString makeClip()
    {
        const QString clip = tmp.filePath(QStringLiteral("holiday.avi"));
        const QByteArray done = run(QStringLiteral("ffmpeg"),
            {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2",
             "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2",
             "-c:v", "mpeg4", "-c:a", "pcm_s16le", "-shortest", clip});
        // An empty path tells the test that the clip could not be made.
        return done.isEmpty() ? QString() : clip;
    }

    // One stream as ffprobe reports it; fields ffprobe leaves out stay 0 or empty.
    struct Stream {
        QString codec;
        int width = 0, height = 0, sampleRate = 0, channels = 0;
        QString frameRate;
    };
    static QList<Stream> probe(const QString& file)
    {
        const QByteArray json = run(QStringLiteral("ffprobe"),
            {"-v", "error", "-show_entries",
             "stream=codec_type,codec_name,width,height,r_frame_rate,sample_rate,channels",
             "-of", "json", file});
        QList<Stream> streams;
        // When run failed, the empty output parses to an empty document, and the list comes back
        // empty instead of throwing.
        for (const QJsonValue v : QJsonDocument::fromJson(json).object().value("streams").toArray()) {
            const QJsonObject o = v.toObject();
            // ffprobe writes sample_rate as a JSON string, hence toString().toInt(); width, height
            // and channels come as numbers.
            streams.append({o.value("codec_name").toString(), o.value("width").toInt(),
                            o.value("height").toInt(), o.value("sample_rate").toString().toInt(),
                            o.value("channels").toInt(), o.value("r_frame_rate").toString()});
        }
        return streams;
    }
};

TEST_F(MovieConversionTest, HardDiskMovieBecomesMyVideoOnTheDesktop)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
        GTEST_SKIP() << "the ffmpeg and ffprobe programs make and read the test media";
    const QString clip = makeClip();
    ASSERT_FALSE(clip.isEmpty());
    const QString output = desktop.folder + QStringLiteral("/My Video.avi");

    // The same conversion runs twice, once from the Open button and once from File > Open.
    // Removing the output and clearing the messages first keeps the second pass from passing on
    // the first pass's file.
    for (const bool fileMenu : {false, true}) {
        SCOPED_TRACE(fileMenu ? "File > Open" : "Open");
        QFile::remove(output);
        messages.shown.clear();
        Main& m = start();
        m.show();
        ASSERT_TRUE(m.OptionHarddisk->isChecked());
        // The scripted Open dialog answers with the queued path, so it must be queued before the
        // opener is pressed.
        dialogs.openAnswers.push(clip);
        if (fileMenu)
            ASSERT_TRUE(m.chooseMenuItem(m.menuopen));
        else
            QTest::mouseClick(m.Pushbutton1, Qt::LeftButton);
        ASSERT_TRUE(m.Button_Next1->isVisible());
        QTest::mouseClick(m.Button_Next1, Qt::LeftButton);
        QTest::mouseClick(m.Button_Next2, Qt::LeftButton);
        QTest::qWait(150);  // the short wait before "Action" can be pressed
        ASSERT_TRUE(m.Action->isEnabled());
        QTest::mouseClick(m.Action, Qt::LeftButton);  // returns when step 2 is over

        ASSERT_TRUE(QFile::exists(output));
        const QList<Stream> streams = probe(output);
        // The output must hold a video stream then an audio stream. From the 320x240, 25 fps, 44.1
        // kHz stereo-less source this means 264x200 mpeg4 at 10/1 frames per second and mono 16000
        // Hz mp3.
        ASSERT_EQ(streams.size(), 2);
        EXPECT_EQ(streams[0].codec, "mpeg4");
        EXPECT_EQ(streams[0].width, 264);
        EXPECT_EQ(streams[0].height, 200);
        EXPECT_EQ(streams[0].frameRate, "10/1");
        EXPECT_EQ(streams[1].codec, "mp3");
        EXPECT_EQ(streams[1].sampleRate, 16000);
        EXPECT_EQ(streams[1].channels, 1);
        EXPECT_TRUE(QFile::exists(clip));  // the source is never touched
        // The wizard is back at its first question.
        EXPECT_TRUE(m.Pushbutton1->isVisible());
    }
}

}  // namespace
