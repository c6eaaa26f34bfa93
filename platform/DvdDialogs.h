#pragma once
// The ripping control's own windows: the title selection and its two settings windows.
#include <QDialog>
#include <QStringList>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace vt {

namespace ripper {
struct TitleInfo;
}

// Lists the disc's titles with their length and chapters; OK takes the selected title.
class TitleSelectDialog : public QDialog {
    Q_OBJECT
public:
    // message: shown above the list, for example why no title can be listed.
    TitleSelectDialog(const std::vector<ripper::TitleInfo>& titles, const QString& message,
                      QWidget* parent = nullptr);

    int chosenTitle() const;      // title number, 0 when none is selected
    void chooseTitle(int number);  // selects the row of that title
    QTreeWidget* list() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    QString message() const;

private:
    void updateOk();
    QTreeWidget* list_;
    QLabel* message_;
    QPushButton* ok_;
};

// The first settings window: the drive whose disc is read.
class DriveSettingsDialog : public QDialog {
    Q_OBJECT
public:
    DriveSettingsDialog(const QStringList& roots, const QString& current, const QString& defaultRoot,
                        QWidget* parent = nullptr);
    QString root() const;
    void setRoot(const QString& root);
    QPushButton* defaultButton() const { return default_; }
    QPushButton* okButton() const { return ok_; }

private:
    QComboBox* drives_;
    QString defaultRoot_;
    QPushButton* default_;
    QPushButton* ok_;
};

// The second settings window: which audio stream is kept and which chapters are extracted.
struct ExtraFeatures {
    int audioStream = 0;   // 0: every audio stream
    int firstChapter = 1;
    int lastChapter = 0;   // 0: to the title's last chapter
    bool operator==(const ExtraFeatures&) const = default;
};

class ExtraFeaturesDialog : public QDialog {
    Q_OBJECT
public:
    // audioStreams: streams of the chosen title; 0 when no title is chosen (eight are offered).
    ExtraFeaturesDialog(const ExtraFeatures& current, int audioStreams, QWidget* parent = nullptr);
    ExtraFeatures features() const;
    void setFeatures(const ExtraFeatures& f);
    QComboBox* audio() const { return audio_; }
    QSpinBox* firstChapter() const { return first_; }
    QSpinBox* lastChapter() const { return last_; }
    QPushButton* defaultButton() const { return default_; }
    QPushButton* okButton() const { return ok_; }

private:
    QComboBox* audio_;
    QSpinBox* first_;
    QSpinBox* last_;
    QPushButton* default_;
    QPushButton* ok_;
};

// Minutes and seconds of a title length, "1:02:03" or "4:05".
QString formatLength(double seconds);

}  // namespace vt
