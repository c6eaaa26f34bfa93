/*
 * The Phone menu's handler. Choosing a phone stores its code in the settings, and an SX1 phone
 * also gets a warning and a fixed output file name. Dressing puts the phone's picture on the
 * window, lays the preview player over the phone's rectangle with its controls off, and ticks that
 * phone's item. RestorePhone dresses from the stored code at start-up, or from the default code
 * when none is stored.
 */
#include "app/PhoneSelection.h"

#include "app/ClientArea.h"
#include "core/AppConstants.h"
#include "core/ConversionState.h"
#include "platform/Pictures.h"
#include "platform/PreviewPlayer.h"
#include "platform/Shared.h"

#include <QAction>

namespace vt {

PhoneSelection::PhoneSelection(QList<QAction*> items, ClientArea& client, PreviewPlayer& preview,
                               ConversionState& state, Shared& shared)
    : items_(std::move(items)), client_(client), preview_(preview), state_(state), shared_(shared)
{
}

void PhoneSelection::choose(const Phone& phone)
{
    if (phone.profiles == PhoneGroup::SX1) {
        shared_.message(QStringLiteral(
            "Attention Siemens SX-1 users! The final 'DVD.3gp' file must be played with the "
            "built-in camcorder of your phone"));
        state_.OutputFile = QString::fromLatin1(kSX1OutputName);
    }
    shared_.setSetting(kKeyPhone, QLatin1String(phone.code));
    dress(phone, phone.preview);
}

void PhoneSelection::RestorePhone()
{
    const QString code = shared_.setting(kKeyPhone);
    // When phoneFor finds no phone for the code, the window is left undressed.
    if (const Phone* phone = phoneFor(code.isEmpty() ? QLatin1String(kDefaultPhoneCode) : code))
        dress(*phone, phone->previewAtStartUp());
}

void PhoneSelection::dress(const Phone& phone, const TwipsRect& r)
{
    // A picture that cannot be loaded leaves the window's picture as it is; the preview and
    // the tick still move.
    const QPixmap picture = loadPicture(QLatin1String(phone.picture));
    if (!picture.isNull())
        client_.setPicture(picture);
    preview_.setHeight(r.height);
    preview_.setLeft(r.left);
    preview_.setTop(r.top);
    preview_.setWidth(r.width);
    preview_.setUiMode(QStringLiteral("none"));
    const std::span<const Phone> table = phones();
    // Items are matched to phones by address, so `phone` must be an element of the table itself; a
    // copy would tick no item. Item i stands for table entry i, so the menu must not have more
    // items than the table has phones.
    for (qsizetype i = 0; i < items_.size(); ++i)
        items_[i]->setChecked(&table[std::size_t(i)] == &phone);
}

}  // namespace vt
