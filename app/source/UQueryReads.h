#pragma once

#include "app/sides/UDBTableStruct.h"
#include "core/protocols/USampleRows.h"
#include "core/text/UStringList.h"

#include <QList>
#include <QString>

#include <memory>

// What one run of a user's query gave the query sources: its columns, its
// first rows and its field types, and what it was a run of (the text that
// ran, without blanks at its ends, and the connect it ran on) and in which
// read scope (TSourceReadScope: the wizard it was made in; 0 for none).
struct TQueryRead {
    QString RunSql;
    quint64 ConnectSerial = 0;
    quint64 Scope = 0;
    TStringList ColumnNames;
    TSampleRows Rows;
    TDBTableStruct::TResultFields Fields;
};

// The latest reads of queries, shared by the query sources of one wizard:
// a session opened from its file there (the one its Close compares with)
// takes the read the wizard's session made of its query on the same
// connect rather than run the query again. A session opened in another
// wizard, or with no wizard (the command line), finds none: the query's
// tables may have changed since. The last few reads are kept; a read of a
// text, connect and scope replaces the one kept for them. UI thread only.
class TQueryReads {
public:
    static constexpr int KeptReads = 8;

    // The one of the process.
    static TQueryReads& Shared();

    // The read kept for the text and connect in the current read scope, or
    // none (always none outside a scope).
    std::shared_ptr<const TQueryRead> Find(const QString& runSql, quint64 connectSerial) const;
    // The read, stamped with the current read scope and kept in place of
    // any of its text, connect and scope; the oldest goes beyond KeptReads.
    // Outside a scope nothing is kept.
    std::shared_ptr<const TQueryRead> Keep(TQueryRead read);

private:
    // The oldest first.
    QList<std::shared_ptr<const TQueryRead>> m_reads;
};
