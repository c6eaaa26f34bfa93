/*
 * Implements the registry interface on top of the settings store, and starts programs through
 * QProcess. openKey hands out an increasing number and remembers the key's full path. queryValue
 * looks up that path plus the value name as one settings key and copies it out as NUL-terminated
 * UTF-8 text. closeKey forgets the number, so a key must be opened before its values are queried.
 * For the system information tool's path, an empty stored value falls back to a search for an
 * installed tool.
 */
#include "platform/SystemTools.h"

#include "platform/SettingsStore.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstring>

namespace vt {

namespace {

const QString kApp = QStringLiteral("DORUDUDO");
const QString kSection = QStringLiteral("Registry");
// The value that names the system information tool's full file name.
const QString kToolValue = QStringLiteral("HKLM\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO\\PATH");

QString rootName(quint32 root)
{
    // Only these two roots have a name; any other root gives the empty text, which openKey answers
    // with kErrorInvalidHandle.
    switch (root) {
    case reg::kHKeyCurrentUser:
        return QStringLiteral("HKCU");
    case reg::kHKeyLocalMachine:
        return QStringLiteral("HKLM");
    default:
        return {};
    }
}

}  // namespace

SettingsRegistry::SettingsRegistry(SettingsStore& store, QStringList tools, QStringList searchPath)
    : store_(store), tools_(std::move(tools)), searchPath_(std::move(searchPath))
{
}

QStringList SettingsRegistry::defaultTools()
{
    return {QStringLiteral("hardinfo"),           QStringLiteral("hardinfo2"),
            QStringLiteral("gnome-system-monitor"), QStringLiteral("plasma-systemmonitor"),
            QStringLiteral("ksysguard"),          QStringLiteral("mate-system-monitor"),
            QStringLiteral("xfce4-taskmanager")};
}

QString SettingsRegistry::installedTool() const
{
    // Tools are tried in list order and the first one found on the search path wins, so earlier
    // names take precedence.
    for (const QString& tool : tools_) {
        const QString found = QStandardPaths::findExecutable(tool, searchPath_);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

long SettingsRegistry::openKey(quint32 root, const QString& keyName, quint32 /*access*/, Key& key)
{
    // Every key below a known root exists; its values may not.
    const QString name = rootName(root);
    if (name.isEmpty())
        return reg::kErrorInvalidHandle;
    // Handles start at 1 and are not reused, so a closed handle does not match a later key.
    key = next_++;
    open_.insert(key, keyName.isEmpty() ? name : name + QLatin1Char('\\') + keyName);
    return reg::kErrorSuccess;
}

long SettingsRegistry::queryValue(Key key, const QString& valueName, quint32& type, char* buffer,
                                  quint32& size)
{
    const auto it = open_.constFind(key);
    if (it == open_.constEnd())
        return reg::kErrorInvalidHandle;
    // Key "HKLM\SOFTWARE\Microsoft\Shared Tools\MSINFO" with value "PATH" gives the settings key
    // that is compared with kToolValue, ignoring case.
    const QString path = *it + QLatin1Char('\\') + valueName;
    QString text = store_.read(kApp, kSection, path);
    if (text.isEmpty() && path.compare(kToolValue, Qt::CaseInsensitive) == 0)
        text = installedTool();
    if (text.isEmpty())
        return reg::kErrorFileNotFound;

    QByteArray data = text.toUtf8();
    data.append('\0');
    // Text "abc" needs 4 bytes. With size 3 the call answers kErrorMoreData and sets size to 4,
    // leaving buffer and type untouched.
    const auto needed = static_cast<quint32>(data.size());
    if (needed > size) {
        size = needed;
        return reg::kErrorMoreData;
    }
    std::memcpy(buffer, data.constData(), needed);
    size = needed;
    // Every value found is reported as text, whatever the caller expects.
    type = reg::kRegSz;
    return reg::kErrorSuccess;
}

long SettingsRegistry::closeKey(Key key)
{
    return open_.remove(key) ? reg::kErrorSuccess : reg::kErrorInvalidHandle;
}

bool ProcessLauncher::start(const QString& program)
{
    if (program.isEmpty())
        return false;
    // The program gets no arguments. startDetached answers false when the program cannot be
    // started.
    return QProcess::startDetached(program, {});
}

bool ProcessLauncher::isFile(const QString& path) const
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

}  // namespace vt
