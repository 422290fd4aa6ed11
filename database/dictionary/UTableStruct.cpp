/*
 * Holds the per-column settings of one copy item and fills in from sample rows what was left open.
 * A column's position in FieldNames doubles as its index into a sample row, so FieldNames must be
 * set, in source order, before sampling. The parser of the database kind detects a format and
 * turns it into that database's notation, so SetDBType belongs before sampling too. The three
 * sampling methods share these steps but store different results: replaced "auto detect" entries,
 * rebuilt format and number lists, or guessed field types.
 */
#include "database/dictionary/UTableStruct.h"

#include "database/dialect/UDBUtil.h"
#include "database/dialect/UDataTypeUtil.h"
#include "platform/Exception.h"

namespace {

// The parser of a database kind, made by name (TDB2DateFormatParser for
// DB2); the generic parser serves a structure without a kind.
std::unique_ptr<TDateFormatParser> NewDateFormatParserForKind(const QString& kind)
{
    if (kind.isEmpty())
        return TDateFormatParser::New();
    return NewKindDateFormatParser(kind);
}

// A detected format that names a date column: recognised, not a
// spreadsheet serial, and not one of the digit runs that ordinary numbers
// match as easily as dates.
bool IsRealDateFormat(const QString& format)
{
    // A column of 202401 could be months or plain numbers; refusing yyyymm here lets it go on to
    // the callers' number tests.
    const QString upper = format.toUpper();
    return upper != TDateFormatParser::ColumnNotDetected && !upper.contains(u"EXCEL") && format != u"yyyymm" &&
           format != u"yymmdd";
}

int SampleColumnCount(const TSampleRows& rows)
{
    // The first row's width stands for the whole sample.
    return rows.isEmpty() ? 0 : static_cast<int>(rows.first().size());
}

void CheckSampleColumn(const char* operation, const QString& name, int position, const TSampleRows& rows)
{
    const int count = SampleColumnCount(rows);
    // With three sample columns, position 2 passes and position 3 raises. The signed count
    // matters: a first row without columns gives 0 - 1 = -1, so even position 0 raises.
    if (position > count - 1)
        throw Exception(QStringLiteral("TTableStruct.%1, FieldName: %2 FieldIndex: %3 >  Source Column Count: %4 - 1")
                            .arg(QLatin1String(operation), name)
                            .arg(position)
                            .arg(count));
}

} // namespace

const QString TTableStruct::AutoDetectDateFormat = QStringLiteral("auto detect");

TTableStruct::TTableStruct() : m_dateFormatParser(TDateFormatParser::New())
{
    for (TStringList* names :
         {&FieldNames, &AllFieldNames, &FieldDBTypes, &DateFormats, &NullIfs, &NumericSampleFields})
        names->CaseSensitive = true;
}

TTableStruct::~TTableStruct() = default;

void TTableStruct::SetDBType(const QString& kind)
{
    // An unchanged kind keeps its parser, and references from DateFormatParser() stay valid; a
    // changed kind destroys the old parser and ends them.
    if (kind == m_dbType)
        return;
    // Made first, so a kind without a parser leaves the structure as it was.
    auto parser = NewDateFormatParserForKind(kind);
    m_dbType = kind;
    m_dateFormatParser = std::move(parser);
}

void TTableStruct::Clear()
{
    SchemaName.clear();
    TableName.clear();
    UpdateKey.clear();
    FieldNames.Clear();
    AllFieldNames.Clear();
    FieldDBTypes.Clear();
    FieldTypes.clear();
    DateFormats.Clear();
    NullIfs.Clear();
    NumericSampleFields.Clear();
    LoadType = QStringLiteral("Replace");
}

void TTableStruct::SetFieldNames(const TStringList& names)
{
    // The list is emptied before the copy, so names must not be FieldNames itself.
    FieldNames.Clear();
    FieldNames.AddStrings(names);
}

TStringList TTableStruct::GetFieldTypeList() const
{
    TStringList list;
    // A column without a field type is listed as ftUnknown here, while IsDateTimeField raises for
    // it.
    for (const QString& name : FieldNames)
        list.Add(name + list.NameValueSeparator + FieldTypeName(FieldTypes.value(name, ftUnknown)));
    return list;
}

bool TTableStruct::IsDateTimeField(const QString& name) const
{
    const auto it = FieldTypes.constFind(name);
    if (it == FieldTypes.cend())
        throw Exception(QStringLiteral("Item not found"));
    return IsDateTimeFieldType(it.value());
}

bool TTableStruct::HasAutoDetectDateFormat() const
{
    for (int i = 0; i < DateFormats.Count(); ++i)
        if (DateFormats.ValueFromIndex(i).compare(AutoDetectDateFormat, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TTableStruct::ReadSourceSample(const TSampleRows& rows)
{
    // Without rows the "auto detect" entries stay, and HasAutoDetectDateFormat still answers true
    // afterwards.
    if (DateFormats.IsEmpty() || rows.isEmpty())
        return;
    for (int i = 0; i < DateFormats.Count(); ++i) {
        if (DateFormats.ValueFromIndex(i).compare(AutoDetectDateFormat, Qt::CaseInsensitive) != 0)
            continue;
        const QString name = DateFormats.Names(i);
        const int position = FieldNames.IndexOf(name, Qt::CaseSensitive);
        // A format kept for a column that is not written names no sample
        // column.
        if (position < 0)
            continue;
        CheckSampleColumn("ReadSourceSample", name, position, rows);
        // Replaced in place under the same name, so the order of the list and the loop's index
        // hold.
        DateFormats[i] =
            name + DateFormats.NameValueSeparator + m_dateFormatParser->DetectColumnDBFormat(rows, position);
    }
}

void TTableStruct::ReadSourceSampleForNToN(const TSampleRows& rows)
{
    // An empty sample keeps both lists as they were; otherwise they are rebuilt from nothing.
    if (rows.isEmpty())
        return;
    DateFormats.Clear();
    NumericSampleFields.Clear();
    for (const QString& name : FieldNames) {
        const int position = FieldNames.IndexOf(name, Qt::CaseSensitive);
        CheckSampleColumn("ReadSourceSampleForNToN", name, position, rows);
        const QString format = m_dateFormatParser->DetectColumnFormat(rows, position);
        // The date test comes first, so a column enters at most one of the two lists; plain text
        // enters neither.
        if (IsRealDateFormat(format))
            DateFormats.Add(name + DateFormats.NameValueSeparator + m_dateFormatParser->ToDBFormat(format));
        else if (IsNumberColumn(rows, position))
            NumericSampleFields.Add(name);
    }
}

void TTableStruct::ReadSourceSampleForFieldTypes(const TSampleRows& rows)
{
    // Each written column gets ftString before the sample is looked at, so IsDateTimeField finds a
    // type even when there are no rows.
    FieldTypes.clear();
    for (const QString& name : FieldNames)
        FieldTypes.insert(name, ftString);
    if (rows.isEmpty())
        return;
    for (int position = 0; position < FieldNames.Count(); ++position) {
        const QString& name = FieldNames[position];
        CheckSampleColumn("ReadSourceSampleForFieldTypes", name, position, rows);
        FieldTypes.insert(name, GuessFieldType(rows, position));
    }
}

TFieldType TTableStruct::GuessFieldType(const TSampleRows& rows, int position) const
{
    // The order decides when several tests would pass: long text beats all, a date beats a number,
    // and integer is tried before float so that whole numbers get the narrower type.
    if (IsLongTextColumn(rows, position))
        return ftMemo;
    const QString format = m_dateFormatParser->DetectColumnFormat(rows, position);
    // "ff", the mark of fractional seconds, is looked for in the translated format, not in the
    // detected one.
    if (IsRealDateFormat(format))
        return m_dateFormatParser->ToDBFormat(format).contains(u"ff") ? ftTimeStamp : ftDateTime;
    if (IsIntegerColumn(rows, position))
        return ftInteger;
    if (IsFloatColumn(rows, position))
        return ftFloat;
    return ftString;
}
