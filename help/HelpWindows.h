#pragma once
// Help > "About this software" and Help > "Errors and FAQ": each shows its window, loading it
// when it is not loaded; there is never a second About box nor a second troubleshooting window.
#include <QPointer>

namespace vt {

class Main;
class frmAbout;
class Errors;

class HelpWindows {
public:
    explicit HelpWindows(Main& main);
    // The windows have no owner: they go with the main window.
    ~HelpWindows();
    void connectHandlers();

    void about_Click();
    void error_Click();

    // The loaded windows, or null.
    frmAbout* aboutBox() const;
    Errors* errorsWindow() const;

private:
    Main& m_;
    QPointer<frmAbout> about_;
    QPointer<Errors> errors_;
};

}  // namespace vt
