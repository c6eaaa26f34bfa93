// The troubleshooting window: its help text, "Close" against the close box, one window at a
// time, and the support page.
#include "app/Main.h"
#include "help/ErrorsWindow.h"
#include "help/HelpText.h"
#include "help/HelpWindows.h"
#include "tests/support/WindowFixture.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace vt;
using vt::testing::WindowFixture;

namespace {

class ErrorsTest : public WindowFixture {
protected:
    // Reuses or starts the main window, chooses the error menu item, and returns the window that
    // the help windows hold.
    Errors* open()
    {
        Main& m = window ? *window : start();
        EXPECT_TRUE(m.chooseMenuItem(m.error));
        return m.helpWindows().errorsWindow();
    }
    // Runs the deletions that are posted when a window closes.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Counts every top-level troubleshooting window, hidden ones included, so a hidden window
    // still counts as loaded.
    static int loadedWindows()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<Errors*>(w) != nullptr;
        return n;
    }
};

}  // namespace

TEST(HelpText, ExactlyTheTwentySixLines)
{
    const QString text = helpText();
    // 2025 characters and 2025 UTF-8 bytes together mean that every character is ASCII.
    EXPECT_EQ(text.size(), 2025);
    EXPECT_EQ(text.toUtf8().size(), 2025) << "plain ASCII";
    // 26 CR LF pairs, plus exactly 26 CR and 26 LF characters, so there is no lone CR or LF
    // anywhere.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 26);
    EXPECT_EQ(text.count(QLatin1Char('\r')), 26);
    EXPECT_EQ(text.count(QLatin1Char('\n')), 26);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex()),
              "2f0ce3003a6d8c31c659c212e6a2d6c939b4bba43670ff1b6a4dfc22131b98a3");

    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 27);  // the last CR LF leaves an empty remainder
    for (int n : {2, 9, 13, 19, 24})
        EXPECT_TRUE(lines[n - 1].isEmpty()) << "line " << n;
    for (int n : {7, 11, 17, 22})
        EXPECT_EQ(lines[n - 1], QString(117, QLatin1Char('-'))) << "line " << n;
    EXPECT_EQ(lines[25], QString(118, QLatin1Char('-')));
    for (int n : {3, 20, 25})
        EXPECT_TRUE(lines[n - 1].endsWith(QLatin1String(". "))) << "line " << n << " ends with a space";
    // In C++ the text \\' is one backslash followed by an apostrophe, which is how the help text
    // contains it.
    EXPECT_TRUE(lines[9].contains(QStringLiteral("Special\\'Step 2 Run'")));
    EXPECT_EQ(lines[0], "1) I pressed the Play button in the Preview Window before hitting 'Action', but the error repeats.");
    // Pinned exactly as written, with no space before the opening quote.
    EXPECT_EQ(lines[13], "Bypass the error by answering the'continue?' question with 'Yes'.");
}

TEST_F(ErrorsTest, DesignTextsAndPlaces)
{
    Errors* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Strange Errors");
    // The window shows exactly the help text.
    EXPECT_EQ(w->text(), helpText());
    // The text can be typed into, but it has no vertical scroll bar.
    EXPECT_FALSE(w->Text1->isReadOnly());
    EXPECT_EQ(w->Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(w->Label2->text(), "Top-5 Errors and Solutions");
    EXPECT_EQ(w->Frame1->title(), "Tip");
    EXPECT_EQ(w->Label1->parentWidget(), w->Frame1);
    EXPECT_EQ(w->Label1->text(), "You can check online to see more solutions and frequently asked questions");
    EXPECT_EQ(w->Command1->text(), "Close");
    EXPECT_EQ(w->doit->text(), "Get Support");
    // Get Support is both the default button and the initial focus.
    EXPECT_TRUE(w->doit->isDefault());
    EXPECT_EQ(w->focusWidget(), w->doit) << "Get Support has the focus when the window opens";
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_FALSE(w->isModal());

    EXPECT_EQ(w->size(), QSize(536, 592));
    EXPECT_EQ(w->Text1->geometry(), QRect(24, 32, 497, 433));
    EXPECT_EQ(w->Label1->geometry(), QRect(56, 16, 241, 33));
    EXPECT_EQ(w->doit->geometry(), QRect(368, 560, 89, 25));
    // Resizing moves and sizes no control.
    w->resize(800, 700);
    EXPECT_EQ(w->Text1->geometry(), QRect(24, 32, 497, 433));
    // Close keeps its place as well, on the same row as Get Support at y 560.
    EXPECT_EQ(w->Command1->geometry(), QRect(80, 560, 97, 25));
}

TEST_F(ErrorsTest, CloseHidesAndKeepsTypingCloseBoxDiscardsIt)
{
    Errors* w = open();
    ASSERT_NE(w, nullptr);
    // The main window starts out hidden here; pressing Close is what shows it.
    ASSERT_FALSE(window->isVisible());
    w->Text1->moveCursor(QTextCursor::Start);
    // Types at the start of the text, to see whether a later open keeps the typing.
    QTest::keyClicks(w->Text1, "My note. ");

    // Close hides the window and keeps the object.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    settle();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(window->isVisible()) << "Close shows the main window";
    ASSERT_EQ(window->helpWindows().errorsWindow(), w) << "hidden, not unloaded";

    EXPECT_EQ(open(), w) << "shown again without loading";
    EXPECT_TRUE(w->isVisible());
    // The typing survives Close and stays in front of the help text.
    EXPECT_EQ(w->text(), "My note. " + helpText());

    QPointer<Errors> closed = w;
    w->close();  // the close box
    settle();
    // The close box deletes the window, unlike the Close button.
    EXPECT_TRUE(closed.isNull());
    Errors* fresh = open();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->text(), helpText()) << "the typing is gone";
}

TEST_F(ErrorsTest, OneWindowAtATime)
{
    Errors* w = open();
    // A second open while the window is visible returns the same window.
    EXPECT_EQ(open(), w);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // After Close hides it, opening reuses the hidden window instead of loading another.
    EXPECT_EQ(open(), w);
    EXPECT_EQ(loadedWindows(), 1);
}

TEST_F(ErrorsTest, GetSupportOpensTheSupportPageAndStays)
{
    Errors* w = open();
    ASSERT_NE(w, nullptr);
    // Enter on "Get Support", where the focus is when the window opens.
    QTest::keyClick(w->doit, Qt::Key_Return);
    QTest::mouseClick(w->doit, Qt::LeftButton);
    EXPECT_EQ(browser.opened, QStringList({"http://www.torvane.com/qrx120nokiafaq.html",
                                           "http://www.torvane.com/qrx120nokiafaq.html"}));
    EXPECT_TRUE(w->isVisible());
    // Enter on "Close" presses it, not "Get Support".
    QTest::keyClick(w->Command1, Qt::Key_Return);
    // Enter on Close hides the window, even though Get Support is the default button.
    EXPECT_FALSE(w->isVisible());
    // Still two: Close opened no page.
    EXPECT_EQ(browser.opened.size(), 2);
}
