#pragma once
// The help text of the troubleshooting window: 26 lines, each ended by CR LF.
#include <QString>

namespace vt {

// The whole text, CR LF after every line, the last included (2025 characters).
QString helpText();

}  // namespace vt
