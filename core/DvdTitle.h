#pragma once
// A DVD title set in a drive, and the source path text that names it: the drive root, then
// "VIDEO_TS\VTS_NN_1.VOB" ("D:\VIDEO_TS\VTS_02_1.VOB"), so that the path's 18th character is
// the units digit of the title set. The text is made and read here only.
#include <QString>

#include <cstdint>
#include <optional>

namespace vt {

inline constexpr int kFirstTitleSet = 1;
inline constexpr int kLastTitleSet = 99;

struct DvdTitleRef {
    QString root;      // "D:\"
    int titleSet = 0;  // kFirstTitleSet to kLastTitleSet

    // The source path text.
    QString path() const;
    // The reference a source path names, the drive letter in upper case; nothing for a text of
    // another form.
    static std::optional<DvdTitleRef> fromPath(const QString& path);

    // The title index that the window derives from the path (see titleIndexOf).
    int16_t titleIndex() const;
    // The same drive with the title set that a title index names: this title set when the index
    // is the one it gives (so that "VTS_12" survives its index 1), else title set index + 1;
    // nothing when that is no title set (an index below 0 or above 98).
    std::optional<DvdTitleRef> withTitleIndex(int index) const;

    bool operator==(const DvdTitleRef&) const = default;
};

// The title index the window keeps for a source path: the code of the path's 18th character
// minus that of "1" ("1" gives 0, "0" gives -1). Nothing for a path of 17 characters or fewer.
std::optional<int> titleIndexOf(const QString& path);

}  // namespace vt
