/*
 * Converts scans, rip requests and rip results to and from the JSON lines of the helper protocol.
 * Two name tables serve both directions, so the text of a failure or outcome round-trips. Reading
 * a rip request goes through wholeIn and secondsIn, which reject any number out of its bounds with
 * BadRequest. Reading scans and results only converts, and maps unknown names to fallbacks instead
 * of failing.
 */
#include "discwork/Protocol.h"

#include <array>
#include <cmath>
#include <utility>

namespace vt::discwork {

using ripper::Failure;

namespace {

// The lookups below scan this table in both directions; a Failure value without an entry here is
// sent as "DamagedIfo".
constexpr std::array<std::pair<Failure, const char*>, 8> kFailureNames{{
    {Failure::NoDisc, "NoDisc"},
    {Failure::Encrypted, "Encrypted"},
    {Failure::DamagedIfo, "DamagedIfo"},
    {Failure::UnreadableSector, "UnreadableSector"},
    {Failure::UnwritableFile, "UnwritableFile"},
    {Failure::NoSuchTitle, "NoSuchTitle"},
    {Failure::NothingToExtract, "NothingToExtract"},
    {Failure::Unsupported, "Unsupported"},
}};

constexpr std::array<std::pair<ripper::RipOutcome, const char*>, 3> kOutcomeNames{{
    {ripper::RipOutcome::Completed, "Completed"},
    {ripper::RipOutcome::Stopped, "Stopped"},
    {ripper::RipOutcome::Failed, "Failed"},
}};

// A whole number from `low` to `high`. Numbers are taken as they were written: 4294967297 is not
// 1, 1.9 not 1, and true not 1. A float that is whole (3.0) counts.
int wholeIn(const json& j, const char* key, int low, int high)
{
    // at() throws a json exception for a missing key, before any bound is checked.
    const json& v = j.at(key);
    bool ok = false;
    long long n = 0;
    // The library keeps a non-negative integer as unsigned, so 4294967297 exceeds high and fails
    // here rather than being narrowed. A negative integer takes the signed branch, where the bound
    // check below decides.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        ok = u <= static_cast<unsigned long long>(high);
        n = ok ? static_cast<long long>(u) : 0;
    } else if (v.is_number_integer()) {
        n = v.get<long long>();
        ok = true;
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        // A float counts only when it is whole and within bounds, so 3.0 gives 3 and 1.9 fails.
        // Booleans and texts take no branch and leave ok false.
        ok = std::isfinite(d) && d == std::floor(d) && d >= low && d <= high;
        n = ok ? static_cast<long long>(d) : 0;
    }
    if (!ok || n < low || n > high)
        throw BadRequest(std::string("its ") + key + " (" + v.dump() + ") is not a whole number from " +
                         std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(n);
}

// A finite number of seconds, not negative.
double secondsIn(const json& j, const char* key)
{
    const json& v = j.at(key);
    // Integers are numbers too, so 5 reads as 5.0; a negative value or a text throws.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
        throw BadRequest(std::string("its ") + key + " (" + v.dump() + ") is not a number of seconds from 0 on");
    return v.get<double>();
}

}  // namespace

std::string failureName(Failure f)
{
    for (const auto& [value, name] : kFailureNames) {
        if (value == f)
            return name;
    }
    // Any value missing from the table is named "DamagedIfo", which failureFromName turns back
    // into that failure.
    return "DamagedIfo";
}

Failure failureFromName(const std::string& name)
{
    for (const auto& [value, n] : kFailureNames) {
        if (name == n)
            return value;
    }
    return Failure::DamagedIfo;
}

json toJson(const Scan& s)
{
    json j;
    // A failed scan carries only failure and message. scanFromJson tests for "failure" first, so
    // identity and titles are never read from such a line.
    if (s.failure) {
        j["failure"] = failureName(*s.failure);
        j["message"] = s.message;
        return j;
    }
    j["identity"] = s.identity;
    j["titles"] = json::array();
    for (const ripper::TitleInfo& t : s.titles) {
        j["titles"].push_back({{"number", t.number},
                               {"titleSet", t.titleSet},
                               {"titleInSet", t.titleInSet},
                               {"seconds", t.seconds},
                               {"chapters", t.chapters},
                               {"angles", t.angles},
                               {"audioStreams", t.audioStreams},
                               {"damaged", t.damaged},
                               {"damage", t.damage}});
    }
    return j;
}

Scan scanFromJson(const json& j)
{
    Scan s;
    if (j.contains("failure")) {
        s.failure = failureFromName(j.at("failure").get<std::string>());
        s.message = j.value("message", std::string());
        return s;
    }
    s.identity = j.at("identity").get<std::string>();
    for (const json& t : j.at("titles")) {
        ripper::TitleInfo info;
        info.number = t.at("number").get<int>();
        info.titleSet = t.at("titleSet").get<int>();
        info.titleInSet = t.at("titleInSet").get<int>();
        info.seconds = t.at("seconds").get<double>();
        info.chapters = t.at("chapters").get<int>();
        info.angles = t.at("angles").get<int>();
        info.audioStreams = t.at("audioStreams").get<int>();
        info.damaged = t.at("damaged").get<bool>();
        // Only damage may be missing; every other title field must be present and of its type, or
        // the library throws.
        info.damage = t.value("damage", std::string());
        s.titles.push_back(info);
    }
    return s;
}

json toJson(const ripper::RipRequest& r)
{
    return {{"work", "rip"},
            {"source", r.source},
            {"title", r.title},
            {"startSeconds", r.range.startSeconds},
            {"lengthSeconds", r.range.lengthSeconds},
            {"firstChapter", r.range.firstChapter},
            {"lastChapter", r.range.lastChapter},
            {"audioStream", r.audioStream},
            {"output", r.output}};
}

ripper::RipRequest ripRequestFromJson(const json& j)
{
    ripper::RipRequest r;
    r.source = j.at("source").get<std::string>();
    r.title = wholeIn(j, "title", 1, kMaxTitle);
    r.range.startSeconds = secondsIn(j, "startSeconds");
    r.range.lengthSeconds = secondsIn(j, "lengthSeconds");
    r.range.firstChapter = wholeIn(j, "firstChapter", 1, kMaxChapter);
    r.range.lastChapter = wholeIn(j, "lastChapter", 0, kMaxChapter);
    r.audioStream = wholeIn(j, "audioStream", 0, kMaxAudioStream);
    r.output = j.at("output").get<std::string>();
    return r;
}

json toJson(const ripper::RipResult& r)
{
    // bytes and percent go in first. outcome is written only for a value in the table, and failure
    // only when it is set.
    json j{{"bytes", r.bytesWritten}, {"percent", r.percent}};
    for (const auto& [value, name] : kOutcomeNames) {
        if (value == r.outcome)
            j["outcome"] = name;
    }
    if (r.failure)
        j["failure"] = failureName(*r.failure);
    j["message"] = r.message;
    return j;
}

ripper::RipResult ripResultFromJson(const json& j)
{
    ripper::RipResult r;
    const std::string outcome = j.at("outcome").get<std::string>();
    // An outcome text not in the table stays Failed, and a Failed result without a named failure
    // gets DamagedIfo, so a failed result always carries a failure.
    r.outcome = ripper::RipOutcome::Failed;
    for (const auto& [value, name] : kOutcomeNames) {
        if (outcome == name)
            r.outcome = value;
    }
    if (j.contains("failure"))
        r.failure = failureFromName(j.at("failure").get<std::string>());
    if (r.outcome == ripper::RipOutcome::Failed && !r.failure)
        r.failure = Failure::DamagedIfo;
    r.message = j.value("message", std::string());
    r.bytesWritten = j.at("bytes").get<uint64_t>();
    r.percent = j.at("percent").get<double>();
    return r;
}

}  // namespace vt::discwork
