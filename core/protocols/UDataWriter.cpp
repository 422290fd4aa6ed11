/*
 * Derives a writer's description and column count from what its subclass reports through virtual
 * calls.
 */
#include "core/protocols/UDataWriter.h"

#include "core/text/UStringList.h"

QString TDataWriter::GetDescription()
{
    return QStringLiteral("DataWriter class ") + ClassName() + QStringLiteral("\r\n Desc: ") + GetDesc();
}

int TDataWriter::GetWriteColumnCount()
{
    return GetFieldNames().Count();
}
