// The names of .part files: only a writer's own names may ever be taken for abandoned files.
#include "wholefile/PartFiles.h"

#include <gtest/gtest.h>

using namespace vt::wholefile;

TEST(PartNames, OnlyNamesOfTheFormAreTheOutputsParts)
{
    const struct {
        const char* candidate;
        bool isPart;
    } cases[] = {
        {"My Video.avi.aB3xY9.part", true},
        {"My Video.avi.part", false},         // a browser's download, say
        {"My Video.avi.aB3xY.part", false},   // five letters
        {"My Video.avi.aB3xY99.part", false}, // seven
        {"My Video.avi.aB-xY9.part", false},
        {"My Video.avi.aB3xY9.partial", false},
        {"My Video.avi.aB3xY9.part~", false},
        {"Old My Video.avi.aB3xY9.part", false},
        {"My Video.av.aB3xY9.part", false},
        {"My Video.avi", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPartOf(c.candidate, "My Video.avi"), c.isPart) << c.candidate;
}

TEST(PartNames, NewNamesLieBesideTheOutputAndAreItsParts)
{
    const std::string longAscii(250, 'x');
    std::string longUtf8 = "a";
    for (int i = 0; i < 120; ++i)
        longUtf8 += "\xC3\xA9";  // é
    for (const std::string& name : {std::string("temp.mpg"), longAscii, longUtf8}) {
        SCOPED_TRACE(name.size());
        const std::string part = newPartName("/some/folder/" + name);
        ASSERT_EQ(part.rfind("/some/folder/", 0), 0u);
        const std::string partName = part.substr(13);
        EXPECT_TRUE(isPartOf(partName, name)) << partName;
        EXPECT_LE(partName.size(), 255u);
        EXPECT_NE(newPartName("/some/folder/" + name), part);
    }
    // A long name is cut between characters, never inside one: "a" and whole two-byte "é"s.
    const std::string part = newPartName(longUtf8);
    const std::string stem = part.substr(0, part.size() - std::string(".aB3xY9.part").size());
    EXPECT_EQ(stem.size() % 2, 1u) << stem;
    EXPECT_LT(stem.size(), longUtf8.size());
    EXPECT_EQ(splitPath("temp.mpg").folder, ".");
    EXPECT_EQ(splitPath("/temp.mpg").folder, "/");
    EXPECT_EQ(splitPath("/a/b/temp.mpg").folder, "/a/b");
    EXPECT_EQ(splitPath("/a/b/temp.mpg").name, "temp.mpg");
}
