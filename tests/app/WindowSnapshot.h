#pragma once
// A flat picture of everything the user and the handlers can see in the main window: each named
// control's shown flag, enabled state, text and tick, each menu item's shown, enabled and tick
// state, the Default button and the fields of the conversion state. Comparing two snapshots
// tells exactly what a handler changed, so a test can check both what must change and that
// nothing else did.
#include "app/Main.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTimer>
#include <string>

namespace vt::testing {

using Snapshot = QMap<QString, QString>;

inline QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

inline Snapshot snapshot(Main& m)
{
    Snapshot s;
    for (QWidget* w : m.clientArea()->findChildren<QWidget*>()) {
        const QString n = w->objectName();
        if (n.isEmpty() || n.startsWith(QLatin1String("qt_")))
            continue;
        s[n + QStringLiteral(".shown")] = flag(!w->isHidden());
        s[n + QStringLiteral(".enabled")] = flag(w->isEnabled());
        if (auto* l = qobject_cast<QLabel*>(w))
            s[n + QStringLiteral(".text")] = l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            s[n + QStringLiteral(".text")] = e->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            s[n + QStringLiteral(".text")] = b->text();
            if (b->isCheckable())
                s[n + QStringLiteral(".ticked")] = flag(b->isChecked());
        }
    }
    for (QAction* a : m.findChildren<QAction*>()) {
        const QString n = a->objectName();
        if (n.isEmpty() || n.startsWith(QLatin1String("qt_")))
            continue;
        s[QStringLiteral("menu ") + n + QStringLiteral(".shown")] = flag(a->isVisible());
        s[QStringLiteral("menu ") + n + QStringLiteral(".enabled")] = flag(a->isEnabled());
        s[QStringLiteral("menu ") + n + QStringLiteral(".ticked")] = flag(a->isChecked());
    }
    s[QStringLiteral("Default")] = m.defaultButton() ? m.defaultButton()->objectName() : QString();
    for (QTimer* t : {m.Timer1, m.Timer5, m.Timer6})
        s[t->objectName() + QStringLiteral(".on")] = flag(t->isActive());
    const ConversionState& st = m.state();
    s[QStringLiteral("DVDPath")] = st.DVDPath;
    s[QStringLiteral("WholeMovie")] = flag(st.WholeMovie);
    s[QStringLiteral("EncodeAfterRip")] = flag(st.EncodeAfterRip);
    s[QStringLiteral("ConvertStep")] = QString::number(int(st.ConvertStep));
    s[QStringLiteral("StartSeconds")] = QString::number(st.StartSeconds);
    s[QStringLiteral("TempDrive")] = st.TempDrive;
    s[QStringLiteral("TitleIndex")] = QString::number(st.TitleIndex);
    s[QStringLiteral("OutputFile")] = st.OutputFile;
    s[QStringLiteral("UseQscale")] = flag(st.UseQscale);
    s[QStringLiteral("ContentType")] = st.ContentType;
    s[QStringLiteral("SourceType")] = st.SourceType;
    s[QStringLiteral("InputFile")] = st.InputFile;
    s[QStringLiteral("CDDrive")] = st.CDDrive;
    return s;
}

// The snapshot `before` with the given entries replaced.
inline Snapshot with(Snapshot before, const Snapshot& changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        before[it.key()] = it.value();
    return before;
}

// The entries in which two snapshots differ, one per line, for a readable failure message.
inline std::string differences(const Snapshot& expected, const Snapshot& actual)
{
    std::string out;
    QStringList keys = expected.keys() + actual.keys();
    keys.removeDuplicates();
    keys.sort();
    for (const QString& k : keys) {
        if (expected.value(k, QStringLiteral("<none>")) != actual.value(k, QStringLiteral("<none>")))
            out += (k + QStringLiteral(": expected \"") + expected.value(k, QStringLiteral("<none>")) +
                    QStringLiteral("\", got \"") + actual.value(k, QStringLiteral("<none>")) +
                    QStringLiteral("\"\n")).toStdString();
    }
    return out;
}

}  // namespace vt::testing
