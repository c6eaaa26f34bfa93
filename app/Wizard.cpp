#include "app/Wizard.h"

#include "app/Main.h"
#include "app/Shared.h"
#include "platform/CheckBox.h"
#include "platform/RuntimeError.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace vt {

Wizard::Wizard(Main& main) : m_(main) {}

void Wizard::connectHandlers()
{
    QObject::connect(m_.OptionHarddisk, &CheckBox::Click, [this] { OptionHarddisk_Click(); });
    QObject::connect(m_.OptionHarddisk, &CheckBox::MouseDown, [this] { OptionHarddisk_MouseDown(); });
    QObject::connect(m_.OptionCD, &CheckBox::Click, [this] { OptionCD_Click(); });
    QObject::connect(m_.OptionCD, &CheckBox::MouseDown, [this] { OptionCD_MouseDown(); });
    QObject::connect(m_.OptionDVD, &CheckBox::Click, [this] { OptionDVD_Click(); });
    QObject::connect(m_.OptionDVD, &CheckBox::MouseDown, [this] { OptionDVD_MouseDown(); });
    // A content box's MouseDown does exactly what its Click does.
    QObject::connect(m_.OptionHome, &CheckBox::Click, [this] { OptionHome_Click(); });
    QObject::connect(m_.OptionHome, &CheckBox::MouseDown, [this] { OptionHome_Click(); });
    QObject::connect(m_.OptionFilm, &CheckBox::Click, [this] { OptionFilm_Click(); });
    QObject::connect(m_.OptionFilm, &CheckBox::MouseDown, [this] { OptionFilm_Click(); });
    QObject::connect(m_.OptionTV, &CheckBox::Click, [this] { OptionTV_Click(); });
    QObject::connect(m_.OptionTV, &CheckBox::MouseDown, [this] { OptionTV_Click(); });
    QObject::connect(m_.Button_Next1, &QPushButton::clicked, [this] { Button_Next1_Click(); });
    QObject::connect(m_.Button_Next2, &QPushButton::clicked, [this] { Button_Next2_Click(); });
    QObject::connect(m_.Timer6, &QTimer::timeout, [this] { Timer6_Timer(); });
}

void Wizard::setDvdOnlyItems(bool enabled)
{
    m_.MenuExtraFeatures->setEnabled(enabled);
    m_.MenuStartAfter->setEnabled(enabled);
    m_.MenuStopAfter->setEnabled(enabled);
    m_.special->setEnabled(enabled);
}

void Wizard::chooseSource(const QString& source, CheckBox* untickFirst, CheckBox* untickSecond)
{
    m_.state().SourceType = source;
    untickFirst->setValue(false);  // an unticked box runs its own Click inside this call
    untickSecond->setValue(false);
}

void Wizard::OptionHarddisk_Click()
{
    chooseSource(QStringLiteral("Harddisk"), m_.OptionCD, m_.OptionDVD);
    setDvdOnlyItems(false);
}

void Wizard::OptionHarddisk_MouseDown()
{
    OptionHarddisk_Click();
}

void Wizard::OptionCD_Click()
{
    chooseSource(QStringLiteral("CD"), m_.OptionHarddisk, m_.OptionDVD);
    setDvdOnlyItems(false);
    searchCdRom();
}

void Wizard::OptionCD_MouseDown()
{
    chooseSource(QStringLiteral("CD"), m_.OptionHarddisk, m_.OptionDVD);
    setDvdOnlyItems(false);
}

void Wizard::OptionDVD_Click()
{
    m_.state().SourceType = QStringLiteral("DVD");
    m_.state().ContentType = QStringLiteral("Film");
    m_.OptionHarddisk->setValue(false);
    m_.OptionCD->setValue(false);
    m_.state().InputFile = m_.state().TempFile();
    setDvdOnlyItems(true);
}

void Wizard::OptionDVD_MouseDown()
{
    chooseSource(QStringLiteral("DVD"), m_.OptionHarddisk, m_.OptionCD);
    m_.state().InputFile = m_.state().TempFile();
    setDvdOnlyItems(true);
}

void Wizard::chooseContent(const QString& content, CheckBox* untickFirst, CheckBox* untickSecond)
{
    m_.state().ContentType = content;
    untickFirst->setValue(false);
    untickSecond->setValue(false);
}

void Wizard::OptionHome_Click()
{
    chooseContent(QStringLiteral("Home"), m_.OptionTV, m_.OptionFilm);
}

void Wizard::OptionFilm_Click()
{
    chooseContent(QStringLiteral("Film"), m_.OptionTV, m_.OptionHome);
}

void Wizard::OptionTV_Click()
{
    chooseContent(QStringLiteral("TV"), m_.OptionHome, m_.OptionFilm);
}

void Wizard::searchCdRom()
{
    const DriveList* list = m_.services().driveList;
    QString buffer(64, QLatin1Char(' '));
    int n = list ? list->logicalDriveStrings(64, buffer) : 0;
    if (n > 64 && list) {
        // More roots than the short buffer holds: read the list again at the reported length.
        buffer = QString(n + 1, QLatin1Char(' '));
        n = list->logicalDriveStrings(n + 1, buffer);
        if (n > buffer.size())
            n = 0;
    }
    QString kept = buffer.left(n);
    while (!kept.isEmpty()) {
        const int nul = kept.indexOf(QChar(0));
        const QString root = nul < 0 ? kept : kept.left(nul);
        kept = nul < 0 ? QString() : kept.mid(nul + 1);
        if (list->driveType(root) == 5) {
            m_.state().CDDrive = root.toUpper();
            return;
        }
    }
    m_.shared().message(QStringLiteral("No CD-ROM drives were detected on your system."));
}

void Wizard::Button_Next1_Click()
{
    try {
        m_.Label_EncodingQuality->show();
        m_.Label1->setText(QStringLiteral("Select better picture or better sound"));
        m_.OptionFilm->hide();
        m_.OptionTV->hide();
        m_.OptionHome->hide();
        m_.Sharp_Option->show();
        m_.Smooth_Option->show();
        m_.Label_ContentType->hide();
        m_.Button_Next1->hide();
        m_.Button_Next2->show();
        m_.setDefaultButton(m_.Button_Next2);
    } catch (const RuntimeError& e) {
        GenericError(QStringLiteral("Button_Next1_Click()"), e.number());
    }
}

void Wizard::Button_Next2_Click()
{
    m_.Button_Next2->hide();
    m_.Action->show();
    m_.Action->setEnabled(false);
    m_.Action->setText(QStringLiteral("Please wait.."));
    m_.Label1->setText(QStringLiteral("Press Action when ready."));
    m_.test->setEnabled(true);
    m_.Label_EncodingQuality->hide();
    m_.Smooth_Option->hide();
    m_.Sharp_Option->hide();
    m_.Label_TopMessage->show();
    m_.Timer6->start();
}

void Wizard::Timer6_Timer()
{
    m_.Timer6->stop();
    m_.Button_Next1->hide();
    m_.Action->setText(QStringLiteral("Action"));
    m_.setDefaultButton(m_.Action);
    m_.Action->show();
    m_.Action->setEnabled(true);
    m_.Label_TopMessage->show();
    m_.Label_TopMessage->setText(QStringLiteral("Press Action to start"));
}

void Wizard::SetdefaultUI()
{
    reset(true);
}

void Wizard::GenericError(const QString& /*sProcedure*/, int /*lErr*/)
{
    reset(false);
}

// The reset's steps. The reduced reset leaves step 2's "Stop" and "Execute" and the DVD items
// "Extra Features", "Start after.." and "Stop after.." as they are.
void Wizard::reset(bool full)
{
    m_.Label1->setText(QStringLiteral("Error. Please try again"));
    m_.state().EncodeAfterRip = true;
    showSourceQuestion();
    if (full) {
        m_.cmd_cancel->hide();
        m_.cmd_execute->hide();
        setDvdOnlyItems(false);
    } else {
        m_.special->setEnabled(false);
    }
    m_.MenuDVDopen->setEnabled(false);
}

void Wizard::showSourceQuestion()
{
    m_.Label_SourceDrive->show();
    m_.Action->hide();
    m_.Pushbutton1->show();
    m_.Pushbutton1->setEnabled(true);
    m_.Pushbutton3->hide();
    m_.options->setEnabled(true);
    m_.Label_EncodingQuality->hide();
    m_.Sharp_Option->hide();
    m_.Smooth_Option->hide();
    m_.Button_Next1->hide();
    m_.OptionHome->hide();
    m_.OptionTV->hide();
    m_.OptionFilm->hide();
    m_.OptionHarddisk->show();
    m_.OptionCD->show();
    m_.OptionDVD->show();
    m_.Label_TopMessage->hide();
}

}  // namespace vt
