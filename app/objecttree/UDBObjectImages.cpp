/*
 * Paints the object tree's five icons in code, with no image files. Each drawing function works in
 * a 16 by 16 coordinate space, and Icon runs it once per pixel size under a matching scale. The
 * folder and grid drawings are shared: a folder icon is the folder plus a small grid, a table or
 * view the grid at full size.
 */
#include "app/objecttree/UDBObjectImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

using TDraw = void (*)(QPainter&);

const QColor Outline(60, 72, 88);

void DrawDatabase(QPainter& p)
{
    const QColor body(96, 139, 196);
    p.setPen(QPen(Outline, 0.8));
    p.setBrush(body);
    QPainterPath cylinder;
    cylinder.moveTo(2.5, 3.5);
    cylinder.lineTo(2.5, 12.5);
    // Starts at the left end of the ellipse, (2.5, 12.5), and sweeps counter-clockwise through the
    // bottom to (13.5, 12.5), forming the rounded base.
    cylinder.arcTo(QRectF(2.5, 10.5, 11, 4), 180, 180);
    cylinder.lineTo(13.5, 3.5);
    cylinder.closeSubpath();
    p.drawPath(cylinder);
    p.setBrush(body.lighter(140));
    p.drawEllipse(QRectF(2.5, 1.5, 11, 4));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, unlike arcTo above, hence the factor 16.
    p.drawArc(QRectF(2.5, 6.0, 11, 4), 180 * 16, 180 * 16);
}

void DrawFolder(QPainter& p)
{
    p.setPen(QPen(QColor(150, 110, 20), 0.8));
    p.setBrush(QColor(240, 196, 80));
    QPainterPath folder;
    folder.moveTo(1.5, 3.5);
    folder.lineTo(6.0, 3.5);
    folder.lineTo(7.5, 5.0);
    folder.lineTo(14.5, 5.0);
    folder.lineTo(14.5, 13.5);
    folder.lineTo(1.5, 13.5);
    folder.closeSubpath();
    p.drawPath(folder);
}

const QColor TableHeader(70, 110, 180);
const QColor ViewHeader(60, 150, 80);

// A grid of rows under a coloured header: whole as a table or view, small on a folder.
void DrawGrid(QPainter& p, const QRectF& box, const QColor& header)
{
    p.setPen(QPen(Outline, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.setBrush(header);
    // A quarter of the height plus half a unit: 3.25 for WholeGrid, 2 for Badge.
    p.drawRect(QRectF(box.topLeft(), QSizeF(box.width(), box.height() / 4 + 0.5)));
    p.setPen(QPen(Outline.lighter(180), 0.6));
    for (const qreal at : {0.55, 0.78})
        p.drawLine(QPointF(box.left() + 0.5, box.top() + box.height() * at),
                   QPointF(box.right() - 0.5, box.top() + box.height() * at));
}

const QRectF Badge(7.5, 8.0, 7, 6);
const QRectF WholeGrid(1.5, 2.5, 13, 11);

void DrawTables(QPainter& p)
{
    DrawFolder(p);
    DrawGrid(p, Badge, TableHeader);
}

void DrawViews(QPainter& p)
{
    DrawFolder(p);
    DrawGrid(p, Badge, ViewHeader);
}

void DrawTable(QPainter& p)
{
    DrawGrid(p, WholeGrid, TableHeader);
    // The column line uses the thin pale pen that DrawGrid leaves set, so it must follow that
    // call.
    p.drawLine(QPointF(6.0, 6.0), QPointF(6.0, 13.0));
}

void DrawView(QPainter& p)
{
    DrawGrid(p, WholeGrid, ViewHeader);
    // A lens over the grid.
    p.setPen(QPen(Outline, 1.2));
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QRectF(8.0, 7.5, 5, 5));
    p.drawLine(QPointF(12.3, 11.8), QPointF(14.8, 14.3));
}

QIcon Icon(TDraw draw)
{
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Scales by 1 or 2, so the drawings keep their 16-unit coordinates at both sizes.
        painter.scale(size / 16.0, size / 16.0);
        draw(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QList<QIcon> DBObjectImages()
{
    // The order must match TDBObjectImage, whose values index this list.
    return {Icon(DrawDatabase), Icon(DrawTables), Icon(DrawViews), Icon(DrawTable), Icon(DrawView)};
}
