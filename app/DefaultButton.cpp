/*
 * Holds the Default button: set moves Qt's default flag from the old button to the new one, and
 * press clicks it only when shown and enabled.
 */
#include "app/DefaultButton.h"

#include <QPushButton>

namespace vt {

void DefaultButton::set(QPushButton* button)
{
    if (button_ && button_ != button)
        button_->setDefault(false);
    button_ = button;
    if (button)
        button->setDefault(true);
}

bool DefaultButton::press() const
{
    if (!button_ || !button_->isVisible() || !button_->isEnabled())
        return false;
    button_->click();
    return true;
}

}  // namespace vt
