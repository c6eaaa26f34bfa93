/*
 * Builds the help windows' font: Qt tries the listed families in order, at the given size and
 * weight.
 */
#include "help/HelpLook.h"

#include <QStringList>

namespace vt {

QFont helpFont(double points, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans Condensed"),
                   QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace vt
