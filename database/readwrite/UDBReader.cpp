/*
 * Puts a reader's source into words, treating any SourceKind other than "Table" as a query, and
 * derives the bad-file name from TableName alone.
 */
#include "database/readwrite/UDBReader.h"

#include "core/system/UBadFileUtil.h"

bool IsoDateTimeTextEnabled = false;

QString TDBReader::GetDesc()
{
    if (SourceKind == u"Table") {
        if (SchemaName.isEmpty())
            return QStringLiteral("From Table: ") + TableName;
        return QStringLiteral("From Table: ") + SchemaName + u'.' + TableName;
    }
    return QStringLiteral("From Query: ") + Sql;
}

QString TDBReader::GetBadFileName()
{
    return GetTableBadFileName(TableName);
}
