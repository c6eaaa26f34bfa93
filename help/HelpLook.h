#pragma once
// Looks shared by the help windows.
#include <QFont>

namespace vt {

// The windows' sans-serif face at a size in points; where "MS Sans Serif" is missing a narrow
// sans-serif stands in, so that texts fit their design places.
QFont helpFont(double points, bool bold = false);

}  // namespace vt
