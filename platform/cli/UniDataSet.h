#pragma once

#include "platform/cli/UniField.h"

#include <QBitArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TUniConnection;
class TUniResultSet;

// What became of a record through cached edits.
enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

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
//
// Cached updates: with CachedUpdates on, the records of a data set that
// keeps its rows can be changed, inserted and deleted in memory; the
// edits stay in the data set until the subclass writes them
// (TUniQuery::ApplyUpdates), and closing the data set discards them.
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

    // ---- Kept records, by number (1 for the first) ------------------------
    // A data set that keeps its rows (not UniDirectional) is read at random
    // here without moving the current record.
    // The records in memory: those read so far, with the inserted ones and
    // without the deleted ones.
    int KeptRecordCount() const { return static_cast<int>(m_rows.size()); }
    // The value of a kept record's field; NULL for a number out of range.
    const TUniCell& RecordCell(int recNo, int index) const;
    // Reads up to `rows` further records from the result without moving the
    // current one; false once the result is read to its end.
    bool FetchMore(int rows);
    bool AllFetched() const { return !m_result; }
    void FetchAll();
    // The records read so far become the whole result and the cursor is
    // closed: the driver closed it (the end of a transaction did), or the
    // reading was stopped.
    void EndResult();
    // Whether the result ended before its last row was read (EndResult):
    // the records kept are not all of it.
    bool EndedEarly() const { return m_endedEarly; }

    // ---- Opening again ------------------------------------------------------
    // What an open data set holds: its fields, the records read with their
    // cached edits, and the cursor in which the rest of the result waits.
    class TOpenState;
    struct TOpenStateDeleter {
        void operator()(TOpenState* state) const;
    };
    using TSetAside = std::unique_ptr<TOpenState, TOpenStateDeleter>;
    // Takes what the data set holds out of it: it is closed then, and opens
    // again on a cursor of its own while the one taken stays open. Nothing
    // is sent to the server. So a reopening that fails or is stopped can
    // give back what was shown before (Restore), read on where it was.
    // None when the data set is not open.
    TSetAside SetAside();
    // Makes what was set aside the data set's again, as it was taken; what
    // the data set holds now is closed first.
    void Restore(TSetAside state);

    // ---- Cached updates ------------------------------------------------------
    bool CachedUpdates() const { return m_cachedUpdates; }
    void SetCachedUpdates(bool value) { m_cachedUpdates = value; }
    // Whether records may be inserted and deleted, and a field's values
    // changed: never in the base, which cannot write edits anywhere.
    virtual bool CanModify() const { return false; }
    virtual bool CanModifyField(int index) const { return false; }
    // A field's value of a kept record; a null text is NULL. Raises when
    // the field cannot be modified. A value equal to the field's (NULL to
    // NULL, the same text) changes nothing and marks nothing: false.
    bool SetFieldValue(int recNo, int index, const QString& value);
    // A new record of NULLs before record `recNo` (KeptRecordCount() + 1
    // appends); it becomes the current one.
    void InsertRecord(int recNo);
    void DeleteRecord(int recNo);
    TUpdateStatus UpdateStatus(int recNo) const;
    // Whether the data set holds edits not yet written.
    bool UpdatesPending() const;

    // ---- For TUniField and TUniConnection ---------------------------------
    const TUniCell& CurrentCell(int index) const;
    void ConnectionClosing();   // the connection is about to disconnect
    void ConnectionDestroyed(); // the connection is gone

protected:
    // Starts reading the result open on `statement` (an SQLHSTMT): fields,
    // then the first row. When reading the first row fails, the data set is
    // closed again.
    void OpenResult(void* statement);
    // The subclass's share of what SetAside takes: what the cursor needs
    // (its statement). None (as here): the cursor cannot be kept aside, so
    // it is closed and the records read are the whole result when restored.
    struct TOwnState {
        virtual ~TOwnState() = default;
    };
    virtual std::unique_ptr<TOwnState> SetAsideOwn() { return nullptr; }
    virtual void RestoreOwn(std::unique_ptr<TOwnState>) {}
    // Frees what the subclass holds of the connection (statements).
    virtual void ReleaseStatements() {}
    // Called by Close before the rows go: the subclass closes its cursor.
    virtual void CloseCursor() {}
    TUniConnection& CheckedConnection() const;
    // What a subclass reads of the result it opened.
    bool DescribeBase() const { return m_cachedUpdates; }

    // ---- For the subclass that writes the cached edits ----------------------
    const TUniRow& KeptRow(int recNo) const { return m_rows[recNo - 1]; }
    // The values as read of a modified record.
    const TUniRow& OriginalRow(int recNo) const;
    // The fields given a value since the record was read or inserted.
    QBitArray ChangedFields(int recNo) const;
    // The values as read of every deleted record, in the order deleted.
    const std::vector<TUniRow>& DeletedRecords() const { return m_deleted; }
    // After the edits were written: every record counts as read as it is
    // now, and inserted records that were never given a value are gone.
    void CommitUpdates();

private:
    struct TRecordState {
        TUpdateStatus Status = usUnmodified;
        TUniRow Original; // of a modified record
        QBitArray Changed;
    };
    // The state of kept record `index` (0-based), made on first use.
    TRecordState& StateAt(int index);
    void CheckKept(int recNo) const;
    void CheckCachedUpdates() const;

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

    bool m_endedEarly = false;

    bool m_cachedUpdates = false;
    // Parallel to m_rows up to the last record edited (the rest unmodified).
    std::vector<TRecordState> m_states;
    std::vector<TUniRow> m_deleted;
};
