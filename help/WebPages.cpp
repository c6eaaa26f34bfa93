/*
 * Looks up a window's control in kWebPages and opens the page listed there. The WebPages click
 * handlers all go through it with the window name "Main".
 */
#include "help/WebPages.h"

#include "platform/Shared.h"

namespace vt {

void openPageOf(const Shared& shared, std::string_view window, std::string_view control)
{
    // Linear scan: the first row matching both names wins, and no match opens nothing.
    for (const WebPage& page : kWebPages) {
        if (page.window == window && page.control == control) {
            // The row's path goes through makerPage, and the result goes to OpenWebPage.
            shared.OpenWebPage(shared.makerPage(QString::fromLatin1(page.path.data(),
                                                                    qsizetype(page.path.size()))));
            return;
        }
    }
}

WebPages::WebPages(const Shared& shared) : shared_(shared) {}

void WebPages::open(std::string_view control)
{
    openPageOf(shared_, "Main", control);
}

// For example, buyupgrade_Click looks up ("Main", "buyupgrade"), the table's first row.
void WebPages::buyupgrade_Click() { open("buyupgrade"); }
void WebPages::buymore_Click() { open("buymore"); }
void WebPages::memorycard_Click() { open("memorycard"); }
void WebPages::buydvd_Click() { open("buydvd"); }
void WebPages::faq_Click() { open("faq"); }

}  // namespace vt
