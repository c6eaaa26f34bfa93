#pragma once
// The four functions of the converter library, as the binding resolves them after loading it.
#include <cstdint>

extern "C" {
// Progress callback: state 0 first (total = the input's duration), 1 while converting
// (current = the position reached), 3 last. Answer 1 to go on, 0 to stop.
typedef int32_t (*ConverterProgressFn)(double total, double current, int32_t state);
typedef int32_t (*ClearConverterFn)(void);
typedef int32_t (*SetOptionAFn)(const char* option);
typedef int32_t (*SetOptionValueAFn)(const char* name, const char* value);
typedef int32_t (*ExecConverterFn)(ConverterProgressFn callback);
}

namespace vt {

struct ConverterFunctions {
    ClearConverterFn ClearConverter = nullptr;
    SetOptionAFn SetOptionA = nullptr;
    SetOptionValueAFn SetOptionValueA = nullptr;
    ExecConverterFn ExecConverter = nullptr;
};

}  // namespace vt
