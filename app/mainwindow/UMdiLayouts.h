#pragma once

#include <QList>
#include <QRect>

class QMdiArea;

// The Window menu's layouts of the main window's child windows that the
// MDI area does not offer itself (it cascades on its own). Minimised
// children keep their place in tiling.

// `count` strips that share the area: one above the other, each the whole
// width (Qt::Horizontal), or side by side, each the whole height
// (Qt::Vertical); the last strip takes the pixels left by the division.
QList<QRect> TileRects(const QRect& area, int count, Qt::Orientation orientation);
// The children that are not minimised, restored and tiled in their order.
void TileHorizontally(QMdiArea& area);
void TileVertically(QMdiArea& area);
void MinimizeAll(QMdiArea& area);
// The minimised children in a row along the bottom of the area, left to
// right, wrapping upwards when the row is full.
void ArrangeIcons(QMdiArea& area);
