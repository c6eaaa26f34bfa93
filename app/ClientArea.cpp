/*
 * Keeps the background pixmap and repaints the widget white, then draws the pixmap unscaled at the
 * top-left corner.
 */
#include "ClientArea.h"

#include <QPainter>

namespace vt {

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {}

void ClientArea::setPicture(const QPixmap& p)
{
    picture_ = p;
    update();
}

void ClientArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!picture_.isNull())
        painter.drawPixmap(0, 0, picture_);
}

}  // namespace vt
