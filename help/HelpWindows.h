#pragma once
// Help > "About this software" and Help > "Errors and FAQ": each shows its window, loading it
// when it is not loaded; there is never a second About box nor a second troubleshooting window.
#include <QPointer>

class QWidget;

namespace vt {

class frmAbout;
class Errors;
class Launcher;
class Registry;
class Shared;

class HelpWindows {
public:
    // `mainWindow` is the window that the troubleshooting window's "Close" brings back.
    HelpWindows(QWidget& mainWindow, Shared& shared, Registry* registry, Launcher* launcher);
    // The windows have no owner: they go with the main window.
    ~HelpWindows();

    void about_Click();
    void error_Click();

    // The loaded windows, or null.
    frmAbout* aboutBox() const;
    Errors* errorsWindow() const;

private:
    QWidget& mainWindow_;
    Shared& shared_;
    Registry* registry_;
    Launcher* launcher_;
    QPointer<frmAbout> about_;
    QPointer<Errors> errors_;
};

}  // namespace vt
