// The wizard's source and content boxes and the resets.
#include "app/Wizard.h"
#include "platform/CheckBox.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace vt;
using vt::testing::WindowFixture;

namespace {
// WizardTest adds nothing to WindowFixture.
class WizardTest : public WindowFixture {};
}

// A real mouse click at (5, 5) goes through the box's own click handling; afterwards only DVD is
// ticked, the content becomes "Film", the input is the temporary file on the default "C:\\" drive,
// and the DVD menu items are enabled.
TEST_F(WizardTest, MouseClickOnDvdTicksItAloneAndEnablesDvdItems)
{
    Main& m = start();
    m.show();
    QTest::mouseClick(m.OptionDVD, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(m.OptionDVD->value());
    EXPECT_FALSE(m.OptionHarddisk->value());
    EXPECT_FALSE(m.OptionCD->value());
    EXPECT_EQ(m.state().SourceType, "DVD");
    EXPECT_EQ(m.state().ContentType, "Film");
    EXPECT_EQ(m.state().InputFile, "C:\\temp.mpg");
    for (QAction* a : {m.MenuExtraFeatures, m.MenuStartAfter, m.MenuStopAfter, m.special})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

// The first listed drive with number 5 is taken, so "D:\\" wins over the later "F:\\"; a list with
// no such drive, including an empty one, leaves CDDrive empty and shows exactly one box.
TEST_F(WizardTest, CdSearchTakesFirstCdRomOrTellsNone)
{
    struct Case {
        QList<QPair<QString, int>> drives;
        QString cdDrive;
        int messages;
    } cases[] = {
        {{{"C:\\", 3}, {"D:\\", 5}, {"F:\\", 5}}, "D:\\", 0},
        {{{"C:\\", 3}, {"E:\\", 2}}, "", 1},
        {{}, "", 1},
    };
    for (const Case& c : cases) {
        WindowFixture::messages.shown.clear();
        driveList.drives = c.drives;
        Main& m = start();
        m.show();
        QTest::mouseClick(m.OptionCD, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(m.state().SourceType, "CD");
        EXPECT_EQ(m.state().CDDrive, c.cdDrive);
        EXPECT_EQ(WindowFixture::messages.shown.size(), c.messages);
        if (c.messages)
            EXPECT_EQ(WindowFixture::messages.shown[0].text, "No CD-ROM drives were detected on your system.");
    }
}

// With DVD ticked, GenericError sets the error text but keeps Stop and the DVD items enabled apart
// from special; only SetdefaultUI turns them off.
TEST_F(WizardTest, GenericErrorKeepsStopAndDvdItems)
{
    Main& m = start();
    m.OptionDVD->setValue(true);
    m.cmd_cancel->setEnabled(true);
    m.wizard().GenericError();
    EXPECT_EQ(m.Label1->text(), "Error. Please try again");
    EXPECT_TRUE(m.cmd_cancel->isEnabled());
    EXPECT_TRUE(m.MenuExtraFeatures->isEnabled());
    EXPECT_TRUE(m.MenuStartAfter->isEnabled());
    EXPECT_FALSE(m.special->isEnabled());
    m.wizard().SetdefaultUI();
    EXPECT_FALSE(m.MenuExtraFeatures->isEnabled());
}
