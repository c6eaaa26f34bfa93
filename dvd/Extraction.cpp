#include "dvd/Extraction.h"

#include "app/Main.h"
#include "app/Shared.h"
#include "app/Wizard.h"
#include "platform/PreviewPlayer.h"
#include "platform/ProgressBar.h"
#include "platform/RippingControl.h"
#include "platform/RuntimeError.h"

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

Extraction::Extraction(Main& main) : m_(main) {}

void Extraction::connectHandlers()
{
    // The ripping control outlives the window: the window is the connection's context.
    QObject::connect(m_.x, &RippingControl::Progress, &m_, [this](double p) { x_Progress(p); });
    QObject::connect(m_.x, &RippingControl::ExtractionFailed, &m_, [this] { x_ExtractionFailed(); });
    QObject::connect(m_.Timer1, &QTimer::timeout, [this] { Timer1_Timer(); });
    QObject::connect(m_.Timer5, &QTimer::timeout, [this] { Timer5_Timer(); });
    QObject::connect(m_.Pushbutton3, &QPushButton::clicked, [this] { Pushbutton3_Click(); });
    // "Action" and "Test Run" start the extractions that the progress reports then belong to.
    QObject::connect(m_.Action, &QPushButton::clicked, [this] { newExtraction(); });
    QObject::connect(m_.test, &QAction::triggered, [this] { newExtraction(); });
}

void Extraction::newExtraction()
{
    if (declined_)
        m_.state().EncodeAfterRip = true;
    declined_ = false;
    handedOver_ = false;
}

void Extraction::x_Progress(double percent)
{
    // Each step may fail on its own; a failed step is skipped and the next one runs.
    QString status = m_.Label17->text();
    bool statusRead = false;
    try {
        status = m_.x->Status();
        statusRead = true;
    } catch (const RuntimeError&) {
    }
    const bool completed = percent == 100.0 || status.contains(QStringLiteral("Done"));
    // Once step 2 has taken the extraction over, a further completion report of it changes
    // nothing: the window stays as step 2 left it.
    if (completed && handedOver_)
        return;

    if (statusRead)
        m_.Label17->setText(status);
    m_.prog->setMin(0.0f);
    m_.prog->setMax(100.0f);
    m_.prog->setValue(static_cast<float>(percent));  // a refused value leaves the bar as it was
    if (!completed)
        return;

    ConversionState& s = m_.state();
    s.ConvertStep = 1;
    m_.Label1->setText(QStringLiteral("Now the last step. Encoding for mobile phone. Please wait..."));
    if (s.EncodeAfterRip)
        m_.Timer1->start();
    else
        m_.Label1->setText(QStringLiteral("Please select a file"));
}

void Extraction::x_ExtractionFailed()
{
    // Nothing was extracted that step 2 could take: the window goes back to the source question
    // at once, "Open" and the DVD menu usable and "Stop" gone, so no question about a partly
    // extracted movie can follow. The control's reason, which the last progress report put
    // into the status line above, stays there.
    m_.wizard().SetdefaultUI();
}

void Extraction::Timer1_Timer()
{
    m_.Timer1->stop();
    // The Stop question decides first: a completion that came while it is open waits for the
    // answer (No switches the timer off).
    if (asking_) {
        m_.Timer1->start();
        return;
    }
    // Step 2 disables its button while it runs: a tick inside step 2 starts nothing.
    if (inStep2_ || !m_.cmd_execute->isEnabled())
        return;
    handedOver_ = true;
    inStep2_ = true;
    int failure = 0;
    try {
        m_.cmd_execute->click();
    } catch (const RuntimeError& e) {
        failure = e.number() ? e.number() : kErrInvalidProcedureCall;
    } catch (const std::exception&) {
        failure = kErrInvalidProcedureCall;
    }
    inStep2_ = false;
    // Completion reports that came in while step 2 ran leave no armed timer behind.
    m_.Timer1->stop();
    if (failure)
        recoverFromStep2Failure(failure);
}

void Extraction::recoverFromStep2Failure(int number)
{
    m_.wizard().GenericError(QStringLiteral("Timer1_Timer()"), number);
    m_.Phone->setEnabled(true);
    m_.cmd_cancel->hide();
    m_.cmd_cancel->setEnabled(false);
    m_.cmd_execute->setEnabled(true);
    m_.Sharp_Option->setEnabled(true);
    m_.Smooth_Option->setEnabled(true);
    m_.Action->setEnabled(true);
}

void Extraction::Pushbutton3_Click()
{
    // A stop that fails leaves the extraction running; the answer still decides what its
    // completion does.
    try {
        m_.x->StopRip();
    } catch (const RuntimeError&) {
    }
    asking_ = true;
    const MsgAnswer answer = m_.shared().ask(kStopQuestion, MsgButtons::YesNo);
    asking_ = false;
    if (answer == MsgAnswer::Yes) {
        m_.state().EncodeAfterRip = true;
    } else {
        m_.Phone->setEnabled(true);
        m_.wizard().SetdefaultUI();
        m_.state().EncodeAfterRip = false;
        declined_ = true;
        // A completion that came in while the question was open hands nothing over either.
        m_.Timer1->stop();
    }
    m_.Pushbutton1->show();
    m_.Pushbutton3->hide();
}

bool Extraction::waitUntilReady()
{
    QElapsedTimer waited;
    waited.start();
    while (m_.x->ReadyState() != 1) {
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
    m_.Timer5->stop();
    ConversionState& s = m_.state();
    try {
        RippingControl& x = *m_.x;
        x.InitSource();
        x.SelectTitle();
        s.DVDPath = x.SourcePath();
        if (s.DVDPath.isEmpty()) {
            m_.wizard().SetdefaultUI();
            m_.Label1->setText(QStringLiteral("Open DVD cancelled. Please start again."));
            return;
        }
        x.SetSourcePath(s.DVDPath);
        x.SetConfigFlag(1);
        x.SetConfigValue1(320);
        x.SetConfigValue2(320);
        s.InputFile = s.TempFile();
        x.SetRipFile(s.InputFile);
        x.ResetRange();
        x.SetTitleIndex(s.TitleIndex);
        if (!waitUntilReady()) {
            m_.wizard().GenericError(QStringLiteral("Timer5_Timer()"), kErrInvalidProcedureCall);
            m_.Label1->setText(kNotReady);
            return;
        }
        m_.y->close();
        m_.Pushbutton3->show();
        m_.Pushbutton3->setEnabled(true);
        m_.Pushbutton3->raise();  // over the disabled "Open" that shares its place
        m_.Label1->setText(QStringLiteral("Extracting DVD. Step 1 of 2."));
        m_.Label_TopMessage->setText(QStringLiteral("Working...Please wait."));
        newExtraction();
        x.StartRip();
    } catch (const RuntimeError& e) {
        m_.wizard().GenericError(QStringLiteral("Timer5_Timer()"), e.number());
    }
}

}  // namespace vt
