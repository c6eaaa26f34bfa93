#pragma once
// Points HOME and the desktop configuration (XDG_CONFIG_HOME) at a home folder of the test's
// own for as long as it lives, and puts the old values back.
#include <QByteArray>
#include <QDir>
#include <QString>

namespace vt::testing {

class ScopedHome {
public:
    explicit ScopedHome(const QString& home)
        : oldHome_(qgetenv("HOME")), oldConfig_(qgetenv("XDG_CONFIG_HOME")), hadConfig_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        QDir().mkpath(home + QStringLiteral("/.config"));
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
    }
    ~ScopedHome()
    {
        qputenv("HOME", oldHome_);
        if (hadConfig_)
            qputenv("XDG_CONFIG_HOME", oldConfig_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    const QByteArray oldHome_, oldConfig_;
    const bool hadConfig_;
};

}  // namespace vt::testing
