#include "platform/Scripted.h"

#include "platform/RuntimeError.h"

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
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
}

QString ScriptedFileDialogs::showOpen(const QString& initDir, const QString& filter)
{
    calls.append({QStringLiteral("open"), initDir, filter});
    if (onShow)
        onShow(calls.back());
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
    const std::optional<QString> a = saveAnswers.front();
    saveAnswers.pop();
    return a;
}

int ScriptedDriveList::logicalDriveStrings(int length, QString& buffer) const
{
    ++calls;
    QString all;
    for (const auto& d : drives)
        all += d.first + QChar(0);
    if (all.size() > length)
        return all.size();  // too small: nothing written
    buffer.replace(0, all.size(), all);
    return all.size();
}

int ScriptedDriveList::driveType(const QString& root) const
{
    for (const auto& d : drives) {
        if (d.first.compare(root, Qt::CaseInsensitive) == 0)
            return d.second;
    }
    return 1;
}

void ScriptedRippingControl::record(const QString& call)
{
    calls.append(call);
    if (onCall)
        onCall(call);
    const QString name = call.section(QLatin1Char('('), 0, 0);
    if (failing.contains(name))
        throw RuntimeError(kErrInvalidProcedureCall, name.toStdString() + " failed");
}

void ScriptedRippingControl::SelectTitle()
{
    if (titleAnswers.empty()) {
        sourcePath.clear();
    } else {
        sourcePath = titleAnswers.front();
        titleAnswers.pop();
    }
    record(QStringLiteral("SelectTitle"));
}

}  // namespace vt
