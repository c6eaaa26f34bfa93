#pragma once
// DVD > Special > Temp Disk: the drive that holds the intermediate file.
#include <QString>

class QAction;

namespace vt {

class Main;

class TempDiskMenu {
public:
    explicit TempDiskMenu(Main& main);
    void connectHandlers();

    void cdisk_Click();
    void ddisk_Click();
    void zdisk_Click();
    // Ticks the item of a drive root; any other root ticks none.
    void tickFor(const QString& root);

private:
    void choose(const QString& root);
    Main& m_;
};

}  // namespace vt
