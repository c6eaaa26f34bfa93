#pragma once
// The real forms of the seams that need no window, as the program uses them.
#include "platform/Services.h"

namespace vt {

class DriveMap;

class XdgDesktopFolder : public DesktopFolder {
public:
    QString path() const override;
};

class DriveMapList : public DriveList {
public:
    explicit DriveMapList(const DriveMap& drives) : drives_(drives) {}
    QStringList roots() const override;
    int driveType(const QString& root) const override;

private:
    const DriveMap& drives_;
};

class RealProcess : public ProcessControl {
public:
    void exitProcess() override;
};

}  // namespace vt
