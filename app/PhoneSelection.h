#pragma once
// The Phone menu: each phone of the phone table stored as its code, the window dressed with its
// picture and the preview laid over the phone's screen.
#include "core/Phones.h"

#include <QList>

class QAction;

namespace vt {

class ClientArea;
class PreviewPlayer;
class Shared;
struct ConversionState;

class PhoneSelection {
public:
    // `items`: the menu item of each phone, in the order of the phone table.
    PhoneSelection(QList<QAction*> items, ClientArea& client, PreviewPlayer& preview,
                   ConversionState& state, Shared& shared);

    // Runs the choice of one phone item, as its Click does.
    void choose(const Phone& phone);
    // Dresses the window for the stored phone at start-up.
    void RestorePhone();

private:
    void dress(const Phone& phone, const TwipsRect& preview);

    QList<QAction*> items_;
    ClientArea& client_;
    PreviewPlayer& preview_;
    ConversionState& state_;
    Shared& shared_;
};

}  // namespace vt
