#pragma once
// Start-up and closing of the main window.
#include <QString>

class QAction;
class QLabel;
class QPushButton;
class QWidget;

namespace vt {

class DefaultButton;
class EncodingJob;
class PhoneSelection;
class PreviewPlayer;
class RippingControl;
class Shared;
class TempDiskMenu;
class WizardSteps;
class ProcessControl;
class SettingsStore;
struct ConversionState;

class Startup {
public:
    struct Controls {
        QWidget* window;
        QLabel* Label1;
        QPushButton* Pushbutton1;
        QAction* MenuDVDopen;
        PreviewPlayer* y;
        RippingControl* x;
    };
    struct Handlers {
        PhoneSelection& phones;
        TempDiskMenu& tempDisk;
        WizardSteps& wizard;
        // While step 2 runs, closing is handed to it: it stops the converter, lets it finish
        // the file and then ends the process.
        EncodingJob& encodingJob;
    };
    Startup(const Controls& controls, DefaultButton& defaultButton, const Handlers& handlers,
            ConversionState& state, Shared& shared, const SettingsStore& settings,
            ProcessControl& process);

    void Form_Load();
    void exit_Click();
    void Form_Unload();

private:
    Controls c_;
    DefaultButton& defaultButton_;
    Handlers h_;
    ConversionState& state_;
    Shared& shared_;
    const SettingsStore& settings_;
    ProcessControl& process_;
};

// The decimal number with which a version text begins; 0 when it begins with none.
int leadingNumber(const QString& text);

}  // namespace vt
