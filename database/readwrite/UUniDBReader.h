#pragma once

#include "database/readwrite/UDBReader.h"
#include "platform/Exception.h"
#include "platform/cli/FieldType.h"

#include <memory>
#include <vector>

class TDBHelper;
class TUniQuery;
class TUniScript;

// A database reader over the database-access layer. Open runs the SQL as a
// script whose last result set is read forward in a query, 50 rows a fetch,
// without ever holding the whole result; every value becomes text:
// - SQL NULL stays NULL (a null QString), an empty text stays empty;
// - binary values as upper-case hex, two digits a byte (01 AB -> "01AB"),
//   which the database writer turns back into the same bytes;
// - dates, times and time stamps in ISO form with every fraction digit;
// - large objects as text, or with TBlobUnloadOptions.ToSeparateFile into a
//   file of their own whose path is the value (FilteredValue only);
// - everything else as the field's text.
class TUniDBReader : public TDBReader {
    LVX_CLASS(TUniDBReader)
public:
    TUniDBReader();
    ~TUniDBReader() override;

    void Open() override;
    // Opens as Open does but leaves the rows uncounted (RowCount -1): a
    // sample reads only the first rows, and a count runs the statement
    // again, which a query with side effects must not have done for it.
    void OpenForSample() override;
    // A table source opens the dialect's first-rows form of Sql (the change
    // stays in Sql); a query source opens the whole query.
    void OpenFirst(int rowCount) override;
    void Close() override;
    // Moves forward to the row (never back); a move to row 1 from another
    // row raises "Query is not active" on a closed result and "Query is
    // end" on one read to its end.
    void GotoIndex(int rowIndex) override;
    bool HasNext() override;
    void Next() override;
    QString GetColumnName(int columnIndex) override;
    QString GetValue(int columnIndex) override;
    QString FilteredValue(int columnIndex) override;
    // A large object saved to a file of its own is its path there.
    bool FiltersValue(int columnIndex) override;

    void SetFetchRows(int count) override;
    int GetFetchRows() override;
    void CountRecords() override;
    void SetConnection(TUniConnection* connection) override;

    TUniQuery& Query() const { return *m_query; }
    TUniScript& Script() const { return *m_script; }
    // The dialect of the connection's provider; none before SetConnection.
    TDBHelper* DBHelper() const { return m_dbHelper.get(); }

protected:
    // The whole result counted in a query of its own: RowCount, or -1.
    void CountWithCountQuery();

private:
    static std::unique_ptr<TUniQuery> NewQuery();
    // Runs Sql and stands on the first row of its last result.
    void OpenResult();
    // A failure to open, naming the source table (or the query) it hit.
    Exception OpenError(const std::exception& failure) const;
    void FillColumnNames();
    void ReadFieldTypes();
    QString ValueText(int columnIndex, bool lobsToFiles);
    bool SavesToFile(TFieldType type) const;
    QString SaveLobToFile(int columnIndex);

    std::unique_ptr<TUniQuery> m_query;
    std::unique_ptr<TUniScript> m_script;
    std::unique_ptr<TDBHelper> m_dbHelper;
    // The field types of the open result, by column.
    std::vector<TFieldType> m_fieldTypes;
};
