#include "app/Startup.h"

#include "app/AppConstants.h"
#include "app/Main.h"
#include "app/PhoneSelection.h"
#include "app/Shared.h"
#include "app/TempDiskMenu.h"
#include "app/Wizard.h"
#include "platform/PreviewPlayer.h"
#include "platform/RippingControl.h"
#include "platform/RuntimeError.h"
#include "platform/SettingsStore.h"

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

Startup::Startup(Main& main, PhoneSelection& phones, TempDiskMenu& tempDisk)
    : m_(main), phones_(phones), tempDisk_(tempDisk)
{
}

void Startup::connectHandlers()
{
    QObject::connect(m_.exit, &QAction::triggered, [this] { exit_Click(); });
    QObject::connect(&m_, &Main::unloading, [this] { Form_Unload(); });
}

void Startup::Form_Load()
{
    ConversionState& st = m_.state();
    Shared& sh = m_.shared();

    // 1. The preview's version.
    if (leadingNumber(m_.y->versionInfo()) < 9) {
        sh.message(QStringLiteral(
            "Error. An old version of Windows Media Player, not version 9 or higher, is detected. "
            "DVD Preview will ony work with the latest version. Please upgrade it now"));
        sh.OpenWebPage(sh.playerPage(QStringLiteral("/windows/windowsmedia/9series/player.aspx")));
    }
    // 2-3. The temporary drive and its tick.
    st.TempDrive = m_.services().settings->readOr(kSettingsApp, kSettingsSection, kKeyDriveLetter,
                                                  kDefaultDrive);
    tempDisk_.tickFor(st.TempDrive);
    // 4. The output file.
    st.OutputFile = sh.DefaultOutputFile();
    // 5. "Open".
    m_.Pushbutton1->setEnabled(true);
    m_.Pushbutton1->show();
    m_.setDefaultButton(m_.Pushbutton1);
    // 6. Start values.
    st.WholeMovie = true;
    st.EncodeAfterRip = true;
    st.ContentType = QStringLiteral("Home");
    st.SourceType = QStringLiteral("Harddisk");
    st.ConvertStep = 0;
    st.StartSeconds = 1;
    // 7. The stored phone.
    phones_.RestorePhone();
    // 8. The wizard at its first question.
    m_.wizard().SetdefaultUI();
    // 9-10.
    m_.MenuDVDopen->setEnabled(true);
    m_.Label1->setText(QStringLiteral("Select your source material"));
}

void Startup::exit_Click()
{
    m_.y->close();
    try {
        m_.x->StopRip();
    } catch (const RuntimeError&) {
    }
    m_.close();
}

void Startup::Form_Unload()
{
    try {
        m_.x->StopRip();
    } catch (const RuntimeError&) {
    }
    if (closeDuringRun && closeDuringRun())
        return;
    m_.services().process->exitProcess();
}

}  // namespace vt
