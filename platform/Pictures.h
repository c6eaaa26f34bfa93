#pragma once
#include <QPixmap>
#include <QString>

namespace vt {

// Loads a picture of the "pix" folder: from "pix" in the current folder, else from the "pix"
// folder beside the executable. A null pixmap when neither holds a readable picture.
QPixmap loadPicture(const QString& fileName);

}  // namespace vt
