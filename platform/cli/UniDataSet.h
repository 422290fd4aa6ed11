#pragma once

#include "platform/cli/UniField.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TUniConnection;
class TUniResultSet;

// The reading side shared by TUniQuery and TUniMetaData: an open result,
// walked record by record, and its fields.
//
//   query.Open();
//   while (!query.Eof()) { use query.FieldByName("NAME").AsString(); query.Next(); }
//
// Rows come from the driver in blocks of FetchRows. A UniDirectional data
// set keeps only the current row, so a result of any size reads in flat
// memory; otherwise every row read so far is kept, and Prior, First and
// SetRecNo move back.
class TUniDataSet {
public:
    explicit TUniDataSet(TUniConnection* connection = nullptr);
    virtual ~TUniDataSet();
    TUniDataSet(const TUniDataSet&) = delete;
    TUniDataSet& operator=(const TUniDataSet&) = delete;

    virtual QString ClassName() const { return QStringLiteral("TUniDataSet"); }

    // The connection it runs on (not owned); changing it closes the data set.
    TUniConnection* Connection() const { return m_connection; }
    void SetConnection(TUniConnection* connection);

    // ---- Options, read when the data set opens ------------------------------
    int FetchRows() const { return m_fetchRows; } // rows per fetch, 25 at first
    void SetFetchRows(int rows) { m_fetchRows = rows < 1 ? 1 : rows; }
    bool UniDirectional() const { return m_uniDirectional; } // false at first
    void SetUniDirectional(bool value) { m_uniDirectional = value; }
    bool TrimFixedChar() const { return m_trimFixedChar; } // true at first: CHAR values lose trailing blanks
    void SetTrimFixedChar(bool value) { m_trimFixedChar = value; }

    // ---- State ----------------------------------------------------------------
    virtual void Open() = 0;
    void Close();
    bool Active() const { return m_active; }

    // ---- Records ----------------------------------------------------------------
    // True once Next found no further row, and on an empty result.
    bool Eof() const { return m_eof; }
    // True on the first record after opening or after First and Prior reached it.
    bool Bof() const { return m_bof; }
    bool IsEmpty() const { return m_active && m_recNo == 0; }
    void Next();
    // Raise "Operation is not allowed in unidirectional mode" unless the
    // data set keeps its rows (First on the first record is always allowed).
    void Prior();
    void First();
    void Last();
    // The current record's number, 1 for the first; 0 when there is none.
    int RecNo() const { return m_recNo; }
    void SetRecNo(int recNo);
    // Rows read from the result so far (TUniQuery counts the whole result
    // with its QueryRecCount option).
    virtual int RecordCount();

    // ---- Fields -----------------------------------------------------------------
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    TUniField& Fields(int index);
    // Without regard to case; raises "Field '<name>' not found".
    TUniField& FieldByName(const QString& name);
    TUniField* FindField(const QString& name);
    QStringList FieldNames() const;

    // ---- For TUniField and TUniConnection ---------------------------------
    const TUniCell& CurrentCell(int index) const;
    void ConnectionClosing();   // the connection is about to disconnect
    void ConnectionDestroyed(); // the connection is gone

protected:
    // Starts reading the result open on `statement` (an SQLHSTMT): fields,
    // then the first row.
    void OpenResult(void* statement);
    // Frees what the subclass holds of the connection (statements).
    virtual void ReleaseStatements() {}
    // Called by Close before the rows go: the subclass closes its cursor.
    virtual void CloseCursor() {}
    TUniConnection& CheckedConnection() const;

private:
    bool FetchNext();
    void CheckBidirectional(const char* operation) const;

    TUniConnection* m_connection = nullptr;
    int m_fetchRows = 25;
    bool m_uniDirectional = false;
    bool m_trimFixedChar = true;

    bool m_active = false;
    bool m_eof = true;
    bool m_bof = true;
    int m_recNo = 0;
    int m_fetched = 0;
    std::unique_ptr<TUniResultSet> m_result;
    std::vector<std::unique_ptr<TUniField>> m_fields;
    TUniRow m_current;           // the current row of a unidirectional data set
    std::vector<TUniRow> m_rows; // every row read so far otherwise
};
