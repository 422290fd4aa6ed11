/*
 * Lays out the child windows of an MDI area within its viewport. Tiling shares the space among the
 * children that are not minimised, while icon arrangement moves just the minimised ones. Both take
 * children in creation order, so positions do not depend on which child is active.
 */
#include "app/mainwindow/UMdiLayouts.h"

#include <QMdiArea>
#include <QMdiSubWindow>

QList<QRect> TileRects(const QRect& area, int count, Qt::Orientation orientation)
{
    QList<QRect> rects;
    // Leaves before the division below, which a count of zero would break.
    if (count <= 0)
        return rects;
    const bool horizontal = orientation == Qt::Horizontal;
    const int length = horizontal ? area.height() : area.width();
    const int strip = length / count;
    for (int i = 0; i < count; ++i) {
        const int start = i * strip;
        // The last strip also takes the division's remainder, so no gap is left: a length of 100
        // for 3 gives 33, 33 and 34.
        const int size = i == count - 1 ? length - start : strip;
        rects << (horizontal ? QRect(area.left(), area.top() + start, area.width(), size)
                             : QRect(area.left() + start, area.top(), size, area.height()));
    }
    return rects;
}

namespace {

QList<QMdiSubWindow*> Children(const QMdiArea& area, bool minimised)
{
    QList<QMdiSubWindow*> children;
    for (QMdiSubWindow* child : area.subWindowList(QMdiArea::CreationOrder))
        if (child->isMinimized() == minimised)
            children << child;
    return children;
}

void Tile(QMdiArea& area, Qt::Orientation orientation)
{
    const QList<QMdiSubWindow*> children = Children(area, false);
    // Restored first: a maximised child makes every child it activates maximised.
    for (QMdiSubWindow* child : children)
        child->showNormal();
    const QList<QRect> rects = TileRects(area.viewport()->rect(), int(children.size()), orientation);
    for (int i = 0; i < children.size(); ++i)
        children[i]->setGeometry(rects[i]);
}

} // namespace

void TileHorizontally(QMdiArea& area)
{
    Tile(area, Qt::Horizontal);
}

void TileVertically(QMdiArea& area)
{
    Tile(area, Qt::Vertical);
}

void MinimizeAll(QMdiArea& area)
{
    for (QMdiSubWindow* child : area.subWindowList(QMdiArea::CreationOrder))
        child->showMinimized();
}

void ArrangeIcons(QMdiArea& area)
{
    const QRect space = area.viewport()->rect();
    int x = space.left();
    // QRect::bottom() is the last row inside the area, so adding one gives the edge the icons
    // stand on.
    int bottom = space.bottom() + 1;
    for (QMdiSubWindow* child : Children(area, true)) {
        const QSize size = child->size();
        // An icon at the row's start never wraps, so one wider than the area leaves no empty row.
        if (x > space.left() && x + size.width() > space.right() + 1) {
            x = space.left();
            bottom -= size.height();
        }
        child->move(x, bottom - size.height());
        x += size.width();
    }
}
