#include "app/source/UQueryReads.h"

TQueryReads& TQueryReads::Shared()
{
    static TQueryReads reads;
    return reads;
}

std::shared_ptr<const TQueryRead> TQueryReads::Find(const QString& runSql, quint64 connectSerial) const
{
    for (const auto& read : m_reads) {
        if (read->RunSql == runSql && read->ConnectSerial == connectSerial)
            return read;
    }
    return nullptr;
}

std::shared_ptr<const TQueryRead> TQueryReads::Keep(TQueryRead read)
{
    m_reads.removeIf(
        [&](const auto& kept) { return kept->RunSql == read.RunSql && kept->ConnectSerial == read.ConnectSerial; });
    if (m_reads.size() >= KeptReads)
        m_reads.removeFirst();
    auto kept = std::make_shared<const TQueryRead>(std::move(read));
    m_reads << kept;
    return kept;
}
