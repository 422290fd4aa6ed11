#pragma once

#include "database/logon/UDBObjectFactory.h"
#include "database/readwrite/UDBConvertObjectFactory.h"

#include <memory>

// Both sides of the test database as the application publishes them while
// it lives: per side a "DB2" database object factory logged on through the
// side's data source, and a convert object factory on its connection, in
// SourceDBObjectFactory, TargetDBObjectFactory, SourceConvertObjectFactory
// and TargetConvertObjectFactory. Registers the DB2 classes first. Raises
// the test database's advice when it is missing.
class TestDatabaseSides {
public:
    TestDatabaseSides();
    ~TestDatabaseSides();
    TestDatabaseSides(const TestDatabaseSides&) = delete;
    TestDatabaseSides& operator=(const TestDatabaseSides&) = delete;

    std::unique_ptr<TDBObjectFactory> Source;
    std::unique_ptr<TDBObjectFactory> Target;
    TDBConvertObjectFactory SourceConvert;
    TDBConvertObjectFactory TargetConvert;
};
