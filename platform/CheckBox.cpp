#include "CheckBox.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>

namespace vt {

namespace {
// Notes whether a modal window blocked the box's window while it is installed.
class BlockWatch : public QObject {
public:
    explicit BlockWatch(QWidget* window) : window_(window)
    {
        if (window_)
            window_->installEventFilter(this);
    }
    ~BlockWatch() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }
    bool blocked = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::WindowBlocked)
            blocked = true;
        return false;
    }

private:
    QPointer<QWidget> window_;
};
}  // namespace

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    // Every change of the tick, by the user or by code, runs Click at once.
    connect(this, &QCheckBox::toggled, this, [this](bool) { emit Click(); });
}

void CheckBox::mousePressEvent(QMouseEvent* e)
{
    QPointer<CheckBox> self(this);
    bool blocked = false;
    {
        BlockWatch watch(window());
        emit MouseDown();
        blocked = watch.blocked;
    }
    if (!self)
        return;
    // A message box opened by MouseDown takes the button's release away from the box. When the
    // left button was let go meanwhile, the press was a click all the same: toggle and Click now
    // rather than leave the box pressed without its click.
    if (blocked && e->button() == Qt::LeftButton &&
        !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        if (isEnabled())
            click();
        return;
    }
    QCheckBox::mousePressEvent(e);
}

}  // namespace vt
