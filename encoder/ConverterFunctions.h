#pragma once
// The four functions of the converter library, as the binding resolves them after loading it.
#include "converter/step2.h"

namespace vt {

using ConverterProgressFn = Step2Callback;

struct ConverterFunctions {
    decltype(&::ClearConverter) ClearConverter = nullptr;
    decltype(&::SetOptionA) SetOptionA = nullptr;
    decltype(&::SetOptionValueA) SetOptionValueA = nullptr;
    decltype(&::ExecConverter) ExecConverter = nullptr;
};

}  // namespace vt
