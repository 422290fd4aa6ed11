/*
 * Runs table creation on the target side through one command object, which the constructor wires
 * once to the target's dictionary, a helper and a table creator of the target's kind. CreateTable
 * then takes one of two paths: a table source is mapped to a table description and handed over
 * whole, while other sources fill the helper with their mapped column types. SchemaName and
 * SourceOptions must be set before it is called.
 */
#include "app/dest/UDestTableCreator.h"

#include "app/sides/UTargetSide.h"
#include "app/source/UTableSourceOptions.h"
#include "conversion/session/USourceOptions.h"
#include "database/dialect/UTableCreateHelper.h"
#include "database/dictionary/UTableInfo.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/sql/UTableCreator.h"
#include "database/tables/UCreateTableCommand.h"
#include "database/tables/UTableInfoMapper.h"
#include "platform/Exception.h"

TDestTableCreator::TDestTableCreator()
    : m_command(std::make_unique<TCreateTableCommand>()), m_helper(std::make_unique<TTableCreateHelper>())
{
    TDBObjectFactory& target = TargetDBSide();
    m_command->SetDictionary(target.GetDictionary());
    m_command->SetTableCreateHelper(m_helper.get());
    Kind = target.GetDBType();
    m_executor = target.GetSqlExecutor();
    m_tableCreator = TDBObjectFactory::CreateTableCreator(Kind);
    m_tableCreator->SetSqlExecutor(m_executor);
    m_command->SetTableCreator(m_tableCreator.get());
}

TDestTableCreator::~TDestTableCreator() = default;

bool TDestTableCreator::CreateTable()
{
    if (!SourceOptions)
        throw Exception(QStringLiteral("TDestTableCreator: no source."));
    if (auto* table = dynamic_cast<TTableSourceOptions*>(SourceOptions)) {
        const std::unique_ptr<TTableInfo> info = TTableInfoMapper().Map(
            table->GetSourceDBType(), table->GetSchemaName(), table->GetTableName(), Kind, SchemaName, table->BaseName);
        return m_command->ExecuteForTableInfo(*info);
    }
    m_helper->SchemaName = SchemaName;
    m_helper->TableName = SourceOptions->BaseName;
    // Refreshed before the type list is read, so that the mapping works on the source's present
    // columns.
    SourceOptions->RefreshTableStruct();
    m_helper->MapFieldTypes(SourceOptions->GetFieldTypeList(), Kind);
    return m_command->Execute();
}

QString TDestTableCreator::GetTableName() const
{
    return m_command->GetTableName();
}
