#include "database/db2/UDB2RecordCounter.h"

#include "database/UDBUtil.h"
#include "platform/cli/UniQuery.h"

#include <exception>

TDB2RecordCounter::TDB2RecordCounter() : m_query(std::make_unique<TUniQuery>())
{
}

TDB2RecordCounter::~TDB2RecordCounter() = default;

void TDB2RecordCounter::SetConnection(TUniConnection* connection)
{
    m_query->SetConnection(connection);
}

void TDB2RecordCounter::ReadVersion()
{
    Version.clear();
    try {
        m_query->SetSQL(QStringLiteral("select VERSIONNUMBER from sysibm.sysversions"));
        m_query->Open();
        if (!m_query->Eof())
            Version = m_query->Fields(0).AsString();
    } catch (const std::exception&) {
        // No version: the server is taken for a current one.
    }
    m_query->Close();
}

bool TDB2RecordCounter::IsVersion6()
{
    if (Version.isEmpty())
        ReadVersion();
    return Version.startsWith(u'6');
}

int TDB2RecordCounter::CountRows(const QString& sql)
{
    return CountQueryRows(*m_query, sql);
}
