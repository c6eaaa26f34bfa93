// The About box's "System Info..." button: finding the system information tool through the
// registry layer and starting it.
#include "help/AboutBox.h"

#include "platform/Shared.h"

#include <algorithm>
#include <cstring>

namespace vt {

namespace {

const QString kToolKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kToolPathValue = QStringLiteral("PATH");
const QString kToolFolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString kToolFolderValue = QStringLiteral("MSINFO");
const QString kToolFile = QStringLiteral("MSINFO32.EXE");
const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");

}  // namespace

void frmAbout::StartSysInfo()
{
    QString SysInfoPath;
    bool found = false;
    if (GetKeyValue(reg::kHKeyLocalMachine, kToolKey, kToolPathValue, SysInfoPath)) {
        // The tool's full file name, started as it is.
        found = true;
    } else if (GetKeyValue(reg::kHKeyLocalMachine, kToolFolderKey, kToolFolderValue, SysInfoPath)) {
        // A folder that should hold the tool.
        const QString tool = joinPath(SysInfoPath, kToolFile);
        if (launcher_ && launcher_->isFile(tool)) {
            SysInfoPath = tool;
            found = true;
        }
    }
    if (found && launcher_ && launcher_->start(SysInfoPath))
        return;
    shared_.message(kUnavailable);
}

bool frmAbout::GetKeyValue(quint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                           QString& KeyVal)
{
    Registry* registry = registry_;
    Registry::Key hKey = 0;
    if (!registry || registry->openKey(KeyRoot, KeyName, reg::kKeyRead, hKey) != reg::kErrorSuccess) {
        KeyVal.clear();
        return false;
    }

    char tmpVal[1024];
    quint32 KeyValSize = sizeof tmpVal;
    quint32 KeyValType = reg::kRegNone;
    if (registry->queryValue(hKey, SubKeyRef, KeyValType, tmpVal, KeyValSize) != reg::kErrorSuccess) {
        KeyVal.clear();
        registry->closeKey(hKey);
        return false;
    }

    // As many bytes as the query wrote, without a closing NUL.
    QByteArray data(tmpVal, std::min<qsizetype>(KeyValSize, sizeof tmpVal));
    if (data.endsWith('\0'))
        data.chop(1);

    switch (KeyValType) {
    case reg::kRegSz:
        KeyVal = QString::fromUtf8(data);
        break;
    case reg::kRegDword: {
        // Four bytes, low byte first; fewer count as zeros.
        unsigned char bytes[4] = {0, 0, 0, 0};
        std::memcpy(bytes, data.constData(), std::min<size_t>(size_t(data.size()), 4));
        const quint32 number = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (quint32(bytes[3]) << 24);
        KeyVal = QString::number(number);
        break;
    }
    default:
        // No text to give: the caller's text stays.
        break;
    }
    registry->closeKey(hKey);
    return true;
}

}  // namespace vt
