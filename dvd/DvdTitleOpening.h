#pragma once
// The steps with the ripping control that the DVD open and the restart after a disc change
// share: the title selection with its cancelled branch, and the settings sent for the title.
class QLabel;

namespace vt {

class PreviewPlayer;
class RippingControl;
class WizardSteps;
struct ConversionState;

// The values that the open sequence sends. This program's control copies the title's MPEG data
// as it is; the values keep the sequence that the window has always sent.
namespace dvdopen {
inline constexpr int kConfigMode = 5;
inline constexpr int kAspect = 0;
inline constexpr int kConfigFlag = 1;
inline constexpr int kConfigValue1 = 320;
inline constexpr int kConfigValue2 = 320;
}  // namespace dvdopen

class DvdTitleOpening {
public:
    DvdTitleOpening(QLabel* label1, WizardSteps& wizard, ConversionState& state, RippingControl& x);

    // InitSource and the control's title selection; `DVDPath` becomes the chosen title's path
    // and, with a preview given, the preview's address (also when empty). False when the
    // selection was cancelled: the wizard is back at its first question, and says so.
    bool chooseTitle(PreviewPlayer* preview);
    // The DVD open's settings for the chosen title, `InputFile` the intermediate file.
    void sendOpenSettings();
    // The three settings that the restart sends again.
    void sendPictureSettings();

private:
    QLabel* label1_;
    WizardSteps& wizard_;
    ConversionState& state_;
    RippingControl& x_;
};

}  // namespace vt
