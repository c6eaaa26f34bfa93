#include "dvd/SourceOpening.h"

#include "app/Main.h"
#include "app/Shared.h"
#include "app/Wizard.h"
#include "platform/CheckBox.h"
#include "platform/PreviewPlayer.h"
#include "platform/RippingControl.h"
#include "platform/RuntimeError.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace vt {

namespace {
const QString kOpenerName = QStringLiteral("Pushbutton1_Click()");
constexpr int kErrOverflow = 6;

// Said once the title's settings are sent; it stays in the ripping control's status line,
// under the content question, until "Action" shows the control's own status there.
const QString kPreviewHint = QStringLiteral(
    "Make sure the DVD plays in the Preview Window when hitting 'Action'. Choose Extra Features "
    "from the DVD Menu.");
const QString kLongTitleWarning = QStringLiteral(
    "Warning. The movie you picked is longer than 100 minutes. The final movie file may not fit "
    "on a 128 Mb memorycard.");
}  // namespace

const QString SourceOpening::kMovieFilter =
    QStringLiteral("Movies (*.avi;*.mpg;*.mpeg;*.asf;*.dv)|*.avi;*.mpg;*.mpeg;*.asf;*.dv");

double roundHalfEven(double seconds)
{
    const double lower = std::floor(seconds);
    const double fraction = seconds - lower;
    if (fraction > 0.5)
        return lower + 1;
    if (fraction < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

bool isLongTitle(double seconds)
{
    return roundHalfEven(seconds) > 6000;
}

int16_t titleNumber(const QString& dvdPath)
{
    if (dvdPath.size() < 18)
        throw RuntimeError(kErrInvalidProcedureCall, "the source path holds no title digit");
    const int number = int(dvdPath.at(17).unicode()) - int('1');
    if (number > std::numeric_limits<int16_t>::max())
        throw RuntimeError(kErrOverflow, "the title number does not fit");
    return int16_t(number);
}

SourceOpening::SourceOpening(Main& main) : m_(main) {}

void SourceOpening::connectHandlers()
{
    QObject::connect(m_.Pushbutton1, &QPushButton::clicked, [this] { Pushbutton1_Click(); });
    QObject::connect(m_.MenuDVDopen, &QAction::triggered, [this] { MenuDVDopen_Click(); });
    QObject::connect(m_.menuopen, &QAction::triggered, [this] { menuopen_Click(); });
}

void SourceOpening::Pushbutton1_Click()
{
    ConversionState& st = m_.state();
    try {
        if (st.SourceType == QLatin1String("DVD")) {
            openDvdTitle();
        } else if (st.SourceType == QLatin1String("CD")) {
            openMovieFile(st.CDDrive);
        } else {
            m_.options->setEnabled(false);
            openMovieFile(st.TempDrive);
        }
    } catch (const RuntimeError& e) {
        m_.wizard().GenericError(kOpenerName, e.number());
    }
}

void SourceOpening::MenuDVDopen_Click()
{
    try {
        m_.state().SourceType = QStringLiteral("DVD");
        openDvdTitle();
    } catch (const RuntimeError& e) {
        m_.wizard().GenericError(kOpenerName, e.number());
    }
}

void SourceOpening::menuopen_Click()
{
    try {
        // The quality question shows behind the dialog.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 m_.OptionHome, m_.OptionTV, m_.OptionFilm, m_.OptionHarddisk, m_.OptionCD,
                 m_.OptionDVD, m_.Label_ContentType, m_.Label_SourceDrive})
            w->hide();
        m_.Label_EncodingQuality->show();
        m_.Label1->setText(QStringLiteral("Select better picture or better sound"));
        m_.Smooth_Option->show();
        m_.Sharp_Option->show();
        m_.options->setEnabled(false);
        openMovieFile(m_.state().TempDrive);
    } catch (const RuntimeError& e) {
        m_.wizard().GenericError(kOpenerName, e.number());
    }
}

void SourceOpening::openDvdTitle()
{
    ConversionState& st = m_.state();
    RippingControl& x = *m_.x;

    x.InitSource();
    x.SelectTitle();
    st.DVDPath = x.SourcePath();
    m_.y->setURL(st.DVDPath);
    if (st.DVDPath.isEmpty()) {
        m_.wizard().SetdefaultUI();
        m_.Label1->setText(QStringLiteral("Open DVD cancelled. Please start again."));
        return;
    }

    st.InputFile = st.TempFile();
    x.SetRipFile(st.InputFile);
    x.SetConfigMode(5);
    x.ResetRange();
    x.SetAspect(0);
    x.SetConfigFlag(1);
    x.SetConfigValue1(320);
    x.SetConfigValue2(320);
    m_.options->setEnabled(true);
    m_.advanced->setEnabled(true);

    // The title selection was a window of its own: the main window takes the focus back.
    m_.activateWindow();
    m_.Label1->setText(kPreviewHint);
    m_.Label17->setText(kPreviewHint);

    x.LoadTitleInfo();
    if (isLongTitle(x.TitleLength())) {
        m_.Label1->setText(kLongTitleWarning);
        m_.shared().ask(kLongTitleWarning, MsgButtons::Ok, MsgIcon::Exclamation);
    }

    showContentQuestion(true);
    st.TitleIndex = titleNumber(st.DVDPath);
}

void SourceOpening::openMovieFile(const QString& initialFolder)
{
    ConversionState& st = m_.state();
    st.InputFile = m_.services().dialogs->showOpen(initialFolder, kMovieFilter);
    if (st.InputFile.isEmpty()) {
        m_.wizard().SetdefaultUI();
        return;
    }
    m_.y->setVisible(true);
    m_.y->setURL(st.InputFile);
    showContentQuestion(false);
}

void SourceOpening::showContentQuestion(bool dvdTitle)
{
    m_.OptionHome->show();
    m_.OptionHome->setValue(!dvdTitle);
    m_.OptionTV->show();
    m_.OptionTV->setValue(false);
    m_.OptionFilm->show();
    m_.OptionFilm->setValue(dvdTitle);
    m_.OptionHarddisk->hide();
    m_.OptionCD->hide();
    m_.OptionDVD->hide();
    m_.Button_Next1->show();
    m_.setDefaultButton(m_.Button_Next1);
    m_.Label_ContentType->show();
    m_.Label1->setText(QStringLiteral("Select content type below"));
    m_.Pushbutton1->hide();
    m_.Label_SourceDrive->hide();
    m_.Label_EncodingQuality->hide();
    m_.Smooth_Option->hide();
    m_.Sharp_Option->hide();
}

}  // namespace vt
