#pragma once
// The window's Default button: the one that Enter presses. The main window is no dialog, so it
// keeps the role itself; making a button Default takes the role from the button that had it.
class QPushButton;

namespace vt {

class DefaultButton {
public:
    void set(QPushButton* button);
    QPushButton* get() const { return button_; }
    // Presses the Default button when it is visible and enabled; false when there is none to press.
    bool press() const;

private:
    QPushButton* button_ = nullptr;
};

}  // namespace vt
