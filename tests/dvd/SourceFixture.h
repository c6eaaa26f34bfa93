#pragma once
// The window with scripted services, taken to an open source or to the ready stage, with every
// press of the hidden "Execute" button recorded as step 2 would see it start.
#include "app/Main.h"
#include "platform/CheckBox.h"
#include "tests/support/WindowFixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vt::testing {

inline bool shown(const QWidget* w)
{
    return !w->isHidden();
}

class SourceFixture : public WindowFixture {
protected:
    // What the window held at the moment "Execute" was pressed, before step 2 ran.
    struct Press {
        QString label1, inputField, outputFile;
        bool myVideoThere = false;
    };

    SourceFixture()
    {
        // No converter here: should step 2 run, it fails without touching anything.
        services.converterLibrary = tmp.filePath(QStringLiteral("missing-converter.so"));
        driveList.drives = {{QStringLiteral("C:\\"), 3}, {QStringLiteral("D:\\"), 5}};
    }

    Main& startWatching()
    {
        Main& m = start();
        m.show();
        // Step 2 itself is tested in tests/encoder: here a press is only recorded.
        QObject::disconnect(m.cmd_execute, &QPushButton::clicked, nullptr, nullptr);
        QObject::connect(m.cmd_execute, &QPushButton::pressed, [this, &m] {
            presses.append({m.Label1->text(), m.txt_input_file->text(), m.state().OutputFile,
                            QFile::exists(myVideo())});
        });
        return m;
    }

    // Chooses a source box as the user would.
    void chooseSource(CheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, 4)); }

    Main& dvdOpened(const QString& title = QStringLiteral("D:\\VIDEO_TS\\VTS_01_1.VOB"))
    {
        Main& m = startWatching();
        chooseSource(m.OptionDVD);
        ripper.titleAnswers.push(title);
        m.Pushbutton1->click();
        return m;
    }

    Main& movieOpened()
    {
        Main& m = startWatching();
        dialogs.openAnswers.push(movie());
        m.Pushbutton1->click();
        return m;
    }

    // "Next", "Next", and the short wait until "Action" can be pressed.
    void toReady(Main& m)
    {
        m.Button_Next1->click();
        m.Button_Next2->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m.Action->isEnabled(); }, 2000));
        ripper.calls.clear();
        player.calls.clear();
        dialogs.calls.clear();
    }

    QString movie() const { return tmp.filePath(QStringLiteral("clip.avi")); }
    QString myVideo() const { return desktop.folder + QStringLiteral("/My Video.avi"); }
    static void touch(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    QList<Press> presses;
};

}  // namespace vt::testing
