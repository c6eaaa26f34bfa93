#pragma once
// The About box `frmAbout`: the application's title and version, a description, the support
// address, the disclaimer, a link to a sibling product's page and the system information tool.
// Modeless and without an owner window; "OK", Esc and the close box unload it.
#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace vt {

class Launcher;
class Registry;
class Shared;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // In its design state; the opener runs Form_Load before showing it.
    // `registry` and `launcher` may be null: no system information tool is found then.
    frmAbout(Shared& shared, Registry* registry, Launcher* launcher);
    ~frmAbout() override;

    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void lblTitle_Click();

    // Starts the system information tool, or tells the user that there is none.
    void StartSysInfo();
    // Reads the value `SubKeyRef` of the key `KeyName` below `KeyRoot` into `KeyVal`: text as
    // it is, a number as decimal text; a value of another type leaves `KeyVal` as it was. True
    // when the value was read; false, with `KeyVal` empty, when the key or value is absent or
    // the value is longer than 1024 bytes.
    bool GetKeyValue(quint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                     QString& KeyVal);

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QWidget*, 2> Line1{};
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

signals:
    // The box is being unloaded (OK, Esc or the close box).
    void unloaded();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    Shared& shared_;
    Registry* registry_;
    Launcher* launcher_;
};

// "Version " and the program's major, minor and revision numbers joined by ".".
QString versionLine();

}  // namespace vt
