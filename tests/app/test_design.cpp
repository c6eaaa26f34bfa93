// The main window as it stands when built, before Load: every control and menu item with its
// caption, tooltip, shown and enabled state, tick, Default, place and font.
#include "app/Main.h"
#include "platform/CheckBox.h"
#include "platform/ProgressBar.h"
#include "tests/app/QtPrinters.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

using namespace vt;
using vt::testing::WindowFixture;

namespace {

// Adds nothing to WindowFixture. The tests call build() when they need the window before Load, and
// start() followed by show() when they need it placed on screen.
class DesignTest : public WindowFixture {};

// The three values of the table's shown, enabled and ticked columns. NA (-1) makes
// EveryControlInItsDesignState skip the tick check. The other two columns are compared with Yes,
// so only 1 counts as true.
enum { No = 0, Yes = 1, NA = -1 };

// One expected control. A null text skips the caption comparison, as for prog. The tip is compared
// exactly, so an empty tip requires the control to have no tooltip at all.
struct ControlRow {
    const char* name;
    const char* text;
    const char* tip;
    int shown, enabled, ticked;
    // The positions are design units divided by 15 with integer division before they are compared
    // with geometry(). For example, OptionHarddisk's left 2880 and top 6900 become 192 and 460,
    // and its height 255 becomes 17. A left of -1 skips both the geometry check and the font
    // check.
    int left, top, width, height;  // twips; left -1: not checked
    // When true, the font must be bold at 9.75 points. When false, it must not be bold. It is
    // checked only for rows that have a position, and prog is excluded.
    bool boldLine;
};

// The controls of the visible area, and the ones beyond it (Left 7800 or more).
const ControlRow kControls[] = {
    {"Label1", "", "", Yes, Yes, NA, 1320, 1320, 4455, 615, false},
    {"Label17", "", "", Yes, Yes, NA, 1200, 2160, 4695, 615, false},
    {"Label_TopMessage", "", "", No, Yes, NA, 2160, 7200, 2775, 495, true},
    {"Label_SourceDrive", "On which drive is the content?", "", Yes, Yes, NA, 2040, 285, 5175, 375, true},
    {"OptionHarddisk", "Hard Disk", "", Yes, Yes, Yes, 2880, 6900, 1455, 255, false},
    {"OptionCD", "CD/ Removable", "", Yes, Yes, No, 2865, 7305, 1455, 375, false},
    {"OptionDVD", "DVD", "", Yes, Yes, No, 2880, 7800, 1455, 255, false},
    {"Label_ContentType", "What type of content is this?", "", No, Yes, NA, 2040, 285, 5295, 375, true},
    {"OptionTV", "TV / Other", "", No, Yes, No, 2865, 6900, 1575, 375, false},
    {"OptionHome", "Home Movie", "", No, Yes, Yes, 2865, 7305, 1575, 375, false},
    {"OptionFilm", "Feature Film", "", No, Yes, No, 2865, 7695, 1575, 375, false},
    {"Label_EncodingQuality", "Which quality do you want on the phone?", "", No, Yes, NA, 1920, 285, 4695, 495, true},
    {"Sharp_Option", "Better Picture", "", No, Yes, Yes, 2865, 6900, 1695, 375, false},
    {"Smooth_Option", "Better Sound", "", No, Yes, No, 2865, 7305, 1695, 495, false},
    {"Pushbutton1", "Open", "Select your source material", Yes, Yes, NA, 2760, 8160, 1335, 375, false},
    {"Button_Next1", "Next", "", No, Yes, NA, 2760, 8160, 1335, 375, false},
    {"Button_Next2", "Next", "", No, Yes, NA, 2760, 8160, 1335, 375, false},
    {"Action", "Action", "Start conversion ", No, Yes, NA, 2760, 8160, 1335, 375, false},
    {"Pushbutton3", "Stop", "Manual stop", No, Yes, NA, 2760, 8160, 1335, 375, false},
    {"cmd_cancel", "Stop", "", No, No, NA, 2760, 8160, 1335, 375, false},
    {"prog", nullptr, "", Yes, Yes, NA, 0, 8880, 7575, 135, false},
    {"cmd_execute", "Execute", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    // The encoding fields with their design texts.
    {"txt_input_file", "c:\\temp.mpg", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"txt_video_codec", "mpeg4", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"txt_frame_bitrate", "184", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"qscale_txt", "7", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"txt_frame_rate", "12", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"txt_frame_size", "176x144", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"croptop", "0", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"cropbottom", "0", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"cropleft", "0", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"cropright", "0", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"txt_audio_codec", "amr_nb", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"txt_audio_bitrate", "12", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"txt_audio_rate", "8000", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"txt_audio_channels", "1", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"txt_output_file", "C:\\My Video.avi", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"Labelinput", "Input File", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"Label2", "Video Codec", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"Label3", "Frame bitrate", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"Label4", "Variable Bitrate", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"Label5", "Frame Rate", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"Label6", "Frame Size", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"Label7", "crop top en left en bottom en right", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"Label8", "Audio Codec", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"Label11", "Audio Bitrate", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"Label12", "Audio Rate", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"Label14", "Audio Channels", "", Yes, Yes, NA, -1, 0, 0, 0, false},
    {"Label15", "Output File", "", Yes, Yes, NA, -1, 0, 0, 0, false},
};

// Controls that lie beyond the client width and are never seen.
const char* const kOutside[] = {"EncodingPanel", "cmd_execute", "x", "dvddirectory", "Text1", "ProgressBar1"};

// Returns the caption a control shows by trying QLabel, then any QAbstractButton, then QLineEdit.
// Any other widget gives an empty string, so its row must carry "" or nullptr as its text.
QString textOf(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    return {};
}

// Bit flags that can be combined within one menu row. In the checks below, Hidden also means
// disabled: a Hidden row expects both isVisible() and isEnabled() to be false.
enum MenuFlags { Plain = 0, Hidden = 1, Disabled = 2, Ticked = 4 };
struct MenuRow {
    // An empty parent makes itemsOf read the menu bar's own actions rather than a submenu.
    const char* parent;  // "" for the menu bar
    const char* name;
    const char* caption;
    int flags;
};

// The menu bar in its order.
const MenuRow kMenus[] = {
    {"", "File", "File", Plain},
    {"File", "menuopen", "Open", Plain},
    {"File", "exit", "Exit", Plain},
    {"", "options", "DVD", Plain},
    {"options", "MenuDVDopen", "Open", Plain},
    {"options", "MenuExtraFeatures", "Extra Features", Disabled},
    {"options", "aspect", "Original Size", Hidden},
    {"aspect", "aspect3", "Aspect 3", Hidden},
    {"aspect", "aspectzero", "Movie (16:9)", Ticked},
    {"aspect", "aspect0", "Squeeze", Hidden},
    {"aspect", "aspect2", "TV (4:3)", Plain},
    {"options", "MenuStartAfter", "Start after..", Disabled},
    {"MenuStartAfter", "start15", "15 minutes", Plain},
    {"MenuStartAfter", "start30", "30 Minutes", Plain},
    {"MenuStartAfter", "start45", "45 Minutes", Plain},
    {"MenuStartAfter", "start60", "60 Minutes", Plain},
    {"MenuStartAfter", "start75", "75 Minutes", Plain},
    {"MenuStartAfter", "start90", "90 Minutes", Plain},
    {"MenuStartAfter", "start120", "120 Minutes", Plain},
    {"options", "MenuStopAfter", "Stop after..", Disabled},
    {"MenuStopAfter", "onemin", "1 Minute", Plain},
    {"MenuStopAfter", "fivemin", "5 Minutes", Plain},
    {"MenuStopAfter", "tenmin", "15 Minutes", Plain},
    {"MenuStopAfter", "thirtystop", "30 Minutes", Plain},
    {"MenuStopAfter", "fortiefiver", "45 Minutes", Plain},
    {"MenuStopAfter", "stopzestig", "60 Minutes", Plain},
    {"MenuStopAfter", "stop90", "90 Minutes", Plain},
    {"MenuStopAfter", "stop120", "120 Minutes", Plain},
    {"options", "special", "Special", Plain},
    {"special", "test", "Test Run", Disabled},
    {"special", "step2only", "Step 2 Run", Plain},
    {"special", "tempdisk", "Temp Disk", Plain},
    {"tempdisk", "cdisk", "C:\\", Plain},
    {"tempdisk", "ddisk", "D:\\", Plain},
    {"tempdisk", "zdisk", "Z:\\", Plain},
    {"special", "moviechop", "Chop Up Movie", Hidden},
    {"options", "advanced", "Reset All", Disabled},
    {"", "help", "Help", Plain},
    {"help", "error", "Errors and FAQ", Plain},
    {"help", "faq", "Online Manual", Plain},
    {"help", "about", "About this software", Plain},
    {"", "Phone", "Phone", Plain},
    {"Phone", "Nokia", "Nokia", Plain},
    {"Nokia", "N3230", "3230", Plain},
    {"Nokia", "n3650", "3650/3660/3620", Plain},
    {"Nokia", "N6260", "6260", Plain},
    {"Nokia", "N6630", "6630", Plain},
    {"Nokia", "n6600", "6600/6620", Ticked},
    {"Nokia", "n7610", "7610/6670", Plain},
    {"Nokia", "N9500", "9300/9500", Plain},
    {"Nokia", "N7710", "7710", Plain},
    {"Nokia", "ngage", "N-gage/N-gage QD", Plain},
    {"Phone", "sonyericsson", "Sony Ericsson", Hidden},
    {"sonyericsson", "P800", "P800/P802", Plain},
    {"sonyericsson", "p900", "P900/P910", Plain},
    {"Phone", "sendo", "Sendo", Hidden},
    {"sendo", "sendox", "Sendo X", Plain},
    {"Phone", "Panasonic", "Panasonic", Plain},
    {"Panasonic", "X70", "X700", Plain},
    {"Phone", "NEC", "NEC", Hidden},
    {"NEC", "E616", "E616", Plain},
    {"Phone", "moto", "Motorola", Hidden},
    {"moto", "A920", "A920", Plain},
    {"moto", "A925", "A925", Plain},
    {"moto", "a1000", "A1000", Plain},
    {"moto", "e680", "E680", Plain},
    {"moto", "mpx200", "MPX100/MPX200", Plain},
    {"Phone", "orange", "Orange", Hidden},
    {"orange", "e100", "SPV E100/E200/C500/QTEK8060", Plain},
    {"Phone", "other", "Other Brand", Hidden},
    {"other", "s60", "Symbian Series 60", Plain},
    {"other", "s7", "Symbian Series 7", Plain},
    {"other", "smartphone", "Microsoft Smartphone", Plain},
    {"Phone", "Siemens", "Siemens", Plain},
    {"Siemens", "SX1", "SX-1", Plain},
    {"", "buy", "Buy", Plain},
    {"buy", "buysoftware", "Software", Plain},
    {"buysoftware", "buyupgrade", "Upgrade from previous version", Plain},
    {"buysoftware", "buymore", "Other Torvane software", Plain},
    {"buy", "buyvarious", "Goods", Plain},
    {"buyvarious", "memorycard", "Bigger Memorycard", Plain},
    {"buyvarious", "buydvd", "DVD discs", Plain},
};

// Searches every QAction under the window by object name and returns null when none matches. The
// menu test asserts against that null before using the result.
QAction* actionNamed(Main& m, const char* name)
{
    return m.findChild<QAction*>(QString::fromLatin1(name));
}

// The names of the items of one menu (or of the menu bar), in their order.
QStringList itemsOf(Main& m, const QString& parent)
{
    // For a non-empty parent, the action's submenu is read. Parents come only from the keys
    // collected out of kMenus rows, so each one names an item that has children and therefore a
    // menu.
    const QList<QAction*> actions = parent.isEmpty()
                                        ? m.menuBar()->actions()
                                        : actionNamed(m, parent.toLatin1().constData())->menu()->actions();
    QStringList names;
    for (QAction* a : actions)
        names << a->objectName();
    return names;
}

}  // namespace

// Checks every kControls row against the built window. A missing control fails the ASSERT and ends
// the whole test at that row.
TEST_F(DesignTest, EveryControlInItsDesignState)
{
    Main& m = build();
    QWidget* client = m.clientArea();
    for (const ControlRow& r : kControls) {
        SCOPED_TRACE(r.name);
        // Searches only under the client area, where the form's controls live. Menu actions are
        // not widgets and cannot match.
        auto* w = client->findChild<QWidget*>(QString::fromLatin1(r.name));
        ASSERT_NE(w, nullptr);
        if (r.text)
            EXPECT_EQ(textOf(w), QString::fromLatin1(r.text));
        EXPECT_EQ(w->toolTip(), QString::fromLatin1(r.tip));
        // Uses isVisibleTo(client) rather than isVisible() because the window built here is not
        // shown. The result reflects the control's own hidden flag and those of its parents up to
        // the client area.
        EXPECT_EQ(w->isVisibleTo(client), r.shown == Yes);
        EXPECT_EQ(w->isEnabled(), r.enabled == Yes);
        if (r.ticked != NA) {
            auto* b = qobject_cast<QAbstractButton*>(w);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->isChecked(), r.ticked == Yes);
        }
        // For example, Pushbutton1 at 2760, 8160, 1335, 375 must sit at QRect(184, 544, 89, 25).
        if (r.left >= 0)
            EXPECT_EQ(w->geometry(), QRect(r.left / 15, r.top / 15, r.width / 15, r.height / 15));
        // prog is excluded from the font check. The name is wrapped in std::string because r.name
        // is a plain char pointer, and comparing two pointers would not compare the text.
        if (r.name != std::string("prog") && r.left >= 0) {
            EXPECT_EQ(w->font().bold(), r.boldLine);
            if (r.boldLine)
                EXPECT_DOUBLE_EQ(w->font().pointSizeF(), 9.75);
        }
        // Every push button in the table must have its default flag cleared, except Pushbutton1.
        if (auto* b = qobject_cast<QPushButton*>(w))
            EXPECT_EQ(b->isDefault(), r.name == std::string("Pushbutton1"));
    }
    EXPECT_EQ(m.defaultButton(), m.Pushbutton1);
    // Masks with AlignHCenter so that any vertical alignment bits on the labels do not affect the
    // result.
    EXPECT_EQ(m.Label1->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(m.Label_TopMessage->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    // Labels over the picture are transparent; the top hint, the boxes and options are white.
    for (QWidget* w : std::initializer_list<QWidget*>{m.Label1, m.Label17, m.Label_SourceDrive,
                                                      m.Label_ContentType, m.Label_EncodingQuality})
        EXPECT_FALSE(w->autoFillBackground()) << w->objectName().toStdString();
    // grab() renders each widget even though the window is not shown. The pixel two in from the
    // right edge and one down should lie past the caption text, so it reads the background.
    for (QWidget* w : std::initializer_list<QWidget*>{m.Label_TopMessage, m.OptionHarddisk, m.OptionCD,
                                                      m.OptionDVD, m.OptionTV, m.OptionHome, m.OptionFilm,
                                                      m.Sharp_Option, m.Smooth_Option}) {
        // Drawn white: a spot at the right edge, beyond the caption.
        EXPECT_EQ(w->grab().toImage().pixelColor(w->width() - 2, 1), QColor(Qt::white))
            << w->objectName().toStdString();
        // Captions are not cut off at the box's design width.
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // Builds a style option the way the button would for its own painting. The style can
            // then report the rectangle it gives the caption in the button's current size.
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            // Radio buttons and check boxes use different sub-elements, so the kind of button
            // picks which content rectangle is asked for.
            const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
            const QRect room = b->style()->subElementRect(
                radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, b);
            // The caption's advance width in the button's own font must fit in that rectangle.
            // Otherwise the style would elide or clip the text.
            EXPECT_GE(room.width(), b->fontMetrics().horizontalAdvance(b->text())) << w->objectName().toStdString();
        }
    }
    // The two quality options exclude each other; the six boxes do not.
    m.Smooth_Option->setChecked(true);
    // Ticking Smooth_Option on the line above must untick Sharp_Option. That only happens if the
    // two share exclusive radio behaviour.
    EXPECT_FALSE(m.Sharp_Option->isChecked());
    // The progress bar's range is read as floats: 0 to 100.
    EXPECT_EQ(m.prog->Min(), 0.0f);
    EXPECT_EQ(m.prog->Max(), 100.0f);
    // The preview's design rectangle and mode.
    EXPECT_EQ(player.left(), 960.0f);
    // The preview's rectangle is kept in design units as floats and compared exactly, with no
    // division by 15.
    EXPECT_EQ(player.top(), 3000.0f);
    EXPECT_EQ(player.width(), 5175.0f);
    EXPECT_EQ(player.height(), 1665.0f);
    EXPECT_EQ(player.uiMode(), "none");
    // Timers: one-shot delays, all off.
    struct {
        QTimer* timer;
        int ms;
    } timers[] = {{m.Timer1, 2000}, {m.Timer5, 3000}, {m.Timer6, 100}};
    // Each timer must carry its interval in milliseconds and not be running.
    for (const auto& t : timers) {
        EXPECT_EQ(t.timer->interval(), t.ms);
        EXPECT_FALSE(t.timer->isActive());
    }
}

// Uses start() and show(), so the checks cover the window as placed on screen, not just as built.
TEST_F(DesignTest, WindowHasFixedClientAreaCaptionAndCentredPlace)
{
    Main& m = start();
    m.show();
    EXPECT_EQ(m.windowTitle(), "Vantoria");
    // 503 by 600 pixels is the client area alone, without frame or menu bar.
    EXPECT_EQ(m.clientArea()->size(), QSize(503, 600));
    // Equal minimum and maximum sizes pin the window's size.
    EXPECT_EQ(m.minimumSize(), m.maximumSize()) << "the user cannot resize the window";
    EXPECT_FALSE(m.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(m.windowFlags() & Qt::WindowMinimizeButtonHint);
    // The frame's centre may be up to 8 pixels (Manhattan distance) from the available screen
    // area's centre, which allows for rounding of odd frame sizes.
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((m.frameGeometry().center() - screenCentre).manhattanLength(), 8)
        << m.frameGeometry().center().x() << "," << m.frameGeometry().center().y() << " vs "
        << screenCentre.x() << "," << screenCentre.y();
    // White where no picture covers the client area.
    m.setPicture(QPixmap());
    // Once the picture is cleared, x 495 near the right edge of the 503-wide area must show the
    // white background.
    EXPECT_EQ(m.clientArea()->grab().toImage().pixelColor(495, 100), QColor(Qt::white));
}

// Checks every kMenus row's caption, flags and lack of keys, then checks the order of every menu.
TEST_F(DesignTest, EveryMenuItemInItsOrderCaptionAndState)
{
    Main& m = build();
    QMap<QString, QStringList> expectedOrder;
    for (const MenuRow& r : kMenus) {
        SCOPED_TRACE(r.name);
        // Collects the item names per parent in table order. The empty key stands for the menu
        // bar.
        expectedOrder[QString::fromLatin1(r.parent)] << QString::fromLatin1(r.name);
        QAction* a = actionNamed(m, r.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(a->isVisible(), !(r.flags & Hidden));
        // A row marked either Hidden or Disabled expects the action to be disabled.
        EXPECT_EQ(a->isEnabled(), !(r.flags & (Hidden | Disabled)));
        EXPECT_EQ(a->isChecked(), (r.flags & Ticked) != 0);
        EXPECT_TRUE(a->shortcut().isEmpty()) << "no shortcut key";
        // An '&' in the text would make the next letter an access key, so the caption must contain
        // none.
        EXPECT_FALSE(a->text().contains(QLatin1Char('&'))) << "no access key";
    }
    // Compares whole lists, so an extra item, a missing item or a swapped pair fails for that
    // menu.
    for (auto it = expectedOrder.begin(); it != expectedOrder.end(); ++it)
        EXPECT_EQ(itemsOf(m, it.key()), it.value()) << "items of menu \"" << it.key().toStdString() << "\"";
    // The window's named members are these very items.
    EXPECT_EQ(actionNamed(m, "fortiefiver"), m.fortiefiver);
    EXPECT_EQ(actionNamed(m, "Siemens"), m.Siemens);
    EXPECT_EQ(actionNamed(m, "special"), m.special);
}

// Drives the program a little, then confirms that hidden menu items stayed hidden and could not
// run.
TEST_F(DesignTest, HiddenMenusNeverAppearNorRun)
{
    Main& m = start();
    m.show();
    // Run a little of the program first: a DVD source, a phone, the Temp Disk items.
    m.OptionDVD->setValue(true);
    m.chooseMenuItem(actionNamed(m, "N7710"));
    m.chooseMenuItem(m.zdisk);
    const char* hidden[] = {"aspect", "aspect3", "aspect0", "moviechop", "sonyericsson", "sendo",
                            "NEC", "moto", "orange", "other"};
    // Each listed item must be both invisible and disabled after those steps.
    for (const char* name : hidden) {
        QAction* a = actionNamed(m, name);
        EXPECT_FALSE(a->isVisible()) << name;
        EXPECT_FALSE(a->isEnabled()) << name;
    }
    // Items under a hidden submenu cannot be chosen.
    for (QAction* a : {m.P800, m.p900, m.sendox, m.E616, m.A920, m.A925, m.a1000, m.e680, m.mpx200,
                       m.e100, m.s60, m.s7, m.smartphone, m.aspect2, m.aspectzero, m.moviechop})
        EXPECT_FALSE(m.chooseMenuItem(a)) << a->objectName().toStdString();
    // An open Phone or Special menu has no place for the hidden entries.
    for (QAction* menuAction : {m.Phone, m.special, m.options}) {
        QMenu* menu = menuAction->menu();
        // Popping the menu up lays it out, so actionGeometry returns real rectangles. A hidden
        // item must get an empty rectangle and a visible one must not.
        menu->popup(QPoint(0, 0));
        for (QAction* a : menu->actions()) {
            if (!a->isVisible())
                EXPECT_TRUE(menu->actionGeometry(a).isEmpty()) << a->objectName().toStdString();
            else
                EXPECT_FALSE(menu->actionGeometry(a).isEmpty()) << a->objectName().toStdString();
        }
        // Closed before the next menu is opened, so each check sees one menu alone.
        menu->hide();
    }
}

// Checks that every control in kOutside lies entirely to the right of the client area.
TEST_F(DesignTest, ControlsBeyondTheClientWidthAreNeverSeen)
{
    Main& m = start();
    m.show();
    QWidget* client = m.clientArea();
    // Waits until the window is exposed so that visibleRegion reflects its actual placement on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    for (const char* name : kOutside) {
        auto* w = client->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        // 7800 divided by 15 is 520 pixels, already past the 503-pixel client width.
        EXPECT_GE(w->x(), 7800 / 15) << name;
        EXPECT_EQ(w->parentWidget(), client) << name;
        // Whatever its own flag says, nothing of it lies inside the window.
        w->show();
        EXPECT_TRUE(w->visibleRegion().isEmpty()) << name;
        EXPECT_FALSE(client->rect().intersects(w->geometry())) << name;
    }
    // Confirms the width the outside controls are measured against: an x of 520 or more cannot
    // intersect a 503-wide rectangle.
    EXPECT_EQ(client->width(), 503);
}
