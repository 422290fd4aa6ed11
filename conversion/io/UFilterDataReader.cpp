/*
 * Stacked readers describe themselves one per line, outermost first.
 */
#include "conversion/io/UFilterDataReader.h"

QString TFilterDataReader::GetDescription()
{
    return QStringLiteral("FilterDataReader class ") + ClassName() + QStringLiteral("\r\n ") + Inner->GetDescription();
}
