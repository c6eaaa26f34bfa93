#pragma once
// The preview `y` over Qt Multimedia: a media player that shows its picture in a video widget.
// The widget is placed in twips of its parent (15 to a pixel) and has no controls of its own;
// its right-click menu plays, pauses and stops. Without a playback back end the area stays
// dark and reports version "0".
#include "platform/PreviewPlayer.h"

#include <QObject>
#include <QPointer>

class QAudioOutput;
class QMediaPlayer;

namespace vt {

class DriveMap;

class QtPreviewPlayer : public QObject, public PreviewPlayer {
    Q_OBJECT
public:
    explicit QtPreviewPlayer(const DriveMap& drives, QObject* parent = nullptr);
    ~QtPreviewPlayer() override;

    // Whether Qt can load the media back end it will use (QT_MEDIA_BACKEND, else any).
    // Qt ends the process when it has none, so the player is made only when this holds.
    static bool backendAvailable();

    QWidget* widget() override;
    // Opens a local file (a drive root goes through the drive map) and plays it at once;
    // the empty text stops and shows nothing.
    void setURL(const QString& url) override;
    void close() override;
    // "12.0.0.0" when a playback back end can be made, else "0".
    QString versionInfo() const override;
    void setUiMode(const QString& mode) override;
    void setLeft(float twips) override;
    void setTop(float twips) override;
    void setWidth(float twips) override;
    void setHeight(float twips) override;
    float left() const override { return left_; }
    float top() const override { return top_; }
    float width() const override { return width_; }
    float height() const override { return height_; }
    void setVisible(bool visible) override;
    QString uiMode() const override { return uiMode_; }

    // The media player, or nullptr without a back end.
    QMediaPlayer* mediaPlayer() const { return player_; }

private:
    void place();
    void showNothing();
    void stopAndClose();  // stops, closes the media and shows nothing
    void dropIfUnplayable();
    void showMenu(const QPoint& at);

    const DriveMap& drives_;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    QPointer<QWidget> area_;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    QString uiMode_;
};

}  // namespace vt
