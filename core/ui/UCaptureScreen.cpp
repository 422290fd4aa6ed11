#include "core/ui/UCaptureScreen.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QWidget>

bool CaptureScreenArea(QWidget& window, const QString& fileName)
{
    const QImage image = window.grab().toImage();
    if (image.isNull())
        return false;
    // The picture may show copied data: the user's only, also when an older
    // file of that name was readable by others.
    QFile file(fileName);
    const QFileDevice::Permissions userOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, userOnly) || !file.setPermissions(userOnly))
        return false;
    return image.save(&file, "JPG", 70) && file.flush();
}
