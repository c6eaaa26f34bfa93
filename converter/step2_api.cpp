// The four C functions: a thin shell over the options of the next run and
// a ConversionJob that holds everything of one run.
#include "step2.h"

#include "conversion_job.h"
#include "log.h"
#include "options.h"

#include <new>

namespace {

// The options that the C interface has gathered since the last
// ClearConverter; the C functions carry no handle, so they live here.
step2::ConverterOptions &currentOptions()
{
    static step2::ConverterOptions options;
    return options;
}

bool &running()
{
    static bool flag = false;
    return flag;
}

} // namespace

extern "C" {

int32_t ClearConverter(void)
{
    currentOptions() = step2::ConverterOptions{};
    return 0;
}

int32_t SetOptionA(const char *option)
{
    if (!option)
        return 1;
    try {
        return step2::applyOption(currentOptions(), option) ? 0 : 1;
    } catch (const std::bad_alloc &) {
        return 1;
    }
}

int32_t SetOptionValueA(const char *name, const char *value)
{
    if (!name || !value)
        return 1;
    try {
        return step2::applyOptionValue(currentOptions(), name, value) ? 0 : 1;
    } catch (const std::bad_alloc &) {
        return 1;
    }
}

int32_t ExecConverter(Step2Callback callback)
{
    // A run started from inside the callback of a running one is refused.
    if (running())
        return 1;
    running() = true;
    int32_t result = 1;
    try {
        step2::LogRoute log;
        step2::ConversionJob job(currentOptions(), callback);
        result = job.run();
    } catch (...) {
        result = 1;
    }
    running() = false;
    return result;
}

} // extern "C"
