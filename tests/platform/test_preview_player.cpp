// The preview over the real media player: a generated clip plays, a broken file does not,
// and the area follows its twips at once.
#include "platform/DriveMap.h"
#include "platform/QtPreviewPlayer.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QMediaPlayer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class PreviewPlayerTest : public ::testing::Test {
protected:
    PreviewPlayerTest()
    {
        media = tmp.filePath(QStringLiteral("my clips"));
        QDir().mkpath(media);
        settings = std::make_unique<vt::SettingsStore>(tmp.filePath(QStringLiteral("config")));
        settings->write(QStringLiteral("DORUDUDO"), QStringLiteral("Drives"), QStringLiteral("E"), media);
        drives = std::make_unique<vt::DriveMap>(*settings);
        player = std::make_unique<vt::QtPreviewPlayer>(*drives);
        window.resize(503, 600);
        player->widget()->setParent(&window);
        window.show();
    }

    // A two-second test picture, made by the ffmpeg program.
    static void makeClip(const QString& path)
    {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                      QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc=duration=2:size=160x120:rate=25"), QStringLiteral("-c:v"),
                      QStringLiteral("mpeg4"), path});
        ASSERT_TRUE(ffmpeg.waitForFinished(30000));
        ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    }

    bool playing() const
    {
        return player->mediaPlayer()->playbackState() == QMediaPlayer::PlayingState;
    }

    QTemporaryDir tmp;
    QString media;
    std::unique_ptr<vt::SettingsStore> settings;
    std::unique_ptr<vt::DriveMap> drives;
    std::unique_ptr<vt::QtPreviewPlayer> player;
    QWidget window;  // holds the player's area and goes first, as the program's window does
};

TEST_F(PreviewPlayerTest, VersionTellsThatPlaybackWorks)
{
    if (qEnvironmentVariable("QT_MEDIA_BACKEND") == QLatin1String("none-such"))
        GTEST_SKIP();
    const QString version = player->versionInfo();
    bool ok = false;
    const int major = version.section(QLatin1Char('.'), 0, 0).toInt(&ok);
    EXPECT_TRUE(ok) << version.toStdString();
    EXPECT_GE(major, 9) << version.toStdString();
}

TEST_F(PreviewPlayerTest, PlaysAClipOnItsDriveAtOnceAndStops)
{
    makeClip(QDir(media).filePath(QStringLiteral("clip one.avi")));
    player->setURL(QStringLiteral("E:\\clip one.avi"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return playing() && player->mediaPlayer()->position() > 0; }, 10000))
        << "state " << player->mediaPlayer()->playbackState() << ", status "
        << player->mediaPlayer()->mediaStatus() << ", error "
        << player->mediaPlayer()->errorString().toStdString();
    EXPECT_EQ(player->mediaPlayer()->error(), QMediaPlayer::NoError);
    EXPECT_EQ(player->mediaPlayer()->source(),
              QUrl::fromLocalFile(QDir(media).filePath(QStringLiteral("clip one.avi"))));

    player->setURL(QString());  // nothing: stopped, no media
    EXPECT_FALSE(playing());
    EXPECT_TRUE(player->mediaPlayer()->source().isEmpty());

    player->setURL(QDir(media).filePath(QStringLiteral("clip one.avi")));  // a host path as it is
    EXPECT_TRUE(QTest::qWaitFor([&] { return playing(); }, 10000));
    player->close();
    EXPECT_FALSE(playing());
    EXPECT_TRUE(player->mediaPlayer()->source().isEmpty());
}

TEST_F(PreviewPlayerTest, MediaThatCannotBePlayedLeavesItStopped)
{
    const QString bad = QDir(media).filePath(QStringLiteral("noise.avi"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray noise(64 * 1024, '\0');
    QRandomGenerator gen(7);
    for (char& c : noise)
        c = char(gen.generate());
    f.write(noise);
    f.close();

    // A broken file, a missing one and a name that looks like a web address: each ends
    // stopped, with no media; afterwards a good clip still plays.
    for (const QString& url : {QStringLiteral("E:\\noise.avi"), QStringLiteral("E:\\missing.avi"),
                               QStringLiteral("http://127.0.0.1:9/clip.avi")}) {
        SCOPED_TRACE(url.toStdString());
        player->setURL(url);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !playing(); }, 5000));
        QTest::qWait(200);
        EXPECT_FALSE(playing());
        EXPECT_TRUE(player->mediaPlayer()->source().isEmpty());
    }
    makeClip(QDir(media).filePath(QStringLiteral("good.avi")));
    player->setURL(QStringLiteral("E:\\good.avi"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return playing() && player->mediaPlayer()->position() > 0; }, 10000));
}

// Run by its own test entry with a back end that does not exist: the area is there, stays
// dark, reports version "0", and nothing ends the process.
TEST_F(PreviewPlayerTest, WithoutABackendVersionIsZeroAndNothingBreaks)
{
    if (qEnvironmentVariable("QT_MEDIA_BACKEND") != QLatin1String("none-such"))
        GTEST_SKIP() << "needs QT_MEDIA_BACKEND=none-such";
    EXPECT_FALSE(vt::QtPreviewPlayer::backendAvailable());
    EXPECT_EQ(player->versionInfo(), QStringLiteral("0"));
    EXPECT_EQ(player->mediaPlayer(), nullptr);
    makeClip(QDir(media).filePath(QStringLiteral("clip.avi")));
    player->setURL(QStringLiteral("E:\\clip.avi"));
    player->setHeight(1665);
    player->setLeft(960);
    player->setTop(3000);
    player->setWidth(5175);
    EXPECT_EQ(player->widget()->geometry(), QRect(64, 200, 345, 111));
    player->close();
}

TEST_F(PreviewPlayerTest, AreaFollowsEachTwipsPropertyAtOnce)
{
    QWidget* area = player->widget();
    player->setLeft(960);
    player->setTop(3000);
    player->setWidth(5175);
    player->setHeight(1665);
    EXPECT_EQ(area->geometry(), QRect(64, 200, 345, 111));

    // Height, Left, Top, Width, as the phone menu sets them: each one shows at once.
    player->setHeight(2100);
    EXPECT_EQ(area->geometry(), QRect(64, 200, 345, 140));
    player->setLeft(1440);
    EXPECT_EQ(area->geometry().left(), 96);
    player->setTop(3990);
    EXPECT_EQ(area->geometry().top(), 266);
    player->setWidth(4200);
    EXPECT_EQ(area->geometry(), QRect(96, 266, 280, 140));
    EXPECT_FLOAT_EQ(player->width(), 4200.0f);

    player->setUiMode(QStringLiteral("none"));
    EXPECT_EQ(player->uiMode(), QStringLiteral("none"));
    player->setVisible(true);
    EXPECT_TRUE(area->isVisible());
}

}  // namespace
