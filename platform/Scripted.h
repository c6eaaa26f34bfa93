#pragma once
// Scripted forms of the seams, for tests: answers queued in advance, every call recorded.
#include "platform/PreviewPlayer.h"
#include "platform/RippingControl.h"
#include "platform/Services.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>
#include <queue>

namespace vt {

class ScriptedMessageBoxes : public MessageBoxes {
public:
    struct Shown {
        QString text, title;
        MsgButtons buttons;
        MsgIcon icon;
    };
    MsgAnswer show(const QString& text, const QString& title, MsgButtons buttons,
                   MsgIcon icon) override;
    // Answers in order; with none queued an OK box answers Ok and a question Yes.
    std::queue<MsgAnswer> answers;
    QList<Shown> shown;
    // Runs while the box is "open", so tests can look at the window at that moment.
    std::function<void(const Shown&)> onShow;
};

class ScriptedFileDialogs : public FileDialogs {
public:
    QString showOpen(const QString& initDir, const QString& filter) override;
    std::optional<QString> showSave(const QString& fileName, const QString& filter) override;
    // Answers in order; with none queued the dialog is cancelled.
    std::queue<QString> openAnswers;
    std::queue<std::optional<QString>> saveAnswers;
    struct Call {
        QString kind, folderOrName, filter;
    };
    QList<Call> calls;
    std::function<void(const Call&)> onShow;
};

class ScriptedBrowser : public Browser {
public:
    void open(const QString& url) override { opened.append(url); }
    QStringList opened;
};

class ScriptedDesktopFolder : public DesktopFolder {
public:
    QString path() const override { return folder; }
    QString folder;
};

class ScriptedDriveList : public DriveList {
public:
    QStringList roots() const override;
    int driveType(const QString& root) const override;
    // Roots such as "D:\" with their types.
    QList<QPair<QString, int>> drives;
    mutable int calls = 0;
};

class ScriptedProcess : public ProcessControl {
public:
    void exitProcess() override
    {
        ++exits;
        if (onExit)
            onExit();
    }
    int exits = 0;
    // Runs where the real process would end.
    std::function<void()> onExit;
};

class ScriptedPlayer : public PreviewPlayer {
public:
    QWidget* widget() override { return nullptr; }
    void setURL(const QString& url) override { calls.append(QStringLiteral("URL=") + url); url_ = url; }
    void close() override { calls.append(QStringLiteral("close")); }
    QString versionInfo() const override { return version; }
    void setUiMode(const QString& m) override { calls.append(QStringLiteral("uiMode=") + m); mode_ = m; }
    void setLeft(float v) override { calls.append(QStringLiteral("Left")); left_ = v; }
    void setTop(float v) override { calls.append(QStringLiteral("Top")); top_ = v; }
    void setWidth(float v) override { calls.append(QStringLiteral("Width")); width_ = v; }
    void setHeight(float v) override { calls.append(QStringLiteral("Height")); height_ = v; }
    float left() const override { return left_; }
    float top() const override { return top_; }
    float width() const override { return width_; }
    float height() const override { return height_; }
    void setVisible(bool v) override { calls.append(v ? QStringLiteral("Visible=1") : QStringLiteral("Visible=0")); }
    QString uiMode() const override { return mode_; }
    QString url() const { return url_; }

    QString version = QStringLiteral("12.0.0.0");
    QStringList calls;

private:
    QString url_, mode_;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

class ScriptedRippingControl : public RippingControl {
    Q_OBJECT
public:
    void InitSource() override { record(QStringLiteral("InitSource")); }
    void SelectTitle() override;
    QString SourcePath() const override { return sourcePath; }
    void SetRipFile(const QString& p) override { record(QStringLiteral("SetRipFile(%1)").arg(p)); }
    void SetConfigMode(int32_t v) override { record(QStringLiteral("SetConfigMode(%1)").arg(v)); }
    void SetAspect(int32_t v) override { record(QStringLiteral("SetAspect(%1)").arg(v)); }
    void SetConfigFlag(int32_t v) override { record(QStringLiteral("SetConfigFlag(%1)").arg(v)); }
    void SetConfigValue1(int32_t v) override { record(QStringLiteral("SetConfigValue1(%1)").arg(v)); }
    void SetConfigValue2(int32_t v) override { record(QStringLiteral("SetConfigValue2(%1)").arg(v)); }
    void ResetRange() override { record(QStringLiteral("ResetRange")); }
    void LoadTitleInfo() override { record(QStringLiteral("LoadTitleInfo")); }
    double TitleLength() const override { return titleLength; }
    void SetStartTime(int32_t v) override { record(QStringLiteral("SetStartTime(%1)").arg(v)); }
    void SetFrameCount(int32_t v) override { record(QStringLiteral("SetFrameCount(%1)").arg(v)); }
    void SetSourcePath(const QString& p) override { record(QStringLiteral("SetSourcePath(%1)").arg(p)); }
    void SetTitleIndex(int32_t v) override { record(QStringLiteral("SetTitleIndex(%1)").arg(v)); }
    void StartRip() override { record(QStringLiteral("StartRip")); }
    void StopRip() override { record(QStringLiteral("StopRip")); }
    void waitForStop() override { record(QStringLiteral("waitForStop")); }
    QString Status() const override { return status; }
    int ReadyState() const override { return readyState; }
    void ShowSettings() override { record(QStringLiteral("ShowSettings")); }
    void ShowExtraFeatures() override { record(QStringLiteral("ShowExtraFeatures")); }

    // Raises the progress event as the real control does on the user-interface thread.
    void emitProgress(double percent) { emit Progress(percent); }

    QStringList calls;
    // Members named here throw a run-time error when called.
    QSet<QString> failing;
    // Answers of the title selection, in order (the path SourcePath then returns); none: cancel.
    std::queue<QString> titleAnswers;
    QString sourcePath;
    double titleLength = 3600;
    QString status = QStringLiteral("Ready");
    int readyState = 1;
    std::function<void(const QString&)> onCall;

private:
    void record(const QString& call);
};

// A registry held in memory. A key exists while it holds a value; every call is recorded.
class ScriptedRegistry : public Registry {
public:
    long openKey(quint32 root, const QString& keyName, quint32 access, Key& key) override;
    long queryValue(Key key, const QString& valueName, quint32& type, char* buffer,
                    quint32& size) override;
    long closeKey(Key key) override;

    // A value with its type and bytes as the registry holds them.
    void setValue(quint32 root, const QString& keyName, const QString& valueName, quint32 type,
                  const QByteArray& data);
    // A text value: its UTF-8 bytes and a closing NUL.
    void setText(quint32 root, const QString& keyName, const QString& valueName,
                 const QString& text);
    // Keys opened and not yet closed.
    int openKeys() const { return int(open_.size()); }

    // "open <root hex> <key> <access hex>", "query <value>", "close".
    QStringList calls;

private:
    struct Stored {
        quint32 type;
        QByteArray data;
    };
    static QString keyPath(quint32 root, const QString& keyName);
    QHash<QString, QHash<QString, Stored>> keys_;  // by key path, then value name
    QHash<Key, QString> open_;
    Key next_ = 1;
};

// Programs and files that exist; starting one records it.
class ScriptedLauncher : public Launcher {
public:
    // A program starts when it names one of `files`.
    bool start(const QString& program) override;
    bool isFile(const QString& path) const override;

    QSet<QString> files;
    QStringList started;         // every start asked for, also a failed one
    mutable QStringList tested;  // every file test
};

}  // namespace vt
