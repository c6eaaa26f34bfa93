#pragma once
// The wizard: the three questions in one spot, the source and content boxes, the two "Next"
// buttons, the short wait before "Action", and the two resets back to the first question.
#include <QString>

namespace vt {

class Main;
class CheckBox;

class Wizard {
public:
    explicit Wizard(Main& main);

    void connectHandlers();

    // Back to the first question with "Error. Please try again".
    void SetdefaultUI();
    // The reduced reset for handlers that trapped a run-time failure; the arguments are not used.
    void GenericError(const QString& sProcedure, int lErr);
    // The source question with its boxes and "Open", everything else of the wizard hidden and
    // the DVD menu enabled; ticks, the Default button and the status line stay as they are.
    void showSourceQuestion();

    // Source boxes.
    void OptionHarddisk_Click();
    void OptionHarddisk_MouseDown();
    void OptionCD_Click();
    void OptionCD_MouseDown();
    void OptionDVD_Click();
    void OptionDVD_MouseDown();
    // Content boxes.
    void OptionHome_Click();
    void OptionFilm_Click();
    void OptionTV_Click();

    void Button_Next1_Click();
    void Button_Next2_Click();
    void Timer6_Timer();

private:
    void setDvdOnlyItems(bool enabled);
    void chooseSource(const QString& source, CheckBox* untickFirst, CheckBox* untickSecond);
    void chooseContent(const QString& content, CheckBox* untickFirst, CheckBox* untickSecond);
    void searchCdRom();
    void reset(bool full);

    Main& m_;
};

}  // namespace vt
