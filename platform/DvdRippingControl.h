#pragma once
// The DVD ripping control of the program: the extraction core of ripper/ behind the
// RippingControl members, with its title selection and its two settings windows.
//
// Drive roots ("D:\", "C:\temp.mpg") go through the drive map whenever the disc or the rip file
// is touched. The extraction runs on a thread of its own; its progress reaches the
// user-interface thread as queued Progress events, the last one exactly 100 (also after
// StopRip). A failed extraction ends with an event below 100 and a Status that says what went
// wrong, never "Done".
#include "platform/DvdDialogs.h"
#include "platform/RippingControl.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vt {

class DriveMap;

namespace ripper {
class DvdDisc;
class RipWorker;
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
    // The index names the title set as the source path does (0: VTS_01). A chosen title in
    // that title set stays chosen; otherwise its first title is taken.
    void SetTitleIndex(int32_t index) override;
    void StartRip() override;
    void StopRip() override;
    QString Status() const override;
    int ReadyState() const override;
    void ShowSettings() override;
    void ShowExtraFeatures() override;

    // The number of the chosen title on the disc; 0 when none is chosen.
    int chosenTitle() const { return title_; }
    // The drive root that InitSource opens: the one chosen in the settings window, or the
    // first optical drive of the drive map.
    QString driveRoot() const;
    ExtraFeatures extraFeatures() const { return features_; }
    bool running() const;
    // Blocks until a running extraction has ended (its last event is still queued).
    void waitForFinished();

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
    void chooseInTitleSet(int titleSet);
    void finished(const ripper::RipResult& result, const QString& root, const QString& ripFile, int title);

    const DriveMap& drives_;
    QString settingsRoot_;  // chosen in the settings window; empty: the first optical drive
    QString sourceRoot_;    // the drive of the chosen title
    std::unique_ptr<ripper::DvdDisc> disc_;
    std::vector<ripper::TitleInfo> titles_;
    QString discNote_;  // what is wrong with a part of the open disc
    std::string discIdentity_;  // of the disc on which the title was chosen
    int title_ = 0;
    QString sourcePath_;
    QString ripFile_;
    int32_t startSeconds_ = 0;
    int32_t frameCount_ = 0;
    double titleLength_ = 0;
    int32_t configMode_ = 0, aspect_ = 0, configFlag_ = 0, configValue1_ = 0, configValue2_ = 0;
    ExtraFeatures features_;

    mutable std::mutex statusMutex_;
    QString status_;
    std::unique_ptr<ripper::RipWorker> worker_;
    DialogHook dialogHook_;
    std::function<void(double)> workerHook_;
};

}  // namespace vt
