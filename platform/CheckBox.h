#pragma once
// A check box with the window's rules: a mouse press runs MouseDown first, while the old tick
// still shows; a left click toggles on release and then runs Click; a keyboard toggle runs Click
// without MouseDown; setting the value from code to the other state runs Click inside that call,
// and setting the state it already has runs nothing.
#include <QCheckBox>

namespace vt {

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(const QString& caption, QWidget* parent = nullptr);

    bool value() const { return isChecked(); }
    void setValue(bool ticked) { setChecked(ticked); }

signals:
    void MouseDown();
    void Click();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

}  // namespace vt
