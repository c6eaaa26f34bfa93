#pragma once
// The real forms of the seams, as the program uses them.
#include "platform/Services.h"

class QWidget;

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

class XdgDesktopFolder : public DesktopFolder {
public:
    QString path() const override;
};

class DriveMapList : public DriveList {
public:
    explicit DriveMapList(const DriveMap& drives) : drives_(drives) {}
    QStringList roots() const override;
    int driveType(const QString& root) const override;

private:
    const DriveMap& drives_;
};

class RealProcess : public ProcessControl {
public:
    void exitProcess() override;
};

}  // namespace vt
