#include "platform/Scripted.h"

#include "platform/RuntimeError.h"

#include <cstring>

namespace vt {

MsgAnswer ScriptedMessageBoxes::show(const QString& text, const QString& title, MsgButtons buttons,
                                     MsgIcon icon)
{
    shown.append({text, title, buttons, icon});
    if (onShow)
        onShow(shown.back());
    if (!answers.empty()) {
        const MsgAnswer a = answers.front();
        answers.pop();
        return a;
    }
    // With no scripted answer, an Ok-only box answers Ok and any other box answers Yes.
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
}

QString ScriptedFileDialogs::showOpen(const QString& initDir, const QString& filter)
{
    calls.append({QStringLiteral("open"), initDir, filter});
    if (onShow)
        onShow(calls.back());
    // An empty queue answers as a cancelled Open dialog would: with the empty text.
    if (openAnswers.empty())
        return {};
    const QString a = openAnswers.front();
    openAnswers.pop();
    return a;
}

std::optional<QString> ScriptedFileDialogs::showSave(const QString& fileName, const QString& filter)
{
    calls.append({QStringLiteral("save"), fileName, filter});
    if (onShow)
        onShow(calls.back());
    if (saveAnswers.empty())
        return std::nullopt;
    // A queued nullopt scripts a cancel, the same answer an empty queue gives.
    const std::optional<QString> a = saveAnswers.front();
    saveAnswers.pop();
    return a;
}

QStringList ScriptedDriveList::roots() const
{
    ++calls;
    QStringList result;
    // Each pair is a root and its drive type; roots keep their listed order.
    for (const auto& d : drives)
        result.append(d.first);
    return result;
}

int ScriptedDriveList::driveType(const QString& root) const
{
    for (const auto& d : drives) {
        if (d.first.compare(root, Qt::CaseInsensitive) == 0)
            return d.second;
    }
    // A root that is not listed gives type 1.
    return 1;
}

void ScriptedRippingControl::record(const QString& call)
{
    calls.append(call);
    if (onCall)
        onCall(call);
    // Matching uses the name before any "(", so "SetAspect(2)" fails when "SetAspect" is listed.
    // The call is logged and the hook runs before the throw.
    const QString name = call.section(QLatin1Char('('), 0, 0);
    if (failing.contains(name))
        throw RuntimeError(kErrInvalidProcedureCall, name.toStdString() + " failed");
}

void ScriptedRippingControl::SelectTitle()
{
    // The path is set before record runs, so a scripted failure still leaves the chosen path.
    // Without a queued answer the call acts as a cancel and empties it.
    if (titleAnswers.empty()) {
        sourcePath.clear();
    } else {
        sourcePath = titleAnswers.front();
        titleAnswers.pop();
    }
    record(QStringLiteral("SelectTitle"));
}

QString ScriptedRegistry::keyPath(quint32 root, const QString& keyName)
{
    // Example: root 255 and "Software\X" give "ff\software\x", so key names match regardless of
    // case.
    return QString::number(root, 16) + QLatin1Char('\\') + keyName.toLower();
}

void ScriptedRegistry::setValue(quint32 root, const QString& keyName, const QString& valueName,
                                quint32 type, const QByteArray& data)
{
    keys_[keyPath(root, keyName)].insert(valueName.toLower(), {type, data});
}

void ScriptedRegistry::setText(quint32 root, const QString& keyName, const QString& valueName,
                               const QString& text)
{
    QByteArray data = text.toUtf8();
    // The stored text ends in a zero byte, so the size a query reports counts that terminator.
    data.append('\0');
    setValue(root, keyName, valueName, reg::kRegSz, data);
}

long ScriptedRegistry::openKey(quint32 root, const QString& keyName, quint32 access, Key& key)
{
    calls.append(QStringLiteral("open %1 %2 %3").arg(QString::number(root, 16), keyName,
                                                      QString::number(access, 16)));
    const QString path = keyPath(root, keyName);
    // Only keys made through setValue or setText can be opened; opening never creates a key.
    if (!keys_.contains(path))
        return reg::kErrorFileNotFound;
    // Each successful open takes a new handle from a counter that only grows, so two opens of one
    // key get distinct handles.
    key = next_++;
    open_.insert(key, path);
    return reg::kErrorSuccess;
}

long ScriptedRegistry::queryValue(Key key, const QString& valueName, quint32& type, char* buffer,
                                  quint32& size)
{
    calls.append(QStringLiteral("query ") + valueName);
    if (!open_.contains(key))
        return reg::kErrorInvalidHandle;
    const auto& values = keys_[open_.value(key)];
    const auto it = values.constFind(valueName.toLower());
    if (it == values.constEnd())
        return reg::kErrorFileNotFound;
    const auto needed = static_cast<quint32>(it->data.size());
    // A buffer that is too small gets the needed size back and nothing copied; type is left
    // untouched in that case.
    if (needed > size) {
        size = needed;
        return reg::kErrorMoreData;
    }
    std::memcpy(buffer, it->data.constData(), needed);
    size = needed;
    type = it->type;
    return reg::kErrorSuccess;
}

long ScriptedRegistry::closeKey(Key key)
{
    calls.append(QStringLiteral("close"));
    // Closing the same handle a second time fails, because the first close removed it.
    return open_.remove(key) ? reg::kErrorSuccess : reg::kErrorInvalidHandle;
}

bool ScriptedLauncher::start(const QString& program)
{
    started.append(program);
    // A start succeeds only for a program listed in files. start and isFile both log their
    // argument even when they fail.
    return files.contains(program);
}

bool ScriptedLauncher::isFile(const QString& path) const
{
    tested.append(path);
    return files.contains(path);
}

}  // namespace vt
