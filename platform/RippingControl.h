#pragma once
// The DVD ripping control `x` of the main window, member by member as the program uses it.
// Every call is made on the user-interface thread. A member that fails throws vt::RuntimeError.
#include <QObject>
#include <QString>
#include <cstdint>

namespace vt {

class RippingControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~RippingControl() override = default;

    virtual void InitSource() = 0;          // first call of every opening of the disc
    virtual void SelectTitle() = 0;         // modal title selection; returns when chosen or cancelled
    virtual QString SourcePath() const = 0; // "D:\VIDEO_TS\VTS_01_1.VOB" form; empty after a cancel
    virtual void SetRipFile(const QString& path) = 0;
    virtual void SetConfigMode(int32_t v) = 0;
    virtual void SetAspect(int32_t v) = 0;
    virtual void SetConfigFlag(int32_t v) = 0;
    virtual void SetConfigValue1(int32_t v) = 0;
    virtual void SetConfigValue2(int32_t v) = 0;
    virtual void ResetRange() = 0;          // next extraction covers the whole title
    virtual void LoadTitleInfo() = 0;       // makes TitleLength valid
    virtual double TitleLength() const = 0; // seconds
    virtual void SetStartTime(int32_t seconds) = 0;
    virtual void SetFrameCount(int32_t frames) = 0;  // 30 frames a second
    virtual void SetSourcePath(const QString& path) = 0;
    virtual void SetTitleIndex(int32_t index) = 0;   // 0 for the first title
    virtual void StartRip() = 0;            // starts the extraction and returns at once
    virtual void StopRip() = 0;             // completion is still reported; harmless when idle
    // Stops a running extraction and blocks until it has ended, so that the file it stopped at
    // a video unit's end has taken the rip file's name; a reader that has not ended within the
    // control's stop bound is ended then. Returns at once when none runs. For closing the
    // program, whose end would otherwise cut the extraction short.
    virtual void waitForStop() = 0;
    virtual QString Status() const = 0;     // contains "Done" when finished; empty after a disc change
    virtual int ReadyState() const = 0;     // 1 once the control can start
    virtual void ShowSettings() = 0;        // modal
    virtual void ShowExtraFeatures() = 0;   // modal

signals:
    // Percent of the extraction done, delivered on the user-interface thread; exactly 100 at the end.
    void Progress(double percent);
    // Raised after the last Progress event of an extraction that ended without its end being
    // reached: refused (a start past the title's end, an encrypted title), failed, its disc
    // reader died, or stopped before any of the title was extracted. That last event is below
    // 100 and Status tells why, without "Done".
    void ExtractionFailed();
};

// Stops an extraction where a failed stop changes nothing for the caller: the extraction then
// runs on and still reports its end. False when the stop failed.
bool stopRip(RippingControl& x);

}  // namespace vt
