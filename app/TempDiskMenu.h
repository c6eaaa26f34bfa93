#pragma once
// DVD > Special > Temp Disk: the drive that holds the intermediate file.
#include <QString>

class QAction;

namespace vt {

class Shared;
struct ConversionState;

class TempDiskMenu {
public:
    struct Items {
        QAction* cdisk;
        QAction* ddisk;
        QAction* zdisk;
    };
    TempDiskMenu(const Items& items, ConversionState& state, Shared& shared);

    void cdisk_Click();
    void ddisk_Click();
    void zdisk_Click();
    // Ticks the item of a drive root; any other root ticks none.
    void tickFor(const QString& root);

private:
    void choose(const QString& root);
    Items items_;
    ConversionState& state_;
    Shared& shared_;
};

}  // namespace vt
