#pragma once
// Start-up and closing of the main window.
#include <QString>
#include <functional>

namespace vt {

class Main;
class PhoneSelection;
class TempDiskMenu;

class Startup {
public:
    Startup(Main& main, PhoneSelection& phones, TempDiskMenu& tempDisk);
    void connectHandlers();

    void Form_Load();
    void exit_Click();
    void Form_Unload();

    // While step 2 runs, closing is handed to it: it stops the converter, lets it finish the
    // file and then ends the process. The encoding job installs this hook.
    std::function<bool()> closeDuringRun;

private:
    Main& m_;
    PhoneSelection& phones_;
    TempDiskMenu& tempDisk_;
};

// The decimal number with which a version text begins; 0 when it begins with none.
int leadingNumber(const QString& text);

}  // namespace vt
