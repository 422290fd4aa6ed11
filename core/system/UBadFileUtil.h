#pragma once

#include <QString>

// The rejected-row file of a database source: the product's folder in the
// user's documents folder + the lower-case table name + "_bad.csv"
// ("_bad.csv" alone for a query, which has no table name). The table name
// comes from the catalog or the user, so it is cleaned first: no folder
// separator or ".." in it can move the file out of that folder.
QString GetTableBadFileName(const QString& tableName);
