/*
 * Counts a DB2 reader's rows by the query's own record count, or by the counter's count query on
 * version 6 servers and after an exception. SetConnection hands the connection to the counter
 * before asking it for the version.
 */
#include "database/db2/UDB2Reader.h"

#include "database/db2/UDB2RecordCounter.h"
#include "platform/cli/UniQuery.h"

TDB2Reader::TDB2Reader() : m_recordCounter(std::make_unique<TDB2RecordCounter>()) {}

TDB2Reader::~TDB2Reader() = default;

void TDB2Reader::SetConnection(TUniConnection* connection)
{
    TUniDBReader::SetConnection(connection);
    m_recordCounter->SetConnection(connection);
    if (connection && m_recordCounter->IsVersion6())
        Query().SetQueryRecCount(false);
}

void TDB2Reader::CountRecords()
{
    if (m_recordCounter->IsVersion6()) {
        RowCount = m_recordCounter->CountRows(Sql);
        return;
    }
    try {
        RowCount = Query().RecordCount();
    } catch (const std::exception&) {
        RowCount = m_recordCounter->CountRows(Sql);
    }
}
