#pragma once
// Places a control in twips of its parent (15 twips a pixel, each figure cut to whole pixels),
// as the window designs give positions and sizes.
#include <QWidget>

namespace vt {

inline void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(left / 15, top / 15, width / 15, height / 15);
}

}  // namespace vt
