#include "discwork/Protocol.h"

#include <array>
#include <utility>

namespace vt::discwork {

using ripper::Failure;

namespace {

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

}  // namespace

std::string failureName(Failure f)
{
    for (const auto& [value, name] : kFailureNames) {
        if (value == f)
            return name;
    }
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
    r.title = j.at("title").get<int>();
    r.range.startSeconds = j.at("startSeconds").get<double>();
    r.range.lengthSeconds = j.at("lengthSeconds").get<double>();
    r.range.firstChapter = j.at("firstChapter").get<int>();
    r.range.lastChapter = j.at("lastChapter").get<int>();
    r.audioStream = j.at("audioStream").get<int>();
    r.output = j.at("output").get<std::string>();
    return r;
}

json toJson(const ripper::RipResult& r)
{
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
