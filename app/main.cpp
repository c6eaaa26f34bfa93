// Vantoria: turns DVD titles and movie files into small videos for mobile phones.
#include "app/Main.h"
#include "platform/DriveMap.h"
#include "platform/DvdRippingControl.h"
#include "platform/QtPreviewPlayer.h"
#include "platform/RealDialogs.h"
#include "platform/RealServices.h"
#include "platform/SettingsStore.h"
#include "platform/SystemTools.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    // The preview plays through Qt's FFmpeg back end.
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    // The back-end variable is set before QApplication and any media object exist, so the
    // multimedia module reads it when it starts.
    QApplication app(argc, argv);

    // The settings store comes first, because the drive map and the registry are built from it.
    vt::SettingsStore settings(vt::SettingsStore::defaultFolder());
    vt::DriveMap drives(settings);
    vt::RealMessageBoxes messages;
    vt::XdgDesktopFolder desktop;
    vt::RealFileDialogs dialogs(drives, desktop);
    vt::RealBrowser browser;
    vt::DriveMapList driveList(drives);
    vt::RealProcess process;
    vt::QtPreviewPlayer player(drives);  // made before the window, which takes its area
    vt::DvdRippingControl ripper(drives);
    vt::SettingsRegistry registry(settings);
    vt::ProcessLauncher launcher;

    // Services holds plain pointers to the locals above. They stay valid because the window is
    // declared after them and is destroyed before them.
    vt::Services services;
    services.messages = &messages;
    services.dialogs = &dialogs;
    services.browser = &browser;
    services.settings = &settings;
    services.drives = &drives;
    services.driveList = &driveList;
    services.desktop = &desktop;
    services.process = &process;
    services.player = &player;
    services.ripper = &ripper;
    services.registry = &registry;
    services.launcher = &launcher;
    // The converter library is looked for next to the executable, not on the loader's search path.
    services.converterLibrary = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libstep2.so"));

    vt::Main window(services);
    window.load();
    window.show();
    // The event loop's result becomes the process exit code.
    return app.exec();
}
