#pragma once
// A progress bar that keeps Min, Max and Value as single-precision numbers. A setting that the
// bar refuses (Max not above Min, Min not below Max, Value outside the range) is refused:
// the setter returns false and nothing changes. A new range pulls Value inside it.
#include <QProgressBar>

namespace vt {

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    float Min() const { return min_; }
    float Max() const { return max_; }
    float Value() const { return value_; }
    bool setMin(float v);
    bool setMax(float v);
    bool setValue(float v);

private:
    void redraw();
    float min_ = 0.0f;
    float max_ = 100.0f;
    float value_ = 0.0f;
};

}  // namespace vt
