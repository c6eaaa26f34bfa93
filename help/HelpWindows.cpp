/*
 * Keeps at most one About box and one troubleshooting window. Each click handler creates its
 * window only while its QPointer is null, then shows, raises and activates it. The window's
 * unloaded signal clears the pointer, so the next click loads a fresh window.
 */
#include "help/HelpWindows.h"

#include "help/AboutBox.h"
#include "help/ErrorsWindow.h"

namespace vt {

namespace {

// Show, raise and activate, in that order, so a hidden or buried window comes up with the focus.
void bringToFront(QWidget* w)
{
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace

HelpWindows::HelpWindows(QWidget& mainWindow, Shared& shared, Registry* registry,
                         Launcher* launcher)
    : mainWindow_(mainWindow), shared_(shared), registry_(registry), launcher_(launcher)
{
}

HelpWindows::~HelpWindows()
{
    // Deleting a null pointer does nothing, so windows that were never loaded or are already gone
    // are skipped.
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

void HelpWindows::about_Click()
{
    if (!about_) {
        about_ = new frmAbout(shared_, registry_, launcher_);
        // Unloaded: the next showing loads a new box.
        QObject::connect(about_, &frmAbout::unloaded, about_, [this] { about_ = nullptr; });
        // Form_Load runs once per box, before its first showing.
        about_->Form_Load();
    }
    bringToFront(about_);
}

void HelpWindows::error_Click()
{
    if (!errors_) {
        // The Errors constructor loads its own text, so no load step follows.
        errors_ = new Errors(mainWindow_, shared_);
        QObject::connect(errors_, &Errors::unloaded, errors_, [this] { errors_ = nullptr; });
    }
    bringToFront(errors_);
}

}  // namespace vt
