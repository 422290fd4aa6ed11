/*
 * Puts together a create-table command from the parts of one database side, runs it and returns
 * its result.
 */
#include "database/UNewTableCreator.h"

#include "database/UCreateTableCommand.h"
#include "database/UDBObjectFactory.h"
#include "database/UTableCreateHelper.h"
#include "database/UTableCreator.h"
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
    // Copied even when Execute returned false, so a name here does not prove that a table was
    // made; the return value tells that.
    NewTableName = command.GetTableName();
    return created;
}
