#pragma once

#include "app/sides/UDBTableStruct.h"
#include "core/protocols/USampleRows.h"
#include "core/text/UStringList.h"

#include <QList>
#include <QString>

#include <memory>

// What one run of a user's query gave the query sources: its columns, its
// first rows and its field types, and what it was a run of (the text that
// ran, without blanks at its ends, and the connect it ran on).
struct TQueryRead {
    QString RunSql;
    quint64 ConnectSerial = 0;
    TStringList ColumnNames;
    TSampleRows Rows;
    TDBTableStruct::TResultFields Fields;
};

// The latest reads of queries, shared by the query sources of the process:
// a session just opened from its file (the one a wizard's Close compares
// with, a session opened again) takes the read another session made of its
// query on the same connect rather than run the query again. The last few
// reads are kept; a read of a text and connect replaces the one kept for
// them. UI thread only.
class TQueryReads {
public:
    static constexpr int KeptReads = 8;

    // The one of the process.
    static TQueryReads& Shared();

    // The read kept for the text and connect, or none.
    std::shared_ptr<const TQueryRead> Find(const QString& runSql, quint64 connectSerial) const;
    // Keeps the read in place of any of its text and connect; the oldest
    // goes beyond KeptReads.
    std::shared_ptr<const TQueryRead> Keep(TQueryRead read);

private:
    // The oldest first.
    QList<std::shared_ptr<const TQueryRead>> m_reads;
};
