#pragma once
// Starting a conversion: "Action" settles the output file and starts step 1 (a DVD title) or
// step 2 (a movie file); DVD > Special > "Test Run" extracts one fixed minute into "Test.avi";
// "Step 2 Run" encodes the intermediate file that is already there into "Saved Video.avi".
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vt {

class Shared;
class WizardSteps;
struct ConversionState;
class FileDialogs;
class PreviewPlayer;
class RippingControl;

class ConversionStart {
public:
    struct Controls {
        QLabel* Label1;
        QLabel* Label17;
        QLabel* Label_TopMessage;
        QPushButton* Pushbutton1;
        QPushButton* Pushbutton3;
        QPushButton* Action;
        QPushButton* cmd_execute;
        QLineEdit* txt_input_file;
        QTimer* Timer5;
        QAction* options;
        PreviewPlayer* y;
        RippingControl* x;
    };
    ConversionStart(const Controls& controls, WizardSteps& wizard, ConversionState& state,
                    Shared& shared, FileDialogs& dialogs);

    void Action_Click();
    void test_Click();
    void step2only_Click();

    // The Save As dialog's single file-type entry.
    static const QString kSaveFilter;

private:
    // Asks about an existing "My Video.avi". False when the user cancelled the conversion.
    bool settleOutputFile();
    // The Save As dialog, shown a second time when the first choice names an existing file.
    void chooseOutputFile();
    QString showSave(const QString& proposedName);
    void startExtraction();
    void startEncoding();

    Controls c_;
    WizardSteps& wizard_;
    ConversionState& state_;
    Shared& shared_;
    FileDialogs& dialogs_;
};

}  // namespace vt
