/*
 * Finds out whether a DB2 server is of version 6 and runs count queries on a query object of its
 * own, apart from the reader's. SetConnection comes first, as both the version and the count use
 * that query's connection.
 */
#include "database/db2/UDB2RecordCounter.h"

#include "database/dialect/UDBUtil.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"

TDB2RecordCounter::TDB2RecordCounter() : m_query(std::make_unique<TUniQuery>()) {}

TDB2RecordCounter::~TDB2RecordCounter() = default;

void TDB2RecordCounter::SetConnection(TUniConnection* connection)
{
    m_query->SetConnection(connection);
}

void TDB2RecordCounter::ReadVersion()
{
    // The driver's own answer: the catalog's version table lists every
    // version an instance ever ran, in no particular order.
    Version.clear();
    TUniConnection* connection = m_query->Connection();
    if (connection && connection->Connected())
        Version = connection->ServerVersion().trimmed();
}

bool TDB2RecordCounter::IsVersion6()
{
    if (Version.isEmpty())
        ReadVersion();
    bool isNumber = false;
    // "06.01.0000" gives "06", so 6 and true; "11.05.0800" gives 11 and false. An empty version is
    // no number and answers false.
    const int major = Version.section(u'.', 0, 0).toInt(&isNumber);
    return isNumber && major == 6;
}

int TDB2RecordCounter::CountRows(const QString& sql)
{
    return CountQueryRows(*m_query, sql);
}
