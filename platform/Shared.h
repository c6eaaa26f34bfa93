#pragma once
// Routines that every part of the window shares: the file test, the Desktop folder, web pages,
// message boxes with the application's title, and the program's settings.
#include "platform/Services.h"

#include <QString>

namespace vt {

class Shared {
public:
    explicit Shared(Services& services);

    // True when `path` names a file that can be opened for reading (drive roots through the
    // drive map). False for a folder, the empty text, a missing or unreadable file. The file
    // is closed again at once.
    bool fileexist(const QString& path) const;

    // The user's Desktop folder, or the empty text.
    QString GetDesktopFolder() const;

    // `DesktopFolder` followed by "/My Video.avi".
    QString DefaultOutputFile() const;
    // `DesktopFolder` joined with a file name.
    QString onDesktop(const QString& fileName) const;
    // Where an output file is written: a bare file name (no folder, no drive root, such as the
    // SX-1's "DVD.3gp") on the Desktop, any other path as it is.
    QString outputLocation(const QString& file) const;

    // Opens a page in a new browser window; the call returns at once.
    void OpenWebPage(const QString& address) const;
    // The full address of a page on the maker's web site, or on the player vendor's.
    QString makerPage(const QString& path) const;
    QString playerPage(const QString& path) const;

    // Message box: OK only, no icon, the application's title unless another is given.
    MsgAnswer message(const QString& text) const;
    MsgAnswer ask(const QString& text, MsgButtons buttons, MsgIcon icon = MsgIcon::None,
                  const QString& title = QString()) const;

    // Deletes a file (drive roots through the drive map); false when it could not be deleted.
    bool deleteFile(const QString& path) const;
    // The host path of a file name (drive roots through the drive map).
    QString hostPath(const QString& path, bool forWriting = false) const;

    // Settings of the program (application "DORUDUDO", section "TempDisk").
    QString setting(const QString& key) const;
    void setSetting(const QString& key, const QString& value) const;

private:
    Services& services_;
};

// Native join of a folder and a file name: "" + "My Video.avi" gives "/My Video.avi".
QString joinPath(const QString& folder, const QString& name);

}  // namespace vt
