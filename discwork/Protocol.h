#pragma once
// The messages between the ripping control and the disc helper, one JSON object a line.
//
// The control writes one request line to the helper's standard input:
//   {"work":"scan","source":PATH}      the titles of the disc; answered by one Scan line
//   {"work":"identity","source":PATH}  what tells this disc from another; one line {"identity":TEXT}
//   {"work":"rip", ...RipRequest}       an extraction
// An extraction answers with {"progress":PERCENT} lines, each of which waits for the control's
// "go" or "stop" line, and ends with one RipResult line. The end of the helper's standard
// input counts as "stop". A rip request whose numbers are not whole and within their bounds
// is answered with a Failed RipResult at once.
#include "ripper/RipTypes.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vt::discwork {

using nlohmann::json;

// The bounds of a rip request's numbers: a disc has at most 99 titles, a title at most 999
// chapters and 8 audio streams.
inline constexpr int kMaxTitle = 99;
inline constexpr int kMaxChapter = 999;
inline constexpr int kMaxAudioStream = 8;

// A request that names a value the helper must not take: a number that is not whole, out of
// its bounds, not finite, or not a number at all. what() says which field and why.
class BadRequest : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// What a title scan found: the titles, or why the disc cannot be read.
struct Scan {
    std::optional<ripper::Failure> failure;  // set when the disc cannot be read
    std::string message;
    std::string identity;
    std::vector<ripper::TitleInfo> titles;
};

std::string failureName(ripper::Failure f);
// Unknown names read as DamagedIfo.
ripper::Failure failureFromName(const std::string& name);

json toJson(const Scan& s);
Scan scanFromJson(const json& j);

json toJson(const ripper::RipRequest& r);
// Throws BadRequest for a number outside its bounds (title 1 to kMaxTitle, first chapter 1 to
// kMaxChapter, last chapter 0 to kMaxChapter, audio stream 0 to kMaxAudioStream, seconds finite
// and not negative); json exceptions for a missing field or a text where a text belongs.
ripper::RipRequest ripRequestFromJson(const json& j);

json toJson(const ripper::RipResult& r);
ripper::RipResult ripResultFromJson(const json& j);

}  // namespace vt::discwork
