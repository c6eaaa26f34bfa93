#include "app/PhoneSelection.h"

#include "app/AppConstants.h"
#include "app/Main.h"
#include "app/Pictures.h"
#include "app/Shared.h"
#include "platform/PreviewPlayer.h"

#include <QAction>
#include <iterator>

namespace vt {

namespace {

// One row per phone item, in the order of the menu.
const PhoneRow kPhones[] = {
    {&Main::N3230, "3230", "3230.jpg", 2550, 4125, 2600, 2125},
    {&Main::n3650, "3650", "3650.jpg", 2150, 4050, 2850, 2150},
    {&Main::N6260, "6260", "6260.jpg", 2250, 3950, 2700, 2125},
    {&Main::N6630, "6630", "6630.jpg", 2550, 4125, 2600, 2125},
    {&Main::n6600, "6600", "6600.jpg", 2500, 4300, 2300, 2000},
    {&Main::n7610, "7610", "7610.jpg", 2400, 4050, 2675, 2180},
    {&Main::N9500, "9500", "9500.jpg", 1040, 3000, 5055, 1665},
    {&Main::N7710, "7710", "7710.jpg", 1440, 3960, 4215, 2145},
    {&Main::ngage, "ngage", "ngage.jpg", 2500, 3950, 2000, 1950},
    {&Main::X70, "X70", "x70.jpg", 2700, 4000, 2295, 2150},
    {&Main::SX1, "SX1", "sx1.jpg", 2000, 4000, 2500, 2000},
};

// "7710" has a rectangle of its own at start-up.
constexpr float k7710StartLeft = 1440, k7710StartTop = 3990, k7710StartWidth = 4200,
                k7710StartHeight = 2100;

}  // namespace

PhoneSelection::PhoneSelection(Main& main) : m_(main) {}

const PhoneRow* PhoneSelection::rows(int& count)
{
    count = int(std::size(kPhones));
    return kPhones;
}

const PhoneRow* PhoneSelection::rowFor(const QString& code)
{
    for (const PhoneRow& r : kPhones) {
        if (code == QLatin1String(r.code))  // exact, case included
            return &r;
    }
    return nullptr;
}

void PhoneSelection::connectHandlers()
{
    for (const PhoneRow& r : kPhones) {
        const PhoneRow* row = &r;
        QObject::connect(m_.*(r.item), &QAction::triggered, [this, row] { choose(*row); });
    }
}

void PhoneSelection::choose(const PhoneRow& row)
{
    if (QLatin1String(row.code) == QLatin1String("SX1")) {
        m_.shared().message(QStringLiteral(
            "Attention Siemens SX-1 users! The final 'DVD.3gp' file must be played with the "
            "built-in camcorder of your phone"));
        m_.state().OutputFile = QStringLiteral("DVD.3gp");
    }
    m_.shared().setSetting(kKeyPhone, QLatin1String(row.code));
    dress(row, row.left, row.top, row.width, row.height);
}

void PhoneSelection::RestorePhone()
{
    const QString code = m_.shared().setting(kKeyPhone);
    const PhoneRow* row = rowFor(code.isEmpty() ? kDefaultPhone : code);
    if (!row)
        return;
    if (QLatin1String(row->code) == QLatin1String("7710"))
        dress(*row, k7710StartLeft, k7710StartTop, k7710StartWidth, k7710StartHeight);
    else
        dress(*row, row->left, row->top, row->width, row->height);
}

void PhoneSelection::dress(const PhoneRow& row, float left, float top, float width, float height)
{
    // A picture that cannot be loaded leaves the window's picture as it is; the preview and
    // the tick still move.
    const QPixmap picture = loadPicture(QLatin1String(row.picture));
    if (!picture.isNull())
        m_.setPicture(picture);
    m_.y->setHeight(height);
    m_.y->setLeft(left);
    m_.y->setTop(top);
    m_.y->setWidth(width);
    m_.y->setUiMode(QStringLiteral("none"));
    for (const PhoneRow& r : kPhones)
        (m_.*(r.item))->setChecked(&r == &row);
}

}  // namespace vt
