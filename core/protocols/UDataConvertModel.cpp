/*
 * Builds a model's description from its runtime class name and makes relative file names absolute
 * for reading.
 */
#include "core/protocols/UDataConvertModel.h"

#include <QFileInfo>

QString TDataConvertModel::GetDescription() const
{
    return QStringLiteral("DataConvertModel class ") + ClassName();
}

QString TDataConvertModel::ExpandFileName(const QString& fileName)
{
    return fileName.isEmpty() ? fileName : QFileInfo(fileName).absoluteFilePath();
}
