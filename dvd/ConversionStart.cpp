#include "dvd/ConversionStart.h"

#include "app/Main.h"
#include "app/Shared.h"
#include "app/Wizard.h"
#include "platform/PreviewPlayer.h"
#include "platform/RippingControl.h"
#include "platform/RuntimeError.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace vt {

const QString ConversionStart::kSaveFilter = QStringLiteral("Movie (*.avi;)|*.avi;");

ConversionStart::ConversionStart(Main& main) : m_(main) {}

void ConversionStart::connectHandlers()
{
    QObject::connect(m_.Action, &QPushButton::clicked, [this] { Action_Click(); });
    QObject::connect(m_.test, &QAction::triggered, [this] { test_Click(); });
    QObject::connect(m_.step2only, &QAction::triggered, [this] { step2only_Click(); });
}

void ConversionStart::Action_Click()
{
    try {
        if (!settleOutputFile())
            return;
        m_.Action->setEnabled(false);
        if (m_.state().SourceType == QLatin1String("DVD"))
            startExtraction();
        else
            startEncoding();
    } catch (const RuntimeError& e) {
        m_.wizard().GenericError(QStringLiteral("Action_Click()"), e.number());
    }
}

bool ConversionStart::settleOutputFile()
{
    Shared& sh = m_.shared();
    const QString myVideo = sh.onDesktop(QStringLiteral("My Video.avi"));
    if (!sh.fileexist(myVideo))
        return true;  // the output file stays what it was
    const MsgAnswer answer = sh.ask(
        QStringLiteral("A file called 'My Video.avi' already exists. Do you want to overwrite it?"),
        MsgButtons::YesNoCancel, MsgIcon::Exclamation, QStringLiteral("Warning"));
    switch (answer) {
    case MsgAnswer::Yes:
        // Gone before anything starts, even if the conversion then fails.
        if (!sh.deleteFile(myVideo))
            throw RuntimeError(kErrPermissionDenied, "the old output file cannot be deleted");
        m_.state().OutputFile = myVideo;
        return true;
    case MsgAnswer::No:
        chooseOutputFile();
        return true;
    default:
        m_.wizard().SetdefaultUI();
        return false;
    }
}

void ConversionStart::chooseOutputFile()
{
    ConversionState& st = m_.state();
    m_.Label1->setText(QStringLiteral("Save the new file as..."));
    st.OutputFile = showSave(QStringLiteral("My Video 2"));
    if (m_.shared().fileexist(st.OutputFile)) {
        m_.shared().message(QStringLiteral("Error. A file with that name also exists in that location !"));
        st.OutputFile = showSave(QStringLiteral("Type a name"));
    }
}

QString ConversionStart::showSave(const QString& proposedName)
{
    const std::optional<QString> chosen = m_.services().dialogs->showSave(proposedName, kSaveFilter);
    if (!chosen)
        throw RuntimeError(kErrCancel, "Cancel was selected");
    return *chosen;
}

void ConversionStart::startExtraction()
{
    ConversionState& st = m_.state();
    RippingControl& x = *m_.x;
    if (st.WholeMovie)
        x.ResetRange();
    m_.Label17->setText(x.Status());
    m_.Label1->setText(QStringLiteral("Step 1 of 2. Extracting DVD..."));
    m_.options->setEnabled(false);
    m_.y->close();
    m_.Pushbutton3->show();
    m_.Action->hide();
    if (!x.Status().isEmpty()) {
        x.SetStartTime(st.StartSeconds);
        m_.Label_TopMessage->setText(QStringLiteral("Working...Please wait."));
        x.StartRip();
        return;
    }
    // The disc was changed since the title was chosen: Timer5 lets the user confirm it again.
    x.StopRip();
    m_.Timer5->start();
    m_.Pushbutton1->show();
    m_.Pushbutton1->setEnabled(false);
    m_.Pushbutton3->hide();
    m_.Action->hide();
    m_.Label17->setText(x.Status());
    m_.Label1->setText(QStringLiteral("A new DVD disc was inserted. Please verify the title once more."));
}

void ConversionStart::startEncoding()
{
    m_.y->close();
    m_.txt_input_file->setText(m_.state().InputFile);
    m_.Label1->setText(QStringLiteral("Conversion is running.."));
    m_.cmd_execute->click();  // returns when step 2 is over
}

void ConversionStart::test_Click()
{
    try {
        RippingControl& x = *m_.x;
        x.SetStartTime(900);     // minute 15 ...
        x.SetFrameCount(1800);   // ... to minute 16, at 30 frames a second
        m_.Label17->setText(x.Status());
        m_.Pushbutton3->show();
        m_.Action->hide();
        m_.Label1->setText(QStringLiteral("Test Run. Step 1 of 2. Only one random minute will be converted."));
        m_.state().OutputFile = m_.shared().onDesktop(QStringLiteral("Test.avi"));
        m_.y->close();
        m_.Label_TopMessage->setText(QStringLiteral("Test Run...Please wait."));
        x.StartRip();
    } catch (const RuntimeError& e) {
        m_.wizard().GenericError(QStringLiteral("test_Click()"), e.number());
    }
}

void ConversionStart::step2only_Click()
{
    ConversionState& st = m_.state();
    if (!m_.shared().fileexist(st.InputFile)) {
        // Names C:\ whatever the temporary drive is.
        m_.shared().message(QStringLiteral(
            "There's nothing to convert. No temporary file 'temp.mpg' found in your C:\\ directory"));
        return;
    }
    st.OutputFile = m_.shared().onDesktop(QStringLiteral("Saved Video.avi"));
    m_.Label1->setText(QStringLiteral("Step 2 is running.."));
    m_.cmd_execute->click();  // returns when step 2 is over
}

}  // namespace vt
