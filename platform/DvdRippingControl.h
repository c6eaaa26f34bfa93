#pragma once
// The DVD ripping control of the program: the extraction core of ripper/ behind the
// RippingControl members, with its title selection and its two settings windows.
//
// Drive roots ("D:\", "C:\temp.mpg") go through the drive map whenever the disc or the rip file
// is touched. Every reading of the disc (title scan, disc identity, extraction) runs in the
// disc helper program (discwork/), one run for each piece of work, so that a disc that crashes
// or hangs the DVD reading library ends only that run: a helper that dies, or stays silent
// longer than the silence bound, makes the disc count as damaged. The user-interface thread
// waits for a scan or an identity at most that bound.
//
// An extraction is watched by a thread of its own; its progress reaches the user-interface
// thread as queued Progress events, the last one exactly 100 (also after StopRip). A failed
// extraction ends with an event below 100, then the ExtractionFailed event, and a Status that
// says what went wrong, never "Done"; so does one stopped before its first video unit, which
// extracted nothing and wrote no rip file. StopRip asks the helper to stop and ends it when it
// has not stopped within the stop bound.
#include "core/DvdTitle.h"
#include "platform/DvdDialogs.h"
#include "platform/RippingControl.h"

#include <QDialog>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vt {

class DriveMap;

class DiscHelper;

namespace ripper {
struct RipRequest;
struct RipResult;
struct TitleInfo;
}  // namespace ripper

class DvdRippingControl : public RippingControl {
    Q_OBJECT
public:
    explicit DvdRippingControl(const DriveMap& drives, QObject* parent = nullptr);
    ~DvdRippingControl() override;

    void InitSource() override;
    void SelectTitle() override;
    QString SourcePath() const override;
    void SetRipFile(const QString& path) override;
    // The encoder settings of the window's open sequence: this control copies the title's MPEG
    // data as it is, so they change nothing and are not kept.
    void SetConfigMode(int32_t v) override;
    void SetAspect(int32_t v) override;
    void SetConfigFlag(int32_t v) override;
    void SetConfigValue1(int32_t v) override;
    void SetConfigValue2(int32_t v) override;
    void ResetRange() override;
    void LoadTitleInfo() override;
    double TitleLength() const override;
    // Seconds count as the window's menus do: second 1 (and 0) is the title's beginning.
    void SetStartTime(int32_t seconds) override;
    void SetFrameCount(int32_t frames) override;
    // "D:\VIDEO_TS\VTS_02_1.VOB": the drive and title set to extract from.
    void SetSourcePath(const QString& path) override;
    // The index names the title set as the window derives it from the source path (0: VTS_01;
    // the index of the source path's own title set keeps that set, VTS_12 included). A chosen
    // title in that title set stays chosen; otherwise its first title is taken.
    void SetTitleIndex(int32_t index) override;
    void StartRip() override;
    void StopRip() override;
    QString Status() const override;
    int ReadyState() const override;
    void ShowSettings() override;
    void ShowExtraFeatures() override;

    // The number of the chosen title on the disc; 0 when none is chosen.
    int chosenTitle() const { return title_; }
    // The drive and title set of the chosen title, when one is chosen.
    std::optional<DvdTitleRef> source() const { return source_; }
    // The drive root that InitSource opens: the one chosen in the settings window, or the
    // first optical drive of the drive map.
    QString driveRoot() const;
    ExtraFeatures extraFeatures() const { return features_; }
    bool running() const;
    // Blocks until a running extraction has ended (its last event is still queued). The
    // extraction ends within the silence bound, or the stop bound after StopRip.
    void waitForFinished();
    void waitForStop() override;

    // The disc helper program: "vantoria-disc" beside the program's executable unless set.
    void setHelperProgram(const QString& path) { helperProgram_ = path; }
    QString helperProgram() const;
    // How long a helper at work may stay silent (no message, no data read or written) before it
    // counts as stuck, and how long it may take to stop when asked.
    void setWorkBounds(std::chrono::milliseconds silence, std::chrono::milliseconds stop);
    // The process id of the running extraction's helper; 0 when none runs.
    qint64 extractionPid() const { return extractionPid_; }

    // Tests answer the control's windows: when set, the hook receives each window
    // (TitleSelectDialog, DriveSettingsDialog or ExtraFeaturesDialog) in place of exec()
    // and returns QDialog::Accepted or QDialog::Rejected.
    using DialogHook = std::function<int(QDialog&)>;
    void setDialogHook(DialogHook hook) { dialogHook_ = std::move(hook); }
    // Called on the extraction thread at each progress step, after its event was posted.
    void setWorkerProgressHook(std::function<void(double)> hook) { workerHook_ = std::move(hook); }

private:
    int runDialog(QDialog& dlg);
    void setStatus(const QString& s);
    void openDisc(const QString& root);  // throws RuntimeError when no disc can be read there
    // Chooses the chosen title again when it lies in that title set, else the set's first title.
    void chooseInTitleSet(const DvdTitleRef& ref);
    void tellChosen();  // Status: the chosen title
    // The identity of the disc at a drive root now; empty when none can be read there. When the
    // disc reader failed (it could not start, died, stayed silent or answered nonsense),
    // `failure` receives the Status that says so.
    std::string identityAt(const QString& root, QString* failure = nullptr) const;
    // Runs the extraction's helper; on the extraction thread.
    void extract(const ripper::RipRequest& request, const QString& root, const QString& ripFile, int title);
    void finished(const ripper::RipResult& result, const QString& root, const QString& ripFile, int title,
                  bool statusSet);

    const DriveMap& drives_;
    QString settingsRoot_;  // chosen in the settings window; empty: the first optical drive
    bool discOpen_ = false;     // the last scan of the disc succeeded
    std::string openIdentity_;  // of the disc that the last scan read
    std::vector<ripper::TitleInfo> titles_;
    QString discNote_;  // what is wrong with a part of the open disc
    std::string discIdentity_;  // of the disc on which the title was chosen
    std::optional<DvdTitleRef> source_;  // the drive and title set of the chosen title
    int title_ = 0;                      // the chosen title's number on the disc
    QString ripFile_;
    int32_t startSeconds_ = 0;
    int32_t frameCount_ = 0;
    double titleLength_ = 0;
    ExtraFeatures features_;

    QString helperProgram_;
    std::chrono::milliseconds silence_{20000};
    std::chrono::milliseconds stopBound_{3000};

    mutable std::mutex statusMutex_;
    QString status_;
    std::thread worker_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopAsked_{false};
    std::atomic<bool> endAsked_{false};  // the helper is to be ended: it did not stop in time
    std::mutex endMutex_;                // with ended_: running_ turning false
    std::condition_variable ended_;
    std::atomic<qint64> extractionPid_{0};
    int wake_[2] = {-1, -1};  // wakes the extraction thread when Stop is asked
    DialogHook dialogHook_;
    std::function<void(double)> workerHook_;
};

}  // namespace vt
