#pragma once

#include <QString>

class QWidget;

// Writes a picture of the window as a JPEG file of quality 70, readable by
// the user only; false when it cannot be written.
bool CaptureScreenArea(QWidget& window, const QString& fileName);
