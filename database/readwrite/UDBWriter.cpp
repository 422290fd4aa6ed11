/*
 * Holds the table structure for a database writer and answers from it. SetTableStruct has to come
 * first, since access through Struct raises while none is set. The map of byte columns is separate
 * and comes from the source's structure.
 */
#include "database/readwrite/UDBWriter.h"

#include "database/dictionary/UTableStruct.h"
#include "database/sql/USqlCreator.h"
#include "platform/Exception.h"
#include "platform/cli/FieldTypeMap.h"

TDBWriter::TDBWriter() : m_sqlCreator(std::make_unique<TSqlCreator>()) {}

TDBWriter::~TDBWriter() = default;

void TDBWriter::SetTableStruct(TTableStruct* tableStruct)
{
    m_tableStruct = tableStruct;
    m_sqlCreator->SetTableStruct(tableStruct);
}

TTableStruct& TDBWriter::Struct() const
{
    if (!m_tableStruct)
        throw Exception(ClassName() + QStringLiteral(": the table structure is not set."));
    return *m_tableStruct;
}

QString TDBWriter::GetLoadType() const
{
    return Struct().LoadType;
}

const TStringList& TDBWriter::GetFieldNames()
{
    return Struct().FieldNames;
}

bool TDBWriter::NeedReadSourceSample()
{
    return Struct().HasAutoDetectDateFormat();
}

void TDBWriter::ReadSourceSample(const TSampleRows& rows)
{
    Struct().ReadSourceSample(rows);
}

void TDBWriter::InitBySourceTableStruct(const TTableStruct& source)
{
    m_binarySource.clear();
    // A name without a type counts as ftUnknown. For columns a and b with only b binary the map is
    // {false, true}, so IsBinarySource(1) is true and IsBinarySource(2) is false.
    for (const QString& name : source.FieldNames)
        m_binarySource.push_back(IsBinaryFieldType(source.FieldTypes.value(name, ftUnknown)));
}

bool TDBWriter::IsBinarySource(int column) const
{
    return column >= 0 && column < static_cast<int>(m_binarySource.size()) && m_binarySource[column];
}
