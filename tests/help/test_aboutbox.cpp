// The About box: its texts and places, how it opens and closes, its title link.
#include "core/AppConstants.h"
#include "app/Main.h"
#include "help/AboutBox.h"
#include "help/HelpWindows.h"
#include "tests/support/WindowFixture.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace vt;
using vt::testing::WindowFixture;

namespace {

class AboutBoxTest : public WindowFixture {
protected:
    // Reuses the running main window or starts one, then picks the About menu item. Returns the
    // box that the help windows hold, or null when none is open.
    frmAbout* open()
    {
        Main& m = window ? *window : start();
        EXPECT_TRUE(m.chooseMenuItem(m.about));
        return m.helpWindows().aboutBox();
    }
    // Runs the deletions that closing a window leaves pending.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Counts the visible top-level About boxes. Each bool adds 0 or 1, so hidden boxes are not
    // counted.
    static int boxes()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<frmAbout*>(w) && w->isVisible();
        return n;
    }
};

// Lowercase hex SHA-256 of the text's UTF-8 bytes, used to pin long texts exactly.
QString sha256(const QString& text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

}  // namespace

TEST_F(AboutBoxTest, ShowsTitleVersionAndTexts)
{
    frmAbout* box = open();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), "About Vantoria (Nokia)");
    EXPECT_EQ(box->lblTitle->text(), kAppTitle);
    EXPECT_EQ(box->lblVersion->text(), "Version 1.2.0");
    EXPECT_EQ(versionLine(), QStringLiteral("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    EXPECT_EQ(box->cmdOK->text(), "OK");
    EXPECT_EQ(box->cmdSysInfo->text(), "&System Info...");
    EXPECT_TRUE(box->lblDescription->text().contains("Torvane"));
    EXPECT_TRUE(box->Label1->text().contains("support@torvane.com"));

    const QString disclaimer = box->lblDisclaimer->text();
    // Length, start, end and hash together pin the whole disclaimer. The endsWith check also keeps
    // the trailing space, which a trim would lose.
    EXPECT_EQ(disclaimer.size(), 631);
    EXPECT_TRUE(disclaimer.startsWith("This software was not designed or produced to circumvent"));
    EXPECT_TRUE(disclaimer.endsWith("under the fair use principle. ")) << "the closing space";
    EXPECT_EQ(sha256(disclaimer), "1e5a01a7f0254a86ae72961157b7ac4cc48de9b1ea4d4885204c0139fffc2044");

    const QFont title = box->lblTitle->font();
    EXPECT_TRUE(title.bold());
    EXPECT_TRUE(title.underline());
    // The title is 12-point, bold, underlined and pure blue.
    EXPECT_EQ(title.pointSizeF(), 12.0);
    EXPECT_EQ(box->lblTitle->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST_F(AboutBoxTest, DesignPlacesInPixels)
{
    frmAbout* box = open();
    ASSERT_NE(box, nullptr);
    // Fixed design places in pixels. Minimum size equal to maximum size means the box can't be
    // resized.
    EXPECT_EQ(box->geometry(), QRect(156, 129, 503, 303));
    EXPECT_EQ(box->minimumSize(), box->maximumSize()) << "not resizable";
    EXPECT_EQ(box->picIcon->geometry(), QRect(16, 16, 36, 36));
    EXPECT_EQ(box->lblTitle->geometry(), QRect(70, 16, 259, 32));
    EXPECT_EQ(box->lblVersion->geometry(), QRect(70, 52, 259, 15));
    EXPECT_EQ(box->lblDisclaimer->geometry(), QRect(17, 175, 370, 127));
    EXPECT_EQ(box->cmdOK->geometry(), QRect(403, 175, 84, 23));
    EXPECT_EQ(box->cmdSysInfo->geometry(), QRect(404, 205, 83, 23));
    // Line1 is indexed: its first element sits at y 163, and its second is 2 pixels high.
    EXPECT_EQ(box->Line1[0]->geometry().top(), 163);
    EXPECT_EQ(box->Line1[1]->geometry().height(), 2);
}

TEST_F(AboutBoxTest, ModelessWithoutOwnerAndOnlyOne)
{
    frmAbout* box = open();
    ASSERT_NE(box, nullptr);
    // No parent and not modal, so the main window stays enabled and usable while the box is open.
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window->isEnabled());

    // Choosing the item again brings the same box back.
    box->lblVersion->setText("changed while open");
    // The changed label survives the second open, which shows the same object was shown again
    // rather than rebuilt.
    EXPECT_EQ(open(), box);
    EXPECT_EQ(box->lblVersion->text(), "changed while open") << "not loaded again";
    EXPECT_EQ(boxes(), 1);
}

TEST_F(AboutBoxTest, OkEnterEscAndCloseBoxUnloadIt)
{
    // Each way of closing the box. The lambdas capture nothing, so they convert to plain function
    // pointers.
    struct Way {
        const char* name;
        void (*close)(frmAbout*);
    };
    const Way ways[] = {
        {"OK", [](frmAbout* b) { QTest::mouseClick(b->cmdOK, Qt::LeftButton); }},
        {"Enter", [](frmAbout* b) { QTest::keyClick(b, Qt::Key_Return); }},
        {"Esc", [](frmAbout* b) { QTest::keyClick(b, Qt::Key_Escape); }},
        {"close box", [](frmAbout* b) { b->close(); }},
    };
    for (const Way& way : ways) {
        // The QPointer turns null once the box is deleted; that is how the test tells unloading
        // apart from hiding.
        QPointer<frmAbout> box = open();
        ASSERT_TRUE(box) << way.name;
        EXPECT_EQ(box->focusWidget(), box->cmdOK) << "OK has the focus when the box opens";
        // Marks the old box, so a reopen that reused it would show "stale" instead of the version.
        box->lblVersion->setText("stale");
        way.close(box);
        // Closing only posts the deletion; settle runs it before the checks.
        settle();
        EXPECT_TRUE(box.isNull()) << way.name << " unloads the box";
        // The help windows drop their pointer as well, so the next open builds a new box.
        EXPECT_EQ(window->helpWindows().aboutBox(), nullptr) << way.name;

        // Shown again: loaded afresh with the same texts.
        frmAbout* again = open();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->lblVersion->text(), "Version 1.2.0") << way.name;
        EXPECT_EQ(again->lblTitle->text(), kAppTitle);
        // Closed and settled, so the next pass starts with no box.
        again->close();
        settle();
    }
    // None of the four ways of closing opens a page or starts a program.
    EXPECT_TRUE(browser.opened.isEmpty());
    EXPECT_TRUE(launcher.started.isEmpty());
}

TEST_F(AboutBoxTest, TitleOpensSiblingPageAndStaysOpen)
{
    frmAbout* box = open();
    ASSERT_NE(box, nullptr);
    // Two clicks give two page openings, and neither click closes the box.
    QTest::mouseClick(box->lblTitle, Qt::LeftButton);
    QTest::mouseClick(box->lblTitle, Qt::LeftButton);
    EXPECT_EQ(browser.opened, QStringList({"http://www.torvane.com/ostrel.html",
                                           "http://www.torvane.com/ostrel.html"}));
    EXPECT_TRUE(box->isVisible());
    // Other labels are no links.
    QTest::mouseClick(box->lblVersion, Qt::LeftButton);
    QTest::mouseClick(box->lblDisclaimer, Qt::LeftButton);
    // Still two: clicks on the other labels open nothing.
    EXPECT_EQ(browser.opened.size(), 2);
}

TEST_F(AboutBoxTest, GoesWithTheMainWindow)
{
    QPointer<frmAbout> box = open();
    ASSERT_TRUE(box);
    // Destroying the main window deletes the box at once, with no settle, even though the box has
    // no parent widget.
    window.reset();
    EXPECT_TRUE(box.isNull());
}
