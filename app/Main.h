#pragma once
// The main window `Main`: it owns every control, in its design state when built, gives each
// handler object the controls and services it uses, and connects each event to its handler.
// Controls keep their design names as object names.
#include "app/DefaultButton.h"
#include "core/ConversionState.h"
#include "platform/Services.h"

#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTimer;

namespace vt {

class CheckBox;
class ProgressBar;
class ClientArea;
class PreviewPlayer;
class RippingControl;
class Shared;
class Wizard;
class TempDiskMenu;
class PhoneSelection;
class Startup;
class SourceOpening;
class ConversionStart;
class Extraction;
class RangeLimits;
class DvdSettingsItems;
class DvdTitleOpening;
class EncodingJob;
class WebPages;
class HelpWindows;

class Main : public QMainWindow {
    Q_OBJECT
public:
    // The services must outlive the window.
    Main(Services services, QWidget* parent = nullptr);
    ~Main() override;

    // The state and the handlers that tests reach directly.
    ConversionState& state() { return state_; }
    Shared& shared() { return *shared_; }
    Wizard& wizard() { return *wizard_; }
    Extraction& extraction() { return *extraction_; }
    EncodingJob& encodingJob() { return *encodingJob_; }
    HelpWindows& helpWindows() { return *helpWindows_; }

    // The background picture of the client area, drawn unscaled from its top-left corner.
    void setPicture(const QPixmap& picture);
    QPixmap picture() const;
    QWidget* clientArea() const;

    // The Default button: the one that Enter presses. Making a button Default takes the role
    // from the button that had it.
    void setDefaultButton(QPushButton* button) { defaultButton_.set(button); }
    QPushButton* defaultButton() const { return defaultButton_.get(); }

    // Chooses a menu item as the user would: only when it and every menu above it are enabled
    // and visible. Returns whether the item ran.
    bool chooseMenuItem(QAction* item);

    // --- status and message lines
    QLabel* Label1 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label_TopMessage = nullptr;

    // --- the wizard
    QLabel* Label_SourceDrive = nullptr;
    CheckBox* OptionHarddisk = nullptr;
    CheckBox* OptionCD = nullptr;
    CheckBox* OptionDVD = nullptr;
    QLabel* Label_ContentType = nullptr;
    CheckBox* OptionTV = nullptr;
    CheckBox* OptionHome = nullptr;
    CheckBox* OptionFilm = nullptr;
    QLabel* Label_EncodingQuality = nullptr;
    QRadioButton* Sharp_Option = nullptr;
    QRadioButton* Smooth_Option = nullptr;

    // --- the buttons that share one place
    QPushButton* Pushbutton1 = nullptr;
    QPushButton* Button_Next1 = nullptr;
    QPushButton* Button_Next2 = nullptr;
    QPushButton* Action = nullptr;
    QPushButton* Pushbutton3 = nullptr;
    QPushButton* cmd_cancel = nullptr;

    // --- preview and progress
    PreviewPlayer* y = nullptr;
    ProgressBar* prog = nullptr;

    // --- outside the visible area: the encoding panel and the rest
    QWidget* EncodingPanel = nullptr;
    QLineEdit* txt_input_file = nullptr;
    QLineEdit* txt_output_file = nullptr;
    QLineEdit* txt_video_codec = nullptr;
    QLineEdit* txt_frame_bitrate = nullptr;
    QLineEdit* qscale_txt = nullptr;
    QLineEdit* txt_frame_rate = nullptr;
    QLineEdit* txt_frame_size = nullptr;
    QLineEdit* croptop = nullptr;
    QLineEdit* cropbottom = nullptr;
    QLineEdit* cropleft = nullptr;
    QLineEdit* cropright = nullptr;
    QLineEdit* txt_audio_codec = nullptr;
    QLineEdit* txt_audio_bitrate = nullptr;
    QLineEdit* txt_audio_rate = nullptr;
    QLineEdit* txt_audio_channels = nullptr;
    QLabel* Labelinput = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QPushButton* cmd_execute = nullptr;
    RippingControl* x = nullptr;
    QWidget* xHost = nullptr;  // the ripping control's place in the window
    QLabel* dvddirectory = nullptr;
    QTextEdit* Text1 = nullptr;
    ProgressBar* ProgressBar1 = nullptr;

    // --- timers (one-shot: each handler switches its own timer off first)
    QTimer* Timer1 = nullptr;
    QTimer* Timer5 = nullptr;
    QTimer* Timer6 = nullptr;

    // --- menus; a submenu is the QAction that opens it
    QAction* File = nullptr;
    QAction* menuopen = nullptr;
    QAction* exit = nullptr;
    QAction* options = nullptr;
    QAction* MenuDVDopen = nullptr;
    QAction* MenuExtraFeatures = nullptr;
    QAction* aspect = nullptr;
    QAction* aspect3 = nullptr;
    QAction* aspectzero = nullptr;
    QAction* aspect0 = nullptr;
    QAction* aspect2 = nullptr;
    QAction* MenuStartAfter = nullptr;
    QAction* start15 = nullptr;
    QAction* start30 = nullptr;
    QAction* start45 = nullptr;
    QAction* start60 = nullptr;
    QAction* start75 = nullptr;
    QAction* start90 = nullptr;
    QAction* start120 = nullptr;
    QAction* MenuStopAfter = nullptr;
    QAction* onemin = nullptr;
    QAction* fivemin = nullptr;
    QAction* tenmin = nullptr;
    QAction* thirtystop = nullptr;
    QAction* fortiefiver = nullptr;
    QAction* stopzestig = nullptr;
    QAction* stop90 = nullptr;
    QAction* stop120 = nullptr;
    QAction* special = nullptr;
    QAction* test = nullptr;
    QAction* step2only = nullptr;
    QAction* tempdisk = nullptr;
    QAction* cdisk = nullptr;
    QAction* ddisk = nullptr;
    QAction* zdisk = nullptr;
    QAction* moviechop = nullptr;
    QAction* advanced = nullptr;
    QAction* help = nullptr;
    QAction* error = nullptr;
    QAction* faq = nullptr;
    QAction* about = nullptr;
    QAction* Phone = nullptr;
    QAction* Nokia = nullptr;
    QAction* sonyericsson = nullptr;
    QAction* P800 = nullptr;
    QAction* p900 = nullptr;
    QAction* sendo = nullptr;
    QAction* sendox = nullptr;
    QAction* Panasonic = nullptr;
    QAction* NEC = nullptr;
    QAction* E616 = nullptr;
    QAction* moto = nullptr;
    QAction* A920 = nullptr;
    QAction* A925 = nullptr;
    QAction* a1000 = nullptr;
    QAction* e680 = nullptr;
    QAction* mpx200 = nullptr;
    QAction* orange = nullptr;
    QAction* e100 = nullptr;
    QAction* other = nullptr;
    QAction* s60 = nullptr;
    QAction* s7 = nullptr;
    QAction* smartphone = nullptr;
    QAction* Siemens = nullptr;
    // The item of each phone of the phone table, in its order (design names such as "N3230").
    QList<QAction*> phoneItems;
    QAction* buy = nullptr;
    QAction* buysoftware = nullptr;
    QAction* buyupgrade = nullptr;
    QAction* buymore = nullptr;
    QAction* buyvarious = nullptr;
    QAction* memorycard = nullptr;
    QAction* buydvd = nullptr;

    // Runs the window's Load handler; the program calls it once before the window first shows.
    void load();

signals:
    // Raised when the window is closing (close box, system menu, File > "Exit").
    void unloading();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    void buildMenus();
    void buildPhoneMenu(QMenu* phone);
    void buildEncodingPanel();
    void makeHandlers();
    void connectHandlers();

    Services services_;
    ConversionState state_;
    ClientArea* client_ = nullptr;
    DefaultButton defaultButton_;

    // Handler objects, one per subsystem role.
    std::unique_ptr<Shared> shared_;
    std::unique_ptr<Wizard> wizard_;
    std::unique_ptr<TempDiskMenu> tempDisk_;
    std::unique_ptr<PhoneSelection> phones_;
    std::unique_ptr<Startup> startup_;
    std::unique_ptr<DvdTitleOpening> dvdOpening_;
    std::unique_ptr<SourceOpening> sources_;
    std::unique_ptr<ConversionStart> conversionStart_;
    std::unique_ptr<Extraction> extraction_;
    std::unique_ptr<RangeLimits> rangeLimits_;
    std::unique_ptr<DvdSettingsItems> dvdSettings_;
    std::unique_ptr<EncodingJob> encodingJob_;
    std::unique_ptr<WebPages> webPages_;
    std::unique_ptr<HelpWindows> helpWindows_;
};

}  // namespace vt
