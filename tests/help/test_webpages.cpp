// The Buy and Help menu items and the pages they open.
#include "core/AppConstants.h"
#include "app/Main.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

using namespace vt;
using vt::testing::WindowFixture;

namespace {

class WebPagesTest : public WindowFixture {};

struct Item {
    QAction* Main::*action;
    const char* address;
};

const Item kItems[] = {
    {&Main::buyupgrade, "http://www.torvane.com/buynokiaupgrade.html"},
    {&Main::buymore, "http://www.torvane.com/buyother.html"},
    {&Main::memorycard, "http://www.torvane.com/buynokiacard.html"},
    {&Main::buydvd, "http://www.torvane.com/buydvdnokia.html"},
    {&Main::faq, "http://www.torvane.com/qrx120nokiahow.html"},
};

}  // namespace

// Each item's page is checked on its own, and each item is chosen twice, so a page that opens only
// on the first choice fails.
TEST_F(WebPagesTest, EachItemOpensItsPageEveryTime)
{
    Main& m = start();
    for (const Item& item : kItems) {
        // Clearing the list here leaves only this item's two openings to compare.
        browser.opened.clear();
        // The pointer to member picks the item's action from the started window.
        QAction* action = m.*item.action;
        ASSERT_TRUE(m.chooseMenuItem(action)) << action->objectName().toStdString();
        ASSERT_TRUE(m.chooseMenuItem(action));
        EXPECT_EQ(browser.opened, QStringList({item.address, item.address}))
            << action->objectName().toStdString();
    }
    // None of the items may show a message.
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(WebPagesTest, HostComesFromTheSettings)
{
    // The host is written before start(); the page name of the memory card item stays the same,
    // and only the host changes.
    settings->write(kSettingsApp, kWebSection, kKeyMakerHost, QStringLiteral("shop.example.org"));
    Main& m = start();
    m.chooseMenuItem(m.memorycard);
    EXPECT_EQ(browser.opened, QStringList({"http://shop.example.org/buynokiacard.html"}));
}

TEST_F(WebPagesTest, OpeningAPageLeavesTheWindowAsItWas)
{
    Main& m = start();
    const QString status = m.Label1->text();
    const QString top = m.Label_TopMessage->text();
    const ConversionState before = m.state();
    // Both lists follow the order of findChildren, so they match only if no action is added or
    // removed in between.
    QList<bool> enabled;
    for (QAction* a : m.findChildren<QAction*>())
        enabled.append(a->isEnabled());
    QPushButton* defaultButton = m.defaultButton();

    // All five items are chosen before anything is compared, so a change left by any one of them
    // shows.
    for (const Item& item : kItems)
        m.chooseMenuItem(m.*item.action);

    EXPECT_EQ(m.Label1->text(), status);
    EXPECT_EQ(m.Label_TopMessage->text(), top);
    EXPECT_EQ(m.state().OutputFile, before.OutputFile);
    EXPECT_EQ(m.state().SourceType, before.SourceType);
    EXPECT_EQ(m.state().TempDrive, before.TempDrive);
    QList<bool> after;
    for (QAction* a : m.findChildren<QAction*>())
        after.append(a->isEnabled());
    EXPECT_EQ(after, enabled);
    EXPECT_EQ(m.defaultButton(), defaultButton);
}
