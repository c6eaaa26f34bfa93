/*
 * Turns option text into a ConverterOptions. Each "-name value" option is looked up by name in a
 * fixed table, and its setter parses the value and writes its field only when the value fits its
 * form. applyOptionValue runs that setter on a copy, so a rejected value leaves the caller's
 * options as they were. applyOption takes the two bare flags and the output path, whose extension
 * also picks the container.
 */
#include "options.h"

#include "encoder_lookup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <functional>

namespace step2 {
namespace {

// A whole text of decimal digits within [lo, hi].
std::optional<int64_t> parseInteger(std::string_view text, int64_t lo, int64_t hi)
{
    // Only digits may pass, so a sign, space or "+" is refused before from_chars runs, because
    // from_chars would accept a leading minus. Empty text is refused too.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An overflowing value such as a 20-digit number makes from_chars report an error in ec, and
    // that error is refused here as well.
    if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
        return std::nullopt;
    return value;
}

// "10", "29.97" or "30000/1001": a positive rate of at most 1000.
std::optional<Rational> parseRate(std::string_view text)
{
    // Fraction form: both sides run from 1 to 1000000 and the rate may be at most 1000.
    // "30000/1001" passes because 30000 ≤ 1001000. "0/1" fails the lower bound of 1.
    if (auto slash = text.find('/'); slash != std::string_view::npos) {
        auto num = parseInteger(text.substr(0, slash), 1, 1000000);
        auto den = parseInteger(text.substr(slash + 1), 1, 1000000);
        if (!num || !den || *num > *den * 1000)
            return std::nullopt;
        return Rational{int(*num), int(*den)};
    }
    auto dot = text.find('.');
    if (dot == std::string_view::npos) {
        auto whole = parseInteger(text, 1, 1000);
        if (!whole)
            return std::nullopt;
        return Rational{int(*whole), 1};
    }
    std::string_view fraction = text.substr(dot + 1);
    auto whole = parseInteger(text.substr(0, dot), 0, 1000);
    // "10." has an empty fraction and is refused. More than three fractional digits are refused
    // too. A whole part of 0 is allowed here, as in "0.5".
    if (!whole || fraction.empty() || fraction.size() > 3)
        return std::nullopt;
    auto fracValue = parseInteger(fraction, 0, 999);
    if (!fracValue)
        return std::nullopt;
    // The denominator comes from the number of digits, not from their value. So "0.007" is 7/1000
    // and "29.97" is 2997/100.
    int den = 1;
    for (size_t i = 0; i < fraction.size(); ++i)
        den *= 10;
    int64_t num = *whole * den + *fracValue;
    // "0.0" gives 0 and is refused. "1000.5" gives 10005/10, which is more than 1000·10, and is
    // refused.
    if (num <= 0 || num > int64_t(1000) * den)
        return std::nullopt;
    return Rational{int(num), den};
}

bool endsWithNoCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    // Each character goes through unsigned char, because std::tolower is undefined for negative
    // char values.
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                      [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}

std::optional<Container> containerFor(std::string_view path)
{
    // The length test refuses a bare ".avi" that has no name before the extension. The check
    // ignores case, so "clip.MP4" gives Mp4.
    if (endsWithNoCase(path, ".avi") && path.size() > 4)
        return Container::Avi;
    if (endsWithNoCase(path, ".3gp") && path.size() > 4)
        return Container::ThreeGp;
    if (endsWithNoCase(path, ".mp4") && path.size() > 4)
        return Container::Mp4;
    return std::nullopt;
}

using Setter = std::function<bool(ConverterOptions &, std::string_view)>;

// Binds a pointer to a member, so one lambda shape serves many fields. The field is written only
// when parsing succeeds, and the result says whether it did.
Setter integerInto(std::optional<int> ConverterOptions::*field, int lo, int hi)
{
    return [=](ConverterOptions &o, std::string_view v) {
        auto n = parseInteger(v, lo, hi);
        if (n)
            o.*field = int(*n);
        return n.has_value();
    };
}

// Crop amounts go into plain int fields, which default to 0. The accepted range is 0 to 16384.
Setter cropInto(int ConverterOptions::*field)
{
    return [=](ConverterOptions &o, std::string_view v) {
        auto n = parseInteger(v, 0, 16384);
        if (n)
            o.*field = int(*n);
        return n.has_value();
    };
}

// The value is given in kbit/s and stored in bit/s: "-b 800" becomes 800000. For video the largest
// accepted value, 100000 kbit/s, is 100000000 bit/s, which int64_t holds.
Setter kbitInto(std::optional<int64_t> ConverterOptions::*field, int64_t maxKbit)
{
    return [=](ConverterOptions &o, std::string_view v) {
        auto n = parseInteger(v, 1, maxKbit);
        if (n)
            o.*field = *n * 1000;
        return n.has_value();
    };
}

// The name is accepted only when findEncoder finds it for this media type. Otherwise the field
// keeps its previous encoder.
Setter encoderInto(std::string ConverterOptions::*field, AVMediaType type)
{
    return [=](ConverterOptions &o, std::string_view v) {
        std::string name(v);
        if (!findEncoder(name, type))
            return false;
        o.*field = name;
        return true;
    };
}

bool setInput(ConverterOptions &o, std::string_view v)
{
    // A path with an embedded NUL is refused, since any use of it as a C string would end at that
    // NUL.
    if (v.find('\0') != std::string_view::npos)
        return false;
    o.input = std::string(v);
    return true;
}

bool setFrameRate(ConverterOptions &o, std::string_view v)
{
    auto rate = parseRate(v);
    if (rate)
        o.frameRate = *rate;
    return rate.has_value();
}

bool setFrameSize(ConverterOptions &o, std::string_view v)
{
    // Accepts "640x480" or "640X480", split at the first x. Each side must be 2 to 8192, so "x480"
    // fails on its empty width. Both fields are written only after both sides parse.
    auto x = v.find_first_of("xX");
    if (x == std::string_view::npos)
        return false;
    auto w = parseInteger(v.substr(0, x), 2, 8192);
    auto h = parseInteger(v.substr(x + 1), 2, 8192);
    if (!w || !h)
        return false;
    o.width = int(*w);
    o.height = int(*h);
    return true;
}

struct ValueOption {
    std::string_view name;
    Setter set;
};

// The option language: name, how its value is read and where it goes.
const std::array<ValueOption, 14> &valueOptions()
{
    // A function-local static: it is built once on first use, so each setter is made only once.
    static const std::array<ValueOption, 14> table{{
        {"-i", setInput},
        {"-vcodec", encoderInto(&ConverterOptions::videoEncoder, AVMEDIA_TYPE_VIDEO)},
        {"-b", kbitInto(&ConverterOptions::videoBitrate, 100000)},
        {"-qscale", integerInto(&ConverterOptions::qscale, 1, 31)},
        {"-r", setFrameRate},
        {"-s", setFrameSize},
        {"-croptop", cropInto(&ConverterOptions::cropTop)},
        {"-cropbottom", cropInto(&ConverterOptions::cropBottom)},
        {"-cropleft", cropInto(&ConverterOptions::cropLeft)},
        {"-cropright", cropInto(&ConverterOptions::cropRight)},
        {"-acodec", encoderInto(&ConverterOptions::audioEncoder, AVMEDIA_TYPE_AUDIO)},
        {"-ab", kbitInto(&ConverterOptions::audioBitrate, 10000)},
        {"-ar", integerInto(&ConverterOptions::sampleRate, 1000, 384000)},
        {"-ac", integerInto(&ConverterOptions::channels, 1, 8)},
    }};
    return table;
}

} // namespace

bool applyOption(ConverterOptions &opts, std::string_view arg)
{
    // The flags are matched before the checks below, which refuse any other argument that starts
    // with '-'.
    if (arg == "-hq") {
        opts.highQuality = true;
        return true;
    }
    if (arg == "-y") {
        opts.overwrite = true;
        return true;
    }
    if (arg.empty() || arg.front() == '-' || arg.find('\0') != std::string_view::npos)
        return false;
    // A non-empty, non-dash argument is taken as the output path only when its extension names a
    // container. Anything else is refused with opts untouched.
    auto container = containerFor(arg);
    if (!container)
        return false;
    opts.output = std::string(arg);
    opts.container = *container;
    return true;
}

bool applyOptionValue(ConverterOptions &opts, std::string_view name, std::string_view value)
{
    // An empty value is refused for every name before the table search.
    if (value.empty())
        return false;
    // A linear search by exact name; an unknown name falls through to false.
    for (const ValueOption &row : valueOptions()) {
        if (row.name == name) {
            // Setting the option on a copy keeps the promise that opts is unchanged on failure for
            // every setter, whatever it wrote before failing.
            ConverterOptions candidate = opts;
            if (!row.set(candidate, value))
                return false;
            opts = std::move(candidate);
            return true;
        }
    }
    return false;
}

} // namespace step2
