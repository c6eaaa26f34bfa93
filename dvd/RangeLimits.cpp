#include "dvd/RangeLimits.h"

#include "app/Main.h"
#include "platform/RippingControl.h"
#include "platform/RuntimeError.h"

#include <QAction>

namespace vt {

namespace {
constexpr int32_t kFramesPerMinute = 1800;  // 30 frames a second
}

RangeLimits::RangeLimits(Main& main) : m_(main)
{
    // Each item gives what its caption says.
    starts_ = {{m_.start15, 15 * 60},  {m_.start30, 30 * 60}, {m_.start45, 45 * 60},
               {m_.start60, 60 * 60},  {m_.start75, 75 * 60}, {m_.start90, 90 * 60},
               {m_.start120, 120 * 60}};
    stops_ = {{m_.onemin, 1 * kFramesPerMinute},       {m_.fivemin, 5 * kFramesPerMinute},
              {m_.tenmin, 15 * kFramesPerMinute},      {m_.thirtystop, 30 * kFramesPerMinute},
              {m_.fortiefiver, 45 * kFramesPerMinute}, {m_.stopzestig, 60 * kFramesPerMinute},
              {m_.stop90, 90 * kFramesPerMinute},      {m_.stop120, 120 * kFramesPerMinute}};
}

void RangeLimits::connectHandlers()
{
    for (const StartItem& c : starts_)
        QObject::connect(c.item, &QAction::triggered, [this, c] { chooseStart(c); });
    for (const StopItem& c : stops_)
        QObject::connect(c.item, &QAction::triggered, [this, c] { chooseStop(c); });
}

void RangeLimits::chooseStart(const StartItem& choice)
{
    m_.state().StartSeconds = choice.seconds;
    m_.state().WholeMovie = false;
    for (const StartItem& c : starts_)
        c.item->setChecked(c.item == choice.item);
}

void RangeLimits::chooseStop(const StopItem& choice)
{
    QAction* ticked = choice.item;
    bool sent = true;
    try {
        m_.x->SetFrameCount(choice.frames);
    } catch (const RuntimeError&) {
        // The control keeps its former count, and the marks keep showing the former choice.
        ticked = tickedStop_;
        sent = false;
    }
    for (const StopItem& c : stops_)
        c.item->setChecked(c.item == ticked);
    if (!sent)
        return;
    tickedStop_ = choice.item;
    m_.state().WholeMovie = false;
}

}  // namespace vt
