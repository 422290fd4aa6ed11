/*
 * Paints text that is wider than the contents area shortened at its right end, and leaves text
 * that fits to QLabel.
 */
#include "core/ui/UElidedLabel.h"

#include <QPainter>

void TElidedLabel::paintEvent(QPaintEvent* event)
{
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(area, static_cast<int>(alignment()), shown);
}
