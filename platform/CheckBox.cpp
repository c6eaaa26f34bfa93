#include "CheckBox.h"

namespace vt {

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    // Every change of the tick, by the user or by code, runs Click at once.
    connect(this, &QCheckBox::toggled, this, [this](bool) { emit Click(); });
}

void CheckBox::mousePressEvent(QMouseEvent* e)
{
    emit MouseDown();
    QCheckBox::mousePressEvent(e);
}

}  // namespace vt
