/*
 * Wraps StopRip so that a RuntimeError becomes a false return instead of propagating.
 */
#include "platform/RippingControl.h"

#include "platform/RuntimeError.h"

namespace vt {

bool stopRip(RippingControl& x)
{
    try {
        x.StopRip();
        return true;
    } catch (const RuntimeError&) {
        return false;
    }
}

}  // namespace vt
