/*
 * Handles the three Open commands, each catching the control's RuntimeError as a generic error. A
 * DVD title is selected and configured through DvdTitleOpening; then its length is checked and its
 * number is stored in TitleIndex. A movie file comes from the Open dialog and is loaded into the
 * preview. Both routes end in showContentQuestion, which sets the three content boxes.
 */
#include "dvd/SourceOpening.h"

#include "core/ConversionState.h"
#include "core/DvdTitle.h"
#include "core/WizardSteps.h"
#include "dvd/DvdTitleOpening.h"
#include "platform/CheckBox.h"
#include "platform/PreviewPlayer.h"
#include "platform/RippingControl.h"
#include "platform/RuntimeError.h"
#include "platform/Shared.h"

#include <QAction>
#include <QLabel>
#include <cmath>
#include <limits>

namespace vt {

namespace {
constexpr int kErrOverflow = 6;

// Said once the title's settings are sent; it stays in the ripping control's status line,
// under the content question, until "Action" shows the control's own status there.
const QString kPreviewHint = QStringLiteral(
    "Make sure the DVD plays in the Preview Window when hitting 'Action'. Choose Extra Features "
    "from the DVD Menu.");
const QString kLongTitleWarning = QStringLiteral(
    "Warning. The movie you picked is longer than 100 minutes. The final movie file may not fit "
    "on a 128 Mb memorycard.");
}  // namespace

const QString SourceOpening::kMovieFilter =
    QStringLiteral("Movies (*.avi;*.mpg;*.mpeg;*.asf;*.dv)|*.avi;*.mpg;*.mpeg;*.asf;*.dv");

double roundHalfEven(double seconds)
{
    const double lower = std::floor(seconds);
    const double fraction = seconds - lower;
    if (fraction > 0.5)
        return lower + 1;
    if (fraction < 0.5)
        return lower;
    // An exact half goes to whichever of lower and lower + 1 is even: 6001.5 has the odd lower
    // 6001 and gives 6002.
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

bool isLongTitle(double seconds)
{
    // 6000 seconds is 100 minutes: 6000.4 rounds to 6000 and is not long, while 6000.6 rounds to
    // 6001 and is.
    return roundHalfEven(seconds) > 6000;
}

int16_t titleNumber(const QString& dvdPath)
{
    const std::optional<int> number = titleIndexOf(dvdPath);
    if (!number)
        throw RuntimeError(kErrInvalidProcedureCall, "the source path holds no title digit");
    if (*number > std::numeric_limits<int16_t>::max())
        throw RuntimeError(kErrOverflow, "the title number does not fit");
    return int16_t(*number);
}

SourceOpening::SourceOpening(const Controls& controls, DvdTitleOpening& opening,
                             WizardSteps& wizard, ConversionState& state, Shared& shared,
                             FileDialogs& dialogs)
    : c_(controls), opening_(opening), wizard_(wizard), state_(state), shared_(shared),
      dialogs_(dialogs)
{
}

void SourceOpening::Pushbutton1_Click()
{
    ConversionState& st = state_;
    try {
        // SourceType is compared as text; any value other than DVD or CD opens a movie file from
        // TempDrive.
        if (st.SourceType == QLatin1String("DVD")) {
            openDvdTitle();
        } else if (st.SourceType == QLatin1String("CD")) {
            openMovieFile(st.CDDrive);
        } else {
            // The options item stays disabled for a movie file, while openDvdTitle enables it once
            // the settings are sent.
            c_.options->setEnabled(false);
            openMovieFile(st.TempDrive);
        }
    } catch (const RuntimeError&) {
        wizard_.GenericError();
    }
}

void SourceOpening::MenuDVDopen_Click()
{
    try {
        state_.SourceType = QStringLiteral("DVD");
        openDvdTitle();
    } catch (const RuntimeError&) {
        wizard_.GenericError();
    }
}

void SourceOpening::menuopen_Click()
{
    try {
        // The quality question shows behind the dialog.
        wizard_.show(WizardStage::QualityBehindOpen);
        c_.options->setEnabled(false);
        openMovieFile(state_.TempDrive);
    } catch (const RuntimeError&) {
        wizard_.GenericError();
    }
}

void SourceOpening::openDvdTitle()
{
    ConversionState& st = state_;
    RippingControl& x = *c_.x;

    // On cancel, chooseTitle has already reset the wizard and set the message, so nothing further
    // runs here.
    if (!opening_.chooseTitle(c_.y))
        return;
    opening_.sendOpenSettings();
    c_.options->setEnabled(true);
    c_.advanced->setEnabled(true);

    // The title selection was a window of its own: the main window takes the focus back.
    c_.window->activateWindow();
    c_.Label1->setText(kPreviewHint);
    c_.Label17->setText(kPreviewHint);

    x.LoadTitleInfo();
    if (isLongTitle(x.TitleLength())) {
        c_.Label1->setText(kLongTitleWarning);
        // The answer is ignored: the warning does not stop the opening.
        shared_.ask(kLongTitleWarning, MsgButtons::Ok, MsgIcon::Exclamation);
    }

    showContentQuestion(true);
    // TitleIndex is set last. A path without a title digit throws here after the content question
    // is already showing, and the Open handler then reports a generic error.
    st.TitleIndex = titleNumber(st.DVDPath);
}

void SourceOpening::openMovieFile(const QString& initialFolder)
{
    ConversionState& st = state_;
    st.InputFile = dialogs_.showOpen(initialFolder, kMovieFilter);
    // An empty name from the dialog counts as cancelled.
    if (st.InputFile.isEmpty()) {
        wizard_.SetdefaultUI();
        return;
    }
    c_.y->setVisible(true);
    c_.y->setURL(st.InputFile);
    showContentQuestion(false);
}

void SourceOpening::showContentQuestion(bool dvdTitle)
{
    wizard_.show(WizardStage::ContentQuestion);
    // In this order: each box that changes state runs its own click handling on the way.
    c_.OptionHome->setValue(!dvdTitle);
    c_.OptionTV->setValue(false);
    c_.OptionFilm->setValue(dvdTitle);
}

}  // namespace vt
