/*
 * Saves the widget's own rendering as a JPEG; an empty grab or failed save gives false.
 */
#include "core/UCaptureScreen.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

bool CaptureScreenArea(QWidget& window, const QString& fileName)
{
    const QImage image = window.grab().toImage();
    return !image.isNull() && image.save(fileName, "JPG", 70);
}
