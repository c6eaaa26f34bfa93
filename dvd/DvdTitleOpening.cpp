/*
 * Takes the ripping control through title selection and then the settings for an opened DVD title.
 * The chosen path and the intermediate file's name are kept in the shared conversion state.
 */
#include "dvd/DvdTitleOpening.h"

#include "core/ConversionState.h"
#include "core/WizardSteps.h"
#include "platform/PreviewPlayer.h"
#include "platform/RippingControl.h"

#include <QLabel>

namespace vt {

DvdTitleOpening::DvdTitleOpening(QLabel* label1, WizardSteps& wizard, ConversionState& state,
                                 RippingControl& x)
    : label1_(label1), wizard_(wizard), state_(state), x_(x)
{
}

bool DvdTitleOpening::chooseTitle(PreviewPlayer* preview)
{
    x_.InitSource();
    x_.SelectTitle();
    state_.DVDPath = x_.SourcePath();
    if (preview)
        preview->setURL(state_.DVDPath);
    if (!state_.DVDPath.isEmpty())
        return true;
    wizard_.SetdefaultUI();
    label1_->setText(QStringLiteral("Open DVD cancelled. Please start again."));
    return false;
}

void DvdTitleOpening::sendOpenSettings()
{
    // SetRipFile gets the same intermediate path that the encoding later takes from InputFile as
    // its input, so the two steps meet at one file.
    state_.InputFile = state_.TempFile();
    x_.SetRipFile(state_.InputFile);
    x_.SetConfigMode(dvdopen::kConfigMode);
    x_.ResetRange();
    x_.SetAspect(dvdopen::kAspect);
    sendPictureSettings();
}

void DvdTitleOpening::sendPictureSettings()
{
    x_.SetConfigFlag(dvdopen::kConfigFlag);
    x_.SetConfigValue1(dvdopen::kConfigValue1);
    x_.SetConfigValue2(dvdopen::kConfigValue2);
}

}  // namespace vt
