#pragma once
// The only code that touches the converter library: it loads the library afresh for every run,
// sends the options taken from the encoding fields, runs the conversion with a progress
// callback that moves the window's progress bar, and releases the library again.
#include "core/EncodingProfiles.h"
#include "encoder/ConverterFunctions.h"

#include <QString>
#include <cstdint>
#include <functional>

class QLineEdit;

namespace vt {

class ProgressBar;

class ffconvapi {
public:
    // `library` is the path of the converter library; `pump` processes the pending messages of
    // the user-interface thread (QCoreApplication::processEvents when empty).
    ffconvapi(QString library, ProgressBar& bar, std::function<void()> pump = {});
    ~ffconvapi();
    ffconvapi(const ffconvapi&) = delete;
    ffconvapi& operator=(const ffconvapi&) = delete;

    // Loads the library, clears its options and resets the two counters. False when the library
    // cannot be loaded or lacks one of its four functions: nothing is loaded then, and every
    // call below but FreeConverter answers "rejected" / "failed".
    bool LoadConverter();
    // Resets the two counters and releases the library.
    void FreeConverter();
    // The converter's next callback is answered 0.
    void StopConverter();

    // 0 = accepted. An empty value field sends nothing and counts as accepted.
    int32_t SetOptionValueFromBox(const char* optName, const QLineEdit* box);
    // 0 = accepted. An empty box sends nothing and counts as rejected.
    int32_t SetOptionFromBox(const QLineEdit* box);
    int32_t SetOptionA(const QString& option);
    int32_t SetOptionValueA(const char* optName, const QString& value);
    // One option of the list the encoding fields give: a named one as SetOptionValueA, a flag
    // or file as SetOptionFromBox would send its text.
    int32_t send(const ConverterOption& option);
    // Runs the conversion with ConverterCallback; 0 = converted.
    int32_t ExecConverter();

    // Called by the library during ExecConverter: moves the bar on every fourth call (the
    // first, fifth, ninth, ...), processes pending messages there, and answers 1 to go on,
    // 0 to stop.
    int32_t ConverterCallback(double total, double current, int32_t state);

    bool loaded() const { return ConverterLib != nullptr; }
    // True while ExecConverter has not returned.
    bool converting() const { return converting_; }

    int32_t running() const { return ConverterRunning; }
    int16_t tick() const { return ProgressTick; }

private:
    // The rules of the two box forms, on the box's text.
    int32_t SetOptionValueFromText(const char* optName, const QString& text);
    int32_t SetOptionFromText(const QString& text);

    QString library_;
    ProgressBar& bar_;
    std::function<void()> pump_;
    ConverterFunctions fn_;
    bool converting_ = false;

    // The three cells of the binding.
    void* ConverterLib = nullptr;
    int32_t ConverterRunning = 0;
    int16_t ProgressTick = 0;
};

}  // namespace vt
