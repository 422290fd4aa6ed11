#pragma once

#include <QString>

#include <memory>

class TUniConnection;
class TUniQuery;

// Counting the rows of a DB2 query: the server's version (servers of
// version 6 cannot count a query's rows with the record-count option, so
// readers count with CountRows there) and the count query itself.
class TDB2RecordCounter {
public:
    TDB2RecordCounter();
    ~TDB2RecordCounter();
    TDB2RecordCounter(const TDB2RecordCounter&) = delete;
    TDB2RecordCounter& operator=(const TDB2RecordCounter&) = delete;

    // The server's version as the driver reports it at connect ("11.05.0800",
    // "06.01.0000"); empty until read, and when it cannot be read.
    QString Version;

    void SetConnection(TUniConnection* connection);
    // Version := the connection's server version; a connection that is not
    // connected leaves it empty.
    void ReadVersion();
    // Reads the version when it is empty; whether its major number is 6.
    bool IsVersion6();
    // The rows of the query `sql`, by "select count(1) from (sql) a"; -1
    // (unknown) when the count fails, never 0, so a run does not take an
    // uncounted source for an empty one.
    int CountRows(const QString& sql);

private:
    std::unique_ptr<TUniQuery> m_query;
};
