#pragma once
// Step 2, the encoding job: the press of `cmd_execute` writes the profile into the encoding
// fields, hands them to the converter library, runs it with its progress bar and "Stop" button,
// and finishes by the result: the report, the return to the source question and the removal
// of the intermediate file.
#include <QList>
#include <QString>
#include <memory>

class QPushButton;

namespace vt {

class Main;
class ffconvapi;

class EncodingJob {
public:
    explicit EncodingJob(Main& main);
    ~EncodingJob();

    void connectHandlers();

    void cmd_execute_Click();
    void cmd_cancel_Click();

    ffconvapi& converter() { return *api_; }

private:
    int32_t sendOptions();
    int32_t run();
    void runFailed(const QString& message);
    void finishReady(bool afterExtraction);
    void finishFailed();
    void returnToSourceQuestion();
    void removeTempFile();
    void stopRip();
    bool closeDuringRun();

    Main& m_;
    std::unique_ptr<ffconvapi> api_;
    // Set when the window was closed while the converter ran: the process ends once the
    // converter has finished its file.
    bool exitAfterRun_ = false;
    // Set by "Stop" during a run: the intermediate file then stays for "Step 2 Run".
    bool stopPressed_ = false;
};

}  // namespace vt
