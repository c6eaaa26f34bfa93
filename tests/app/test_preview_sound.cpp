// The preview plays a clip with a sound track also where the machine has no sound device (a
// server, a container, a virtual display): the picture plays and nothing crashes.
#include "platform/DriveMap.h"
#include "platform/QtPreviewPlayer.h"
#include "platform/SettingsStore.h"

#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(PreviewSound, ClipWithSoundPlaysWithOrWithoutASoundDevice)
{
    QTemporaryDir tmp;
    const QString clip = tmp.filePath(QStringLiteral("with sound.avi"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=duration=2:size=160x120:rate=25", "-f",
                  "lavfi", "-i", "sine=frequency=440:duration=2", "-c:v", "mpeg4", "-c:a", "mp2", clip});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();

    vt::SettingsStore settings(tmp.filePath(QStringLiteral("config")));
    vt::DriveMap drives(settings);
    QWidget window;
    vt::QtPreviewPlayer player(drives);
    ASSERT_NE(player.mediaPlayer(), nullptr) << "no playback back end";
    player.widget()->setParent(&window);
    window.resize(503, 600);
    window.show();

    player.setURL(clip);
    QElapsedTimer t;
    t.start();
    while (player.mediaPlayer()->position() < 800 && t.elapsed() < 5000)
        QTest::qWait(20);
    EXPECT_GE(player.mediaPlayer()->position(), 800) << "the clip plays on";
    player.close();
}
