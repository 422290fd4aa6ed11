#pragma once

#include "conversion/session/USourceOptions.h"

#include <memory>

class TDBConvertObjectFactory;
class TDBObjectFactory;
class TUniDBReader;
struct TQueryRead;

// The query of a query source, line breaks included. Session key Sql: one
// INI line, every line break (CR LF, LF or a lone CR) stored as "{<br>}",
// each read back as CR LF.
class TSourceQueryOptions : public TDataConvertModel {
    LVX_CLASS(TSourceQueryOptions)
public:
    QString Sql;
    // How often the user asked for the query's rows as they are now (Show
    // Data): each asking is answered by a run of its own. Not stored.
    int RowsAsked = 0;

    void SaveToFile(const QString& fileName, const QString& section) override;
    void LoadFromFile(const QString& fileName, const QString& section) override;
    // The trimmed texts are equal.
    bool IsSame(const TDataConvertModel& other) const override;
};

// An SQL query of the source database as the source of a copy; its source
// name is "Data".
//
// The user's query runs once for its columns, field types and sample rows,
// which are kept while the text that runs and the source connection stay,
// until the user asks for the rows anew (RowsAsked, Show Data): the
// wizard's pages, their Back and Next, the preview, a new target table and
// the run's preparation use that one read, and so does a session opened from
// a file of the same query in the same wizard (TQueryReads: the one its
// Close compares with). A query may change what it reads (a sequence, a
// function that writes), and may be slow; only a copy (its rows and its row
// count), Show Data, a changed text and a session opened anew run it again.
// The copy checks that the columns it reads are those the read gave
// (TSourceOptions::CheckReadColumns).
class TQuerySourceOptions : public TSourceOptions {
    LVX_CLASS(TQuerySourceOptions)
public:
    // On the process's source side; raises when it has none.
    TQuerySourceOptions();
    ~TQuerySourceOptions() override;

    TDBObjectFactory* const DBObjectFactory;
    TDBConvertObjectFactory* const ConvertObjectFactory;
    const std::unique_ptr<TSourceQueryOptions> QueryOptions;

    // Columns, then Sql.
    void SaveToFile(const QString& fileName, const QString& section) override;
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
    // The columns and sample rows of the query: those kept from its read,
    // or those of a new read when the kept one is not of the query as it
    // stands. A new read runs the query once, counting nothing.
    void AfterLoad() override;
    QString GetDescription() const override;

    std::unique_ptr<TTableStruct> NewTableStruct() override;
    std::unique_ptr<TDataReader> NewDataReader() override;
    // The query as it runs: trimmed, one trailing ";" removed.
    void ConfigDataReader() override;
    // The field names and types of the query's result as the reader reads
    // it, from the same read as the columns and samples.
    void FillTableStruct() override;
    // The query; past 84 characters its first 80 and " ...".
    QString GetSourceDesc() const override;
    QString GetItemName() const override { return BaseName; }
    void SetItemName(const QString&) override {}
    void SetParam(const QString&, const QString&) override {}
    QString GetParam(const QString&) const override { return QString(); }

    QString GetSql() const;
    // The trimmed query without one trailing ";".
    QString GetRunSql() const;
    // Whether the columns and rows held are those of a read of the query as
    // it stands that ended: not after one that was stopped or failed.
    bool HasCurrentRead() { return CurrentRead() != nullptr; }

private:
    TUniDBReader& QueryReader();
    quint64 ReaderConnectSerial();
    // The read of the query as it stands, or none: this source's own, or,
    // before it read its query at all (a session just opened from its
    // file), the one another source of the same wizard made of that text on
    // that connect. None after the user asked for the rows anew.
    const TQueryRead* CurrentRead();
    // Runs the query once for its columns, samples and field types, and
    // keeps them here and for the process.
    const TQueryRead& ReadQuery();

    // The read this source shows; shared with TQueryReads.
    std::shared_ptr<const TQueryRead> m_read;
    // The RowsAsked that m_read answers.
    int m_rowsAnswered = 0;
    // This source ran its query: a changed text is read anew, never taken
    // from another source's read.
    bool m_hasRead = false;
};
