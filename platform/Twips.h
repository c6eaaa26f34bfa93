#pragma once
// Twips (15 to a pixel) to pixels. Edges are rounded, not sizes, so that two rectangles that
// share an edge in twips share it in pixels too.
#include <QRect>
#include <cmath>

namespace vt {

inline int twipsToPixels(float twips)
{
    return int(std::lround(twips / 15.0f));
}

inline QRect twipsRect(float left, float top, float width, float height)
{
    const int x = twipsToPixels(left);
    const int y = twipsToPixels(top);
    return QRect(x, y, twipsToPixels(left + width) - x, twipsToPixels(top + height) - y);
}

}  // namespace vt
