#pragma once
// Builds the main window with scripted services and a settings store in a temporary folder.
#include "app/Main.h"
#include "platform/DriveMap.h"
#include "platform/Scripted.h"
#include "platform/SettingsStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace vt::testing {

class WindowFixture : public ::testing::Test {
protected:
    WindowFixture();
    ~WindowFixture() override;

    // Builds the window in its design state (no Load yet).
    Main& build();
    // Builds the window and runs its Load handler, as the program does at start.
    Main& start();

    // A stored setting of the program (application "DORUDUDO", section "TempDisk").
    void store(const QString& key, const QString& value);
    QString stored(const QString& key) const;

    // Maps drive letter `letter` to a folder of the temporary directory (created).
    QString mapDrive(QChar letter, const QString& folderName);

    QTemporaryDir tmp;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<DriveMap> drives;
    ScriptedMessageBoxes messages;
    ScriptedFileDialogs dialogs;
    ScriptedBrowser browser;
    ScriptedDesktopFolder desktop;
    ScriptedDriveList driveList;
    ScriptedProcess process;
    ScriptedPlayer player;
    ScriptedRippingControl ripper;
    ScriptedRegistry registry;
    ScriptedLauncher launcher;
    Services services;
    std::unique_ptr<Main> window;
};

}  // namespace vt::testing
