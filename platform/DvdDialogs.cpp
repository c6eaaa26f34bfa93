/*
 * Builds the ripping control's three modal windows and formats title lengths for them.
 * TitleSelectDialog fills a tree with one row per title, keeps each title's number in the first
 * column's user data, and enables OK only while a row with a number above 0 is selected.
 * DriveSettingsDialog and ExtraFeaturesDialog share the Default/OK row from defaultAndOk; each
 * connects Default to its own setter, which restores the default drive or the default
 * ExtraFeatures. Each setter is also called once at the end of its constructor with the caller's
 * current values.
 */
#include "DvdDialogs.h"

#include "ripper/RipTypes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace vt {

// Rounds to whole seconds and uses an hours field only from one hour on: 3723.4 rounds to 3723 and
// gives "1:02:03", 245 gives "4:05", and a negative length is clamped to "0:00".
QString formatLength(double seconds)
{
    const long s = std::lround(std::max(0.0, seconds));
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3").arg(s / 3600).arg((s / 60) % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

namespace {

// "Default" on the left, "OK" on the right, as both settings windows have them.
QHBoxLayout* defaultAndOk(QDialog* dlg, QPushButton*& def, QPushButton*& ok)
{
    // Default is left unconnected here, because each window connects it to its own setter; OK only
    // accepts, and closing the window rejects.
    auto* row = new QHBoxLayout;
    def = new QPushButton(QStringLiteral("Default"), dlg);
    ok = new QPushButton(QStringLiteral("OK"), dlg);
    ok->setDefault(true);
    row->addWidget(def);
    row->addStretch();
    row->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, dlg, &QDialog::accept);
    return row;
}

}  // namespace

TitleSelectDialog::TitleSelectDialog(const std::vector<ripper::TitleInfo>& titles, const QString& message,
                                     QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Title"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    message_ = new QLabel(message, this);
    message_->setWordWrap(true);
    // An empty message hides the label, so the list starts at the top of the window.
    message_->setVisible(!message.isEmpty());
    layout->addWidget(message_);

    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Length"), QStringLiteral("Chapters"),
                            QStringLiteral("Title set")});
    for (const ripper::TitleInfo& t : titles) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, QString::number(t.number));
        // A damaged title shows "damaged" in place of its length.
        item->setText(1, t.damaged ? QStringLiteral("damaged") : formatLength(t.seconds));
        item->setText(2, QString::number(t.chapters));
        item->setText(3, QString::number(t.titleSet));
        // chosenTitle reads the number back from this role, so rows stay tied to titles however
        // the tree is sorted.
        item->setData(0, Qt::UserRole, t.number);
        // Damaged rows can be neither selected nor activated, so they can never become the chosen
        // title.
        if (t.damaged)
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(list_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &TitleSelectDialog::updateOk);
    // A double click on a selectable row accepts at once, as OK would.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (chosenTitle() > 0)
            accept();
    });
    layout->addWidget(buttons);

    // Makes the first selectable row current, which also selects it under the tree's default
    // single selection; if all rows are damaged, nothing is selected and OK stays disabled.
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        if (list_->topLevelItem(i)->flags() & Qt::ItemIsSelectable) {
            list_->setCurrentItem(list_->topLevelItem(i));
            break;
        }
    }
    updateOk();
}

int TitleSelectDialog::chosenTitle() const
{
    const QList<QTreeWidgetItem*> sel = list_->selectedItems();
    // Returns 0 with no selection, which the callers and updateOk read as no title chosen.
    return sel.isEmpty() ? 0 : sel.first()->data(0, Qt::UserRole).toInt();
}

void TitleSelectDialog::chooseTitle(int number)
{
    // The selection is cleared first, so a number that is missing or damaged leaves no row
    // selected and OK disabled.
    list_->clearSelection();
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() == number && (item->flags() & Qt::ItemIsSelectable))
            list_->setCurrentItem(item);
    }
    updateOk();
}

QString TitleSelectDialog::message() const
{
    return message_->text();
}

void TitleSelectDialog::updateOk()
{
    ok_->setEnabled(chosenTitle() > 0);
}

// The combo box lists the given roots; defaultRoot_ is kept for the Default button.
DriveSettingsDialog::DriveSettingsDialog(const QStringList& roots, const QString& current,
                                         const QString& defaultRoot, QWidget* parent)
    : QDialog(parent), defaultRoot_(defaultRoot)
{
    setWindowTitle(QStringLiteral("DVD Settings"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    drives_ = new QComboBox(this);
    drives_->addItems(roots);
    form->addRow(QStringLiteral("DVD drive:"), drives_);
    layout->addLayout(form);
    if (roots.isEmpty())
        layout->addWidget(new QLabel(QStringLiteral("No DVD drive was found."), this));
    layout->addLayout(defaultAndOk(this, default_, ok_));
    connect(default_, &QPushButton::clicked, this, [this] { setRoot(defaultRoot_); });
    setRoot(current);
}

QString DriveSettingsDialog::root() const
{
    return drives_->currentText();
}

void DriveSettingsDialog::setRoot(const QString& root)
{
    // The match is case-insensitive; a root that is not listed leaves the current entry, the first
    // one after construction, selected.
    const int i = drives_->findText(root, Qt::MatchFixedString);
    if (i >= 0)
        drives_->setCurrentIndex(i);
}

ExtraFeaturesDialog::ExtraFeaturesDialog(const ExtraFeatures& current, int audioStreams, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Extra Features"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    audio_ = new QComboBox(this);
    audio_->addItem(QStringLiteral("All audio streams"), 0);
    // A count of 0 or less offers streams 1 to 8.
    const int streams = audioStreams > 0 ? audioStreams : 8;
    // Each entry carries its stream number as data, 0 for all streams, and features() returns that
    // data.
    for (int i = 1; i <= streams; ++i)
        audio_->addItem(QStringLiteral("Audio stream %1 only").arg(i), i);
    form->addRow(QStringLiteral("Audio:"), audio_);
    first_ = new QSpinBox(this);
    first_->setRange(1, 99);
    form->addRow(QStringLiteral("From chapter:"), first_);
    last_ = new QSpinBox(this);
    // Value 0 shows as "last", matching ExtraFeatures::lastChapter where 0 means the title's last
    // chapter.
    last_->setRange(0, 99);
    last_->setSpecialValueText(QStringLiteral("last"));
    form->addRow(QStringLiteral("To chapter:"), last_);
    layout->addLayout(form);
    layout->addLayout(defaultAndOk(this, default_, ok_));
    connect(default_, &QPushButton::clicked, this, [this] { setFeatures(ExtraFeatures{}); });
    setFeatures(current);
}

ExtraFeatures ExtraFeaturesDialog::features() const
{
    ExtraFeatures f;
    f.audioStream = audio_->currentData().toInt();
    f.firstChapter = first_->value();
    f.lastChapter = last_->value();
    return f;
}

void ExtraFeaturesDialog::setFeatures(const ExtraFeatures& f)
{
    // A stream number with no entry, for example 5 when the title has 2 streams, falls back to
    // "All audio streams".
    const int i = audio_->findData(f.audioStream);
    audio_->setCurrentIndex(i >= 0 ? i : 0);
    // QSpinBox clamps values to its range, so a first chapter of 0 shows as 1.
    first_->setValue(f.firstChapter);
    last_->setValue(f.lastChapter);
}

}  // namespace vt
