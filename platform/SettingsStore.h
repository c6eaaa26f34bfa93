#pragma once
// The per-user settings store: text values by application, section and key.
#include <QString>

namespace vt {

class SettingsStore {
public:
    // Values of application "App" live in <folder>/App.ini.
    explicit SettingsStore(QString folder);
    // The store of this user (in the user's configuration folder).
    static QString defaultFolder();

    // An absent application, section or key reads as the empty text.
    QString read(const QString& app, const QString& section, const QString& key) const;
    void write(const QString& app, const QString& section, const QString& key, const QString& value);

    // The read rule of the program: empty or absent reads as the key's default.
    QString readOr(const QString& app, const QString& section, const QString& key,
                   const QString& fallback) const;

    QString folder() const { return folder_; }

private:
    QString fileFor(const QString& app) const;
    QString folder_;
};

}  // namespace vt
