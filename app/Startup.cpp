#include "app/Startup.h"

#include "app/DefaultButton.h"
#include "app/PhoneSelection.h"
#include "app/TempDiskMenu.h"
#include "core/AppConstants.h"
#include "core/ConversionState.h"
#include "core/WizardSteps.h"
#include "encoder/EncodingJob.h"
#include "platform/PreviewPlayer.h"
#include "platform/RippingControl.h"
#include "platform/RuntimeError.h"
#include "platform/SettingsStore.h"
#include "platform/Shared.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace vt {

int leadingNumber(const QString& text)
{
    int i = 0;
    long long n = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128 && n < 100000) {
        n = n * 10 + (text[i].unicode() - '0');
        ++i;
    }
    return int(n);
}

Startup::Startup(const Controls& controls, DefaultButton& defaultButton, const Handlers& handlers,
                 ConversionState& state, Shared& shared, const SettingsStore& settings,
                 ProcessControl& process)
    : c_(controls), defaultButton_(defaultButton), h_(handlers), state_(state), shared_(shared),
      settings_(settings), process_(process)
{
}

void Startup::Form_Load()
{
    ConversionState& st = state_;

    // 1. The preview's version.
    if (leadingNumber(c_.y->versionInfo()) < 9) {
        shared_.message(QStringLiteral(
            "Error. An old version of Windows Media Player, not version 9 or higher, is detected. "
            "DVD Preview will ony work with the latest version. Please upgrade it now"));
        shared_.OpenWebPage(shared_.playerPage(QStringLiteral("/windows/windowsmedia/9series/player.aspx")));
    }
    // 2-3. The temporary drive and its tick.
    st.TempDrive = settings_.readOr(kSettingsApp, kSettingsSection, kKeyDriveLetter,
                                              kDefaultDrive);
    h_.tempDisk.tickFor(st.TempDrive);
    // 4. The output file.
    st.OutputFile = shared_.DefaultOutputFile();
    // 5. "Open".
    c_.Pushbutton1->setEnabled(true);
    c_.Pushbutton1->show();
    defaultButton_.set(c_.Pushbutton1);
    // 6. Start values.
    st.WholeMovie = true;
    st.EncodeAfterRip = true;
    st.ContentType = QStringLiteral("Home");
    st.SourceType = QStringLiteral("Harddisk");
    st.ConvertStep = ConversionStep::None;
    st.StartSeconds = 1;
    // 7. The stored phone.
    h_.phones.RestorePhone();
    // 8. The wizard at its first question.
    h_.wizard.SetdefaultUI();
    // 9-10.
    c_.MenuDVDopen->setEnabled(true);
    c_.Label1->setText(QStringLiteral("Select your source material"));
}

void Startup::exit_Click()
{
    c_.y->close();
    stopRip(*c_.x);
    c_.window->close();
}

void Startup::Form_Unload()
{
    // The process ends at once below: an extraction is stopped and waited for first, so that
    // the file it stopped at a video unit's end has taken the rip file's name.
    stopRip(*c_.x);
    try {
        c_.x->waitForStop();
    } catch (const RuntimeError&) {
    }
    if (h_.encodingJob.closeDuringRun())
        return;
    process_.exitProcess();
}

}  // namespace vt
