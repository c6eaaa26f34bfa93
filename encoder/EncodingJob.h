#pragma once
// Step 2, the encoding job: the press of `cmd_execute` writes the profile into the encoding
// fields, hands them to the converter library, runs it with its progress bar and "Stop" button,
// and finishes by the result: the report, the return to the source question and the removal
// of the intermediate file.
#include "encoder/EncodingPanel.h"

#include <QString>
#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vt {

class ProgressBar;
class Shared;
class WizardSteps;
class ffconvapi;
struct ConversionState;
class ProcessControl;
class RippingControl;

class EncodingJob {
public:
    struct Controls {
        QAction* Phone;
        QPushButton* cmd_execute;
        QPushButton* cmd_cancel;
        QLabel* Label1;
        QLabel* Label_TopMessage;
        ProgressBar* prog;
        QRadioButton* Sharp_Option;
        QRadioButton* Smooth_Option;
        // The buttons that share one place with "Stop".
        QPushButton* Pushbutton1;
        QPushButton* Button_Next1;
        QPushButton* Button_Next2;
        QPushButton* Action;
        QPushButton* Pushbutton3;
        EncodingPanel fields;
        RippingControl* x;
    };
    // `converterLibrary`: the path of the converter library, loaded afresh for every run.
    EncodingJob(const Controls& controls, WizardSteps& wizard, ConversionState& state,
                Shared& shared, ProcessControl& process, const QString& converterLibrary);
    ~EncodingJob();

    void cmd_execute_Click();
    void cmd_cancel_Click();

    // The profile step of step 2: the stored phone (the default phone when none is stored), the
    // quality chosen in the window, the content and source types; writes nothing when no row
    // fits.
    void ApplyEncodingProfile();

    // Closing while the converter runs: it is told to stop, finishes the file, and the process
    // ends when it has returned. False when no conversion runs.
    bool closeDuringRun();

    ffconvapi& converter() { return *api_; }

private:
    int32_t sendOptions();
    int32_t run();
    void runFailed(const QString& message);
    void finishReady(bool afterExtraction);
    void finishFailed();
    void returnToSourceQuestion();
    void removeTempFile();

    Controls c_;
    WizardSteps& wizard_;
    ConversionState& state_;
    Shared& shared_;
    ProcessControl& process_;
    std::unique_ptr<ffconvapi> api_;
    // Set when the window was closed while the converter ran: the process ends once the
    // converter has finished its file.
    bool exitAfterRun_ = false;
    // Set by "Stop" during a run: the intermediate file then stays for "Step 2 Run".
    bool stopPressed_ = false;
};

}  // namespace vt
