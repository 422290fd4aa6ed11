/*
 * Builds a reader's position and description texts through virtual calls, so a subclass can change
 * the parts they use.
 */
#include "core/protocols/UDataReader.h"

QString TDataReader::GetPositionText()
{
    return PositionTextOf(GetPositionRow());
}

QString TDataReader::PositionTextOf(int positionRow)
{
    return QStringLiteral(" Row ") + QString::number(positionRow);
}

QString TDataReader::GetDescription()
{
    return QStringLiteral("DataReader class ") + ClassName() + QStringLiteral("\r\n Desc: ") + GetDesc();
}
