/*
 * Opens the ripping control's own settings windows for two DVD menu items and turns any
 * RuntimeError from the control into a message instead of an exception. Each click goes through
 * showWindow. That method runs the given lambda against the control, shows kWindowFailed and
 * answers false when the lambda throws. advanced_Click walks the user through two windows in turn,
 * each preceded by its own instruction message.
 */
#include "dvd/DvdSettingsItems.h"

#include "platform/RippingControl.h"
#include "platform/RuntimeError.h"
#include "platform/Shared.h"

namespace vt {

const QString DvdSettingsItems::kResetFirst = QStringLiteral(
    "To reset all settings: Choose 'Default' and then 'OK' in the next window that will open...");
const QString DvdSettingsItems::kResetSecond =
    QStringLiteral("Now choose 'Default' and 'OK' again in the next window..");
const QString DvdSettingsItems::kResetDone =
    QStringLiteral("All settings are back to normal. Please press 'Action' to start.");
const QString DvdSettingsItems::kWindowFailed =
    QStringLiteral("The DVD settings window could not be opened. Please try again.");

DvdSettingsItems::DvdSettingsItems(RippingControl& x, Shared& shared) : x_(x), shared_(shared) {}

template <typename Show>
bool DvdSettingsItems::showWindow(Show show)
{
    try {
        show(x_);
        return true;
    } catch (const RuntimeError&) {
        shared_.message(kWindowFailed);
        return false;
    }
}

void DvdSettingsItems::MenuExtraFeatures_Click()
{
    // The answer is ignored here: with a single window there is no later step to skip.
    showWindow([](RippingControl& x) { x.ShowExtraFeatures(); });
}

void DvdSettingsItems::advanced_Click()
{
    // The last message would claim a reset that did not happen when a window failed: the
    // walk-through ends at the failure instead.
    shared_.message(kResetFirst);
    if (!showWindow([](RippingControl& x) { x.ShowSettings(); }))
        return;
    shared_.message(kResetSecond);
    if (!showWindow([](RippingControl& x) { x.ShowExtraFeatures(); }))
        return;
    shared_.message(kResetDone);
}

}  // namespace vt
