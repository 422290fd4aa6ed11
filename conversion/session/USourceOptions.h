#pragma once

#include "core/protocols/UDataConvertModel.h"
#include "core/protocols/USampleRows.h"
#include "core/text/UStringList.h"

#include <memory>

class TDataReader;
class TPartColumnDataReaderAdapter;
class TTableStruct;

// The names a session file stores for a source's selected columns, and
// what became of them when the session was opened (FieldPairing applies
// and checks them).
struct TStoredColumnNames {
    // In selection order; applied once the session is open, then cleared.
    QStringList Names;
    // Stored names the source did not have when they were applied.
    QStringList Missing;
    // The field map they were missing from: the item's run fails, naming
    // them, while its field map is still that one.
    QString MissingFrom;
    // The source item they were missing from (of similar tables into one,
    // the first: its column choice is the set's).
    QString MissingIn;
};

// One source item (a table or a query): which of its columns are read and
// in what order, its column names and up to 10 sample rows from the last
// sample read, the structure of the selected columns and the reader.
//
// Column numbers are 0-based and kept as decimal texts; the session key
// Columns stores them 1-based, joined by "|". An empty selection means all
// columns.
//
// The table structure and the reader are made by the subclass's
// NewTableStruct and NewDataReader on first use (Initialize), so an object
// made by class name needs no further step.
class TSourceOptions : public TDataConvertModel {
    LVX_CLASS(TSourceOptions)
public:
    static constexpr int SampleRowCount = 10;

    TSourceOptions();
    ~TSourceOptions() override;
    TSourceOptions(const TSourceOptions&) = delete;
    TSourceOptions& operator=(const TSourceOptions&) = delete;

    // "SetType1To1"; a many-item source set sets "SetTypeNTo1" or "SetTypeNToN".
    QString SetType;
    // The columns to read, in reading order.
    TStringList SelectedColumns;
    // Names of all source columns.
    TStringList ColumnNames;
    // The raw values of all columns of up to 10 rows.
    TSampleRows SampleRows;
    // Base name of the source item; file destinations name their file after it.
    QString BaseName;
    // Set by a subclass that stores its columns' names (ReadStoredNames);
    // emptied by each LoadFromFile.
    TStoredColumnNames StoredNames;

    // Makes the table structure and the reader; runs once.
    void Initialize();
    // The reader of the whole source; owned.
    TDataReader& Reader();
    // The structure of the selected columns; owned.
    TTableStruct& TableStruct();

    // --- Virtual operations
    // A plain structure; table sources make a database table structure.
    virtual std::unique_ptr<TTableStruct> NewTableStruct();
    // The reader a run reads: Reader itself when as many columns are
    // selected as the source has (also in another order), else a column
    // selection over it. The wrapper belongs to these options and lives
    // until the next call.
    virtual TDataReader* DataReader();
    virtual std::unique_ptr<TDataReader> NewDataReader() = 0;
    // Gives the reader its full source (table, query).
    virtual void ConfigDataReader() = 0;
    virtual void ConfigDataReaderForSample() { ConfigDataReader(); }
    // The names of the selected columns, in selection order, into the structure.
    virtual void FillTableStruct();
    // Clears the whole selection when an entry is not a column of the
    // source (below 0, beyond the last column, or not a number), so that
    // all columns are read.
    virtual void CheckSelectedColumns();
    virtual bool CanConvertSource() { return true; }
    virtual void BeforePrepareConvert() {}
    virtual void RefreshTableStruct() { FillTableStruct(); }
    virtual QString GetSourceDesc() const = 0;
    virtual QString GetItemName() const = 0;
    // Chooses the source item (many-item sets).
    virtual void SetItemName(const QString& name) = 0;
    virtual void SetParam(const QString& name, const QString& value) = 0;
    virtual QString GetParam(const QString& name) const = 0;

    // --- Option model
    // Columns: the selection 1-based, joined by "|".
    void SaveToFile(const QString& fileName, const QString& section) override;
    // An empty or missing Columns leaves the selection as it is; the stored
    // names are emptied.
    void LoadFromFile(const QString& fileName, const QString& section) override;
    // The selections are equal.
    bool IsSame(const TDataConvertModel& other) const override;
    // Reads the column names and up to 10 sample rows through Reader (not
    // the column selection); the reader's errors pass to the caller.
    void AfterLoad() override;
    // The base description + CR LF + "Source:" + GetSourceDesc.
    QString GetDescription() const override;

    // Before a run of the item: BeforePrepareConvert, AfterLoad,
    // CheckSelectedColumns, all columns when none is selected,
    // FillTableStruct, ConfigDataReader.
    void PrepareConvert();
    int SelectedColumnCount() const { return SelectedColumns.Count(); }
    int OriginColumnCount() const { return ColumnNames.Count(); }
    void SelectAllColumns();
    void ClearSelectedColumns() { SelectedColumns.Clear(); }
    void SelectColumn(int column);
    bool IsColumnSelected(int column) const { return IndexOfSelectedColumn(column) >= 0; }
    // Position of the column in the selection, or -1.
    int IndexOfSelectedColumn(int column) const;
    // Names of the selected columns in selection order; entries that are
    // not columns of the source are passed over.
    TStringList GetSelectedColumnNames() const;
    // Once the copy's reader is open, before a row is written: the columns
    // it gives are, in order, the selected columns of the read the field
    // map was made from. A source whose columns changed since (a query's
    // table made again with its columns in another order) raises, naming
    // each column that differs, rather than fill fields from other columns.
    void CheckReadColumns(TDataReader& reader) const;
    // name=field type name of every column of the structure.
    TStringList GetFieldTypeList();
    // Empties ColumnNames, SampleRows and the structure.
    void ClearSamples();

protected:
    // SelectedFields: the names of the selected columns (one comma-delimited
    // text) beside Columns, their numbers. Once the session is open the
    // names choose the columns, wherever the source has them then
    // (FieldPairing::ApplyStoredColumnNames).
    static void WriteStoredNames(const QString& fileName, const QString& section, const TStringList& names);
    // The names SelectedFields stores, into StoredNames.
    void ReadStoredNames(const QString& fileName, const QString& section);
    // The column names and up to SampleRowCount rows of the open reader
    // into ColumnNames and SampleRows: fewer when it ends first and, with
    // withinRowCount, no more than its row count. The reader stays open; it
    // is closed when reading fails.
    void TakeSample(TDataReader& reader, bool withinRowCount);

private:
    std::unique_ptr<TTableStruct> m_tableStruct;
    std::unique_ptr<TDataReader> m_reader;
    // Declared after the reader, so the column wrapper is freed first.
    std::unique_ptr<TPartColumnDataReaderAdapter> m_columnAdapter;
};
