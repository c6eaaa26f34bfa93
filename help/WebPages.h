#pragma once
// The pages of the maker's web site that the program links to, and the Buy and Help menu items
// that open them. Every page opens through OpenWebPage in a new browser window.
#include <QString>

#include <array>
#include <string_view>

namespace vt {

class Shared;

struct WebPage {
    std::string_view window;   // the window that holds the control
    std::string_view control;  // the menu item or control
    std::string_view path;     // the page below the maker's host, exactly as the site has it
};

// In menu order; the Buy menu holds "Software" before "Goods".
inline constexpr std::array<WebPage, 7> kWebPages{{
    {"Main", "buyupgrade", "/buynokiaupgrade.html"},
    {"Main", "buymore", "/buyother.html"},
    {"Main", "memorycard", "/buynokiacard.html"},
    {"Main", "buydvd", "/buydvdnokia.html"},
    {"Main", "faq", "/qrx120nokiahow.html"},
    {"frmAbout", "lblTitle", "/ostrel.html"},
    {"Errors", "doit", "/qrx120nokiafaq.html"},
}};

// Opens the page of a window's control, if the table has one.
void openPageOf(const Shared& shared, std::string_view window, std::string_view control);

// Buy > Software, Buy > Goods and Help > "Online Manual". None of them changes anything in the
// window or the state.
class WebPages {
public:
    explicit WebPages(const Shared& shared);

    void buyupgrade_Click();
    void buymore_Click();
    void memorycard_Click();
    void buydvd_Click();
    void faq_Click();

private:
    void open(std::string_view control);
    const Shared& shared_;
};

}  // namespace vt
