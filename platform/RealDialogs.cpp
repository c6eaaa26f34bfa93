/*
 * Turns the program's message-box and file-dialog requests into modal Qt dialogs, and hands links
 * to the desktop. Message boxes map the program's button set and icon onto QMessageBox and its
 * result back to MsgAnswer. The file dialogs take the program's "description|patterns" filter,
 * turn it into Qt's form and return the first chosen file, or nothing when cancelled.
 */
#include "platform/RealDialogs.h"

#include "platform/DriveMap.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace vt {

MsgAnswer RealMessageBoxes::show(const QString& text, const QString& title, MsgButtons buttons,
                                 MsgIcon icon)
{
    // Only Exclamation shows an icon; every other icon shows none.
    QMessageBox box(icon == MsgIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                    title, text);
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    default:
        // Any other result, the Ok button included, gives Ok for an Ok-only box and Cancel for
        // every other set.
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    }
}

QString RealFileDialogs::toQtFilter(const QString& filter)
{
    const QString description = filter.section(QLatin1Char('|'), 0, 0);
    // Example: "Movies (*.avi;*.mpg)|*.avi;*.mpg" gives "Movies (*.avi;*.mpg) (*.avi *.mpg)";
    // empty pieces between semicolons are dropped.
    QStringList patterns = filter.section(QLatin1Char('|'), 1, 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString RealFileDialogs::showOpen(const QString& initDir, const QString& filter)
{
    // The starting folder comes in the program's drive form and is mapped to a host path first.
    QFileDialog dialog(QApplication::activeWindow(), QString(), drives_.toHost(initDir),
                       toQtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString RealFileDialogs::defaultSuffix(const QString& filter)
{
    // Example: "Movies|*.avi;*.mpg" takes "*.avi" and gives "avi". "*" gives the empty text
    // because it lacks "*.", and "*.*" gives it because of the wildcard, so no suffix is added.
    const QString first = filter.section(QLatin1Char('|'), 1, 1).section(QLatin1Char(';'), 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("*.")))
        return {};
    const QString extension = first.mid(2);
    if (extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')))
        return {};
    return extension;
}

std::optional<QString> RealFileDialogs::showSave(const QString& fileName, const QString& filter)
{
    // Save As always starts in the desktop folder, or in the home folder when the desktop seam
    // offers no path.
    const QString folder = desktop_.path().isEmpty() ? QDir::homePath() : desktop_.path();
    QFileDialog dialog(QApplication::activeWindow(), QString(), folder, toQtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The program asks its own question about an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A name typed without an extension gets the filter's, so that the proposed "My Video 2"
    // names a file of the listed type.
    dialog.setDefaultSuffix(defaultSuffix(filter));
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void RealBrowser::open(const QString& url)
{
    QDesktopServices::openUrl(QUrl(url));
}

}  // namespace vt
