/*
 * Drives the converter library's C interface from option pairs and records each progress call into
 * the current RunResult. The progress callback is a plain function, so convert fills the
 * file-scope g_recorder just before ExecConverter and empties it afterwards; because the recorder
 * is shared, runs must happen one at a time.
 */
#include "converter_run.h"

#include <thread>

namespace step2test {
namespace {

// The callback is a plain C function; it records into the run in progress.
struct Recorder {
    std::vector<ProgressCall> *calls = nullptr;
    std::thread::id caller;
    double stopAt = -1;
};
Recorder g_recorder;

// A state-1 call asks for a stop by returning 0 once current reaches stopAt: with stopAt 2.0, the
// first state-1 call with current 2.0 or more stops the run; a negative stopAt never stops it.
int32_t record(double total, double current, int32_t state)
{
    g_recorder.calls->push_back({total, current, state, std::this_thread::get_id() == g_recorder.caller});
    if (state == 1 && g_recorder.stopAt >= 0 && current >= g_recorder.stopAt)
        return 0;
    return 1;
}

} // namespace

OptionList jobOptions(const std::string &input)
{
    return {{"-i", input}, {"-vcodec", "mpeg4"}, {"-r", "10"}, {"-ar", "16000"}, {"-ac", "1"}};
}

OptionList phoneOptions(const std::string &input)
{
    OptionList opts = jobOptions(input);
    opts.insert(opts.end(), {{"-qscale", "5"}, {"-s", "176x144"}, {"-acodec", "mp3"}, {"-ab", "16"}});
    return opts;
}

RunResult convert(const OptionList &options, const std::string &output, double stopAt, bool overwrite)
{
    RunResult result;
    ClearConverter();
    SetOptionA("-hq");
    for (const auto &[name, value] : options)
        result.options |= value.empty() ? SetOptionA(name.c_str()) : SetOptionValueA(name.c_str(), value.c_str());
    if (overwrite)
        result.options |= SetOptionA("-y");
    result.options |= SetOptionA(output.c_str());
    g_recorder = Recorder{&result.calls, std::this_thread::get_id(), stopAt};
    result.exec = ExecConverter(record);
    g_recorder = Recorder{};
    return result;
}

} // namespace step2test
