/*
 * Keeps text settings in one INI file per application inside the store's folder, read and written
 * through QSettings under keys formed as "section/key". Each call opens the file afresh, so the
 * folder is the only state kept between calls.
 */
#include "SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace vt {

SettingsStore::SettingsStore(QString folder) : folder_(std::move(folder)) {}

QString SettingsStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString SettingsStore::fileFor(const QString& app) const
{
    return QDir(folder_).filePath(app + QStringLiteral(".ini"));
}

QString SettingsStore::read(const QString& app, const QString& section, const QString& key) const
{
    QSettings s(fileFor(app), QSettings::IniFormat);
    return s.value(section + QLatin1Char('/') + key).toString();
}

void SettingsStore::write(const QString& app, const QString& section, const QString& key,
                          const QString& value)
{
    // Creates the folder and any missing parents so the first write has a place for App.ini.
    QDir().mkpath(folder_);
    QSettings s(fileFor(app), QSettings::IniFormat);
    s.setValue(section + QLatin1Char('/') + key, value);
    // Writes the value out at once, so a read right after through a new QSettings object sees it.
    s.sync();
}

QString SettingsStore::readOr(const QString& app, const QString& section, const QString& key,
                              const QString& fallback) const
{
    const QString v = read(app, section, key);
    // A stored empty text counts as absent: with "" stored under the key, the fallback is
    // returned.
    return v.isEmpty() ? fallback : v;
}

}  // namespace vt
