#include "help/WebPages.h"

#include "app/Main.h"
#include "app/Shared.h"

#include <QAction>

namespace vt {

void openPageOf(const Shared& shared, std::string_view window, std::string_view control)
{
    for (const WebPage& page : kWebPages) {
        if (page.window == window && page.control == control) {
            shared.OpenWebPage(shared.makerPage(QString::fromLatin1(page.path.data(),
                                                                    qsizetype(page.path.size()))));
            return;
        }
    }
}

WebPages::WebPages(Main& main) : m_(main) {}

void WebPages::connectHandlers()
{
    QObject::connect(m_.buyupgrade, &QAction::triggered, [this] { buyupgrade_Click(); });
    QObject::connect(m_.buymore, &QAction::triggered, [this] { buymore_Click(); });
    QObject::connect(m_.memorycard, &QAction::triggered, [this] { memorycard_Click(); });
    QObject::connect(m_.buydvd, &QAction::triggered, [this] { buydvd_Click(); });
    QObject::connect(m_.faq, &QAction::triggered, [this] { faq_Click(); });
}

void WebPages::open(std::string_view control)
{
    openPageOf(m_.shared(), "Main", control);
}

void WebPages::buyupgrade_Click() { open("buyupgrade"); }
void WebPages::buymore_Click() { open("buymore"); }
void WebPages::memorycard_Click() { open("memorycard"); }
void WebPages::buydvd_Click() { open("buydvd"); }
void WebPages::faq_Click() { open("faq"); }

}  // namespace vt
