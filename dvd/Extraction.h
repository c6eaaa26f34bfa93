#pragma once
// Step 1 as it runs: the ripping control's progress reports, the hand-over to step 2 two
// seconds after completion, the "Stop" button with its question, and the restart after the
// disc was changed.
#include <QString>

class QAction;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace vt {

class DvdTitleOpening;
class ProgressBar;
class Shared;
class WizardSteps;
struct ConversionState;
class PreviewPlayer;
class RippingControl;

class Extraction {
public:
    struct Controls {
        QLabel* Label1;
        QLabel* Label17;
        QLabel* Label_TopMessage;
        ProgressBar* prog;
        QPushButton* Pushbutton1;
        QPushButton* Pushbutton3;
        QPushButton* Action;
        QPushButton* cmd_execute;
        QPushButton* cmd_cancel;
        QRadioButton* Sharp_Option;
        QRadioButton* Smooth_Option;
        QTimer* Timer1;
        QTimer* Timer5;
        QAction* Phone;
        PreviewPlayer* y;
        RippingControl* x;
    };
    Extraction(const Controls& controls, DvdTitleOpening& opening, WizardSteps& wizard,
               ConversionState& state, Shared& shared);

    // A new extraction begins ("Action", "Test Run"): a refusal of the previous one no longer
    // holds, and its completion is welcome again.
    void newExtraction();

    void x_Progress(double percent);
    // The extraction ended without reaching its end (refused or failed): step 1 is over.
    void x_ExtractionFailed();
    void Timer1_Timer();
    void Pushbutton3_Click();
    void Timer5_Timer();

    // How long the restart waits for the ripping control to become ready (milliseconds).
    void setReadyWait(int ms) { readyWaitMs_ = ms; }

    static const QString kStopQuestion;
    static const QString kNotReady;

private:
    // Waits for ReadyState 1 while the window goes on handling events; false after the limit.
    bool waitUntilReady();
    // Puts the controls back into use after step 2 failed to run to its end.
    void recoverFromStep2Failure();

    Controls c_;
    DvdTitleOpening& opening_;
    WizardSteps& wizard_;
    ConversionState& state_;
    Shared& shared_;
    int readyWaitMs_ = 10000;
    bool handedOver_ = false;  // step 2 was started for the current extraction
    bool declined_ = false;    // the user answered No to encoding the stopped extraction
    bool inStep2_ = false;     // Timer1_Timer is pressing cmd_execute
    bool asking_ = false;      // the Stop question is open
};

}  // namespace vt
