/*
 * Temp Disk menu handler. Each of the three items picks a drive root, ticks only that root and
 * writes it both to the conversion state and to the drive-letter setting. Start-up calls tickFor
 * alone, so the stored root is ticked without being written back.
 */
#include "app/TempDiskMenu.h"

#include "core/AppConstants.h"
#include "core/ConversionState.h"
#include "platform/Shared.h"

#include <QAction>

namespace vt {

TempDiskMenu::TempDiskMenu(const Items& items, ConversionState& state, Shared& shared)
    : items_(items), state_(state), shared_(shared)
{
}

void TempDiskMenu::tickFor(const QString& root)
{
    items_.cdisk->setChecked(root == QStringLiteral("C:\\"));
    items_.ddisk->setChecked(root == QStringLiteral("D:\\"));
    items_.zdisk->setChecked(root == QStringLiteral("Z:\\"));
}

void TempDiskMenu::choose(const QString& root)
{
    tickFor(root);
    state_.TempDrive = root;
    shared_.setSetting(kKeyDriveLetter, root);
}

void TempDiskMenu::cdisk_Click() { choose(QStringLiteral("C:\\")); }
void TempDiskMenu::ddisk_Click() { choose(QStringLiteral("D:\\")); }
void TempDiskMenu::zdisk_Click() { choose(QStringLiteral("Z:\\")); }

}  // namespace vt
