#include "encoder/EncodingJob.h"

#include "app/Main.h"
#include "app/Shared.h"
#include "app/Startup.h"
#include "app/Wizard.h"
#include "encoder/EncodingProfiles.h"
#include "encoder/ffconvapi.h"
#include "platform/CheckBox.h"
#include "platform/ProgressBar.h"
#include "platform/RippingControl.h"
#include "platform/RuntimeError.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vt {

namespace {
const QString kUnsupported =
    QStringLiteral("Sorry, that video can't be converted. It's an unsupported type.");
const QString kCouldNotStart = QStringLiteral(
    "Sorry, the conversion could not start: the converter is missing or cannot be loaded.");
const QString kReadyMessage = QStringLiteral("Ready. Move the video to your phone. It's here: ");
}  // namespace

EncodingJob::EncodingJob(Main& main)
    : m_(main), api_(std::make_unique<ffconvapi>(main.services().converterLibrary, *main.prog))
{
}

EncodingJob::~EncodingJob()
{
    m_.startup().closeDuringRun = nullptr;
}

void EncodingJob::connectHandlers()
{
    QObject::connect(m_.cmd_execute, &QPushButton::clicked, [this] { cmd_execute_Click(); });
    QObject::connect(m_.cmd_cancel, &QPushButton::clicked, [this] { cmd_cancel_Click(); });
    m_.startup().closeDuringRun = [this] { return closeDuringRun(); };
}

void EncodingJob::cmd_execute_Click()
{
    stopPressed_ = false;
    ApplyEncodingProfile(m_);

    // Working state.
    m_.Phone->setEnabled(false);
    m_.cmd_execute->setEnabled(false);
    m_.Label_TopMessage->setText(QStringLiteral("Working...Please wait."));
    m_.prog->setValue(0.0f);

    // Options. A rejected "-hq" does not prevent the run.
    const bool loaded = api_->LoadConverter();
    int32_t options = 0;
    if (loaded) {
        api_->SetOptionA(QStringLiteral("-hq"));
        options = sendOptions();
    }

    // The window locked for the run.
    m_.Pushbutton1->setEnabled(false);
    m_.Action->setEnabled(false);
    m_.Sharp_Option->setEnabled(false);
    m_.Smooth_Option->setEnabled(false);
    QCoreApplication::processEvents();

    // The run, only when the converter was loaded and accepted every option. Without a run the
    // job counts as failed, so that nothing reports a file that was not written.
    if (!loaded) {
        runFailed(kCouldNotStart);
    } else if (options != 0) {
        runFailed(kUnsupported);
    } else {
        const int32_t result = run();
        if (exitAfterRun_) {
            // The window was closed during the run: the converter has finished its file.
            api_->FreeConverter();
            m_.services().process->exitProcess();
            return;
        }
        if (result != 0)
            runFailed(kUnsupported);
    }

    // Release.
    api_->FreeConverter();
    m_.cmd_cancel->setEnabled(false);
    m_.cmd_execute->setEnabled(true);
    m_.Phone->setEnabled(true);
    m_.Label_TopMessage->setText(QStringLiteral("Ready"));

    // Finishing by the outcome.
    switch (m_.state().ConvertStep) {
    case 0:
        finishReady(false);
        break;
    case 1:
        finishReady(true);
        break;
    default:
        finishFailed();
        break;
    }
}

int32_t EncodingJob::sendOptions()
{
    ffconvapi& api = *api_;
    // The library opens files by host path: drive roots such as C:\temp.mpg go through the
    // drive map, while the fields keep the program's own names. Empty fields keep their rules.
    const QString input = m_.txt_input_file->text();
    int32_t result = input.isEmpty() ? 0 : api.SetOptionValueA("-i", m_.shared().hostPath(input));
    auto box = [&](const char* name, const QLineEdit* field) {
        result |= api.SetOptionValueFromBox(name, field);
    };
    box("-vcodec", m_.txt_video_codec);
    // The rate goes even when its field is empty.
    if (m_.state().UseQscale)
        result |= api.SetOptionValueA("-qscale", m_.qscale_txt->text());
    else
        result |= api.SetOptionValueA("-b", m_.txt_frame_bitrate->text());
    box("-r", m_.txt_frame_rate);
    box("-s", m_.txt_frame_size);
    box("-croptop", m_.croptop);
    box("-cropbottom", m_.cropbottom);
    box("-cropleft", m_.cropleft);
    box("-cropright", m_.cropright);
    box("-acodec", m_.txt_audio_codec);
    box("-ab", m_.txt_audio_bitrate);
    box("-ar", m_.txt_audio_rate);
    box("-ac", m_.txt_audio_channels);
    result |= api.SetOptionA(QStringLiteral("-y"));
    const QString output = m_.txt_output_file->text();
    result |= output.isEmpty() ? 1 : api.SetOptionA(m_.shared().hostPath(output, true));
    return result;
}

int32_t EncodingJob::run()
{
    // While the converter runs, its "Stop" alone occupies the place that the wizard's buttons
    // share: the others are put away for the run and come back as they were when it returns.
    QList<QPushButton*> putAway;
    for (QPushButton* b : {m_.Pushbutton1, m_.Button_Next1, m_.Button_Next2, m_.Action,
                           m_.Pushbutton3}) {
        if (!b->isHidden()) {
            b->hide();
            putAway.append(b);
        }
    }
    m_.cmd_cancel->setEnabled(true);
    m_.cmd_cancel->show();
    m_.cmd_cancel->raise();

    const int32_t result = api_->ExecConverter();

    for (QPushButton* b : putAway)
        b->show();
    return result;
}

void EncodingJob::runFailed(const QString& message)
{
    m_.shared().message(message);
    m_.wizard().SetdefaultUI();
    m_.state().ConvertStep = 2;
}

void EncodingJob::cmd_cancel_Click()
{
    api_->StopConverter();
    stopPressed_ = true;
    m_.cmd_cancel->hide();
    m_.Label_TopMessage->setText(QStringLiteral("Cancelled"));
}

void EncodingJob::finishReady(bool afterExtraction)
{
    const QString output = m_.state().OutputFile;
    if (afterExtraction) {
        m_.shared().message(kReadyMessage + output);
        m_.cmd_cancel->hide();
        m_.Pushbutton1->show();
        m_.Pushbutton1->setEnabled(true);
        m_.Sharp_Option->setEnabled(true);
        m_.Smooth_Option->setEnabled(true);
        stopRip();
    } else {
        m_.Label1->setText(QStringLiteral("Ready. Move the file to your phone. It's here: ") + output);
        m_.cmd_cancel->hide();
        m_.Pushbutton1->show();
        m_.Sharp_Option->setEnabled(true);
        m_.Smooth_Option->setEnabled(true);
        stopRip();
        m_.shared().message(kReadyMessage + output);
    }
    returnToSourceQuestion();
    // A stopped run converted only part of the intermediate file, which stays so that it can be
    // encoded again without reading the disc anew.
    if (!stopPressed_)
        removeTempFile();
}

void EncodingJob::finishFailed()
{
    m_.Label1->setText(QStringLiteral("You can start again"));
    // The next conversion finishes by its own result, and the quality question can be answered.
    m_.state().ConvertStep = 0;
    m_.Sharp_Option->setEnabled(true);
    m_.Smooth_Option->setEnabled(true);
}

void EncodingJob::returnToSourceQuestion()
{
    m_.Label1->setText(QStringLiteral("Ready. Would you like to do another one?"));
    m_.state().EncodeAfterRip = true;
    m_.wizard().showSourceQuestion();
}

void EncodingJob::removeTempFile()
{
    const QString tempFile = m_.state().TempFile();
    if (!m_.shared().fileexist(tempFile))
        return;
    if (!m_.shared().deleteFile(tempFile)) {
        // Nothing after this depends on the deletion; the user learns that the file is still
        // there and where it lies.
        m_.shared().message(QStringLiteral("The temporary file %1 could not be deleted. "
                                           "You can delete it yourself to free the space.")
                                .arg(m_.shared().hostPath(tempFile)));
    }
}

void EncodingJob::stopRip()
{
    try {
        m_.x->StopRip();
    } catch (const RuntimeError&) {
    }
}

bool EncodingJob::closeDuringRun()
{
    if (!api_->converting())
        return false;
    // Closing while the converter runs: it is told to stop, finishes the file, and the process
    // ends when ExecConverter has returned.
    exitAfterRun_ = true;
    api_->StopConverter();
    return true;
}

}  // namespace vt
