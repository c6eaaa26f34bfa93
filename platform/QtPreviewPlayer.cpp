#include "platform/QtPreviewPlayer.h"

#include "platform/DriveMap.h"
#include "platform/Twips.h"

#include <QAudioOutput>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMediaPlayer>
#include <QMenu>
#include <QPluginLoader>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

namespace vt {

QtPreviewPlayer::QtPreviewPlayer(const DriveMap& drives, QObject* parent)
    : QObject(parent), drives_(drives)
{
    if (!backendAvailable()) {
        area_ = new QWidget;
        area_->setStyleSheet(QStringLiteral("background: black"));
        area_->setAutoFillBackground(true);
        return;
    }
    player_ = new QMediaPlayer(this);
    audio_ = new QAudioOutput(this);
    auto* video = new QVideoWidget;
    area_ = video;
    // Without any sound device the back end's sound renderer writes to nothing and crashes the
    // program as soon as a clip with sound plays: such machines show the picture only.
    if (!QMediaDevices::audioOutputs().isEmpty())
        player_->setAudioOutput(audio_);
    player_->setVideoOutput(video);
    video->setAspectRatioMode(Qt::KeepAspectRatio);
    video->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(video, &QWidget::customContextMenuRequested, this, &QtPreviewPlayer::showMenu);
    // Media that cannot be played leaves the area dark and the player stopped. The back end
    // may report such media as loaded, with no picture and no sound: that is unplayable too.
    // Both are handled once the back end has returned: closing from inside its report crashes it.
    connect(player_, &QMediaPlayer::errorOccurred, this, &QtPreviewPlayer::dropIfUnplayable,
            Qt::QueuedConnection);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, &QtPreviewPlayer::dropIfUnplayable,
            Qt::QueuedConnection);
}

QtPreviewPlayer::~QtPreviewPlayer()
{
    if (player_) {
        player_->stop();
        player_->setVideoOutput(nullptr);
    }
    // The window usually owns the area by now and has deleted it with itself.
    if (area_ && !area_->parent())
        delete area_.data();
}

bool QtPreviewPlayer::backendAvailable()
{
    static const bool available = [] {
        const QString wanted = qEnvironmentVariable("QT_MEDIA_BACKEND");
        for (const QString& path : QCoreApplication::libraryPaths()) {
            const QDir dir(path + QStringLiteral("/multimedia"));
            for (const QString& file : dir.entryList(QDir::Files)) {
                QPluginLoader plugin(dir.filePath(file));
                const QJsonObject meta = plugin.metaData();
                if (meta.value(QStringLiteral("IID")).toString() !=
                    QLatin1String("org.qt-project.Qt.QPlatformMediaPlugin"))
                    continue;
                const QJsonArray keys =
                    meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
                if ((wanted.isEmpty() || keys.contains(wanted)) && plugin.load())
                    return true;
            }
        }
        return false;
    }();
    return available;
}

QWidget* QtPreviewPlayer::widget()
{
    return area_.data();
}

void QtPreviewPlayer::setURL(const QString& url)
{
    if (!player_)
        return;
    stopAndClose();
    if (url.isEmpty())
        return;
    // Always a local file: an absolute path, so that no text of the name is read as a scheme.
    const QFileInfo file(DriveMap::hasDriveRoot(url) ? drives_.toHost(url) : url);
    if (!file.isFile() || !file.isReadable())
        return;
    player_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    player_->play();
}

void QtPreviewPlayer::dropIfUnplayable()
{
    const QMediaPlayer::MediaStatus status = player_->mediaStatus();
    const bool loaded = status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia;
    if (player_->source().isEmpty())
        return;
    if (player_->error() != QMediaPlayer::NoError || status == QMediaPlayer::InvalidMedia ||
        (loaded && !player_->hasVideo() && !player_->hasAudio()))
        stopAndClose();
}

void QtPreviewPlayer::stopAndClose()
{
    if (!player_)
        return;
    player_->stop();
    player_->setSource(QUrl());
    showNothing();
}

void QtPreviewPlayer::close()
{
    stopAndClose();
}

QString QtPreviewPlayer::versionInfo() const
{
    return player_ && player_->isAvailable() ? QStringLiteral("12.0.0.0") : QStringLiteral("0");
}

void QtPreviewPlayer::setUiMode(const QString& mode)
{
    // The area never shows controls of its own; the mode is kept as set.
    uiMode_ = mode;
}

void QtPreviewPlayer::setLeft(float twips)
{
    left_ = twips;
    place();
}

void QtPreviewPlayer::setTop(float twips)
{
    top_ = twips;
    place();
}

void QtPreviewPlayer::setWidth(float twips)
{
    width_ = twips;
    place();
}

void QtPreviewPlayer::setHeight(float twips)
{
    height_ = twips;
    place();
}

void QtPreviewPlayer::setVisible(bool visible)
{
    if (area_)
        area_->setVisible(visible);
}

void QtPreviewPlayer::place()
{
    if (area_)
        area_->setGeometry(twipsRect(left_, top_, width_, height_));
}

void QtPreviewPlayer::showNothing()
{
    auto* video = qobject_cast<QVideoWidget*>(area_.data());
    if (video && video->videoSink())
        video->videoSink()->setVideoFrame(QVideoFrame());
}

void QtPreviewPlayer::showMenu(const QPoint& at)
{
    QMenu menu;
    menu.addAction(tr("Play"), player_, &QMediaPlayer::play)->setEnabled(!player_->source().isEmpty());
    menu.addAction(tr("Pause"), player_, &QMediaPlayer::pause)
        ->setEnabled(player_->playbackState() == QMediaPlayer::PlayingState);
    menu.addAction(tr("Stop"), player_, &QMediaPlayer::stop)
        ->setEnabled(player_->playbackState() != QMediaPlayer::StoppedState);
    menu.exec(area_->mapToGlobal(at));
}

}  // namespace vt
