#pragma once
// The troubleshooting window `Errors`, captioned "Strange Errors": the most common problems with
// their solutions, the online support page and the way back to the main window. Modeless and
// without an owner window. "Close" hides it and keeps what the user typed; the close box
// unloads it.
#include <QWidget>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vt {

class Shared;

class Errors : public QWidget {
    Q_OBJECT
public:
    // Loaded with the design text, centred on the screen. "Close" brings `mainWindow` back.
    Errors(QWidget& mainWindow, const Shared& shared);
    ~Errors() override;

    void Command1_Click();
    void doit_Click();

    // The text of Text1 as the box holds it, CR LF ending each line.
    QString text() const;

    QLabel* Label2 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* doit = nullptr;

signals:
    // The window is being unloaded (its close box).
    void unloaded();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    QWidget& mainWindow_;
    const Shared& shared_;
};

}  // namespace vt
