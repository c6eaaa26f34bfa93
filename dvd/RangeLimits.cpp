/*
 * Builds the start and stop choices of the DVD menu from the menu items and the minute tables.
 * Applying a start stores its seconds in the conversion state. Applying a stop sends frames to the
 * ripping control. Both clear WholeMovie and move the tick marks in their own menu.
 */
#include "dvd/RangeLimits.h"

#include "core/ConversionState.h"
#include "platform/RippingControl.h"
#include "platform/RuntimeError.h"

#include <QAction>
#include <iterator>

namespace vt {

namespace {
constexpr int32_t kFramesPerMinute = 1800;  // 30 frames a second
// The minutes that each item's caption says, in menu order.
constexpr int kStartMinutes[] = {15, 30, 45, 60, 75, 90, 120};
constexpr int kStopMinutes[] = {1, 5, 15, 30, 45, 60, 90, 120};
}  // namespace

RangeLimits::RangeLimits(const QList<QAction*>& startItems, const QList<QAction*>& stopItems,
                         RippingControl& x, ConversionState& state)
    : x_(x), state_(state)
{
    // The loops index the minute tables by item position, so each menu must match its table in
    // length and order.
    Q_ASSERT(startItems.size() == qsizetype(std::size(kStartMinutes)));
    Q_ASSERT(stopItems.size() == qsizetype(std::size(kStopMinutes)));
    for (qsizetype i = 0; i < startItems.size(); ++i)
        starts_.append({startItems[i], int16_t(kStartMinutes[i] * 60)});
    for (qsizetype i = 0; i < stopItems.size(); ++i)
        stops_.append({stopItems[i], kStopMinutes[i] * kFramesPerMinute});
}

void RangeLimits::chooseStart(const StartItem& choice)
{
    state_.StartSeconds = choice.seconds;
    state_.WholeMovie = false;
    for (const StartItem& c : starts_)
        c.item->setChecked(c.item == choice.item);
}

void RangeLimits::chooseStop(const StopItem& choice)
{
    QAction* ticked = choice.item;
    bool sent = true;
    try {
        x_.SetFrameCount(choice.frames);
    } catch (const RuntimeError&) {
        // The control keeps its former count, and the marks keep showing the former choice.
        ticked = tickedStop_;
        sent = false;
    }
    for (const StopItem& c : stops_)
        c.item->setChecked(c.item == ticked);
    if (!sent)
        return;
    // tickedStop_ moves only after the control accepted the count, so a later failure falls back
    // to the last accepted item.
    tickedStop_ = choice.item;
    state_.WholeMovie = false;
}

}  // namespace vt
