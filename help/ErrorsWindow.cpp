/*
 * Builds the troubleshooting window and handles its two buttons and its close box. The constructor
 * lays out a heading, the help text, a tip frame and the buttons, then sizes the window and
 * centres it on the primary screen. "Close" brings the main window forward and only hides this
 * one, so the text the user typed survives and unloaded is not sent. The close box goes through
 * closeEvent, which sends unloaded before the window is deleted. The text box holds LF line ends,
 * and text() turns them back into CR LF.
 */
#include "help/ErrorsWindow.h"

#include "help/HelpLook.h"
#include "help/HelpText.h"
#include "help/WebPages.h"
#include "platform/Placement.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace vt {

Errors::Errors(QWidget& mainWindow, const Shared& shared)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow), shared_(shared)
{
    setObjectName(QStringLiteral("Errors"));
    // With this attribute a close deletes the window once closeEvent has accepted it, and the
    // typed text goes with it; hiding keeps both.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Strange Errors"));
    setFont(helpFont(8.25));
    buildControls();

    // Centred on the screen; the controls keep their places when the window is resized.
    resize(8040 / 15, 8880 / 15);
    // Without a primary screen the window keeps its default place.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

Errors::~Errors() = default;

void Errors::buildControls()
{
    Label2 = new QLabel(QStringLiteral("Top-5 Errors and Solutions"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->setFont(helpFont(13.5, true));
    place(Label2, 360, 0, 7455, 375);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setTabChangesFocus(true);
    // The box works with LF line ends; text() restores the CR LF ends that helpText() uses.
    Text1->setPlainText(helpText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    place(Text1, 360, 480, 7455, 6495);

    Frame1 = new QGroupBox(QStringLiteral("Tip"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 1200, 7200, 5655, 975);
    Label1 = new QLabel(
        QStringLiteral("You can check online to see more solutions and frequently asked questions"),
        Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setFont(helpFont(8.25, true));
    place(Label1, 840, 240, 3615, 495);

    Command1 = new QPushButton(QStringLiteral("Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(true);  // Enter presses it while it has the focus
    place(Command1, 1200, 8400, 1455, 375);
    doit = new QPushButton(QStringLiteral("Get Support"), this);
    doit->setObjectName(QStringLiteral("doit"));
    doit->setDefault(true);
    place(doit, 5520, 8400, 1335, 375);

    // Tab runs from "Get Support" to the text and on to "Close"; the focus starts on "Get
    // Support".
    setTabOrder(doit, Text1);
    setTabOrder(Text1, Command1);
    doit->setFocus();

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(doit, &QPushButton::clicked, this, [this] { doit_Click(); });
}

void Errors::Command1_Click()
{
    mainWindow_.show();
    mainWindow_.raise();
    mainWindow_.activateWindow();
    // Only hidden, so HelpWindows still points at this window, and the next Help > "Errors and
    // FAQ" shows it again with its text.
    hide();
}

void Errors::doit_Click()
{
    openPageOf(shared_, "Errors", "doit");
}

QString Errors::text() const
{
    // Reverses the LF conversion made when the text was loaded.
    return Text1->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void Errors::closeEvent(QCloseEvent* e)
{
    // Accepting lets the close go ahead; unloaded then lets the owner drop its pointer before the
    // deletion.
    e->accept();
    emit unloaded();
}

}  // namespace vt
