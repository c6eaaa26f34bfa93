/*
 * Starts a conversion from the wizard's Action button and from its test and step-two-only
 * variants. Action_Click first settles the output file, possibly through the save dialog. It then
 * either starts the ripping control for a DVD source or hands the input file to step 2 by clicking
 * its Execute button. The ripping path reads the drive status once and, if the status is empty,
 * stops and waits on Timer5 instead. Run-time failures thrown along the way, including a cancelled
 * save dialog, end in the wizard's GenericError.
 */
#include "dvd/ConversionStart.h"

#include "core/ConversionState.h"
#include "core/WizardSteps.h"
#include "platform/PreviewPlayer.h"
#include "platform/RippingControl.h"
#include "platform/RuntimeError.h"
#include "platform/Shared.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace vt {

const QString ConversionStart::kSaveFilter = QStringLiteral("Movie (*.avi;)|*.avi;");

// Keeps references only, so the controls, wizard, state, shared helpers and dialogs must outlive
// this object.
ConversionStart::ConversionStart(const Controls& controls, WizardSteps& wizard,
                                 ConversionState& state, Shared& shared, FileDialogs& dialogs)
    : c_(controls), wizard_(wizard), state_(state), shared_(shared), dialogs_(dialogs)
{
}

void ConversionStart::Action_Click()
{
    try {
        if (!settleOutputFile())
            return;
        // Disabled before either start, so a second press cannot begin another run while this one
        // is set up.
        c_.Action->setEnabled(false);
        if (state_.SourceType == QLatin1String("DVD"))
            startExtraction();
        else
            startEncoding();
    } catch (const RuntimeError&) {
        wizard_.GenericError();
    }
}

bool ConversionStart::settleOutputFile()
{
    Shared& sh = shared_;
    const QString myVideo = sh.onDesktop(QStringLiteral("My Video.avi"));
    if (!sh.fileexist(myVideo))
        return true;  // the output file stays what it was
    const MsgAnswer answer = sh.ask(
        QStringLiteral("A file called 'My Video.avi' already exists. Do you want to overwrite it?"),
        MsgButtons::YesNoCancel, MsgIcon::Exclamation, QStringLiteral("Warning"));
    switch (answer) {
    case MsgAnswer::Yes:
        // Gone before anything starts, even if the conversion then fails.
        if (!sh.deleteFile(myVideo))
            throw RuntimeError(kErrPermissionDenied, "the old output file cannot be deleted");
        state_.OutputFile = myVideo;
        return true;
    case MsgAnswer::No:
        // No lets the user pick another name; a cancelled dialog throws kErrCancel, which reaches
        // Action_Click's catch.
        chooseOutputFile();
        return true;
    // Cancel, or any other answer, returns the wizard to its first question and reports false, so
    // Action_Click starts nothing.
    default:
        wizard_.SetdefaultUI();
        return false;
    }
}

void ConversionStart::chooseOutputFile()
{
    ConversionState& st = state_;
    c_.Label1->setText(QStringLiteral("Save the new file as..."));
    st.OutputFile = showSave(QStringLiteral("My Video 2"));
    // An existing name is followed by only one more dialog, and that dialog's answer is kept as it
    // is.
    if (shared_.fileexist(st.OutputFile)) {
        shared_.message(QStringLiteral("Error. A file with that name also exists in that location !"));
        st.OutputFile = showSave(QStringLiteral("Type a name"));
    }
}

QString ConversionStart::showSave(const QString& proposedName)
{
    const std::optional<QString> chosen = dialogs_.showSave(proposedName, kSaveFilter);
    // An empty optional means the dialog was dismissed; throwing here unwinds to the click
    // handler's catch.
    if (!chosen)
        throw RuntimeError(kErrCancel, "Cancel was selected");
    return *chosen;
}

void ConversionStart::startExtraction()
{
    ConversionState& st = state_;
    RippingControl& x = *c_.x;
    // A whole-movie choice clears any earlier range before the status is read and the rip starts.
    if (st.WholeMovie)
        x.ResetRange();
    // Reading the status checks the disc in the drive, so it is read once.
    const QString status = x.Status();
    c_.Label17->setText(status);
    c_.Label1->setText(QStringLiteral("Step 1 of 2. Extracting DVD..."));
    c_.options->setEnabled(false);
    c_.y->close();
    c_.Pushbutton3->show();
    c_.Action->hide();
    // A non-empty status lets the rip go on, with the start time set before StartRip so the rip
    // begins there.
    if (!status.isEmpty()) {
        x.SetStartTime(st.StartSeconds);
        c_.Label_TopMessage->setText(QStringLiteral("Working...Please wait."));
        x.StartRip();
        return;
    }
    // The disc was changed since the title was chosen: Timer5 lets the user confirm it again.
    x.StopRip();
    c_.Timer5->start();
    c_.Pushbutton1->show();
    c_.Pushbutton1->setEnabled(false);
    c_.Pushbutton3->hide();
    c_.Action->hide();
    c_.Label17->setText(x.Status());
    c_.Label1->setText(QStringLiteral("A new DVD disc was inserted. Please verify the title once more."));
}

void ConversionStart::startEncoding()
{
    c_.y->close();
    c_.txt_input_file->setText(state_.InputFile);
    c_.Label1->setText(QStringLiteral("Conversion is running.."));
    c_.cmd_execute->click();  // returns when step 2 is over
}

void ConversionStart::test_Click()
{
    try {
        RippingControl& x = *c_.x;
        x.SetStartTime(900);     // minute 15 ...
        x.SetFrameCount(1800);   // ... to minute 16, at 30 frames a second
        c_.Label17->setText(x.Status());
        c_.Pushbutton3->show();
        c_.Action->hide();
        c_.Label1->setText(QStringLiteral("Test Run. Step 1 of 2. Only one random minute will be converted."));
        // No overwrite question is asked here, unlike in Action_Click, so an existing Test.avi on
        // the Desktop is simply named as the output.
        state_.OutputFile = shared_.onDesktop(QStringLiteral("Test.avi"));
        c_.y->close();
        c_.Label_TopMessage->setText(QStringLiteral("Test Run...Please wait."));
        x.StartRip();
    } catch (const RuntimeError&) {
        wizard_.GenericError();
    }
}

void ConversionStart::step2only_Click()
{
    ConversionState& st = state_;
    // Step 2 alone needs the input file from an earlier extraction; without it, only a message is
    // shown and nothing else changes.
    if (!shared_.fileexist(st.InputFile)) {
        // Names C:\ whatever the temporary drive is.
        shared_.message(QStringLiteral(
            "There's nothing to convert. No temporary file 'temp.mpg' found in your C:\\ directory"));
        return;
    }
    st.OutputFile = shared_.onDesktop(QStringLiteral("Saved Video.avi"));
    c_.Label1->setText(QStringLiteral("Step 2 is running.."));
    c_.cmd_execute->click();  // returns when step 2 is over
}

}  // namespace vt
