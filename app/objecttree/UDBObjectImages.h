#pragma once

#include <QIcon>
#include <QList>

// The object tree's images, in the order its nodes use them.
enum TDBObjectImage { imgDatabase, imgTables, imgViews, imgTable, imgView };

// Drawn here, at 16 and 32 pixels: a database, the Tables and Views
// folders, a table and a view.
QList<QIcon> DBObjectImages();
