#pragma once

#include <QString>

#include <memory>

class TUniConnection;
class TUniQuery;

// What a DB2 server tells about itself for counting rows: its version
// (servers of version 6 cannot count a query's rows with a count query
// around it). Readers add the count itself.
class TDB2RecordCounter {
public:
    TDB2RecordCounter();
    ~TDB2RecordCounter();
    TDB2RecordCounter(const TDB2RecordCounter&) = delete;
    TDB2RecordCounter& operator=(const TDB2RecordCounter&) = delete;

    // The server's version number as text ("11050800"); empty until read,
    // and when it cannot be read.
    QString Version;

    void SetConnection(TUniConnection* connection);
    // Version := VERSIONNUMBER of sysibm.sysversions; any error leaves it
    // empty.
    void ReadVersion();
    // Reads the version when it is empty; whether it begins with "6".
    bool IsVersion6();

private:
    std::unique_ptr<TUniQuery> m_query;
};
