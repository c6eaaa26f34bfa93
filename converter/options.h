// The options of one conversion, and the option language that fills them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace step2 {

enum class Container { Avi, ThreeGp, Mp4 };

struct Rational {
    int num = 0;
    int den = 1;
};

struct ConverterOptions {
    std::string input;
    std::string output;
    Container container = Container::Avi;
    std::string videoEncoder; // FFmpeg encoder name; empty: the container's default
    std::string audioEncoder;
    std::optional<int64_t> videoBitrate; // bit/s
    std::optional<int> qscale;           // 1..31, wins over the bitrate
    std::optional<Rational> frameRate;
    std::optional<int> width;
    std::optional<int> height;
    int cropTop = 0;
    int cropBottom = 0;
    int cropLeft = 0;
    int cropRight = 0;
    std::optional<int64_t> audioBitrate; // bit/s
    std::optional<int> sampleRate;
    std::optional<int> channels;
    bool highQuality = false;
    bool overwrite = false;
};

// Applies a flag or bare argument ("-hq", "-y", the output file).
// Returns false, leaving `opts` unchanged, when it is rejected.
bool applyOption(ConverterOptions &opts, std::string_view arg);

// Applies "-name value". Returns false, leaving `opts` unchanged, when the
// name is unknown or the value is empty or not of its form.
bool applyOptionValue(ConverterOptions &opts, std::string_view name, std::string_view value);

} // namespace step2
