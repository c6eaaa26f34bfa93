#pragma once
// The messages between the ripping control and the disc helper, one JSON object a line.
//
// The control writes one request line to the helper's standard input:
//   {"work":"scan","source":PATH}      the titles of the disc; answered by one Scan line
//   {"work":"identity","source":PATH}  what tells this disc from another; one line {"identity":TEXT}
//   {"work":"rip", ...RipRequest}       an extraction
// An extraction answers with {"progress":PERCENT} lines, each of which waits for the control's
// "go" or "stop" line, and ends with one RipResult line. The end of the helper's standard
// input counts as "stop".
#include "ripper/RipTypes.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vt::discwork {

using nlohmann::json;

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
ripper::RipRequest ripRequestFromJson(const json& j);

json toJson(const ripper::RipResult& r);
ripper::RipResult ripResultFromJson(const json& j);

}  // namespace vt::discwork
