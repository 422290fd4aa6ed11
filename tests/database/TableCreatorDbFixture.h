/*
 * Ties both ends of a table creation to one connection: the executor runs the creator's statements
 * on Db(), and the dictionary reads the result back from there.
 */
#pragma once

#include "database/dictionary/UDBDictionary.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/sql/UTableCreator.h"
#include "database/sql/UUniSqlExecutor.h"

#include "TestDatabase.h"
#include "database/db2/UDB2Classes.h"

#include <memory>

// The test database's dictionary and a DB2 table creator running its statements there.
class TableCreatorDbFixture : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        RegisterDB2Classes();
        dictionary = TDBObjectFactory::CreateDBDictionary(Db());
        executor.SetConnection(&Db());
        creator = TDBObjectFactory::CreateTableCreator(QStringLiteral("DB2"));
        creator->SetSqlExecutor(&executor);
    }

    std::unique_ptr<TDBDictionary> dictionary;
    TUniSqlExecutor executor;
    // Declared after the executor whose address it holds, so it is destroyed first.
    std::unique_ptr<TTableCreator> creator;
};
