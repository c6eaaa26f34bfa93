#pragma once
// The registry layer and the program launcher of this system.
//
// Registry values live in the per-user settings store, application "DORUDUDO", section
// "Registry", one key per value: the root's short name, the key's path and the value's name
// joined by "\", for instance "HKLM\SOFTWARE\Microsoft\Shared Tools\MSINFO\PATH". Every value
// there is text. When nothing is stored for the system information tool's path, the layer
// answers with the first such tool installed on this system.
#include "platform/Services.h"

#include <QHash>
#include <QStringList>

namespace vt {

class SettingsStore;

class SettingsRegistry : public Registry {
public:
    // `tools` are the program names looked for, in order; `searchPath` the folders searched
    // (empty: the PATH of the environment).
    explicit SettingsRegistry(SettingsStore& store, QStringList tools = defaultTools(),
                              QStringList searchPath = {});

    long openKey(quint32 root, const QString& keyName, quint32 access, Key& key) override;
    long queryValue(Key key, const QString& valueName, quint32& type, char* buffer,
                    quint32& size) override;
    long closeKey(Key key) override;

    // System information tools of Linux desktops, the first one installed is used.
    static QStringList defaultTools();
    // The full file name of the first installed tool, or the empty text.
    QString installedTool() const;

private:
    SettingsStore& store_;
    QStringList tools_;
    QStringList searchPath_;
    QHash<Key, QString> open_;  // open keys: their full path, root included
    Key next_ = 1;
};

// Starts programs with QProcess, never through a shell.
class ProcessLauncher : public Launcher {
public:
    bool start(const QString& program) override;
    bool isFile(const QString& path) const override;
};

}  // namespace vt
