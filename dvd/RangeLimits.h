#pragma once
// DVD > "Start after.." and "Stop after..": where the extraction of the title begins and how
// much of it is taken. A start choice waits in the state for "Action"; a stop choice goes to
// the ripping control at once, as a frame count at 30 frames a second.
#include <QList>
#include <cstdint>

class QAction;

namespace vt {

class RippingControl;
struct ConversionState;

class RangeLimits {
public:
    // The items of "Start after.." and of "Stop after..", in menu order.
    RangeLimits(const QList<QAction*>& startItems, const QList<QAction*>& stopItems,
                RippingControl& x, ConversionState& state);

    struct StartItem {
        QAction* item;
        int16_t seconds;
    };
    struct StopItem {
        QAction* item;
        int32_t frames;
    };
    // In menu order.
    const QList<StartItem>& startItems() const { return starts_; }
    const QList<StopItem>& stopItems() const { return stops_; }

    void chooseStart(const StartItem& choice);
    void chooseStop(const StopItem& choice);

private:
    RippingControl& x_;
    ConversionState& state_;
    QList<StartItem> starts_;
    QList<StopItem> stops_;
    QAction* tickedStop_ = nullptr;  // the stop item chosen last
};

}  // namespace vt
