#include "core/system/UBadFileUtil.h"

#include "core/system/USystemUtil.h"
#include "core/text/UFileUtil.h"

QString GetTableBadFileName(const QString& tableName)
{
    const QString base = tableName.isEmpty() ? QString() : CleanPathPart(tableName.toLower());
    return GetProductDocumentsDir() + base + QStringLiteral("_bad.csv");
}
