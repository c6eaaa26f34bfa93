#pragma once
// Step 1 as it runs: the ripping control's progress reports, the hand-over to step 2 two
// seconds after completion, the "Stop" button with its question, and the restart after the
// disc was changed.
#include <QString>

namespace vt {

class Main;

class Extraction {
public:
    explicit Extraction(Main& main);
    void connectHandlers();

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
    // A new extraction begins: a refusal of the previous one no longer holds, and its
    // completion is welcome again.
    void newExtraction();
    // Waits for ReadyState 1 while the window goes on handling events; false after the limit.
    bool waitUntilReady();
    // Puts the controls back into use after step 2 failed to run to its end.
    void recoverFromStep2Failure(int number);

    Main& m_;
    int readyWaitMs_ = 10000;
    bool handedOver_ = false;  // step 2 was started for the current extraction
    bool declined_ = false;    // the user answered No to encoding the stopped extraction
    bool inStep2_ = false;     // Timer1_Timer is pressing cmd_execute
    bool asking_ = false;      // the Stop question is open
};

}  // namespace vt
