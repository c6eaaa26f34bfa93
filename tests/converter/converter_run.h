// Drives the converter library through its four C functions, as the
// encoding job does, and records every progress call.
#pragma once

#include "step2.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace step2test {

struct ProgressCall {
    double total;
    double current;
    int32_t state;
    bool onCallingThread; // made on the thread that called ExecConverter
};

struct RunResult {
    int32_t options = 0; // OR of the option results
    int32_t exec = -1;   // ExecConverter's result
    std::vector<ProgressCall> calls;
};

using OptionList = std::vector<std::pair<std::string, std::string>>;

// The options of the encoding job with the common values of every profile:
// mpeg4, 10 fps, 16000 Hz, mono.
OptionList jobOptions(const std::string &input);

// jobOptions with a quality scale of 5, 176x144 and MP3 at 16 kbit/s: small
// and quick.
OptionList phoneOptions(const std::string &input);

// Clears the converter, sends "-hq", `options` (pairs; an empty value means a
// flag), "-y" and `output`, then runs. `stopAt`: answer 0 at the first state-1
// call whose position reaches this (negative: never stop).
RunResult convert(const OptionList &options, const std::string &output, double stopAt = -1,
                  bool overwrite = true);

} // namespace step2test
