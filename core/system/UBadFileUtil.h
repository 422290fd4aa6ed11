#pragma once

#include <QDateTime>
#include <QString>

// The rejected-row file of a database source: the product's folder in the
// user's documents folder + the lower-case table name + "_bad.csv"
// ("_bad.csv" alone for a query, which has no table name). The table name
// comes from the catalog or the user, so it is cleaned first: no folder
// separator or ".." in it can move the file out of that folder.
QString GetTableBadFileName(const QString& tableName);

// The file one item's rejected rows are kept in: the reader's rejected-row
// file name with the local time the file is made put before its extension
// ("orders_bad.csv" → "orders_bad_2026-12-18_05-17-18.csv"). Every kept file
// has a name of its own, so no later run, nor another job reading the same
// table at the same time, overwrites or deletes one, and a table's files
// sort by when they were made. A `number` above 1 adds "_" + number, for a
// name another item took in the same second.
QString KeptBadFileName(const QString& badFileName, const QDateTime& madeAt, int number = 1);

// Makes a folder of rejected-row files when it is missing (with the
// folders above it) and tests that it takes a new file (made and removed
// again, as CanWriteFile does), so that an item learns before it writes,
// deletes or makes anything whether its rejected rows have a place. Empty
// when they have; otherwise what failed and the system's reason:
// "Cannot create folder \"…\". Not a directory" or
// "Cannot create a file in folder \"…\". Permission denied".
QString PrepareBadFileFolder(const QString& folder);
