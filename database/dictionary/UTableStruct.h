#pragma once

#include "core/formats/UDateFormatParser.h"
#include "core/protocols/USampleRows.h"
#include "core/rtti/UObject.h"
#include "core/text/UStringList.h"
#include "platform/cli/FieldType.h"

#include <QHash>
#include <QString>

#include <memory>

// One side of a copy item as the writers need it: the written columns in
// writing order, their column types and field types, the date format and
// the NULL text of each column, the target table, the load type and the
// update key. Options refill it for every item (Clear, then the fields);
// before the first row a sample of source rows fills in what was left to
// detection. Column names come from the catalog, where DB2 keeps delimited
// names case-sensitive ("d" and "D" are two columns): every list and
// FieldTypes find them exactly.
class TTableStruct : public TObject {
    LVX_CLASS(TTableStruct)
public:
    static const QString AutoDetectDateFormat; // "auto detect", any case

    TTableStruct();
    ~TTableStruct() override;
    TTableStruct(const TTableStruct&) = delete;
    TTableStruct& operator=(const TTableStruct&) = delete;

    QString SchemaName;
    QString TableName;
    TStringList FieldNames;    // written columns, in writing order
    TStringList AllFieldNames; // every column of the table or query
    TStringList FieldDBTypes;  // name=column type text
    QHash<QString, TFieldType> FieldTypes;
    TStringList DateFormats;         // name=date format
    TStringList NullIfs;             // name=text standing for NULL
    TStringList NumericSampleFields; // columns whose sample values are all numbers
    QString LoadType;                // "Append", "Replace", "Update" or "Upsert"
    QString UpdateKey;

    // The database kind ("DB2"); empty for a structure without one.
    const QString& DBType() const { return m_dbType; }
    // A new kind replaces the parser by the kind's own, made by name
    // ("UDB2DateFormatParser.TDB2DateFormatParser"; an unregistered kind
    // raises "Can not find class type: " + name); no kind: the generic one.
    void SetDBType(const QString& kind);
    // The parser of DBType, owned by the structure.
    TDateFormatParser& DateFormatParser() const { return *m_dateFormatParser; }

    // Empties the texts, lists and field types and sets LoadType to
    // "Replace"; DBType and the parser stay.
    void Clear();
    void SetFieldNames(const TStringList& names);
    // name=field type name ("ftInteger") of every written column, in order.
    TStringList GetFieldTypeList() const;
    // Whether the column's field type is a date or time type; raises when
    // the column has no field type.
    bool IsDateTimeField(const QString& name) const;
    bool HasAutoDetectDateFormat() const;

    // Database writer: detects the format of every column whose date format
    // is "auto detect".
    void ReadSourceSample(const TSampleRows& rows);
    // SQL file writer: DateFormats and NumericSampleFields from the sample.
    void ReadSourceSampleForNToN(const TSampleRows& rows);
    // File source: the field type of every written column from the sample.
    void ReadSourceSampleForFieldTypes(const TSampleRows& rows);

private:
    TFieldType GuessFieldType(const TSampleRows& rows, int position) const;

    QString m_dbType;
    std::unique_ptr<TDateFormatParser> m_dateFormatParser;
};
