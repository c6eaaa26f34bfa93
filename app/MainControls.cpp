// The main window's controls in their design state.
#include "app/ClientArea.h"
#include "app/Main.h"
#include "core/EncodingProfiles.h"
#include "platform/CheckBox.h"
#include "platform/Placement.h"
#include "platform/PreviewPlayer.h"
#include "platform/ProgressBar.h"
#include "platform/RippingControl.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

namespace vt {

namespace {

// The bold 9.75 point font of the question lines and the top message; DejaVu Sans is the fallback
// family where MS Sans Serif is missing.
QFont boldLineFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(9.75);
    f.setBold(true);
    return f;
}

// The classic 8.25 point font of the boxes and buttons; the boxes take its narrow cut so that
// captions such as "CD/ Removable" fit their design width.
QFont classicFont(bool narrow = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(8.25);
    if (narrow)
        f.setStretch(QFont::SemiCondensed);
    return f;
}

void whiteBackground(QWidget* w)
{
    // Labels fill with the Window colour, buttons and boxes with the Button colour.
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Button, Qt::white);
    w->setPalette(p);
    // Without autoFillBackground the widget stays transparent and the background picture shows
    // through it.
    w->setAutoFillBackground(true);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // Word wrap lets long captions break across lines inside the label's placed height.
    l->setWordWrap(true);
    return l;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QString& tip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    // Auto-default is off so that focus alone never makes a button the one Enter presses; only
    // setDefaultButton does that.
    b->setAutoDefault(false);
    return b;
}

// Builds a check box or radio button with the narrow classic font and a white background; Box must
// take a caption and a parent.
template <typename Box>
Box* makeBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new Box(caption, parent);
    b->setObjectName(name);
    b->setFont(classicFont(true));
    whiteBackground(b);
    return b;
}

// Only sets the interval; the timer is not started here, so it stays idle until something starts
// it.
QTimer* makeTimer(QObject* parent, const QString& name, int ms)
{
    auto* t = new QTimer(parent);
    t->setObjectName(name);
    t->setInterval(ms);
    return t;
}

}  // namespace

// Creates every control of the client area in its design state: position, caption, visibility and
// checked value. Must run after client_ exists and before makeHandlers, which hands these pointers
// out.
void Main::buildControls()
{
    QWidget* c = client_;
    // Children inherit this font, so only widgets that set their own font differ from it.
    c->setFont(classicFont());

    Label1 = makeLabel(c, QStringLiteral("Label1"), QString());
    Label1->setAlignment(Qt::AlignCenter);
    place(Label1, 1320, 1320, 4455, 615);

    Label17 = makeLabel(c, QStringLiteral("Label17"), QString());
    place(Label17, 1200, 2160, 4695, 615);

    Label_TopMessage = makeLabel(c, QStringLiteral("Label_TopMessage"), QString());
    Label_TopMessage->setAlignment(Qt::AlignCenter);
    Label_TopMessage->setFont(boldLineFont());
    whiteBackground(Label_TopMessage);
    place(Label_TopMessage, 2160, 7200, 2775, 495);
    Label_TopMessage->hide();

    // The wizard: three question groups in one spot.
    Label_SourceDrive =
        makeLabel(c, QStringLiteral("Label_SourceDrive"), QStringLiteral("On which drive is the content?"));
    Label_SourceDrive->setFont(boldLineFont());
    place(Label_SourceDrive, 2040, 285, 5175, 375);
    OptionHarddisk = makeBox<CheckBox>(c, QStringLiteral("OptionHarddisk"), QStringLiteral("Hard Disk"));
    place(OptionHarddisk, 2880, 6900, 1455, 255);
    // Hard Disk is the preset drive answer. The content-type group below starts hidden with Home
    // Movie preset, and the quality group with Better Picture.
    OptionHarddisk->setValue(true);
    OptionCD = makeBox<CheckBox>(c, QStringLiteral("OptionCD"), QStringLiteral("CD/ Removable"));
    place(OptionCD, 2865, 7305, 1455, 375);
    OptionDVD = makeBox<CheckBox>(c, QStringLiteral("OptionDVD"), QStringLiteral("DVD"));
    place(OptionDVD, 2880, 7800, 1455, 255);

    Label_ContentType =
        makeLabel(c, QStringLiteral("Label_ContentType"), QStringLiteral("What type of content is this?"));
    Label_ContentType->setFont(boldLineFont());
    place(Label_ContentType, 2040, 285, 5295, 375);
    Label_ContentType->hide();
    OptionTV = makeBox<CheckBox>(c, QStringLiteral("OptionTV"), QStringLiteral("TV / Other"));
    place(OptionTV, 2865, 6900, 1575, 375);
    OptionTV->hide();
    OptionHome = makeBox<CheckBox>(c, QStringLiteral("OptionHome"), QStringLiteral("Home Movie"));
    place(OptionHome, 2865, 7305, 1575, 375);
    OptionHome->setValue(true);
    OptionHome->hide();
    OptionFilm = makeBox<CheckBox>(c, QStringLiteral("OptionFilm"), QStringLiteral("Feature Film"));
    place(OptionFilm, 2865, 7695, 1575, 375);
    OptionFilm->hide();

    Label_EncodingQuality = makeLabel(c, QStringLiteral("Label_EncodingQuality"),
                                      QStringLiteral("Which quality do you want on the phone?"));
    Label_EncodingQuality->setFont(boldLineFont());
    place(Label_EncodingQuality, 1920, 285, 4695, 495);
    Label_EncodingQuality->hide();
    Sharp_Option = makeBox<QRadioButton>(c, QStringLiteral("Sharp_Option"), QStringLiteral("Better Picture"));
    place(Sharp_Option, 2865, 6900, 1695, 375);
    Smooth_Option = makeBox<QRadioButton>(c, QStringLiteral("Smooth_Option"), QStringLiteral("Better Sound"));
    place(Smooth_Option, 2865, 7305, 1695, 495);
    // The group makes the two quality buttons exclusive; its parent is the window because a
    // QButtonGroup is not a widget.
    auto* quality = new QButtonGroup(this);
    quality->addButton(Sharp_Option);
    quality->addButton(Smooth_Option);
    Sharp_Option->setChecked(true);
    Sharp_Option->hide();
    Smooth_Option->hide();

    // The buttons that share one place.
    Pushbutton1 = makeButton(c, QStringLiteral("Pushbutton1"), QStringLiteral("Open"),
                             QStringLiteral("Select your source material"));
    Button_Next1 = makeButton(c, QStringLiteral("Button_Next1"), QStringLiteral("Next"), QString());
    Button_Next2 = makeButton(c, QStringLiteral("Button_Next2"), QStringLiteral("Next"), QString());
    Action = makeButton(c, QStringLiteral("Action"), QStringLiteral("Action"),
                        QStringLiteral("Start conversion "));
    Pushbutton3 = makeButton(c, QStringLiteral("Pushbutton3"), QStringLiteral("Stop"),
                             QStringLiteral("Manual stop"));
    cmd_cancel = makeButton(c, QStringLiteral("cmd_cancel"), QStringLiteral("Stop"), QString());
    // All six buttons share one place, so which one is visible decides what the spot does; only
    // Open starts shown.
    for (QPushButton* b : {Pushbutton1, Button_Next1, Button_Next2, Action, Pushbutton3, cmd_cancel})
        place(b, 2760, 8160, 1335, 375);
    Button_Next1->hide();
    Button_Next2->hide();
    Action->hide();
    Pushbutton3->hide();
    cmd_cancel->hide();
    // The second Stop starts disabled as well as hidden, so showing it is not enough to make it
    // usable.
    cmd_cancel->setEnabled(false);
    // Open is the first Default button, so Enter opens a source until the role is moved.
    setDefaultButton(Pushbutton1);

    // The preview and the progress bar.
    y = services_.player;
    // The player comes from the services; its widget, when it has one, is reparented into the
    // client area so it shows there.
    if (QWidget* pw = y->widget()) {
        pw->setParent(c);
        pw->setObjectName(QStringLiteral("y"));
        pw->setToolTip(QStringLiteral("Right-click for Play Menu"));
    }
    y->setLeft(960);
    y->setTop(3000);
    y->setWidth(5175);
    y->setHeight(1665);
    y->setUiMode(QStringLiteral("none"));

    prog = new ProgressBar(c);
    prog->setObjectName(QStringLiteral("prog"));
    place(prog, 0, 8880, 7575, 135);

    buildEncodingPanel();

    // Outside the visible area: internal state of the window.
    cmd_execute = makeButton(c, QStringLiteral("cmd_execute"), QStringLiteral("Execute"), QString());
    place(cmd_execute, 9000, 8160, 1335, 375);

    // The ripping control also comes from the services; xHost only marks its place and carries the
    // name x.
    x = services_.ripper;
    xHost = new QWidget(c);
    xHost->setObjectName(QStringLiteral("x"));
    place(xHost, 10500, 8160, 720, 720);

    dvddirectory = makeLabel(c, QStringLiteral("dvddirectory"), QString());
    place(dvddirectory, 7800, 0, 2000, 375);
    Text1 = new QTextEdit(c);
    Text1->setObjectName(QStringLiteral("Text1"));
    // No wrapping and both scroll bars always on, so long lines stay whole and scroll sideways.
    Text1->setLineWrapMode(QTextEdit::NoWrap);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(Text1, 7800, 7200, 2000, 900);
    ProgressBar1 = new ProgressBar(c);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    place(ProgressBar1, 7800, 8880, 2000, 135);

    Timer1 = makeTimer(this, QStringLiteral("Timer1"), 2000);
    Timer5 = makeTimer(this, QStringLiteral("Timer5"), 3000);
    Timer6 = makeTimer(this, QStringLiteral("Timer6"), 100);
}

// Builds the column of labelled fields inside EncodingPanel, each field starting with the text
// that designEncodingFields gives it. Rows stack from top to bottom in table order.
void Main::buildEncodingPanel()
{
    EncodingPanel = new QWidget(client_);
    EncodingPanel->setObjectName(QStringLiteral("EncodingPanel"));
    place(EncodingPanel, 7800, 0, 6000, 9000);
    QWidget* p = EncodingPanel;

    // One field per row: where to store the QLineEdit, its object name, which EncodingFields
    // member fills it, and an optional label with its name and caption.
    struct Row {
        QLineEdit** field;
        const char* name;
        // A pointer to a QString member, read as design.*text, so that one loop fills every field
        // from the same struct.
        QString EncodingFields::*text;
        QLabel** label;
        const char* labelName;
        const char* caption;
    };
    using F = EncodingFields;
    const Row rows[] = {
        {&txt_input_file, "txt_input_file", &F::input, &Labelinput, "Labelinput", "Input File"},
        {&txt_video_codec, "txt_video_codec", &F::videoCodec, &Label2, "Label2", "Video Codec"},
        {&txt_frame_bitrate, "txt_frame_bitrate", &F::frameBitrate, &Label3, "Label3", "Frame bitrate"},
        {&qscale_txt, "qscale_txt", &F::qscale, &Label4, "Label4", "Variable Bitrate"},
        {&txt_frame_rate, "txt_frame_rate", &F::frameRate, &Label5, "Label5", "Frame Rate"},
        {&txt_frame_size, "txt_frame_size", &F::frameSize, &Label6, "Label6", "Frame Size"},
        {&croptop, "croptop", &F::cropTop, &Label7, "Label7", "crop top en left en bottom en right"},
        {&cropbottom, "cropbottom", &F::cropBottom, nullptr, nullptr, nullptr},
        {&cropleft, "cropleft", &F::cropLeft, nullptr, nullptr, nullptr},
        {&cropright, "cropright", &F::cropRight, nullptr, nullptr, nullptr},
        {&txt_audio_codec, "txt_audio_codec", &F::audioCodec, &Label8, "Label8", "Audio Codec"},
        {&txt_audio_bitrate, "txt_audio_bitrate", &F::audioBitrate, &Label11, "Label11", "Audio Bitrate"},
        {&txt_audio_rate, "txt_audio_rate", &F::audioRate, &Label12, "Label12", "Audio Rate"},
        {&txt_audio_channels, "txt_audio_channels", &F::audioChannels, &Label14, "Label14", "Audio Channels"},
        {&txt_output_file, "txt_output_file", &F::output, &Label15, "Label15", "Output File"},
    };
    // Read once, so every row takes its starting text from one value.
    const EncodingFields design = designEncodingFields();
    int top = 0;
    for (const Row& r : rows) {
        // A labelled row takes 18 pixels for the label and 22 for the field, 40 in all. For
        // example, the first row puts Labelinput at 0 and txt_input_file at 18, and the next label
        // at 40.
        if (r.label) {
            *r.label = makeLabel(p, QString::fromLatin1(r.labelName), QString::fromLatin1(r.caption));
            (*r.label)->setGeometry(0, top, 200, 18);
            top += 18;
        }
        auto* f = new QLineEdit(design.*r.text, p);
        f->setObjectName(QString::fromLatin1(r.name));
        f->setGeometry(0, top, 200, 20);
        *r.field = f;
        // After the six labelled rows top is 240. So croptop's label sits at 240 and its field at
        // 258, and the unlabelled crop fields sit at 280, 302 and 324.
        top += 22;
    }
}

}  // namespace vt
