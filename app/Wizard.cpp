#include "app/Wizard.h"

#include "app/DefaultButton.h"
#include "core/ConversionState.h"
#include "platform/CheckBox.h"
#include "platform/Shared.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace vt {

Wizard::Wizard(const Controls& controls, DefaultButton& defaultButton, ConversionState& state,
               Shared& shared, const DriveList* driveList)
    : c_(controls), stages_(stageTable(controls)), defaultButton_(defaultButton), state_(state),
      shared_(shared), driveList_(driveList)
{
}

// Each stage of the wizard: what it shows, hides and enables, its status line and its Default
// button. A control that a stage does not name stays as it is.
std::vector<Wizard::Stage> Wizard::stageTable(const Controls& c)
{
    using enum WizardStage;
    // This status text is shared by the two quality stages.
    const char* const kQuality = "Select better picture or better sound";
    return {
        {SourceQuestion,
         {c.Label_SourceDrive, c.Pushbutton1, c.OptionHarddisk, c.OptionCD, c.OptionDVD},
         {c.Action, c.Pushbutton3, c.Label_EncodingQuality, c.Sharp_Option, c.Smooth_Option,
          c.Button_Next1, c.OptionHome, c.OptionTV, c.OptionFilm, c.Label_TopMessage},
         {c.Pushbutton1}, {c.options}, nullptr, nullptr},
        {ContentQuestion,
         {c.OptionHome, c.OptionTV, c.OptionFilm, c.Button_Next1, c.Label_ContentType},
         {c.OptionHarddisk, c.OptionCD, c.OptionDVD, c.Pushbutton1, c.Label_SourceDrive,
          c.Label_EncodingQuality, c.Smooth_Option, c.Sharp_Option},
         {}, {}, "Select content type below", c.Button_Next1},
        {QualityQuestion,
         {c.Label_EncodingQuality, c.Sharp_Option, c.Smooth_Option, c.Button_Next2},
         {c.OptionFilm, c.OptionTV, c.OptionHome, c.Label_ContentType, c.Button_Next1},
         {}, {}, kQuality, c.Button_Next2},
        {QualityBehindOpen,
         {c.Label_EncodingQuality, c.Smooth_Option, c.Sharp_Option},
         {c.OptionHome, c.OptionTV, c.OptionFilm, c.OptionHarddisk, c.OptionCD, c.OptionDVD,
          c.Label_ContentType, c.Label_SourceDrive},
         {}, {}, kQuality, nullptr},
        {Waiting,
         {c.Action, c.Label_TopMessage},
         {c.Button_Next2, c.Label_EncodingQuality, c.Smooth_Option, c.Sharp_Option},
         {}, {}, "Press Action when ready.", nullptr},
        {ReadyToStart,
         {c.Action, c.Label_TopMessage},
         {c.Button_Next1},
         {c.Action}, {}, nullptr, c.Action},
    };
}

void Wizard::show(WizardStage stage)
{
    // Stages are looked up by a linear search, and the first matching row is applied. A stage with
    // no row changes nothing.
    for (const Stage& s : stages_) {
        if (s.stage != stage)
            continue;
        // Hiding runs before showing, so a widget named in both lists would end up shown. Stages
        // only ever enable controls; none disables one.
        for (QWidget* w : s.hidden)
            w->hide();
        for (QWidget* w : s.shown)
            w->show();
        for (QWidget* w : s.enabled)
            w->setEnabled(true);
        for (QAction* a : s.enabledItems)
            a->setEnabled(true);
        if (s.label1)
            c_.Label1->setText(QString::fromLatin1(s.label1));
        if (s.defaultButton)
            defaultButton_.set(s.defaultButton);
        return;
    }
}

// These four menu items apply only to a DVD source, so the hard-disk and CD boxes turn them off.
void Wizard::setDvdOnlyItems(bool enabled)
{
    c_.MenuExtraFeatures->setEnabled(enabled);
    c_.MenuStartAfter->setEnabled(enabled);
    c_.MenuStopAfter->setEnabled(enabled);
    c_.special->setEnabled(enabled);
}

void Wizard::chooseSource(const QString& source, CheckBox* untickFirst, CheckBox* untickSecond)
{
    state_.SourceType = source;
    untickFirst->setValue(false);  // an unticked box runs its own Click inside this call
    untickSecond->setValue(false);
}

void Wizard::OptionHarddisk_Click()
{
    chooseSource(QStringLiteral("Harddisk"), c_.OptionCD, c_.OptionDVD);
    setDvdOnlyItems(false);
}

void Wizard::OptionHarddisk_MouseDown()
{
    OptionHarddisk_Click();
}

void Wizard::OptionCD_Click()
{
    chooseSource(QStringLiteral("CD"), c_.OptionHarddisk, c_.OptionDVD);
    setDvdOnlyItems(false);
    searchCdRom();
}

// Unlike the Click, a mouse-down on CD does not search for a CD-ROM drive.
void Wizard::OptionCD_MouseDown()
{
    chooseSource(QStringLiteral("CD"), c_.OptionHarddisk, c_.OptionDVD);
    setDvdOnlyItems(false);
}

// Unlike its MouseDown, the DVD Click also sets the content to Film and unticks the other boxes
// directly rather than through chooseSource.
void Wizard::OptionDVD_Click()
{
    state_.SourceType = QStringLiteral("DVD");
    state_.ContentType = QStringLiteral("Film");
    c_.OptionHarddisk->setValue(false);
    c_.OptionCD->setValue(false);
    state_.InputFile = state_.TempFile();
    setDvdOnlyItems(true);
}

void Wizard::OptionDVD_MouseDown()
{
    chooseSource(QStringLiteral("DVD"), c_.OptionHarddisk, c_.OptionCD);
    state_.InputFile = state_.TempFile();
    setDvdOnlyItems(true);
}

void Wizard::chooseContent(const QString& content, CheckBox* untickFirst, CheckBox* untickSecond)
{
    state_.ContentType = content;
    untickFirst->setValue(false);
    untickSecond->setValue(false);
}

void Wizard::OptionHome_Click()
{
    chooseContent(QStringLiteral("Home"), c_.OptionTV, c_.OptionFilm);
}

void Wizard::OptionFilm_Click()
{
    chooseContent(QStringLiteral("Film"), c_.OptionTV, c_.OptionHome);
}

void Wizard::OptionTV_Click()
{
    chooseContent(QStringLiteral("TV"), c_.OptionHome, c_.OptionFilm);
}

void Wizard::searchCdRom()
{
    const DriveList* list = driveList_;
    QString buffer(64, QLatin1Char(' '));
    int n = list ? list->logicalDriveStrings(64, buffer) : 0;
    // If the second answer is still longer than the buffer, it is treated as empty, and the "no
    // drive" message follows.
    if (n > 64 && list) {
        // More roots than the short buffer holds: read the list again at the reported length.
        buffer = QString(n + 1, QLatin1Char(' '));
        n = list->logicalDriveStrings(n + 1, buffer);
        if (n > buffer.size())
            n = 0;
    }
    // Only the reported length is kept, which drops the space padding.
    QString kept = buffer.left(n);
    while (!kept.isEmpty()) {
        const int nul = kept.indexOf(QChar(0));
        const QString root = nul < 0 ? kept : kept.left(nul);
        kept = nul < 0 ? QString() : kept.mid(nul + 1);
        if (list->driveType(root) == drive::kOptical) {
            // The first optical root found wins and is stored upper-cased.
            state_.CDDrive = root.toUpper();
            return;
        }
    }
    shared_.message(QStringLiteral("No CD-ROM drives were detected on your system."));
}

void Wizard::Button_Next1_Click()
{
    show(WizardStage::QualityQuestion);
}

void Wizard::Button_Next2_Click()
{
    show(WizardStage::Waiting);
    // Action stays disabled under "Please wait.." until Timer6 fires and the ReadyToStart stage
    // enables it again.
    c_.Action->setEnabled(false);
    c_.Action->setText(QStringLiteral("Please wait.."));
    c_.test->setEnabled(true);
    c_.Timer6->start();
}

void Wizard::Timer6_Timer()
{
    // Stopping the timer first makes it fire only once for each press of Next2.
    c_.Timer6->stop();
    c_.Action->setText(QStringLiteral("Action"));
    show(WizardStage::ReadyToStart);
    c_.Label_TopMessage->setText(QStringLiteral("Press Action to start"));
}

void Wizard::SetdefaultUI()
{
    reset(true);
}

void Wizard::GenericError()
{
    reset(false);
}

// Both resets set the error text. At start-up, the caller writes its own text over it after
// SetdefaultUI returns.
void Wizard::reset(bool full)
{
    c_.Label1->setText(QStringLiteral("Error. Please try again"));
    state_.EncodeAfterRip = true;
    show(WizardStage::SourceQuestion);
    // A full reset also hides cancel and execute and turns off all four DVD-only items. The error
    // reset turns off only special.
    if (full) {
        c_.cmd_cancel->hide();
        c_.cmd_execute->hide();
        setDvdOnlyItems(false);
    } else {
        c_.special->setEnabled(false);
    }
    // Both resets disable the DVD open item; Form_Load enables it again after SetdefaultUI.
    c_.MenuDVDopen->setEnabled(false);
}

}  // namespace vt
