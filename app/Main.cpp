/*
 * Builds the main window around a fixed 503 x 600 client area that shows the background picture.
 * It then creates the menus, the controls, the handler objects and their connections in that
 * order, since each step uses what the one before made. load runs the startup handler and centres
 * the window. Enter goes to the Default button first, and closing emits unloading before the close
 * is accepted.
 */
#include "app/Main.h"

#include "app/ClientArea.h"
#include "app/PhoneSelection.h"
#include "app/Startup.h"
#include "app/TempDiskMenu.h"
#include "app/Wizard.h"
#include "dvd/ConversionStart.h"
#include "dvd/DvdSettingsItems.h"
#include "dvd/DvdTitleOpening.h"
#include "dvd/Extraction.h"
#include "dvd/RangeLimits.h"
#include "dvd/SourceOpening.h"
#include "encoder/EncodingJob.h"
#include "help/HelpWindows.h"
#include "help/WebPages.h"
#include "platform/Pictures.h"
#include "platform/Shared.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

namespace vt {

Main::Main(Services services, QWidget* parent) : QMainWindow(parent), services_(services)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Vantoria"));
    // The title bar keeps minimize and close but has no maximize button, which fits the fixed size
    // set below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    client_ = new ClientArea(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->setFixedSize(503, 600);
    setCentralWidget(client_);

    QIcon icon;
    for (const char* size : {"16", "32", "48"})
        icon.addPixmap(loadPicture(QStringLiteral("icon%1.png").arg(QLatin1String(size))));
    setWindowIcon(icon);
    setPicture(loadPicture(QStringLiteral("background.jpg")));

    buildMenus();
    buildControls();

    makeHandlers();
    connectHandlers();

    // A fixed client area of 503 x 600 pixels under the menu bar.
    adjustSize();
    // adjustSize first lays out the menu bar and the client area, so sizeHint covers both.
    setFixedSize(sizeHint());
}

Main::~Main() = default;

void Main::load()
{
    startup_->Form_Load();
    // Without a primary screen the window stays where Qt placed it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void Main::setPicture(const QPixmap& picture)
{
    client_->setPicture(picture);
}

QPixmap Main::picture() const
{
    return client_->picture();
}

QWidget* Main::clientArea() const
{
    return client_;
}

namespace {
bool reachable(const QAction* a)
{
    if (!a->isEnabled() || !a->isVisible())
        return false;
    // Walks up from the item. A submenu holding it must itself be reachable through its own menu
    // action. A menu's own menuAction is skipped so that it does not check itself.
    const QObjectList holders = a->associatedObjects();
    for (QObject* o : holders) {
        if (auto* menu = qobject_cast<QMenu*>(o)) {
            if (menu->menuAction() == a)
                continue;
            return reachable(menu->menuAction());
        }
    }
    return true;  // a top-level menu of the menu bar
}
}  // namespace

bool Main::chooseMenuItem(QAction* item)
{
    if (!item || !reachable(item))
        return false;
    item->trigger();
    return true;
}

void Main::keyPressEvent(QKeyEvent* e)
{
    // Enter goes on to the base handler only when there is no Default button that can be pressed.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && defaultButton_.press())
        return;
    QMainWindow::keyPressEvent(e);
}

void Main::closeEvent(QCloseEvent* e)
{
    emit unloading();
    e->accept();
}

}  // namespace vt
