// A converter library for the tests: it offers the four functions of the real one, answers as
// the test scripts it through the Script_* functions, and records every call. The test keeps
// its own handle on the library, so the script and the record outlive the binding's
// load and release of each run.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#define EXPORT extern "C" __attribute__((visibility("default")))

typedef int32_t (*ProgressFn)(double total, double current, int32_t state);

namespace {

struct Call {
    double total, current;
    int32_t state;
};

struct Script {
    std::set<std::string> rejected;
    std::vector<Call> calls;
    int32_t result = 0;
    bool stopOnZero = false;
    void (*hook)(int index, void* context) = nullptr;
    void* hookContext = nullptr;
    std::string log;
};

Script& script()
{
    static Script s;
    return s;
}

void record(const std::string& line)
{
    script().log += line;
    script().log += '\n';
}

int32_t answerFor(const std::string& key)
{
    return script().rejected.count(key) ? 1 : 0;
}

}  // namespace

EXPORT int32_t ClearConverter(void)
{
    record("ClearConverter");
    return 0;
}

EXPORT int32_t SetOptionA(const char* option)
{
    record(std::string("SetOptionA ") + option);
    return answerFor(option);
}

EXPORT int32_t SetOptionValueA(const char* name, const char* value)
{
    record(std::string("SetOptionValueA ") + name + " " + value);
    return answerFor(name);
}

#ifndef SCRIPTED_WITHOUT_EXEC
EXPORT int32_t ExecConverter(ProgressFn callback)
{
    record("ExecConverter");
    Script& s = script();
    for (std::size_t i = 0; i < s.calls.size(); ++i) {
        if (s.hook)
            s.hook(int(i), s.hookContext);
        const Call c = s.calls[i];
        const int32_t answer = callback(c.total, c.current, c.state);
        record("answer " + std::to_string(answer));
        if (answer == 0 && s.stopOnZero)
            break;
    }
    record("ExecConverter returns");
    return s.result;
}
#endif

// --- the script

// Forgets the script and the record.
EXPORT void Script_Reset(void)
{
    script() = Script{};
}

// Options (by name) and bare arguments (by text) that are answered 1.
EXPORT void Script_Reject(const char* optionOrArgument)
{
    script().rejected.insert(optionOrArgument);
}

// One callback call of ExecConverter, in order.
EXPORT void Script_AddCall(double total, double current, int32_t state)
{
    script().calls.push_back({total, current, state});
}

EXPORT void Script_SetResult(int32_t result)
{
    script().result = result;
}

// When set, ExecConverter returns after the first call answered 0.
EXPORT void Script_StopOnZero(int32_t yes)
{
    script().stopOnZero = yes != 0;
}

// Runs before each callback call with its index (from 0).
EXPORT void Script_SetHook(void (*hook)(int index, void* context), void* context)
{
    script().hook = hook;
    script().hookContext = context;
}

// Every call so far, one a line.
EXPORT const char* Script_Log(void)
{
    return script().log.c_str();
}
