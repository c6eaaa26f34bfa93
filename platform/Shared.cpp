/*
 * Gathers the helpers the window parts share on top of the Services pointers. File names go
 * through the drive map when one is set, Desktop paths come from the desktop folder service,
 * message boxes get the application title, and settings and web hosts are read from the settings
 * store. The drive map, desktop and browser may be null and are checked. The message boxes and the
 * settings store are used without a check, so they must be set before those calls.
 */
#include "platform/Shared.h"

#include "core/AppConstants.h"
#include "platform/DriveMap.h"
#include "platform/SettingsStore.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt {

QString joinPath(const QString& folder, const QString& name)
{
    // Avoids a doubled separator: "/home/u/" or "/home/u" with "a" both give "/home/u/a", while an
    // empty folder gives "/a".
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

Shared::Shared(Services& services) : services_(services) {}

QString Shared::hostPath(const QString& path, bool forWriting) const
{
    return services_.drives ? services_.drives->toHost(path, forWriting) : path;
}

bool Shared::fileexist(const QString& path) const
{
    if (path.isEmpty())
        return false;
    const QByteArray host = QFile::encodeName(hostPath(path));
    // O_NONBLOCK makes opening a named pipe return at once instead of waiting for a writer. The
    // fstat on the open descriptor then tests the very file that was opened.
    const int fd = ::open(host.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

QString Shared::GetDesktopFolder() const
{
    return services_.desktop ? services_.desktop->path() : QString();
}

QString Shared::onDesktop(const QString& fileName) const
{
    return joinPath(GetDesktopFolder(), fileName);
}

QString Shared::outputLocation(const QString& file) const
{
    // A path with a drive root ("C:\temp.mpg") has a backslash.
    const bool bare = !file.isEmpty() && !file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\'));
    // "DVD.3gp" becomes a Desktop path. "C:\temp.mpg" and "out/a.avi" are returned unchanged, and
    // so is an empty name.
    return bare ? onDesktop(file) : file;
}

QString Shared::DefaultOutputFile() const
{
    return onDesktop(QStringLiteral("My Video.avi"));
}

void Shared::OpenWebPage(const QString& address) const
{
    if (services_.browser)
        services_.browser->open(address);
}

QString Shared::makerPage(const QString& path) const
{
    const QString host = services_.settings->readOr(kSettingsApp, kWebSection, kKeyMakerHost,
                                                    kDefaultMakerHost);
    return QStringLiteral("http://") + host + path;
}

QString Shared::playerPage(const QString& path) const
{
    const QString host = services_.settings->readOr(kSettingsApp, kWebSection, kKeyPlayerHost,
                                                    kDefaultPlayerHost);
    return QStringLiteral("http://") + host + path;
}

MsgAnswer Shared::message(const QString& text) const
{
    return ask(text, MsgButtons::Ok);
}

MsgAnswer Shared::ask(const QString& text, MsgButtons buttons, MsgIcon icon,
                      const QString& title) const
{
    // An empty title falls back to the application title.
    return services_.messages->show(text, title.isEmpty() ? kAppTitle : title, buttons, icon);
}

bool Shared::deleteFile(const QString& path) const
{
    return QFile::remove(hostPath(path));
}

QString Shared::setting(const QString& key) const
{
    return services_.settings->read(kSettingsApp, kSettingsSection, key);
}

void Shared::setSetting(const QString& key, const QString& value) const
{
    services_.settings->write(kSettingsApp, kSettingsSection, key, value);
}

}  // namespace vt
