/*
 * Builds a table description, lends it to one table creator for a single create call and leaves
 * the creator holding the index texts. The description comes either from the mapper, which reads
 * the source catalog, or from a name=type list. CreateIndexes works on whatever the creator built
 * last, so it has to be called before the next table is created.
 */
#include "database/tables/UCreateDestTableCommand.h"

#include "core/text/UStringList.h"
#include "database/dialect/UTableCreateHelper.h"
#include "database/dictionary/UTableInfo.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/sql/UTableCreator.h"
#include "database/tables/UTableInfoMapper.h"

namespace {

// Lends the creator a description for one run; the index texts it builds
// outlive the description, the creator's pointer to it does not.
class TLentTableInfo {
public:
    TLentTableInfo(TTableCreator& creator, TTableInfo& info) : m_creator(creator) { creator.SetTableInfo(&info); }
    // Runs on an exception too, so a failed create does not leave the creator pointing at a
    // description that is about to be freed.
    ~TLentTableInfo() { m_creator.SetTableInfo(nullptr); }
    TLentTableInfo(const TLentTableInfo&) = delete;
    TLentTableInfo& operator=(const TLentTableInfo&) = delete;

private:
    TTableCreator& m_creator;
};

} // namespace

TCreateDestTableCommand::TCreateDestTableCommand(const TDBObjectFactory& factory)
    : m_sqlExecutor(factory.GetSqlExecutor()), m_tableCreator(TDBObjectFactory::CreateTableCreator(factory.GetDBType()))
{
    m_tableCreator->SetSqlExecutor(m_sqlExecutor);
}

TCreateDestTableCommand::~TCreateDestTableCommand() = default;

QString TCreateDestTableCommand::CreateMappedTable(const QString& sourceKind, const QString& sourceSchema,
                                                   const QString& sourceTable, const QString& targetKind,
                                                   const QString& targetSchema, const QString& targetTable)
{
    const auto info =
        TTableInfoMapper().Map(sourceKind, sourceSchema, sourceTable, targetKind, targetSchema, targetTable);
    // Declared after info and so destroyed before it: the creator lets go of the description while
    // it still exists.
    const TLentTableInfo lent(*m_tableCreator, *info);
    m_tableCreator->CreateTableOnly();
    return info->TableName;
}

QString TCreateDestTableCommand::CreateTableFromFields(const QString& schema, const QString& tableName,
                                                       const TStringList& fields)
{
    TTableInfo info(schema, m_tableCreator->CleanTableName(tableName));
    for (int i = 0; i < fields.Count(); ++i) {
        const QString column = m_tableCreator->CleanFieldName(ColumnNameOfEntry(fields, i));
        // The cleaned name is the key in the column list and in the maps below alike, so lookups
        // by column agree.
        info.Columns.Add(column);
        info.FieldTypes.SetValue(column, fields.ValueFromIndex(i));
        // The list carries names and types only, so each column is entered as nullable, outside
        // the key and not an identity.
        for (TStringList* flags : {&info.NotNulls, &info.PrimaryKeys, &info.Identities})
            flags->SetValue(column, QStringLiteral("false"));
    }
    const TLentTableInfo lent(*m_tableCreator, info);
    m_tableCreator->CreateTable();
    return info.TableName;
}

void TCreateDestTableCommand::CreateIndexes()
{
    m_tableCreator->CreateIndexes();
}
