/*
 * Turns each record into a SQL statement by putting its values into a template that BeforeWork
 * takes once from the SQL creator. BeginRecord, SetValue and Write then follow for each record,
 * and SetTableStruct must come before BeforeWork, as the template is not rebuilt later.
 */
#include "app/dest/USqlWriter.h"

#include "database/dictionary/UTableStruct.h"
#include "database/sql/USqlCreator.h"

namespace {

const QString StatementEnd = QStringLiteral(";\r\n");

} // namespace

TSqlWriter::TSqlWriter() : m_sqlCreator(std::make_unique<TSqlCreator>()) {}

TSqlWriter::~TSqlWriter() = default;

void TSqlWriter::SetTableStruct(TTableStruct* tableStruct)
{
    m_sqlCreator->SetTableStruct(tableStruct);
    SetFieldNames(tableStruct->FieldNames);
}

void TSqlWriter::BeforeWork()
{
    m_template = m_sqlCreator->GetSql() + StatementEnd;
    if (Encoding.isEmpty())
        Encoding = QStringLiteral("Unicode");
    OpenFile();
    if (m_sqlCreator->GetLoadType().toLower() == u"replace")
        WriteText(m_sqlCreator->GetDeleteSql() + StatementEnd);
}

void TSqlWriter::BeginRecord()
{
    // A fresh list for each record: a column that gets no SetValue holds a null string, not the
    // previous row's value.
    m_values = QStringList(m_sqlCreator->GetColumnCount(), QString());
}

void TSqlWriter::SetValue(int columnIndex, const QString& value)
{
    // An index outside the statement's columns is ignored.
    if (columnIndex >= 0 && columnIndex < m_values.size())
        m_values[columnIndex] = value;
}

void TSqlWriter::Write()
{
    WriteText(m_sqlCreator->ReplaceParamsWithValues(m_template, m_values));
}

void TSqlWriter::InitBySourceTableStruct(const TTableStruct& tableStruct)
{
    TFileWriter::InitBySourceTableStruct(tableStruct);
    m_sqlCreator->SetFieldTypes(tableStruct.FieldTypes);
}
