#include "dvd/DvdSettingsItems.h"

#include "app/Main.h"
#include "app/Shared.h"
#include "platform/RippingControl.h"
#include "platform/RuntimeError.h"

#include <QAction>

namespace vt {

const QString DvdSettingsItems::kResetFirst = QStringLiteral(
    "To reset all settings: Choose 'Default' and then 'OK' in the next window that will open...");
const QString DvdSettingsItems::kResetSecond =
    QStringLiteral("Now choose 'Default' and 'OK' again in the next window..");
const QString DvdSettingsItems::kResetDone =
    QStringLiteral("All settings are back to normal. Please press 'Action' to start.");
const QString DvdSettingsItems::kWindowFailed =
    QStringLiteral("The DVD settings window could not be opened. Please try again.");

DvdSettingsItems::DvdSettingsItems(Main& main) : m_(main) {}

void DvdSettingsItems::connectHandlers()
{
    QObject::connect(m_.MenuExtraFeatures, &QAction::triggered, [this] { MenuExtraFeatures_Click(); });
    QObject::connect(m_.advanced, &QAction::triggered, [this] { advanced_Click(); });
}

template <typename Show>
bool DvdSettingsItems::showWindow(Show show)
{
    try {
        show(*m_.x);
        return true;
    } catch (const RuntimeError&) {
        m_.shared().message(kWindowFailed);
        return false;
    }
}

void DvdSettingsItems::MenuExtraFeatures_Click()
{
    showWindow([](RippingControl& x) { x.ShowExtraFeatures(); });
}

void DvdSettingsItems::advanced_Click()
{
    // The last message would claim a reset that did not happen when a window failed: the
    // walk-through ends at the failure instead.
    m_.shared().message(kResetFirst);
    if (!showWindow([](RippingControl& x) { x.ShowSettings(); }))
        return;
    m_.shared().message(kResetSecond);
    if (!showWindow([](RippingControl& x) { x.ShowExtraFeatures(); }))
        return;
    m_.shared().message(kResetDone);
}

}  // namespace vt
