#pragma once
// DVD > "Extra Features" and DVD > "Reset All": the ripping control's own settings windows.
#include <QString>

namespace vt {

class RippingControl;
class Shared;

class DvdSettingsItems {
public:
    DvdSettingsItems(RippingControl& x, Shared& shared);

    void MenuExtraFeatures_Click();
    void advanced_Click();

    static const QString kResetFirst;
    static const QString kResetSecond;
    static const QString kResetDone;
    static const QString kWindowFailed;

private:
    // Runs one of the control's settings windows; tells the user and answers false when the
    // control could not show it.
    template <typename Show>
    bool showWindow(Show show);

    RippingControl& x_;
    Shared& shared_;
};

}  // namespace vt
