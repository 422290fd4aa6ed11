#pragma once

#include <QString>

// The file formats of the file exports, by their names ("csv",
// "xls (excel)", "sql loader file"; any case).

// The extension without its dot: "xls" for "xls (excel)", "ctl" for
// "sql loader file"; any other name lower-cased.
QString FormatToExt(const QString& formatName);
// The file-dialog filter, "text|pattern" ("CSV file (*.csv)|*.csv"); empty
// for a name it does not know. QtFileFilter gives the Qt form of it.
QString FormatToFilter(const QString& formatName);
