#pragma once

#include "core/protocols/UDataReader.h"
#include "core/text/UStringList.h"

#include <QString>

class TLobConvertOptions;
class TUniConnection;

// Set by the application for its whole run: database readers give date and
// time values as ISO texts ("yyyy-mm-dd", "hh:mm:ss", time stamps with every
// fraction digit). This product sets it.
extern bool IsoDateTimeTextEnabled;

// A reader of the rows of a database table or query, as texts. Its owner
// sets what to read (SourceKind, SchemaName, TableName, Sql) before opening.
class TDBReader : public TDataReader {
    LVX_CLASS(TDBReader)
public:
    // "Table" or "Query".
    QString SourceKind;
    // Large-object handling; not owned, may be none.
    TLobConvertOptions* LobOptions = nullptr;
    QString Sql;
    QString SchemaName;
    QString TableName;
    // Rows of the result; -1 when they could not be counted.
    int RowCount = 0;
    // The result's column names, in order.
    TStringList ColumnNames;

    int GetRowCount() override { return RowCount; }
    int GetColumnCount() override { return ColumnNames.Count(); }
    // "From Table: " + schema + "." + table (the schema only when set), or
    // "From Query: " + the SQL.
    QString GetDesc() override;
    // The lower-case table name + "_bad.csv" in the product's folder in
    // the documents folder (made when missing); the name is cleaned so it
    // cannot leave that folder.
    QString GetBadFileName() override;

    virtual void SetFetchRows(int count) = 0;
    virtual int GetFetchRows() = 0;
    // Sets RowCount for the open result.
    virtual void CountRecords() = 0;
    // The connection to read from (not owned).
    virtual void SetConnection(TUniConnection* connection) = 0;
};
