#pragma once

#include "core/formats/UNumberFormatParser.h"
#include "core/protocols/USampleRows.h"
#include "core/rtti/UObject.h"
#include "core/text/UStringList.h"
#include "platform/cli/FieldType.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDBHelper;
class TTableStruct;

// The statements with which a copy writes rows into its target table, one
// text per item, with one named parameter per written column:
//
//   load type          statement per row
//   "Append"/"Replace" INSERT of every written column ("Replace": the writer
//                      runs GetDeleteSql once before the first row)
//   "Update"           UPDATE of every written column but the update key,
//                      WHERE the key column equals the row's key value
//   "Upsert"           the dialect's upsert (DB2: MERGE on the update key)
//
// The database writer prepares GetSql once and binds each row's values;
// IsNullValue, IsNullLike, FormatDateValue and ParseNumber tell it how.
// The SQL file writer turns the same text into one statement of literal
// values per row (ReplaceParamsWithValues).
//
// Parameters are "p_" + the cleaned column name + "_0", at most 30
// characters, made unique without regard to case ("A B" and "A_B" give
// p_A_B_0 and p_A_B_0_1). Date columns with a date format are written
// through the dialect's date function, TIMESTAMP_FORMAT(:p,'format','en_US')
// on DB2; the format reaches the SQL only as a checked, escaped literal.
//
// Calling order: SetTableStruct, then GetSql (which builds the parameter
// names, column classes and number formats), then the per-column
// operations. Update and Upsert need an update key among the written
// columns: GetSql raises "Please check Update Key: " + key otherwise, so no
// statement can update every row.
class TSqlCreator : public TObject {
    LVX_CLASS(TSqlCreator)
public:
    TSqlCreator();
    ~TSqlCreator() override;
    TSqlCreator(const TSqlCreator&) = delete;
    TSqlCreator& operator=(const TSqlCreator&) = delete;

    // The structure (not owned); makes the dialect of its database kind.
    void SetTableStruct(TTableStruct* tableStruct);
    TTableStruct* TableStruct() const { return m_tableStruct; }
    // The dialect of the structure's kind; raises before SetTableStruct.
    TDBHelper& DBHelper() const;
    // The source's field types: their numeric columns stand in for the
    // structure's numeric sample columns when the structure has no types.
    void SetFieldTypes(const QHash<QString, TFieldType>& fieldTypes);
    // The SQL file writer's sample: date and numeric columns of the structure.
    void ReadSourceSample(const TSampleRows& rows);

    // The statement of the load type (compared in lower case; anything but
    // "update" and "upsert" gives the INSERT).
    QString GetSql();
    // The INSERT of GetSql for `rows` rows in one statement, valid after
    // GetSql: the same columns and value expressions, with the parameters
    // of each row named GetRowParamName.
    QString GetInsertRowsSql(int rows) const;
    QString GetRowParamName(int row, int column) const;
    // "delete from " + the qualified table name.
    QString GetDeleteSql() const;
    QString GetDBType() const;
    QString GetLoadType() const;
    QString GetUpdateKey() const;
    QString GetQualifiedTableName() const;

    // ---- Per written column, valid after GetSql ------------------------------
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    QString GetParamName(int column) const;
    // The column's type in the structure, ftUnknown when it has none.
    TFieldType GetFieldType(int column) const;
    bool HasLobColumns() const;
    bool IsDateColumn(int column) const;
    bool IsNumericColumn(int column) const;
    // The column's value goes through the dialect's date function, so its
    // parameter takes the date as text.
    bool UsesDateFunction(int column) const;

    // The value equals the column's NULLIF text (both upper-cased).
    bool IsNullValue(const QString& columnName, const QString& value) const;
    bool IsNullValue(int column, const QString& value) const;
    // Values a date column takes as NULL: empty, "null", "N/A" (any case)
    // and the zero dates no DB2 column can hold ("0000-00-00 00:00:00.0",
    // "00-00-0000", "0/0/0 0:0:0.0"). 1900-01-01 and 1899-12-30 are dates.
    static bool IsNullLike(const QString& value);
    // The text bound for a date value: the structure's parser with the
    // column's date format as stored.
    QString FormatDateValue(const QString& columnName, const QString& value);
    QString FormatDateValue(int column, const QString& value);
    // The number text in the plain form ("." as the point, no group
    // separators); the column's number format is detected from its first
    // value after GetSql and kept for the rest.
    QString ParseNumber(int column, const QString& value, const QString& target);

    // ---- SQL file output --------------------------------------------------------
    // The statement with every parameter replaced by the literal of its
    // column's value (values by column position; a null QString is NULL),
    // in one pass over the text, so no value is ever substituted into
    // again. A date column whose value reads as NULL loses its whole date
    // function call for "null". A value that is not a number in a numeric
    // column raises.
    virtual QString ReplaceParamsWithValues(const QString& sql, const QStringList& values);

private:
    enum class TColumnClass { Other, Date, Numeric, Lob };
    struct TColumn {
        QString Name;
        QString ParamName;
        QString Expression; // what stands for the value in the statement
        QString DateFormat; // the structure's entry, as stored
        QString NullIf;     // upper-cased
        bool HasNullIf = false;
        TFieldType FieldType = ftUnknown;
        TColumnClass Class = TColumnClass::Other;
        bool DateFunction = false;
        TNumberFormat NumberFormat = nfUndefined;
    };
    struct TLiteral {
        QString Text;
        bool ReplacesExpression = false; // stands for the whole date function call
    };

    TTableStruct& Struct() const;
    void Prepare();
    void BuildParamNames();
    void ClassifyColumns();
    QString DateExpression(const TColumn& column, const QString& paramName, const QString& marker,
                           const QString& columnType) const;
    // What stands for the column's value with the parameter of that name.
    QString ValueExpression(const TColumn& column, const QString& paramName, bool& dateFunction) const;
    // The written column of exactly the update key's name, else the one
    // equal to it without regard to case; raises when there is none, when
    // the key names a column of the table that is not written, and, naming
    // them, when two or more columns of the table equal it so.
    int UpdateKeyPosition() const;
    QString GetInsertSql() const;
    QString GetUpdateSql() const;
    QString GetUpsertSql() const;
    TLiteral Literal(int column, const QString& value);
    QString CheckedNumberText(int column, const QString& value);

    TTableStruct* m_tableStruct = nullptr;
    std::unique_ptr<TDBHelper> m_dbHelper;
    std::vector<TColumn> m_columns;
    QHash<QString, int> m_columnByParam;
    TStringList m_numericFromFieldTypes;
    std::unique_ptr<TNumberFormatParser> m_numberParser;
};

// A name made unique within `maxLength` characters: names longer than
// maxLength - room keep that many characters and end in "_" + (n + 1) when
// the rest is "_" + n, else in "_1"; shorter names gain "_1".
QString MakeUniqueName(const QString& name, int maxLength, int room);
// The position of the last item equal to the text (with case), or -1.
int IndexOfString(const QString& text, const TStringList& list);
// Every item through DequoteText with the quote character.
void DequoteStrings(TStringList& list, QChar quote);
