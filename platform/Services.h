#pragma once
// Everything that waits for a person or reaches outside the process, gathered for the window.
// The program uses the real forms (RealServices), tests the scripted ones (tests/support).
#include <QString>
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
    // The user's Desktop folder, or the empty text when it cannot be determined.
    virtual QString path() const = 0;
};

// The drive list: roots in letter order and the type of each (5: CD-ROM).
class DriveList {
public:
    virtual ~DriveList() = default;
    // Like the system call: the roots written into a buffer of `length` characters, each
    // followed by a NUL; the result is the number of characters the full list needs (the final
    // terminator not counted). When that exceeds the length, nothing is written.
    virtual int logicalDriveStrings(int length, QString& buffer) const = 0;
    virtual int driveType(const QString& root) const = 0;
};

class ProcessControl {
public:
    virtual ~ProcessControl() = default;
    // Ends the process at once, with every window of the program.
    virtual void exitProcess() = 0;
};

// Registry look-ups of the About box and starting another program.
class Registry {
public:
    virtual ~Registry() = default;
    enum class Type { None, Text, Number, Other };
    struct Value {
        Type type = Type::None;
        QByteArray data;  // the value's bytes as the store holds them
    };
    // Opens the key; false when it does not exist.
    virtual bool openKey(quint32 root, const QString& keyName) = 0;
    // Queries a value of the open key into a buffer of bufferSize bytes. False when absent or
    // longer than the buffer; size receives the number of bytes.
    virtual bool queryValue(const QString& valueName, int bufferSize, Value& out) = 0;
    virtual void closeKey() = 0;
};

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts a program by its file name without waiting; false when it could not be started.
    virtual bool start(const QString& program) = 0;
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
