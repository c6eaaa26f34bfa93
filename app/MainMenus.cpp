// The main window's menu bar in its design state. Hidden items are hidden and disabled.
#include "app/Main.h"
#include "core/Phones.h"

#include <QMenu>
#include <QMenuBar>

namespace vt {

namespace {

// Item flags are combined with |. kTicked is 12 and includes kCheck, so a ticked item is always
// checkable as well.
enum Flags { kNone = 0, kHidden = 1, kDisabled = 2, kTicked = 4 | 8, kCheck = 8 };

void applyFlags(QAction* a, int flags)
{
    // A hidden item is also disabled, so showing it again is not enough to make it reachable
    // through chooseMenuItem.
    if (flags & kHidden) {
        a->setVisible(false);
        a->setEnabled(false);
    }
    if (flags & kDisabled)
        a->setEnabled(false);
    // Both bits must be set: kCheck alone (8) gives an unticked checkable item, and 12 a ticked
    // one. setChecked only takes effect on an action that item has already made checkable.
    if ((flags & kTicked) == kTicked)
        a->setChecked(true);
}

// Adds one action to menu and names it for lookup. The flags are applied after setCheckable so
// that a tick can stick.
QAction* item(QMenu* menu, const char* name, const QString& caption, int flags = kNone)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable((flags & kCheck) != 0);  // items that carry a tick
    applyFlags(a, flags);
    return a;
}

// Adds a submenu and returns it for its items, while handle receives the QAction that opens it.
// The flags go on that action, so hiding it hides the whole submenu.
QMenu* submenu(QMenu* parent, QAction*& handle, const char* name, const QString& caption,
               int flags = kNone)
{
    QMenu* m = parent->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    handle = m->menuAction();
    // The action gets the menu's name too, so both can be found under the design name.
    handle->setObjectName(QString::fromLatin1(name));
    applyFlags(handle, flags);
    return m;
}

// Like submenu but on the menu bar and without flags; every top menu starts visible and enabled.
QMenu* topMenu(QMenuBar* bar, QAction*& handle, const char* name, const QString& caption)
{
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    handle = m->menuAction();
    handle->setObjectName(QString::fromLatin1(name));
    return m;
}

}  // namespace

void Main::buildMenus()
{
    QMenuBar* bar = menuBar();
    const auto s = [](const char* t) { return QString::fromUtf8(t); };

    QMenu* file = topMenu(bar, File, "File", s("File"));
    menuopen = item(file, "menuopen", s("Open"));
    exit = item(file, "exit", s("Exit"));

    QMenu* dvd = topMenu(bar, options, "options", s("DVD"));
    MenuDVDopen = item(dvd, "MenuDVDopen", s("Open"));
    MenuExtraFeatures = item(dvd, "MenuExtraFeatures", s("Extra Features"), kDisabled);
    // Original Size starts hidden and disabled, so its aspect items are unreachable at start; of
    // them, Movie (16:9) is the ticked one.
    QMenu* asp = submenu(dvd, aspect, "aspect", s("Original Size"), kHidden);
    aspect3 = item(asp, "aspect3", s("Aspect 3"), kCheck | kHidden);
    aspectzero = item(asp, "aspectzero", s("Movie (16:9)"), kTicked);
    aspect0 = item(asp, "aspect0", s("Squeeze"), kCheck | kHidden);
    aspect2 = item(asp, "aspect2", s("TV (4:3)"), kCheck);
    // Start after and Stop after start disabled, so every item under them is unreachable while
    // that holds.
    QMenu* startAfter = submenu(dvd, MenuStartAfter, "MenuStartAfter", s("Start after.."), kDisabled);
    start15 = item(startAfter, "start15", s("15 minutes"), kCheck);
    start30 = item(startAfter, "start30", s("30 Minutes"), kCheck);
    start45 = item(startAfter, "start45", s("45 Minutes"), kCheck);
    start60 = item(startAfter, "start60", s("60 Minutes"), kCheck);
    start75 = item(startAfter, "start75", s("75 Minutes"), kCheck);
    start90 = item(startAfter, "start90", s("90 Minutes"), kCheck);
    start120 = item(startAfter, "start120", s("120 Minutes"), kCheck);
    QMenu* stopAfter = submenu(dvd, MenuStopAfter, "MenuStopAfter", s("Stop after.."), kDisabled);
    onemin = item(stopAfter, "onemin", s("1 Minute"), kCheck);
    fivemin = item(stopAfter, "fivemin", s("5 Minutes"), kCheck);
    tenmin = item(stopAfter, "tenmin", s("15 Minutes"), kCheck);
    thirtystop = item(stopAfter, "thirtystop", s("30 Minutes"), kCheck);
    fortiefiver = item(stopAfter, "fortiefiver", s("45 Minutes"), kCheck);
    stopzestig = item(stopAfter, "stopzestig", s("60 Minutes"), kCheck);
    stop90 = item(stopAfter, "stop90", s("90 Minutes"), kCheck);
    stop120 = item(stopAfter, "stop120", s("120 Minutes"), kCheck);
    QMenu* spec = submenu(dvd, special, "special", s("Special"));
    test = item(spec, "test", s("Test Run"), kDisabled);
    step2only = item(spec, "step2only", s("Step 2 Run"));
    // Temp Disk is nested two levels down, under DVD and then Special; its three drive items are
    // checkable but none starts ticked.
    QMenu* temp = submenu(spec, tempdisk, "tempdisk", s("Temp Disk"));
    cdisk = item(temp, "cdisk", s("C:\\"), kCheck);
    ddisk = item(temp, "ddisk", s("D:\\"), kCheck);
    zdisk = item(temp, "zdisk", s("Z:\\"), kCheck);
    moviechop = item(spec, "moviechop", s("Chop Up Movie"), kHidden);
    advanced = item(dvd, "advanced", s("Reset All"), kDisabled);

    QMenu* helpMenu = topMenu(bar, help, "help", s("Help"));
    error = item(helpMenu, "error", s("Errors and FAQ"));
    faq = item(helpMenu, "faq", s("Online Manual"));
    about = item(helpMenu, "about", s("About this software"));

    // The phone menu is built separately because the items of its shown brands come from the phone
    // table.
    buildPhoneMenu(topMenu(bar, Phone, "Phone", s("Phone")));

    QMenu* buyMenu = topMenu(bar, buy, "buy", s("Buy"));
    QMenu* software = submenu(buyMenu, buysoftware, "buysoftware", s("Software"));
    buyupgrade = item(software, "buyupgrade", s("Upgrade from previous version"));
    buymore = item(software, "buymore", s("Other Torvane software"));
    QMenu* goods = submenu(buyMenu, buyvarious, "buyvarious", s("Goods"));
    memorycard = item(goods, "memorycard", s("Bigger Memorycard"));
    buydvd = item(goods, "buydvd", s("DVD discs"));
}

// The brands in menu order; the items of a shown brand are the rows of the phone table that
// name it, those of a hidden brand are the design's own.
void Main::buildPhoneMenu(QMenu* phone)
{
    const auto s = [](const char* t) { return QString::fromUtf8(t); };
    const std::span<const vt::Phone> table = vt::phones();
    // One slot per table row, null until filled, so the item at index i belongs to table row i, as
    // connectHandlers expects.
    phoneItems = QList<QAction*>(qsizetype(table.size()), nullptr);
    // Adds, under brand, an item for each table row whose brand field equals the submenu's object
    // name. For this reason each shown brand submenu is named exactly as in the table.
    const auto phonesOf = [&](QMenu* brand) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (brand->objectName() != QLatin1String(table[i].brand))
                continue;
            // Only the row whose code matches kDesignTickedPhoneCode starts ticked; all others are
            // checkable but unticked.
            const bool ticked = QLatin1String(table[i].code) == QLatin1String(kDesignTickedPhoneCode);
            phoneItems[qsizetype(i)] = item(brand, table[i].item, s(table[i].caption), ticked ? kTicked : kCheck);
        }
    };

    phonesOf(submenu(phone, Nokia, "Nokia", s("Nokia")));
    // Hidden brands get fixed plain items. The items are visible and not checkable, but
    // unreachable because their submenu action is hidden and disabled.
    QMenu* se = submenu(phone, sonyericsson, "sonyericsson", s("Sony Ericsson"), kHidden);
    P800 = item(se, "P800", s("P800/P802"));
    p900 = item(se, "p900", s("P900/P910"));
    QMenu* sen = submenu(phone, sendo, "sendo", s("Sendo"), kHidden);
    sendox = item(sen, "sendox", s("Sendo X"));
    phonesOf(submenu(phone, Panasonic, "Panasonic", s("Panasonic")));
    QMenu* nec = submenu(phone, NEC, "NEC", s("NEC"), kHidden);
    E616 = item(nec, "E616", s("E616"));
    QMenu* mot = submenu(phone, moto, "moto", s("Motorola"), kHidden);
    A920 = item(mot, "A920", s("A920"));
    A925 = item(mot, "A925", s("A925"));
    a1000 = item(mot, "a1000", s("A1000"));
    e680 = item(mot, "e680", s("E680"));
    mpx200 = item(mot, "mpx200", s("MPX100/MPX200"));
    QMenu* ora = submenu(phone, orange, "orange", s("Orange"), kHidden);
    e100 = item(ora, "e100", s("SPV E100/E200/C500/QTEK8060"));
    QMenu* oth = submenu(phone, other, "other", s("Other Brand"), kHidden);
    s60 = item(oth, "s60", s("Symbian Series 60"));
    s7 = item(oth, "s7", s("Symbian Series 7"));
    smartphone = item(oth, "smartphone", s("Microsoft Smartphone"));
    phonesOf(submenu(phone, Siemens, "Siemens", s("Siemens")));
}

}  // namespace vt
