/*
 * Converts between a DVD title's VOB path, such as "D:\VIDEO_TS\VTS_03_1.VOB", and a drive root
 * with a title-set number. It also gives the 0-based title index that the path's units digit
 * holds.
 */
#include "core/DvdTitle.h"

#include <QRegularExpression>

namespace vt {

namespace {
// The title set's units digit in the source path.
constexpr qsizetype kTitleDigitAt = 17;
}  // namespace

QString DvdTitleRef::path() const
{
    return root + QStringLiteral("VIDEO_TS\\VTS_%1_1.VOB").arg(titleSet, 2, 10, QLatin1Char('0'));
}

std::optional<DvdTitleRef> DvdTitleRef::fromPath(const QString& path)
{
    static const QRegularExpression form(QStringLiteral("^([A-Za-z]:\\\\)VIDEO_TS\\\\VTS_(\\d\\d)_1\\.VOB$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(path);
    if (!m.hasMatch())
        return std::nullopt;
    return DvdTitleRef{m.captured(1).toUpper(), m.captured(2).toInt()};
}

std::optional<int> titleIndexOf(const QString& path)
{
    // Reads index 17, the units digit in path()'s form: "D:\VIDEO_TS\VTS_03_1.VOB" gives '3' − '1'
    // = 2.
    if (path.size() <= kTitleDigitAt)
        return std::nullopt;
    return int(path.at(kTitleDigitAt).unicode()) - int('1');
}

int16_t DvdTitleRef::titleIndex() const
{
    return int16_t(titleIndexOf(path()).value_or(-1));
}

std::optional<DvdTitleRef> DvdTitleRef::withTitleIndex(int index) const
{
    // The current index returns this reference unchanged before the range check applies.
    if (index == titleIndex())
        return *this;
    if (index < kFirstTitleSet - 1 || index > kLastTitleSet - 1)
        return std::nullopt;
    return DvdTitleRef{root, index + 1};
}

}  // namespace vt
