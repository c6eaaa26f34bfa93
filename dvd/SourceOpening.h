#pragma once
// Opening a source: a DVD title through the ripping control's title selection, or a movie file
// through the Open dialog. Each opener ends at the content question with one box preselected,
// or back at the source question when the user cancels.
#include <QString>
#include <cstdint>

class QAction;
class QLabel;
class QWidget;

namespace vt {

class CheckBox;
class DvdTitleOpening;
class Shared;
class WizardSteps;
struct ConversionState;
class FileDialogs;
class PreviewPlayer;
class RippingControl;

class SourceOpening {
public:
    struct Controls {
        QWidget* window;  // takes the focus back after the title selection
        QLabel* Label1;
        QLabel* Label17;
        CheckBox* OptionHome;
        CheckBox* OptionTV;
        CheckBox* OptionFilm;
        QAction* options;
        QAction* advanced;
        PreviewPlayer* y;
        RippingControl* x;
    };
    SourceOpening(const Controls& controls, DvdTitleOpening& opening, WizardSteps& wizard,
                  ConversionState& state, Shared& shared, FileDialogs& dialogs);

    // "Open": a DVD title or a movie file, as the source question chose.
    void Pushbutton1_Click();
    // DVD > "Open": a DVD title, whatever the source question says.
    void MenuDVDopen_Click();
    // File > "Open": a movie file, whatever the source question says.
    void menuopen_Click();

    // The single entry of the Open dialog's file-type list.
    static const QString kMovieFilter;

private:
    void openDvdTitle();
    void openMovieFile(const QString& initialFolder);
    // Shows the content question with "Feature Film" (a DVD title) or "Home Movie" (a movie
    // file) ticked; each box that changes state runs its own click handling on the way.
    void showContentQuestion(bool dvdTitle);

    Controls c_;
    DvdTitleOpening& opening_;
    WizardSteps& wizard_;
    ConversionState& state_;
    Shared& shared_;
    FileDialogs& dialogs_;
};

// Rounds to a whole number, a half going to the even neighbour (6000.5 gives 6000).
double roundHalfEven(double seconds);
// Longer than 100 minutes once rounded to whole seconds.
bool isLongTitle(double seconds);
// The title number of a source path: the 18th character's code minus that of "1" ("1" gives
// 0, "0" gives -1). A path of 17 characters or fewer raises a run-time failure.
int16_t titleNumber(const QString& dvdPath);

}  // namespace vt
