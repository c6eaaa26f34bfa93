#pragma once
// The real forms of the seams that show something: message boxes, the Open and Save As dialogs
// and the browser.
#include "platform/Services.h"

namespace vt {

class DriveMap;

class RealMessageBoxes : public MessageBoxes {
public:
    MsgAnswer show(const QString& text, const QString& title, MsgButtons buttons,
                   MsgIcon icon) override;
};

class RealFileDialogs : public FileDialogs {
public:
    explicit RealFileDialogs(const DriveMap& drives, const DesktopFolder& desktop)
        : drives_(drives), desktop_(desktop) {}
    QString showOpen(const QString& initDir, const QString& filter) override;
    std::optional<QString> showSave(const QString& fileName, const QString& filter) override;

    // "Movies (*.avi;*.mpg)|*.avi;*.mpg" in the form Qt's dialogs take.
    static QString toQtFilter(const QString& filter);
    // The extension of the filter's first pattern ("*.avi;" gives "avi"), or the empty text.
    static QString defaultSuffix(const QString& filter);

private:
    const DriveMap& drives_;
    const DesktopFolder& desktop_;
};

class RealBrowser : public Browser {
public:
    void open(const QString& url) override;
};

}  // namespace vt
