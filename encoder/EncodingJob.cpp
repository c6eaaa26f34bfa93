#include "encoder/EncodingJob.h"

#include "core/AppConstants.h"
#include "core/ConversionState.h"
#include "core/WizardSteps.h"
#include "encoder/ffconvapi.h"
#include "platform/ProgressBar.h"
#include "platform/RippingControl.h"
#include "platform/Shared.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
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

EncodingJob::EncodingJob(const Controls& controls, WizardSteps& wizard, ConversionState& state,
                         Shared& shared, ProcessControl& process, const QString& converterLibrary)
    : c_(controls), wizard_(wizard), state_(state), shared_(shared), process_(process),
      api_(std::make_unique<ffconvapi>(converterLibrary, *controls.prog))
{
}

EncodingJob::~EncodingJob() = default;

void EncodingJob::ApplyEncodingProfile()
{
    QString phoneCode = shared_.setting(kKeyPhone);
    if (phoneCode.isEmpty())
        phoneCode = QLatin1String(kDefaultPhoneCode);
    const Quality quality = c_.Sharp_Option->isChecked() ? Quality::BetterPicture : Quality::BetterSound;
    const EncodingProfile* row =
        pickEncodingProfile(phoneCode, quality, state_.ContentType, state_.SourceType);
    if (!row)
        return;
    state_.UseQscale = row->useQscale;
    EncodingFields fields = c_.fields.read();
    writeEncodingProfile(*row, fields);
    fields.input = state_.InputFile;
    fields.output = row->phones == PhoneGroup::SX1
                        ? shared_.onDesktop(QString::fromLatin1(kSX1OutputName))
                        : shared_.outputLocation(state_.OutputFile);
    c_.fields.write(fields);
}

void EncodingJob::cmd_execute_Click()
{
    stopPressed_ = false;
    ApplyEncodingProfile();

    // Working state.
    c_.Phone->setEnabled(false);
    c_.cmd_execute->setEnabled(false);
    c_.Label_TopMessage->setText(QStringLiteral("Working...Please wait."));
    c_.prog->setValue(0.0f);

    // Options. A rejected "-hq" does not prevent the run.
    const bool loaded = api_->LoadConverter();
    int32_t options = 0;
    if (loaded) {
        api_->SetOptionA(QStringLiteral("-hq"));
        options = sendOptions();
    }

    // The window locked for the run.
    c_.Pushbutton1->setEnabled(false);
    c_.Action->setEnabled(false);
    c_.Sharp_Option->setEnabled(false);
    c_.Smooth_Option->setEnabled(false);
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
            process_.exitProcess();
            return;
        }
        if (result != 0)
            runFailed(kUnsupported);
    }

    // Release.
    api_->FreeConverter();
    c_.cmd_cancel->setEnabled(false);
    c_.cmd_execute->setEnabled(true);
    c_.Phone->setEnabled(true);
    c_.Label_TopMessage->setText(QStringLiteral("Ready"));

    // Finishing by the outcome.
    switch (state_.ConvertStep) {
    case ConversionStep::None:
        finishReady(false);
        break;
    case ConversionStep::Extracted:
        finishReady(true);
        break;
    case ConversionStep::ConverterFailed:
        finishFailed();
        break;
    }
}

int32_t EncodingJob::sendOptions()
{
    // The library opens files by host path: drive roots such as C:\temp.mpg go through the
    // drive map, while the fields keep the program's own names.
    EncodingFields fields = c_.fields.read();
    if (!fields.input.isEmpty())
        fields.input = shared_.hostPath(fields.input);
    if (!fields.output.isEmpty())
        fields.output = shared_.hostPath(fields.output, true);
    int32_t result = 0;
    for (const ConverterOption& option : converterOptions(fields, state_.UseQscale))
        result |= api_->send(option);
    return result;
}

int32_t EncodingJob::run()
{
    // While the converter runs, its "Stop" alone occupies the place that the wizard's buttons
    // share: the others are put away for the run and come back as they were when it returns.
    QList<QPushButton*> putAway;
    for (QPushButton* b : {c_.Pushbutton1, c_.Button_Next1, c_.Button_Next2, c_.Action,
                           c_.Pushbutton3}) {
        if (!b->isHidden()) {
            b->hide();
            putAway.append(b);
        }
    }
    c_.cmd_cancel->setEnabled(true);
    c_.cmd_cancel->show();
    c_.cmd_cancel->raise();

    const int32_t result = api_->ExecConverter();

    for (QPushButton* b : putAway)
        b->show();
    return result;
}

void EncodingJob::runFailed(const QString& message)
{
    shared_.message(message);
    wizard_.SetdefaultUI();
    state_.ConvertStep = ConversionStep::ConverterFailed;
}

void EncodingJob::cmd_cancel_Click()
{
    api_->StopConverter();
    stopPressed_ = true;
    c_.cmd_cancel->hide();
    c_.Label_TopMessage->setText(QStringLiteral("Cancelled"));
}

void EncodingJob::finishReady(bool afterExtraction)
{
    // The file that the converter wrote, as the encoding fields gave it.
    const QString output = c_.fields.read().output;
    if (afterExtraction) {
        shared_.message(kReadyMessage + output);
        c_.cmd_cancel->hide();
        c_.Pushbutton1->show();
        c_.Pushbutton1->setEnabled(true);
        c_.Sharp_Option->setEnabled(true);
        c_.Smooth_Option->setEnabled(true);
        stopRip(*c_.x);
    } else {
        c_.Label1->setText(QStringLiteral("Ready. Move the file to your phone. It's here: ") + output);
        c_.cmd_cancel->hide();
        c_.Pushbutton1->show();
        c_.Sharp_Option->setEnabled(true);
        c_.Smooth_Option->setEnabled(true);
        stopRip(*c_.x);
        shared_.message(kReadyMessage + output);
    }
    returnToSourceQuestion();
    // A stopped run converted only part of the intermediate file, which stays so that it can be
    // encoded again without reading the disc anew.
    if (!stopPressed_)
        removeTempFile();
}

void EncodingJob::finishFailed()
{
    c_.Label1->setText(QStringLiteral("You can start again"));
    // The next conversion finishes by its own result, and the quality question can be answered.
    state_.ConvertStep = ConversionStep::None;
    c_.Sharp_Option->setEnabled(true);
    c_.Smooth_Option->setEnabled(true);
}

void EncodingJob::returnToSourceQuestion()
{
    c_.Label1->setText(QStringLiteral("Ready. Would you like to do another one?"));
    state_.EncodeAfterRip = true;
    wizard_.show(WizardStage::SourceQuestion);
}

void EncodingJob::removeTempFile()
{
    const QString tempFile = state_.TempFile();
    if (!shared_.fileexist(tempFile))
        return;
    if (!shared_.deleteFile(tempFile)) {
        // Nothing after this depends on the deletion; the user learns that the file is still
        // there and where it lies.
        shared_.message(QStringLiteral("The temporary file %1 could not be deleted. "
                                       "You can delete it yourself to free the space.")
                            .arg(shared_.hostPath(tempFile)));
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
