// The rip request as the disc helper reads it: numbers are taken only when they are whole and
// within their bounds, never narrowed into another title or chapter.
#include "discwork/Protocol.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

using namespace vt;
using vt::discwork::json;

namespace {

json goodRequest()
{
    ripper::RipRequest r;
    r.source = "/media/dvd";
    r.title = 3;
    r.range.startSeconds = 12.5;
    r.range.lengthSeconds = 60;
    r.range.firstChapter = 2;
    r.range.lastChapter = 4;
    r.audioStream = 1;
    r.output = "/home/user/temp.mpg";
    return discwork::toJson(r);
}

// The value of one field of a request as the helper reads it.
double fieldOf(const ripper::RipRequest& r, const std::string& field)
{
    if (field == "title")
        return r.title;
    if (field == "firstChapter")
        return r.range.firstChapter;
    if (field == "lastChapter")
        return r.range.lastChapter;
    if (field == "audioStream")
        return r.audioStream;
    if (field == "startSeconds")
        return r.range.startSeconds;
    return r.range.lengthSeconds;
}

}  // namespace

TEST(RipRequest, NumbersAreTakenOnlyWholeAndWithinTheirBounds)
{
    const struct {
        const char* field;
        const char* value;              // as written in the request line
        std::optional<double> taken;    // nothing: refused
    } cases[] = {
        {"title", "1", 1}, {"title", "99", 99}, {"title", "7.0", 7},
        // Beyond 32 bits, fractions and floats too large for an int: never another title.
        {"title", "4294967297", {}}, {"title", "1.9", {}}, {"title", "1e10", {}}, {"title", "-1e10", {}},
        {"title", "18446744073709551617", {}}, {"title", "0", {}}, {"title", "-1", {}}, {"title", "100", {}},
        {"title", "true", {}}, {"title", "\"2\"", {}}, {"title", "null", {}},
        {"firstChapter", "1", 1}, {"firstChapter", "999", 999},
        {"firstChapter", "0", {}}, {"firstChapter", "1000", {}}, {"firstChapter", "2.5", {}},
        {"firstChapter", "-2147483649", {}},
        {"lastChapter", "0", 0}, {"lastChapter", "999", 999},
        {"lastChapter", "-1", {}}, {"lastChapter", "1000", {}}, {"lastChapter", "4294967296", {}},
        {"audioStream", "0", 0}, {"audioStream", "8", 8},
        {"audioStream", "-1", {}}, {"audioStream", "9", {}}, {"audioStream", "1.5", {}}, {"audioStream", "false", {}},
        {"startSeconds", "0", 0}, {"startSeconds", "0.5", 0.5},
        {"startSeconds", "-0.5", {}}, {"startSeconds", "-1e300", {}}, {"startSeconds", "\"5\"", {}},
        {"lengthSeconds", "0", 0}, {"lengthSeconds", "86400", 86400},
        {"lengthSeconds", "-1", {}}, {"lengthSeconds", "true", {}}, {"lengthSeconds", "null", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        json j = goodRequest();
        j[c.field] = json::parse(c.value);
        const json line = json::parse(j.dump());  // as the helper receives it
        if (c.taken) {
            EXPECT_EQ(fieldOf(discwork::ripRequestFromJson(line), c.field), *c.taken);
            continue;
        }
        try {
            const ripper::RipRequest r = discwork::ripRequestFromJson(line);
            ADD_FAILURE() << "taken as " << fieldOf(r, c.field);
        } catch (const discwork::BadRequest& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

TEST(RipRequest, NotANumberIsRefused)
{
    // A request line cannot hold these (the parser refuses 1e400); one built in memory can.
    for (const double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        for (const char* field : {"title", "startSeconds", "lengthSeconds"}) {
            SCOPED_TRACE(field);
            json j = goodRequest();
            j[field] = v;
            EXPECT_THROW(discwork::ripRequestFromJson(j), discwork::BadRequest);
        }
    }
}
