#include "app/Main.h"

#include "app/ClientArea.h"
#include "app/Pictures.h"
#include "app/PhoneSelection.h"
#include "app/Shared.h"
#include "app/Startup.h"
#include "app/TempDiskMenu.h"
#include "app/Wizard.h"
#include "dvd/ConversionStart.h"
#include "dvd/SourceOpening.h"
#include "dvd/DvdSettingsItems.h"
#include "dvd/Extraction.h"
#include "dvd/RangeLimits.h"
#include "encoder/EncodingJob.h"
#include "help/HelpWindows.h"
#include "help/WebPages.h"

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

    shared_ = std::make_unique<Shared>(services_, state_);
    wizard_ = std::make_unique<Wizard>(*this);
    tempDisk_ = std::make_unique<TempDiskMenu>(*this);
    phones_ = std::make_unique<PhoneSelection>(*this);
    startup_ = std::make_unique<Startup>(*this, *phones_, *tempDisk_);
    sources_ = std::make_unique<SourceOpening>(*this);
    conversionStart_ = std::make_unique<ConversionStart>(*this);
    extraction_ = std::make_unique<Extraction>(*this);
    rangeLimits_ = std::make_unique<RangeLimits>(*this);
    dvdSettings_ = std::make_unique<DvdSettingsItems>(*this);
    encodingJob_ = std::make_unique<EncodingJob>(*this);
    webPages_ = std::make_unique<WebPages>(*this);
    helpWindows_ = std::make_unique<HelpWindows>(*this);
    connectHandlers();

    // A fixed client area of 503 x 600 pixels under the menu bar.
    adjustSize();
    setFixedSize(sizeHint());
}

Main::~Main() = default;

void Main::connectHandlers()
{
    wizard_->connectHandlers();
    tempDisk_->connectHandlers();
    phones_->connectHandlers();
    startup_->connectHandlers();
    sources_->connectHandlers();
    conversionStart_->connectHandlers();
    extraction_->connectHandlers();
    rangeLimits_->connectHandlers();
    dvdSettings_->connectHandlers();
    encodingJob_->connectHandlers();
    webPages_->connectHandlers();
    helpWindows_->connectHandlers();
}

void Main::load()
{
    startup_->Form_Load();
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

void Main::setDefaultButton(QPushButton* button)
{
    if (defaultButton_ && defaultButton_ != button)
        defaultButton_->setDefault(false);
    defaultButton_ = button;
    if (button)
        button->setDefault(true);
}

namespace {
bool reachable(const QAction* a)
{
    if (!a->isEnabled() || !a->isVisible())
        return false;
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
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && defaultButton_ &&
        defaultButton_->isVisible() && defaultButton_->isEnabled()) {
        defaultButton_->click();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void Main::closeEvent(QCloseEvent* e)
{
    emit unloading();
    e->accept();
}

}  // namespace vt
