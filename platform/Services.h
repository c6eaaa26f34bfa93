#pragma once
// Everything that waits for a person or reaches outside the process, gathered for the window.
// The program uses the real forms (RealServices, RealDialogs, SystemTools and the players and
// controls of this folder), tests the scripted ones (Scripted).
#include <QString>
#include <QStringList>
#include <optional>

namespace vt {

class SettingsStore;
class DriveMap;
class PreviewPlayer;
class RippingControl;

enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgIcon { None, Exclamation };
enum class MsgAnswer { Ok, Yes, No, Cancel };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Modal; returns the button the user pressed.
    virtual MsgAnswer show(const QString& text, const QString& title, MsgButtons buttons,
                           MsgIcon icon) = 0;
};

// The common dialogs. Filters are in the form "Description|*.a;*.b".
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The Open dialog: the chosen file name, or the empty text when cancelled.
    virtual QString showOpen(const QString& initDir, const QString& filter) = 0;
    // The Save As dialog: the chosen file name, or nothing when cancelled.
    virtual std::optional<QString> showSave(const QString& fileName, const QString& filter) = 0;
};

class Browser {
public:
    virtual ~Browser() = default;
    // Opens the address in a new browser window and returns at once.
    virtual void open(const QString& url) = 0;
};

class DesktopFolder {
public:
    virtual ~DesktopFolder() = default;
    // The user's Desktop folder, made when it does not exist yet; the home folder when it cannot
    // be made; the empty text when not even the home folder can be read.
    virtual QString path() const = 0;
};

// Drive types as the drive list reports them.
namespace drive {
inline constexpr int kUnknownRoot = 1;
inline constexpr int kFolder = 3;
inline constexpr int kOptical = 5;  // a CD-ROM or DVD drive
}  // namespace drive

// The drive list: roots in letter order and the type of each.
class DriveList {
public:
    virtual ~DriveList() = default;
    // Like the system call: the roots written into a buffer of `length` characters, each
    // followed by a NUL; the result is the number of characters the full list needs (the final
    // terminator not counted). When that exceeds the length, nothing is written.
    int logicalDriveStrings(int length, QString& buffer) const;
    // The roots such as "D:\", in letter order.
    virtual QStringList roots() const = 0;
    virtual int driveType(const QString& root) const = 0;
};

class ProcessControl {
public:
    virtual ~ProcessControl() = default;
    // Ends the process at once, with every window of the program.
    virtual void exitProcess() = 0;
};

// The registry as the About box reads it, in the shape of the system calls: a key is opened by
// its root and path, a value queried into the caller's buffer, the key closed again. Each call
// answers kErrorSuccess or an error number.
namespace reg {
inline constexpr quint32 kHKeyCurrentUser = 0x80000001;
inline constexpr quint32 kHKeyLocalMachine = 0x80000002;
inline constexpr quint32 kKeyRead = 0x20019;
// Value types.
inline constexpr quint32 kRegNone = 0;
inline constexpr quint32 kRegSz = 1;
inline constexpr quint32 kRegExpandSz = 2;
inline constexpr quint32 kRegBinary = 3;
inline constexpr quint32 kRegDword = 4;
// Answers.
inline constexpr long kErrorSuccess = 0;
inline constexpr long kErrorFileNotFound = 2;
inline constexpr long kErrorInvalidHandle = 6;
inline constexpr long kErrorMoreData = 234;
}  // namespace reg

class Registry {
public:
    virtual ~Registry() = default;
    using Key = quintptr;
    // Opens `keyName` below `root`; on success `key` receives the open key.
    virtual long openKey(quint32 root, const QString& keyName, quint32 access, Key& key) = 0;
    // Copies the value `valueName` of an open key into `buffer`, whose size in bytes `size`
    // gives. On success `type` receives the value's type and `size` the number of bytes
    // written; a text value is its UTF-8 bytes followed by a NUL, a number four bytes, low byte
    // first. A value longer than the buffer answers kErrorMoreData, writes nothing and puts the
    // size it needs in `size`; an absent value answers kErrorFileNotFound.
    virtual long queryValue(Key key, const QString& valueName, quint32& type, char* buffer,
                            quint32& size) = 0;
    virtual long closeKey(Key key) = 0;
};

// Starting another program and testing that a file exists.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts a program by its file name, without a shell and without waiting for it; false
    // when it could not be started.
    virtual bool start(const QString& program) = 0;
    // True when `path` names an ordinary file.
    virtual bool isFile(const QString& path) const = 0;
};

struct Services {
    MessageBoxes* messages = nullptr;
    FileDialogs* dialogs = nullptr;
    Browser* browser = nullptr;
    SettingsStore* settings = nullptr;
    DriveMap* drives = nullptr;
    DriveList* driveList = nullptr;
    DesktopFolder* desktop = nullptr;
    ProcessControl* process = nullptr;
    PreviewPlayer* player = nullptr;
    RippingControl* ripper = nullptr;
    Registry* registry = nullptr;
    Launcher* launcher = nullptr;
    // The converter library, loaded afresh for every run of step 2.
    QString converterLibrary;
};

}  // namespace vt
