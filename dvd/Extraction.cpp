#include "dvd/Extraction.h"

#include "core/ConversionState.h"
#include "core/WizardSteps.h"
#include "dvd/DvdTitleOpening.h"
#include "platform/PreviewPlayer.h"
#include "platform/ProgressBar.h"
#include "platform/RippingControl.h"
#include "platform/RuntimeError.h"
#include "platform/Shared.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace vt {

const QString Extraction::kStopQuestion =
    QStringLiteral("You pressed 'Stop' early. Do you want me to encode  the partly extracted movie ?");
const QString Extraction::kNotReady =
    QStringLiteral("The DVD drive did not get ready. Please try again.");

Extraction::Extraction(const Controls& controls, DvdTitleOpening& opening, WizardSteps& wizard,
                       ConversionState& state, Shared& shared)
    : c_(controls), opening_(opening), wizard_(wizard), state_(state), shared_(shared)
{
}

void Extraction::newExtraction()
{
    if (declined_)
        state_.EncodeAfterRip = true;
    declined_ = false;
    handedOver_ = false;
}

void Extraction::x_Progress(double percent)
{
    // Each step may fail on its own; a failed step is skipped and the next one runs.
    QString status = c_.Label17->text();
    bool statusRead = false;
    try {
        status = c_.x->Status();
        statusRead = true;
    } catch (const RuntimeError&) {
    }
    const bool completed = percent == 100.0 || status.contains(QStringLiteral("Done"));
    // Once step 2 has taken the extraction over, a further completion report of it changes
    // nothing: the window stays as step 2 left it.
    if (completed && handedOver_)
        return;

    if (statusRead)
        c_.Label17->setText(status);
    c_.prog->setMin(0.0f);
    c_.prog->setMax(100.0f);
    c_.prog->setValue(static_cast<float>(percent));  // a refused value leaves the bar as it was
    if (!completed)
        return;

    ConversionState& s = state_;
    s.ConvertStep = ConversionStep::Extracted;
    c_.Label1->setText(QStringLiteral("Now the last step. Encoding for mobile phone. Please wait..."));
    if (s.EncodeAfterRip)
        c_.Timer1->start();
    else
        c_.Label1->setText(QStringLiteral("Please select a file"));
}

void Extraction::x_ExtractionFailed()
{
    // Nothing was extracted that step 2 could take: the window goes back to the source question
    // at once, "Open" and the DVD menu usable and "Stop" gone, so no question about a partly
    // extracted movie can follow. The control's reason, which the last progress report put
    // into the status line above, stays there.
    wizard_.SetdefaultUI();
}

void Extraction::Timer1_Timer()
{
    c_.Timer1->stop();
    // The Stop question decides first: a completion that came while it is open waits for the
    // answer (No switches the timer off).
    if (asking_) {
        c_.Timer1->start();
        return;
    }
    // Step 2 disables its button while it runs: a tick inside step 2 starts nothing.
    if (inStep2_ || !c_.cmd_execute->isEnabled())
        return;
    handedOver_ = true;
    inStep2_ = true;
    bool failed = false;
    try {
        c_.cmd_execute->click();
    } catch (const std::exception&) {
        failed = true;
    }
    inStep2_ = false;
    // Completion reports that came in while step 2 ran leave no armed timer behind.
    c_.Timer1->stop();
    if (failed)
        recoverFromStep2Failure();
}

void Extraction::recoverFromStep2Failure()
{
    wizard_.GenericError();
    c_.Phone->setEnabled(true);
    c_.cmd_cancel->hide();
    c_.cmd_cancel->setEnabled(false);
    c_.cmd_execute->setEnabled(true);
    c_.Sharp_Option->setEnabled(true);
    c_.Smooth_Option->setEnabled(true);
    c_.Action->setEnabled(true);
}

void Extraction::Pushbutton3_Click()
{
    // A stop that fails leaves the extraction running; the answer still decides what its
    // completion does.
    stopRip(*c_.x);
    asking_ = true;
    const MsgAnswer answer = shared_.ask(kStopQuestion, MsgButtons::YesNo);
    asking_ = false;
    if (answer == MsgAnswer::Yes) {
        state_.EncodeAfterRip = true;
    } else {
        c_.Phone->setEnabled(true);
        wizard_.SetdefaultUI();
        state_.EncodeAfterRip = false;
        declined_ = true;
        // A completion that came in while the question was open hands nothing over either.
        c_.Timer1->stop();
    }
    c_.Pushbutton1->show();
    c_.Pushbutton3->hide();
}

bool Extraction::waitUntilReady()
{
    QElapsedTimer waited;
    waited.start();
    while (c_.x->ReadyState() != 1) {
        if (waited.elapsed() >= readyWaitMs_)
            return false;
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void Extraction::Timer5_Timer()
{
    c_.Timer5->stop();
    ConversionState& s = state_;
    try {
        RippingControl& x = *c_.x;
        if (!opening_.chooseTitle(nullptr))
            return;
        x.SetSourcePath(s.DVDPath);
        opening_.sendPictureSettings();
        s.InputFile = s.TempFile();
        x.SetRipFile(s.InputFile);
        x.ResetRange();
        x.SetTitleIndex(s.TitleIndex);
        if (!waitUntilReady()) {
            wizard_.GenericError();
            c_.Label1->setText(kNotReady);
            return;
        }
        c_.y->close();
        c_.Pushbutton3->show();
        c_.Pushbutton3->setEnabled(true);
        c_.Pushbutton3->raise();  // over the disabled "Open" that shares its place
        c_.Label1->setText(QStringLiteral("Extracting DVD. Step 1 of 2."));
        c_.Label_TopMessage->setText(QStringLiteral("Working...Please wait."));
        newExtraction();
        x.StartRip();
    } catch (const RuntimeError&) {
        wizard_.GenericError();
    }
}

}  // namespace vt
