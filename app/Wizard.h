#pragma once
// The wizard: the three questions in one spot, the source and content boxes, the two "Next"
// buttons, the short wait before "Action", and the two resets back to the first question.
#include "core/WizardSteps.h"

#include <QString>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class QWidget;

namespace vt {

class CheckBox;
class DefaultButton;
class DriveList;
class Shared;
struct ConversionState;

class Wizard : public WizardSteps {
public:
    struct Controls {
        QLabel* Label1;
        QLabel* Label_TopMessage;
        QLabel* Label_SourceDrive;
        CheckBox* OptionHarddisk;
        CheckBox* OptionCD;
        CheckBox* OptionDVD;
        QLabel* Label_ContentType;
        CheckBox* OptionTV;
        CheckBox* OptionHome;
        CheckBox* OptionFilm;
        QLabel* Label_EncodingQuality;
        QRadioButton* Sharp_Option;
        QRadioButton* Smooth_Option;
        QPushButton* Pushbutton1;
        QPushButton* Button_Next1;
        QPushButton* Button_Next2;
        QPushButton* Action;
        QPushButton* Pushbutton3;
        QPushButton* cmd_cancel;
        QPushButton* cmd_execute;
        QTimer* Timer6;
        QAction* options;
        QAction* MenuDVDopen;
        QAction* MenuExtraFeatures;
        QAction* MenuStartAfter;
        QAction* MenuStopAfter;
        QAction* special;
        QAction* test;
    };

    Wizard(const Controls& controls, DefaultButton& defaultButton, ConversionState& state,
           Shared& shared, const DriveList* driveList);

    void show(WizardStage stage) override;
    void SetdefaultUI() override;
    void GenericError() override;

    // Source boxes.
    void OptionHarddisk_Click();
    void OptionHarddisk_MouseDown();
    void OptionCD_Click();
    void OptionCD_MouseDown();
    void OptionDVD_Click();
    void OptionDVD_MouseDown();
    // Content boxes; a content box's MouseDown does exactly what its Click does.
    void OptionHome_Click();
    void OptionFilm_Click();
    void OptionTV_Click();

    void Button_Next1_Click();
    void Button_Next2_Click();
    void Timer6_Timer();

private:
    struct Stage {
        WizardStage stage;
        std::vector<QWidget*> shown;
        std::vector<QWidget*> hidden;
        std::vector<QWidget*> enabled;
        std::vector<QAction*> enabledItems;
        const char* label1;           // null: the status line keeps its text
        QPushButton* defaultButton;   // null: the Default button stays
    };
    static std::vector<Stage> stageTable(const Controls& c);

    void setDvdOnlyItems(bool enabled);
    void chooseSource(const QString& source, CheckBox* untickFirst, CheckBox* untickSecond);
    void chooseContent(const QString& content, CheckBox* untickFirst, CheckBox* untickSecond);
    void searchCdRom();
    void reset(bool full);

    Controls c_;
    std::vector<Stage> stages_;
    DefaultButton& defaultButton_;
    ConversionState& state_;
    Shared& shared_;
    const DriveList* driveList_;
};

}  // namespace vt
