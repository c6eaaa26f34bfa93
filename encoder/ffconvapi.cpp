/*
 * Binds the converter library at run time through dlopen and dlsym, and keeps its four function
 * pointers in fn_ only when all four resolve. Option texts are converted to the 8-bit file-name
 * encoding and forwarded. ExecConverter routes the library's plain C callback back to this object
 * through a file-wide pointer, and ConverterCallback moves the progress bar and pumps events on
 * every fourth call. StopConverter only clears ConverterRunning, so the stop takes effect when the
 * next callback returns.
 */
#include "encoder/ffconvapi.h"

#include "platform/ProgressBar.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>

#include <dlfcn.h>

namespace vt {

namespace {

// The library's callback carries no user pointer: the binding whose ExecConverter is under way.
// Set only for the duration of that call.
ffconvapi* activeBinding = nullptr;

extern "C" int32_t converterProgressTrampoline(double total, double current, int32_t state)
{
    // With no binding active the callback answers 0, which asks the library to stop.
    return activeBinding ? activeBinding->ConverterCallback(total, current, state) : 0;
}

// Texts go to the library as 8-bit text in the system's file-name encoding.
QByteArray eightBit(const QString& text)
{
    return QFile::encodeName(text);
}

template <typename Fn>
bool resolve(void* lib, const char* name, Fn& out)
{
    // dlsym returns a void pointer; POSIX permits converting it to the function-pointer type.
    out = reinterpret_cast<Fn>(dlsym(lib, name));
    return out != nullptr;
}

}  // namespace

ffconvapi::ffconvapi(QString library, ProgressBar& bar, std::function<void()> pump)
    : library_(std::move(library)), bar_(bar), pump_(std::move(pump))
{
    if (!pump_)
        pump_ = [] { QCoreApplication::processEvents(); };
}

ffconvapi::~ffconvapi()
{
    FreeConverter();
}

bool ffconvapi::LoadConverter()
{
    FreeConverter();  // a run never starts with a library left over from an earlier one
    void* lib = library_.isEmpty() ? nullptr
                                   : dlopen(eightBit(library_).constData(), RTLD_NOW | RTLD_LOCAL);
    if (lib) {
        ConverterFunctions fn;
        if (resolve(lib, "ClearConverter", fn.ClearConverter) &&
            resolve(lib, "SetOptionA", fn.SetOptionA) &&
            resolve(lib, "SetOptionValueA", fn.SetOptionValueA) &&
            resolve(lib, "ExecConverter", fn.ExecConverter)) {
            ConverterLib = lib;
            fn_ = fn;
        } else {
            // If any of the four names is missing, the library is closed again and fn_ stays as it
            // was, so a partly resolved set is never kept.
            dlclose(lib);
        }
    }
    // Options left from a previous run are cleared before new ones are sent.
    if (ConverterLib)
        fn_.ClearConverter();
    ConverterRunning = 0;
    ProgressTick = 0;
    return ConverterLib != nullptr;
}

void ffconvapi::FreeConverter()
{
    ConverterRunning = 0;
    ProgressTick = 0;
    // A library in use by ExecConverter is not closed while that call runs, but the counters are
    // reset even then.
    if (ConverterLib && !converting_) {
        dlclose(ConverterLib);
        ConverterLib = nullptr;
        fn_ = {};
    }
}

void ffconvapi::StopConverter()
{
    ConverterRunning = 0;
}

int32_t ffconvapi::SetOptionA(const QString& option)
{
    if (!ConverterLib)
        return 1;
    const QByteArray text = eightBit(option);
    return fn_.SetOptionA(text.constData());
}

int32_t ffconvapi::SetOptionValueA(const char* optName, const QString& value)
{
    if (!ConverterLib)
        return 1;
    const QByteArray text = eightBit(value);
    return fn_.SetOptionValueA(optName, text.constData());
}

int32_t ffconvapi::SetOptionValueFromText(const char* optName, const QString& text)
{
    // An empty value is a no-op reported as accepted (0), while an empty bare option below is
    // reported as rejected (1).
    if (text.isEmpty())
        return 0;
    return SetOptionValueA(optName, text);
}

int32_t ffconvapi::SetOptionFromText(const QString& text)
{
    if (text.isEmpty())
        return 1;
    return SetOptionA(text);
}

int32_t ffconvapi::SetOptionValueFromBox(const char* optName, const QLineEdit* box)
{
    return SetOptionValueFromText(optName, box->text());
}

int32_t ffconvapi::SetOptionFromBox(const QLineEdit* box)
{
    return SetOptionFromText(box->text());
}

int32_t ffconvapi::send(const ConverterOption& option)
{
    // A null name sends the value as a bare option, so an empty value there counts as rejected.
    return option.name ? SetOptionValueA(option.name, option.value) : SetOptionFromText(option.value);
}

int32_t ffconvapi::ExecConverter()
{
    // Refuses to nest: the callback carries no user pointer, so only one binding may run at a
    // time.
    if (!ConverterLib || converting_ || activeBinding)
        return 1;
    // The guard object resets converting_ and activeBinding when ExecConverter returns.
    struct Active {
        ffconvapi* self;
        explicit Active(ffconvapi* s) : self(s)
        {
            activeBinding = s;
            s->converting_ = true;
        }
        ~Active()
        {
            self->converting_ = false;
            activeBinding = nullptr;
        }
    } active(this);
    return fn_.ExecConverter(&converterProgressTrampoline);
}

int32_t ffconvapi::ConverterCallback(double total, double current, int32_t state)
{
    // ProgressTick cycles 0, 1, 2, 3, so only calls 1, 5, 9 and so on touch the bar or pump
    // messages.
    if (ProgressTick == 0) {
        // Max, Min, Value in this order; a setting the bar refuses is skipped.
        switch (state) {
        case STEP2_STARTING:
            bar_.setMax(float(total));
            bar_.setMin(0.0f);
            bar_.setValue(0.0f);
            ConverterRunning = 1;
            break;
        case STEP2_CONVERTING:
            bar_.setMax(float(total));
            bar_.setMin(0.0f);
            // current is clamped to total, so the bar never passes its maximum; 105 of 100, for
            // example, shows 100.
            bar_.setValue(float(current > total ? total : current));
            break;
        case STEP2_FINISHED:
            // Finishing resets the bar to an empty range from 0 to 1.
            bar_.setMax(1.0f);
            bar_.setMin(0.0f);
            bar_.setValue(0.0f);
            break;
        default:
            break;
        }
        pump_();
    }
    ProgressTick = int16_t((ProgressTick + 1) % 4);
    // Stays 1 only from a STARTING callback that updated the bar until StopConverter or a reload
    // clears it.
    return ConverterRunning;
}

}  // namespace vt
