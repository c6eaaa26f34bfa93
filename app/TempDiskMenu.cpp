#include "app/TempDiskMenu.h"

#include "app/AppConstants.h"
#include "app/Main.h"
#include "app/Shared.h"

#include <QAction>

namespace vt {

TempDiskMenu::TempDiskMenu(Main& main) : m_(main) {}

void TempDiskMenu::connectHandlers()
{
    QObject::connect(m_.cdisk, &QAction::triggered, [this] { cdisk_Click(); });
    QObject::connect(m_.ddisk, &QAction::triggered, [this] { ddisk_Click(); });
    QObject::connect(m_.zdisk, &QAction::triggered, [this] { zdisk_Click(); });
}

void TempDiskMenu::tickFor(const QString& root)
{
    m_.cdisk->setChecked(root == QStringLiteral("C:\\"));
    m_.ddisk->setChecked(root == QStringLiteral("D:\\"));
    m_.zdisk->setChecked(root == QStringLiteral("Z:\\"));
}

void TempDiskMenu::choose(const QString& root)
{
    tickFor(root);
    m_.state().TempDrive = root;
    m_.shared().setSetting(kKeyDriveLetter, root);
}

void TempDiskMenu::cdisk_Click() { choose(QStringLiteral("C:\\")); }
void TempDiskMenu::ddisk_Click() { choose(QStringLiteral("D:\\")); }
void TempDiskMenu::zdisk_Click() { choose(QStringLiteral("Z:\\")); }

}  // namespace vt
