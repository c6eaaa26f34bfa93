/*
 * Maps the float range Min..Max onto a fixed integer scale of the Qt bar. Each accepted setter
 * ends in redraw, which puts Value's share of the range on that scale.
 */
#include "ProgressBar.h"

#include <cmath>

namespace vt {

namespace {
constexpr int kSteps = 10000;
}

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    QProgressBar::setRange(0, kSteps);
    setTextVisible(false);
    redraw();
}

bool ProgressBar::setMin(float v)
{
    // isfinite keeps NaN out, since NaN compares false against max_ and would otherwise be
    // accepted.
    if (!std::isfinite(v) || v >= max_)
        return false;
    min_ = v;
    if (value_ < min_)
        value_ = min_;
    redraw();
    return true;
}

bool ProgressBar::setMax(float v)
{
    if (!std::isfinite(v) || v <= min_)
        return false;
    max_ = v;
    if (value_ > max_)
        value_ = max_;
    redraw();
    return true;
}

bool ProgressBar::setValue(float v)
{
    if (!std::isfinite(v) || v < min_ || v > max_)
        return false;
    value_ = v;
    redraw();
    return true;
}

void ProgressBar::redraw()
{
    const double span = double(max_) - double(min_);
    const double f = span > 0 ? (double(value_) - double(min_)) / span : 0.0;
    // Example: Min 0, Max 200, Value 50 gives f 0.25 and step 2500 of 10000.
    QProgressBar::setValue(int(std::lround(f * kSteps)));
}

}  // namespace vt
