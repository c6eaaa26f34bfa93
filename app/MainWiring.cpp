// The main window's handlers: each is given the controls and services it uses, and each event
// of a control is connected to its handler.
#include "app/Main.h"

#include "app/ClientArea.h"
#include "app/PhoneSelection.h"
#include "app/Startup.h"
#include "app/TempDiskMenu.h"
#include "app/Wizard.h"
#include "core/Phones.h"
#include "dvd/ConversionStart.h"
#include "dvd/DvdSettingsItems.h"
#include "dvd/DvdTitleOpening.h"
#include "dvd/Extraction.h"
#include "dvd/RangeLimits.h"
#include "dvd/SourceOpening.h"
#include "encoder/EncodingJob.h"
#include "help/HelpWindows.h"
#include "help/WebPages.h"
#include "platform/CheckBox.h"
#include "platform/RippingControl.h"
#include "platform/Shared.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>

namespace vt {

// Creates the handler objects, passing each one the controls, services and other handlers it uses.
// Must run after buildMenus and buildControls, since it copies their pointers. The order inside
// also matters: a handler that is given another is created after it; for example, startup_ needs
// phones_, tempDisk_, wizard_ and encodingJob_.
void Main::makeHandlers()
{
    Services& sv = services_;
    // Shared is created first because most later handlers take it by reference.
    shared_ = std::make_unique<Shared>(sv);
    wizard_ = std::make_unique<Wizard>(
        Wizard::Controls{Label1, Label_TopMessage, Label_SourceDrive, OptionHarddisk, OptionCD,
                         OptionDVD, Label_ContentType, OptionTV, OptionHome, OptionFilm,
                         Label_EncodingQuality, Sharp_Option, Smooth_Option, Pushbutton1,
                         Button_Next1, Button_Next2, Action, Pushbutton3, cmd_cancel, cmd_execute,
                         Timer6, options, MenuDVDopen, MenuExtraFeatures, MenuStartAfter,
                         MenuStopAfter, special, test},
        defaultButton_, state_, *shared_, sv.driveList);
    tempDisk_ = std::make_unique<TempDiskMenu>(TempDiskMenu::Items{cdisk, ddisk, zdisk}, state_, *shared_);
    // y and x come from the services and are dereferenced here and below, so both must be set
    // before the window is built.
    phones_ = std::make_unique<PhoneSelection>(phoneItems, *client_, *y, state_, *shared_);
    encodingJob_ = std::make_unique<EncodingJob>(
        EncodingJob::Controls{Phone, cmd_execute, cmd_cancel, Label1, Label_TopMessage, prog,
                              Sharp_Option, Smooth_Option, Pushbutton1, Button_Next1, Button_Next2,
                              Action, Pushbutton3,
                              vt::EncodingPanel{txt_input_file, txt_video_codec, txt_frame_bitrate,
                                            qscale_txt, txt_frame_rate, txt_frame_size, croptop,
                                            cropbottom, cropleft, cropright, txt_audio_codec,
                                            txt_audio_bitrate, txt_audio_rate, txt_audio_channels,
                                            txt_output_file},
                              x},
        *wizard_, state_, *shared_, *sv.process, sv.converterLibrary);
    startup_ = std::make_unique<Startup>(
        Startup::Controls{this, Label1, Pushbutton1, MenuDVDopen, y, x}, defaultButton_,
        Startup::Handlers{*phones_, *tempDisk_, *wizard_, *encodingJob_}, state_, *shared_,
        *sv.settings, *sv.process);
    // dvdOpening_ is used by both SourceOpening and Extraction, so it is created before either.
    dvdOpening_ = std::make_unique<DvdTitleOpening>(Label1, *wizard_, state_, *x);
    sources_ = std::make_unique<SourceOpening>(
        SourceOpening::Controls{this, Label1, Label17, OptionHome, OptionTV, OptionFilm, options,
                                advanced, y, x},
        *dvdOpening_, *wizard_, state_, *shared_, *sv.dialogs);
    conversionStart_ = std::make_unique<ConversionStart>(
        ConversionStart::Controls{Label1, Label17, Label_TopMessage, Pushbutton1, Pushbutton3,
                                  Action, cmd_execute, txt_input_file, Timer5, options, y, x},
        *wizard_, state_, *shared_, *sv.dialogs);
    extraction_ = std::make_unique<Extraction>(
        Extraction::Controls{Label1, Label17, Label_TopMessage, prog, Pushbutton1, Pushbutton3,
                             Action, cmd_execute, cmd_cancel, Sharp_Option, Smooth_Option, Timer1,
                             Timer5, Phone, y, x},
        *dvdOpening_, *wizard_, state_, *shared_);
    // The lists keep menu order: seven start items and eight stop items, as in buildMenus.
    rangeLimits_ = std::make_unique<RangeLimits>(
        QList<QAction*>{start15, start30, start45, start60, start75, start90, start120},
        QList<QAction*>{onemin, fivemin, tenmin, thirtystop, fortiefiver, stopzestig, stop90, stop120},
        *x, state_);
    dvdSettings_ = std::make_unique<DvdSettingsItems>(*x, *shared_);
    webPages_ = std::make_unique<WebPages>(*shared_);
    helpWindows_ = std::make_unique<HelpWindows>(*this, *shared_, sv.registry, sv.launcher);
}

namespace {

// Each helper wraps a handler method in a lambda that holds the handler pointer and the member
// pointer. With no context object, the connection lasts as long as the sender.
template <typename Handler>
void onClick(QAbstractButton* button, Handler* h, void (Handler::*run)())
{
    QObject::connect(button, &QAbstractButton::clicked, [h, run] { (h->*run)(); });
}

template <typename Handler>
void onChoose(QAction* item, Handler* h, void (Handler::*run)())
{
    QObject::connect(item, &QAction::triggered, [h, run] { (h->*run)(); });
}

template <typename Handler>
void onTimer(QTimer* timer, Handler* h, void (Handler::*run)())
{
    QObject::connect(timer, &QTimer::timeout, [h, run] { (h->*run)(); });
}

// Connects both CheckBox signals: Click to one method and MouseDown to another, which may be the
// same method.
template <typename Handler>
void onBox(CheckBox* box, Handler* h, void (Handler::*click)(), void (Handler::*mouseDown)())
{
    QObject::connect(box, &CheckBox::Click, [h, click] { (h->*click)(); });
    QObject::connect(box, &CheckBox::MouseDown, [h, mouseDown] { (h->*mouseDown)(); });
}

}  // namespace

// Where two handlers listen to one event, they run in the order connected here.
void Main::connectHandlers()
{
    // Needs makeHandlers to have run, because every handler pointer used below comes from it.
    Wizard* w = wizard_.get();
    onBox(OptionHarddisk, w, &Wizard::OptionHarddisk_Click, &Wizard::OptionHarddisk_MouseDown);
    onBox(OptionCD, w, &Wizard::OptionCD_Click, &Wizard::OptionCD_MouseDown);
    onBox(OptionDVD, w, &Wizard::OptionDVD_Click, &Wizard::OptionDVD_MouseDown);
    // The content-type boxes pass the same method twice, so each answer runs its handler on mouse
    // down and again on click.
    onBox(OptionHome, w, &Wizard::OptionHome_Click, &Wizard::OptionHome_Click);
    onBox(OptionFilm, w, &Wizard::OptionFilm_Click, &Wizard::OptionFilm_Click);
    onBox(OptionTV, w, &Wizard::OptionTV_Click, &Wizard::OptionTV_Click);
    onClick(Button_Next1, w, &Wizard::Button_Next1_Click);
    onClick(Button_Next2, w, &Wizard::Button_Next2_Click);
    onTimer(Timer6, w, &Wizard::Timer6_Timer);

    onChoose(cdisk, tempDisk_.get(), &TempDiskMenu::cdisk_Click);
    onChoose(ddisk, tempDisk_.get(), &TempDiskMenu::ddisk_Click);
    onChoose(zdisk, tempDisk_.get(), &TempDiskMenu::zdisk_Click);

    // Uses the same table as buildPhoneMenu, so phoneItems[i] matches row i. Each lambda keeps a
    // pointer into the table, not a copy of the row.
    const std::span<const vt::Phone> table = vt::phones();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const vt::Phone* phone = &table[i];
        QObject::connect(phoneItems[qsizetype(i)], &QAction::triggered,
                         [this, phone] { phones_->choose(*phone); });
    }

    // File > Exit and closing the window both reach Startup: exit_Click here, and Form_Unload
    // through the unloading signal from closeEvent.
    onChoose(exit, startup_.get(), &Startup::exit_Click);
    QObject::connect(this, &Main::unloading, [this] { startup_->Form_Unload(); });

    onClick(Pushbutton1, sources_.get(), &SourceOpening::Pushbutton1_Click);
    onChoose(MenuDVDopen, sources_.get(), &SourceOpening::MenuDVDopen_Click);
    onChoose(menuopen, sources_.get(), &SourceOpening::menuopen_Click);

    // Action has two listeners: Action_Click runs first, then Extraction::newExtraction, connected
    // below. Test Run gets test_Click and then newExtraction in the same way.
    onClick(Action, conversionStart_.get(), &ConversionStart::Action_Click);
    onChoose(test, conversionStart_.get(), &ConversionStart::test_Click);
    onChoose(step2only, conversionStart_.get(), &ConversionStart::step2only_Click);

    Extraction* e = extraction_.get();
    // The ripping control outlives the window: the window is the connection's context.
    QObject::connect(x, &RippingControl::Progress, this, [e](double p) { e->x_Progress(p); });
    QObject::connect(x, &RippingControl::ExtractionFailed, this, [e] { e->x_ExtractionFailed(); });
    onTimer(Timer1, e, &Extraction::Timer1_Timer);
    onTimer(Timer5, e, &Extraction::Timer5_Timer);
    onClick(Pushbutton3, e, &Extraction::Pushbutton3_Click);
    // "Action" and "Test Run" start the extractions that the progress reports then belong to.
    onClick(Action, e, &Extraction::newExtraction);
    onChoose(test, e, &Extraction::newExtraction);

    // Each item record is captured by value, so the lambda passes rangeLimits_ the record as it
    // was when connected.
    for (const RangeLimits::StartItem& c : rangeLimits_->startItems())
        QObject::connect(c.item, &QAction::triggered, [this, c] { rangeLimits_->chooseStart(c); });
    for (const RangeLimits::StopItem& c : rangeLimits_->stopItems())
        QObject::connect(c.item, &QAction::triggered, [this, c] { rangeLimits_->chooseStop(c); });

    onChoose(MenuExtraFeatures, dvdSettings_.get(), &DvdSettingsItems::MenuExtraFeatures_Click);
    onChoose(advanced, dvdSettings_.get(), &DvdSettingsItems::advanced_Click);

    // cmd_execute and cmd_cancel both go to the encoding job, which is the handler given the
    // encoding panel's fields.
    onClick(cmd_execute, encodingJob_.get(), &EncodingJob::cmd_execute_Click);
    onClick(cmd_cancel, encodingJob_.get(), &EncodingJob::cmd_cancel_Click);

    // Most web items go to WebPages. faq is the Help menu's Online Manual, while about and error
    // open help windows.
    onChoose(buyupgrade, webPages_.get(), &WebPages::buyupgrade_Click);
    onChoose(buymore, webPages_.get(), &WebPages::buymore_Click);
    onChoose(memorycard, webPages_.get(), &WebPages::memorycard_Click);
    onChoose(buydvd, webPages_.get(), &WebPages::buydvd_Click);
    onChoose(faq, webPages_.get(), &WebPages::faq_Click);

    onChoose(about, helpWindows_.get(), &HelpWindows::about_Click);
    onChoose(error, helpWindows_.get(), &HelpWindows::error_Click);
}

}  // namespace vt
