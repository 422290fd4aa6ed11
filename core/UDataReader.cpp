/*
 * Composes a reader's texts; RowIndex 3 gives " Row 3", with a leading space for appending.
 */
#include "core/UDataReader.h"

QString TDataReader::GetPositionText()
{
    return QStringLiteral(" Row ") + QString::number(RowIndex);
}

QString TDataReader::GetDescription()
{
    return QStringLiteral("DataReader class ") + ClassName() + QStringLiteral("\r\n Desc: ") + GetDesc();
}
