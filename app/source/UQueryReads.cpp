/*
 * Holds a short list of immutable query reads that match only when text, connect and scope all
 * agree. Results are shared pointers, so a read dropped from the list lives on with the source
 * that shows it.
 */
#include "app/source/UQueryReads.h"

#include "conversion/session/USourceReadScope.h"

TQueryReads& TQueryReads::Shared()
{
    static TQueryReads reads;
    return reads;
}

std::shared_ptr<const TQueryRead> TQueryReads::Find(const QString& runSql, quint64 connectSerial) const
{
    const quint64 scope = TSourceReadScope::Current();
    if (scope == 0)
        return nullptr;
    for (const auto& read : m_reads) {
        if (read->RunSql == runSql && read->ConnectSerial == connectSerial && read->Scope == scope)
            return read;
    }
    return nullptr;
}

std::shared_ptr<const TQueryRead> TQueryReads::Keep(TQueryRead read)
{
    read.Scope = TSourceReadScope::Current();
    auto kept = std::make_shared<const TQueryRead>(std::move(read));
    // The caller still gets its read, though no later Find could return it.
    if (kept->Scope == 0)
        return kept;
    // Removing the equal read before the size test matters: with eight kept, a repeat leaves
    // seven, so no other read is evicted.
    m_reads.removeIf([&](const auto& other) {
        return other->RunSql == kept->RunSql && other->ConnectSerial == kept->ConnectSerial &&
               other->Scope == kept->Scope;
    });
    if (m_reads.size() >= KeptReads)
        m_reads.removeFirst();
    m_reads << kept;
    return kept;
}
