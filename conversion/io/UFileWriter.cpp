/*
 * Keeps the file name and field data that file writers share. SetFileName must run before
 * PrepareFolder or GetDesc, since both read the expanded name.
 */
#include "conversion/io/UFileWriter.h"

#include "core/text/UFileUtil.h"
#include "core/text/UTimeUtil.h"
#include "database/dictionary/UTableStruct.h"

#include <QFileInfo>

void TFileWriter::SetFileName(const QString& name)
{
    FileNameTemplate = name;
    // Expanded once, so a run that passes midnight keeps its file name.
    FileName = ExpandDatePlaceholders(name);
}

QString TFileWriter::GetDesc()
{
    return QStringLiteral("To File: ") + FileName;
}

void TFileWriter::InitBySourceTableStruct(const TTableStruct& tableStruct)
{
    TableName = tableStruct.TableName;
    FieldNames = tableStruct.FieldNames;
    // Types of an earlier table must not remain when the writer is used again; entries without a
    // field name are left out.
    FieldTypes.clear();
    for (auto it = tableStruct.FieldTypes.cbegin(); it != tableStruct.FieldTypes.cend(); ++it)
        if (!it.key().isEmpty())
            FieldTypes.insert(it.key(), it.value());
}

void TFileWriter::PrepareFolder()
{
    ForceDirectoryPath(QFileInfo(FileName).absolutePath());
}

QStringList TFileWriter::EncodingNames()
{
    return {QStringLiteral("ANSI"), QStringLiteral("UTF-8"), QStringLiteral("UTF-8 + BOM"), QStringLiteral("Unicode"),
            QStringLiteral("Unicode Big Endian")};
}
