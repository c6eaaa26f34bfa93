#pragma once
// The preview area `y` of the main window.
#include <QString>

class QWidget;

namespace vt {

class PreviewPlayer {
public:
    virtual ~PreviewPlayer() = default;

    // The widget that shows the picture, or nullptr (scripted players show nothing).
    virtual QWidget* widget() = 0;

    virtual void setURL(const QString& url) = 0;  // opens the media and plays it at once
    virtual void close() = 0;                     // stops playback and closes the media
    virtual QString versionInfo() const = 0;      // begins with the major version number
    virtual void setUiMode(const QString& mode) = 0;
    // Container properties, in twips (15 twips a pixel).
    virtual void setLeft(float twips) = 0;
    virtual void setTop(float twips) = 0;
    virtual void setWidth(float twips) = 0;
    virtual void setHeight(float twips) = 0;
    virtual float left() const = 0;
    virtual float top() const = 0;
    virtual float width() const = 0;
    virtual float height() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual QString uiMode() const = 0;
};

}  // namespace vt
