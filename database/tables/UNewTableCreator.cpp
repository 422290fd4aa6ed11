/*
 * Opens the Create Table dialog without a preset name or columns: it joins the side's dictionary,
 * a new table creator and a blank helper in a local command and runs that once.
 */
#include "database/tables/UNewTableCreator.h"

#include "database/dialect/UTableCreateHelper.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/sql/UTableCreator.h"
#include "database/tables/UCreateTableCommand.h"
#include "platform/Exception.h"

bool TNewTableCreator::Execute()
{
    if (!Factory)
        throw Exception(QStringLiteral("TNewTableCreator: no database side is set"));
    // Freed in reverse: the creator, the helper, then the command.
    TCreateTableCommand command;
    TTableCreateHelper helper;
    command.SetDictionary(Factory->GetDictionary());
    command.SetTableCreateHelper(&helper);
    const auto creator = TDBObjectFactory::CreateTableCreator(Factory->GetDBType());
    creator->SetSqlExecutor(Factory->GetSqlExecutor());
    command.SetTableCreator(creator.get());
    helper.TableName.clear();
    const bool created = command.Execute();
    // Read whether or not a table was created, so NewTableName alone does not tell that a table of
    // that name exists.
    NewTableName = command.GetTableName();
    return created;
}
