/*
 * Looks for the picture under "pix" in the current folder first, then under "pix" beside the
 * executable once an application exists.
 */
#include "platform/Pictures.h"

#include <QCoreApplication>
#include <QDir>

namespace vt {

QPixmap loadPicture(const QString& fileName)
{
    QPixmap p(QDir::current().filePath(QStringLiteral("pix/") + fileName));
    if (p.isNull() && QCoreApplication::instance())
        p.load(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pix/") + fileName));
    return p;
}

}  // namespace vt
