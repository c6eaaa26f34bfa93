#pragma once
// The program's names: its title, the settings it keeps and where, its web hosts and version.
#include <QString>

namespace vt {

inline const QString kAppTitle = QStringLiteral("Vantoria (Nokia)");
inline const QString kSettingsApp = QStringLiteral("DORUDUDO");
inline const QString kSettingsSection = QStringLiteral("TempDisk");
// The drive map: one key per drive letter.
inline const QString kDrivesSection = QStringLiteral("Drives");
inline const QString kKeyDriveLetter = QStringLiteral("DriveLetter");
inline const QString kKeyPhone = QStringLiteral("phone");
inline const QString kDefaultDrive = QStringLiteral("C:\\");

// Web addresses: the hosts are settings (section "Web") with these defaults.
inline const QString kWebSection = QStringLiteral("Web");
inline const QString kKeyMakerHost = QStringLiteral("MakerHost");
inline const QString kKeyPlayerHost = QStringLiteral("PlayerHost");
inline const QString kDefaultMakerHost = QStringLiteral("www.torvane.com");
inline const QString kDefaultPlayerHost = QStringLiteral("www.microsoft.com");

// The program's version record.
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 2;
inline constexpr int kVersionRevision = 0;

}  // namespace vt
