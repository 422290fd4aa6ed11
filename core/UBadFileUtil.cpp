/*
 * Builds a table's CSV path from the documents folder, so "Orders" gives "orders_bad.csv".
 */
#include "core/UBadFileUtil.h"

#include "core/UFileUtil.h"
#include "core/USystemUtil.h"

QString GetTableBadFileName(const QString& tableName)
{
    // An empty name skips CleanPathPart, which would turn it into "_".
    const QString base = tableName.isEmpty() ? QString() : CleanPathPart(tableName.toLower());
    return GetProductDocumentsDir() + base + QStringLiteral("_bad.csv");
}
