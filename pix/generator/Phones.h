#pragma once
#include <QPainter>
#include <QRect>
#include <QString>

namespace pix {

// Draws the phone of one PhoneCode so that its screen lies exactly on `screen`.
// False for a code that has no drawing.
bool drawPhone(QPainter& p, const QString& code, const QRect& screen);

}  // namespace pix
