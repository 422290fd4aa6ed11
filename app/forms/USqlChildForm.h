#pragma once

#include <QString>

class TDBObjectFactory;

// What the form manager asks of an SQL window it opens as a child: bind it
// to a side, load a file or a table's select, run. The SQL window
// implements it; the manager never knows its class.
class ISqlChildForm {
public:
    virtual ~ISqlChildForm() = default;
    // The side (not owned).
    virtual void SetDBObject(TDBObjectFactory* factory) = 0;
    virtual void LoadSqlFile(const QString& fileName) = 0;
    virtual void LoadTableSelect(const QString& sql) = 0;
    virtual void RunSql() = 0;
};
