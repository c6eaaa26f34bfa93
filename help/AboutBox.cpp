/*
 * Builds the fixed-size, modeless About dialog in code, placing each control by design coordinates
 * passed to place(). An event filter turns the title label into a clickable link. Form_Load fills
 * in the application title and version line after construction; until then the labels show their
 * placeholder texts. OK and Esc close the dialog, System Info calls StartSysInfo, and a left click
 * on the title opens the page registered for that label. Closing emits unloaded, and the dialog
 * deletes itself.
 */
#include "help/AboutBox.h"

#include "core/AppConstants.h"
#include "help/HelpLook.h"
#include "help/WebPages.h"
#include "platform/Pictures.h"
#include "platform/Placement.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace vt {

namespace {

const QString kDescription = QStringLiteral(
    "Watch home videos, recorded TV, feature films and more on your mobile phone.\n"
    "Made by Torvane.");
const QString kSupport = QStringLiteral("Technical support: support@torvane.com");
const QString kDisclaimer = QStringLiteral(
    "This software was not designed or produced to circumvent technology that effectively "
    "protects access to, or restricts the duplication of, copyrighted material. It has a "
    "commercially significant purpose other than to circumvent; being primarily designed to "
    "transcode home movies, tv-programming, personal video and audio files, and feature films "
    "from a users harddrive and/or on removable media. It does not produce digitally identical "
    "copies, but transcodes into a lossy, strongly compressed file. Its sole purpose is to "
    "enable a platform- and timeshift allowing playback of lawfully aquired content, under the "
    "fair use principle. ");

// Every label is aligned to the top left and word-wrapped, so long texts such as the disclaimer
// flow inside their fixed rectangles.
QLabel* label(QWidget* parent, const char* name, const QString& text, int l, int t, int w, int h)
{
    auto* lb = new QLabel(text, parent);
    lb->setObjectName(QString::fromLatin1(name));
    lb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lb->setWordWrap(true);
    place(lb, l, t, w, h);
    return lb;
}

// One stroke of the etched separator.
QWidget* line(QWidget* parent, const QColor& colour, int x, int y, int w, int h)
{
    // A plain widget filled with its palette's Window colour draws a solid stroke; both strokes
    // share the object name Line1.
    auto* stroke = new QWidget(parent);
    stroke->setObjectName(QStringLiteral("Line1"));
    QPalette p = stroke->palette();
    p.setColor(QPalette::Window, colour);
    stroke->setPalette(p);
    stroke->setAutoFillBackground(true);
    stroke->setGeometry(x, y, w, h);
    return stroke;
}

void blackText(QLabel* l)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
}

}  // namespace

QString versionLine()
{
    // Each arg fills the lowest-numbered marker still left; major 2, minor 1 and revision 0, for
    // example, give "Version 2.1.0".
    return QStringLiteral("Version %1.%2.%3")
        .arg(kVersionMajor)
        .arg(kVersionMinor)
        .arg(kVersionRevision);
}

frmAbout::frmAbout(Shared& shared, Registry* registry, Launcher* launcher)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      shared_(shared), registry_(registry), launcher_(launcher)
{
    setObjectName(QStringLiteral("frmAbout"));
    // WA_DeleteOnClose frees the dialog once it closes, so no pointer to it may be used after
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("About"));
    setFont(helpFont(8.25));
    buildControls();
    // The client area at its design place, 2340 x 1935 twips from the screen's corner.
    setGeometry(2340 / 15, 1935 / 15, 7545 / 15, 4545 / 15);
    // At 15 twips per pixel, 7545 by 4545 twips is 503 by 303 pixels, and the size cannot be
    // changed.
    setFixedSize(7545 / 15, 4545 / 15);
}

frmAbout::~frmAbout() = default;

void frmAbout::buildControls()
{
    picIcon = label(this, "picIcon", QString(), 240, 240, 540, 540);
    picIcon->setPixmap(loadPicture(QStringLiteral("icon32.png")));
    // TabFocus makes the icon a stop in the tab order set below.
    picIcon->setFocusPolicy(Qt::TabFocus);

    lblTitle = label(this, "lblTitle", QStringLiteral("Application Title"), 1050, 240, 3885, 480);
    QFont title = helpFont(12, true);
    title.setUnderline(true);
    lblTitle->setFont(title);
    QPalette blue = lblTitle->palette();
    blue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    lblTitle->setPalette(blue);
    lblTitle->setCursor(Qt::PointingHandCursor);
    // The filter routes the label's mouse releases to eventFilter, which turns them into
    // lblTitle_Click.
    lblTitle->installEventFilter(this);

    lblVersion = label(this, "lblVersion", QStringLiteral("Version"), 1050, 780, 3885, 225);
    lblDescription = label(this, "lblDescription", kDescription, 1080, 1125, 6045, 570);
    blackText(lblDescription);
    Label1 = label(this, "Label1", kSupport, 1080, 1800, 4215, 375);

    // The etched separator: a grey stroke with a white one, two pixels wide, below it.
    Line1[0] = line(this, QColor(0x80, 0x80, 0x80), 90 / 15, 2445 / 15, (5654 - 90) / 15 + 1, 1);
    // This stroke is (5654-105)/15+1 = 370 pixels wide, one narrower than the grey one's 371, and
    // starts one pixel lower and further right (7,164 against 6,163).
    Line1[1] = line(this, Qt::white, 105 / 15, 2460 / 15, (5654 - 105) / 15 + 1, 2);

    lblDisclaimer = label(this, "lblDisclaimer", kDisclaimer, 255, 2625, 5550, 1905);
    blackText(lblDisclaimer);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    place(cmdOK, 6045, 2625, 1260, 345);
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    place(cmdSysInfo, 6060, 3075, 1245, 345);

    // Tab runs from OK to the icon to System Info; OK, the default button, takes the first focus.
    setTabOrder(cmdOK, picIcon);
    setTabOrder(picIcon, cmdSysInfo);
    cmdOK->setFocus();

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });
}

void frmAbout::Form_Load()
{
    // Replaces the constructor's plain title; kAppTitle also becomes the title label's text.
    setWindowTitle(QStringLiteral("About ") + kAppTitle);
    lblVersion->setText(versionLine());
    lblTitle->setText(kAppTitle);
}

void frmAbout::cmdOK_Click()
{
    close();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmAbout::lblTitle_Click()
{
    // Opens the page that openPageOf keys by the form and control names.
    openPageOf(shared_, "frmAbout", "lblTitle");
}

void frmAbout::keyPressEvent(QKeyEvent* e)
{
    // "OK" is also the cancel button: Esc presses it.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Going through click() runs the same handler as a mouse press, so Esc closes the dialog
        // just as OK does.
        cmdOK->click();
        return;
    }
    // Other keys, including Esc with any modifier held, keep QDialog's handling.
    QDialog::keyPressEvent(e);
}

void frmAbout::closeEvent(QCloseEvent* e)
{
    e->accept();
    // Emitted while the dialog still exists; the deletion requested by WA_DeleteOnClose comes
    // after the close.
    emit unloaded();
}

bool frmAbout::eventFilter(QObject* watched, QEvent* e)
{
    // A click on the title: the left button released over it (the press was on it too).
    if (watched == lblTitle && e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        // The release must fall inside the label, so moving off it before releasing cancels the
        // click.
        if (me->button() == Qt::LeftButton && lblTitle->rect().contains(me->position().toPoint()))
            lblTitle_Click();
    }
    // Returning the base result lets the label still receive the event itself.
    return QDialog::eventFilter(watched, e);
}

}  // namespace vt
