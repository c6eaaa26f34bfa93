/*
 * Gives each test a main window wired to scripted services, with a real settings store and drive
 * map kept in the fixture's temporary folder. The constructor builds the store, maps drive C to a
 * folder there, then fills the Services bundle. build() makes the window from that bundle, and
 * start() also runs its load. store, stored and mapDrive all go through the same store the window
 * is given.
 */
#include "tests/support/WindowFixture.h"

#include "core/AppConstants.h"

#include <QDir>

namespace vt::testing {

WindowFixture::WindowFixture()
{
    settings = std::make_unique<SettingsStore>(tmp.filePath(QStringLiteral("config")));
    // Drive "C" is a folder of the temporary directory, so nothing touches the real home.
    QDir().mkpath(tmp.filePath(QStringLiteral("c")));
    settings->write(kSettingsApp, QStringLiteral("Drives"), QStringLiteral("C"), tmp.filePath(QStringLiteral("c")));
    // The drive map takes the settings store, so the store has to be made first; drive C is
    // already written by then.
    drives = std::make_unique<DriveMap>(*settings, tmp.filePath(QStringLiteral("sysroot")));
    QDir().mkpath(tmp.filePath(QStringLiteral("desktop")));
    desktop.folder = tmp.filePath(QStringLiteral("desktop"));

    // Services holds plain pointers to fixture members. window is declared last, so it is
    // destroyed before everything it points to.
    services.messages = &messages;
    services.dialogs = &dialogs;
    services.browser = &browser;
    services.settings = settings.get();
    services.drives = drives.get();
    services.driveList = &driveList;
    services.desktop = &desktop;
    services.process = &process;
    services.player = &player;
    services.ripper = &ripper;
    services.registry = &registry;
    services.launcher = &launcher;
}

WindowFixture::~WindowFixture() = default;

Main& WindowFixture::build()
{
    // A second call replaces the earlier window.
    window = std::make_unique<Main>(services);
    return *window;
}

Main& WindowFixture::start()
{
    build();
    window->load();
    return *window;
}

void WindowFixture::store(const QString& key, const QString& value)
{
    settings->write(kSettingsApp, kSettingsSection, key, value);
}

QString WindowFixture::stored(const QString& key) const
{
    return settings->read(kSettingsApp, kSettingsSection, key);
}

QString WindowFixture::mapDrive(QChar letter, const QString& folderName)
{
    const QString folder = tmp.filePath(folderName);
    QDir().mkpath(folder);
    settings->write(kSettingsApp, QStringLiteral("Drives"), QString(letter), folder);
    return folder;
}

}  // namespace vt::testing
