#include "help/HelpWindows.h"

#include "app/Main.h"
#include "help/AboutBox.h"
#include "help/ErrorsWindow.h"

#include <QAction>

namespace vt {

namespace {

void bringToFront(QWidget* w)
{
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace

HelpWindows::HelpWindows(Main& main) : m_(main) {}

HelpWindows::~HelpWindows()
{
    delete about_.data();
    delete errors_.data();
}

frmAbout* HelpWindows::aboutBox() const
{
    return about_;
}

Errors* HelpWindows::errorsWindow() const
{
    return errors_;
}

void HelpWindows::connectHandlers()
{
    QObject::connect(m_.about, &QAction::triggered, [this] { about_Click(); });
    QObject::connect(m_.error, &QAction::triggered, [this] { error_Click(); });
}

void HelpWindows::about_Click()
{
    if (!about_) {
        about_ = new frmAbout(m_);
        // Unloaded: the next showing loads a new box.
        QObject::connect(about_, &frmAbout::unloaded, about_, [this] { about_ = nullptr; });
        about_->Form_Load();
    }
    bringToFront(about_);
}

void HelpWindows::error_Click()
{
    if (!errors_) {
        errors_ = new Errors(m_);
        QObject::connect(errors_, &Errors::unloaded, errors_, [this] { errors_ = nullptr; });
    }
    bringToFront(errors_);
}

}  // namespace vt
