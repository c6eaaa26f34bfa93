#pragma once
#include <QPainter>
#include <QRect>
#include <QString>
#include <cstddef>

namespace pix {

// Draws the phone of one row of the phone table so that its screen lies exactly on `screen`.
// False for a row that has no drawing.
bool drawPhone(QPainter& p, std::size_t row, const QRect& screen);

}  // namespace pix
