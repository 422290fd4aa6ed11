#include "database/sql/USqlCreator.h"

#include "core/log/ULog.h"
#include "core/text/UMathUtil.h"
#include "core/text/UStringUtil.h"
#include "database/dialect/UDBHelper.h"
#include "database/dialect/UDBUtil.h"
#include "database/dictionary/UTableStruct.h"
#include "platform/Exception.h"
#include "platform/cli/SqlScanner.h"

namespace {

constexpr int ParamNameLength = 30;
constexpr int ParamNameRoom = 4;
const QString SqlTarget = QStringLiteral("SQL");

// Characters a date format of a date function may hold: the format
// elements, blanks and the separators of the formats. Anything else (a parenthesis, a
// line break, a comment) has no place in a format and is refused rather
// than written into the statement.
bool IsDateFormatCharacter(QChar c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return true;
    return QStringView(u" -_/.,:;'").contains(c);
}

void CheckDateFormat(const QString& column, const QString& format)
{
    for (const QChar c : format) {
        if (!IsDateFormatCharacter(c))
            throw Exception(QStringLiteral("The date format of column ") + column + QStringLiteral(" is not valid: ") +
                            format);
    }
}

// The characters of a parameter name after the colon, as the SQL scanner
// takes them.
bool IsParamNameCharacter(QChar c, bool first)
{
    if (c.isLetterOrNumber() || c == u'_')
        return true;
    return !first && (c == u'$' || c == u'#');
}

// Plain SQL stretches of a text (outside literals, delimited identifiers
// and comments): [start, end) and whether it is plain SQL.
struct TStretch {
    qsizetype Start;
    qsizetype End;
    bool Code;
};

std::vector<TStretch> SqlStretches(const QString& sql)
{
    std::vector<TStretch> stretches;
    ScanSql(
        sql,
        [&](qsizetype start, qsizetype length) {
            stretches.push_back({start, start + length, true});
        },
        [&](qsizetype start, qsizetype length) {
            stretches.push_back({start, start + length, false});
        });
    return stretches;
}

// '"ID" and "Id" both', '"ID", "Id" and "iD" all': the columns a key
// matches alike, each as the catalog names it.
QString AlikeColumns(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << u'"' + name + u'"';
    const QString last = quoted.takeLast();
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last +
           (names.size() == 2 ? QStringLiteral(" both") : QStringLiteral(" all"));
}

} // namespace

TSqlCreator::TSqlCreator() : m_numberParser(std::make_unique<TNumberFormatParser>()) {}

TSqlCreator::~TSqlCreator() = default;

void TSqlCreator::SetTableStruct(TTableStruct* tableStruct)
{
    m_tableStruct = tableStruct;
    m_dbHelper = tableStruct ? NewKindDBHelper(tableStruct->DBType()) : nullptr;
}

TTableStruct& TSqlCreator::Struct() const
{
    if (!m_tableStruct)
        throw Exception(QStringLiteral("TSqlCreator: the table structure is not set."));
    return *m_tableStruct;
}

TDBHelper& TSqlCreator::DBHelper() const
{
    if (!m_dbHelper)
        throw Exception(QStringLiteral("TSqlCreator: the table structure is not set."));
    return *m_dbHelper;
}

void TSqlCreator::SetFieldTypes(const QHash<QString, TFieldType>& fieldTypes)
{
    m_numericFromFieldTypes.Clear();
    m_numericFromFieldTypes.CaseSensitive = true;
    for (auto it = fieldTypes.cbegin(); it != fieldTypes.cend(); ++it) {
        if (IsNumericFieldType(it.value()))
            m_numericFromFieldTypes.Add(it.key());
    }
}

void TSqlCreator::ReadSourceSample(const TSampleRows& rows)
{
    // The structure's date formats and numeric sample columns are what the
    // next GetSql classifies the columns by.
    Struct().ReadSourceSampleForNToN(rows);
}

QString TSqlCreator::GetDBType() const
{
    return Struct().DBType();
}

QString TSqlCreator::GetLoadType() const
{
    return Struct().LoadType;
}

QString TSqlCreator::GetUpdateKey() const
{
    return Struct().UpdateKey;
}

QString TSqlCreator::GetQualifiedTableName() const
{
    return DBHelper().GetQualifiedName(Struct().SchemaName, Struct().TableName);
}

QString TSqlCreator::GetDeleteSql() const
{
    return QStringLiteral("delete from ") + GetQualifiedTableName();
}

// ---- Preparation -------------------------------------------------------------

void TSqlCreator::Prepare()
{
    TTableStruct& table = Struct();
    table.DateFormatParser().ClearLocaleFormatCache();
    m_columns.clear();
    m_columns.reserve(table.FieldNames.Count());
    for (const QString& name : table.FieldNames) {
        TColumn column;
        column.Name = name;
        column.FieldType = table.FieldTypes.value(name, ftUnknown);
        // Exactly: the names are the catalog's.
        column.DateFormat = table.DateFormats.Values(name, Qt::CaseSensitive);
        const int nullIf = table.NullIfs.IndexOfName(name, Qt::CaseSensitive);
        column.HasNullIf = nullIf >= 0;
        if (column.HasNullIf)
            column.NullIf = table.NullIfs.ValueFromIndex(nullIf).toUpper();
        m_columns.push_back(column);
    }
    BuildParamNames();
    ClassifyColumns();

    // The value expressions.
    for (TColumn& column : m_columns) {
        bool dateFunction = false;
        column.Expression = ValueExpression(column, column.ParamName, dateFunction);
        column.DateFunction = dateFunction;
    }
}

QString TSqlCreator::ValueExpression(const TColumn& column, const QString& paramName, bool& dateFunction) const
{
    const QString columnType = Struct().FieldDBTypes.Values(column.Name, Qt::CaseSensitive);
    const QString plainMarker =
        columnType.isEmpty() ? u':' + paramName : m_dbHelper->GetParamMarker(paramName, columnType);
    dateFunction = false;
    if (column.Class == TColumnClass::Lob)
        return columnType.isEmpty() ? u':' + paramName : m_dbHelper->GetLobParamMarker(paramName, columnType);
    if (column.Class != TColumnClass::Date)
        return plainMarker;
    const QString expression = DateExpression(column, paramName, plainMarker, columnType);
    dateFunction = expression != plainMarker;
    return expression;
}

void TSqlCreator::BuildParamNames()
{
    QStringList names;
    m_columnByParam.clear();
    for (int i = 0; i < static_cast<int>(m_columns.size()); ++i) {
        QString name = MakeParamName(m_columns[i].Name);
        while (names.contains(name, Qt::CaseInsensitive))
            name = MakeUniqueName(name, ParamNameLength, ParamNameRoom);
        names.append(name);
        m_columns[i].ParamName = name;
        m_columnByParam.insert(name, i);
    }
}

void TSqlCreator::ClassifyColumns()
{
    const TTableStruct& table = Struct();
    if (!table.FieldTypes.isEmpty()) {
        for (TColumn& column : m_columns) {
            if (IsDateTimeFieldType(column.FieldType))
                column.Class = TColumnClass::Date;
            else if (IsNumericFieldType(column.FieldType))
                column.Class = TColumnClass::Numeric;
            else if (IsLobFieldType(column.FieldType))
                column.Class = TColumnClass::Lob;
        }
        return;
    }
    const TStringList& numeric =
        m_numericFromFieldTypes.IsEmpty() ? table.NumericSampleFields : m_numericFromFieldTypes;
    for (TColumn& column : m_columns) {
        if (table.DateFormats.IndexOfName(column.Name, Qt::CaseSensitive) >= 0)
            column.Class = TColumnClass::Date;
        else if (numeric.IndexOf(column.Name, Qt::CaseSensitive) >= 0)
            column.Class = TColumnClass::Numeric;
    }
}

QString TSqlCreator::DateExpression(const TColumn& column, const QString& paramName, const QString& marker,
                                    const QString& columnType) const
{
    if (!m_dbHelper->NeedsDateFunction())
        return marker;
    const TTableStruct& table = Struct();
    const TFieldType fieldType = table.FieldTypes.isEmpty() ? ftDateTime : column.FieldType;
    const QString format = table.DateFormatParser().GetFunctionFormat(column.DateFormat);
    if (format.trimmed().isEmpty() || format.compare(TTableStruct::AutoDetectDateFormat, Qt::CaseInsensitive) == 0)
        return marker;
    CheckDateFormat(column.Name, format);
    const QString locale = m_dbHelper->GetStringToDateLocale();
    QString text = m_dbHelper->GetStringToDateFunction(fieldType) + QStringLiteral("(:") + paramName +
                   QStringLiteral(",'") + m_dbHelper->EscapeQuotes(format) + u'\'' +
                   (locale.isEmpty() ? QString() : QStringLiteral(",'") + m_dbHelper->EscapeQuotes(locale) + u'\'') +
                   u')';
    if (columnType.contains(u"WITH TIME ZONE")) {
        const qsizetype at = text.indexOf(u"to_timestamp(");
        if (at >= 0)
            text.replace(at, 13, QStringLiteral("to_timestamp_tz("));
    }
    return text;
}

// ---- Statements ----------------------------------------------------------------

QString TSqlCreator::GetSql()
{
    Prepare();
    const QString loadType = GetLoadType().toLower();
    if (loadType == u"update")
        return GetUpdateSql();
    if (loadType == u"upsert")
        return GetUpsertSql();
    return GetInsertSql();
}

int TSqlCreator::UpdateKeyPosition() const
{
    // Exactly as chosen: " ID" and "ID" are two columns, so a key is never
    // trimmed before it is looked up.
    const QString key = GetUpdateKey();
    if (key.isEmpty())
        throw Exception(QStringLiteral("Please check Update Key: no update key is set for the load type ") +
                        GetLoadType() + u'.');
    // The column of exactly the key's name: ID and id are two columns. Only
    // a key no column has exactly (one typed by hand) matches without regard
    // to case, and only when one column so matches: keyed on either of two
    // the statement would find the other's rows.
    QStringList names;
    for (const TColumn& column : m_columns)
        names << column.Name;
    // The table's columns too: a key that names a column left out of the
    // written ones exactly is that column, not a written one of another
    // case, and one that two columns of the table match names neither.
    QStringList columns = names;
    for (const QString& name : Struct().AllFieldNames) {
        if (!columns.contains(name))
            columns << name;
    }
    QStringList alike;
    const int column = IndexOfExactOrOnlyAlike(columns, key, &alike);
    if (alike.size() > 1)
        throw Exception(QStringLiteral("Please check Update Key: ") + key +
                        QStringLiteral(" is not one of the written columns; the columns ") + AlikeColumns(alike) +
                        QStringLiteral(" match it without regard to case."));
    if (column >= 0 && column < names.size())
        return column;
    throw Exception(QStringLiteral("Please check Update Key: ") + key +
                    QStringLiteral(" is not one of the written columns."));
}

QString TSqlCreator::GetInsertSql() const
{
    QStringList names;
    QStringList values;
    for (const TColumn& column : m_columns) {
        names.append(m_dbHelper->QuoteName(column.Name));
        values.append(column.Expression);
    }
    return QStringLiteral("insert into ") + GetQualifiedTableName() + QStringLiteral(" (") + names.join(u',') +
           QStringLiteral(") \r\n  values (") + values.join(u',') + QStringLiteral(") ");
}

QString TSqlCreator::GetRowParamName(int row, int column) const
{
    // Column parameters begin with "p_": a row's prefix makes them unique
    // across rows without meeting another column's name.
    return u'r' + QString::number(row) + u'_' + m_columns.at(column).ParamName;
}

QString TSqlCreator::GetInsertRowsSql(int rows) const
{
    QStringList names;
    for (const TColumn& column : m_columns)
        names.append(m_dbHelper->QuoteName(column.Name));
    QString sql = QStringLiteral("insert into ") + GetQualifiedTableName() + QStringLiteral(" (") + names.join(u',') +
                  QStringLiteral(") values ");
    bool dateFunction = false;
    for (int row = 0; row < rows; ++row) {
        sql += row == 0 ? QStringLiteral("(") : QStringLiteral(",(");
        for (int i = 0; i < static_cast<int>(m_columns.size()); ++i) {
            if (i > 0)
                sql += u',';
            sql += ValueExpression(m_columns[i], GetRowParamName(row, i), dateFunction);
        }
        sql += u')';
    }
    return sql;
}

QString TSqlCreator::GetUpdateSql() const
{
    const int key = UpdateKeyPosition();
    QString setList;
    for (int i = 0; i < static_cast<int>(m_columns.size()); ++i) {
        if (i == key || m_columns[i].Name == m_columns[key].Name)
            continue;
        setList += m_dbHelper->QuoteName(m_columns[i].Name) + u'=' + m_columns[i].Expression + u',';
    }
    if (setList.endsWith(u','))
        setList.chop(1);
    const TColumn& keyColumn = m_columns[key];
    return QStringLiteral("update ") + GetQualifiedTableName() + QStringLiteral(" set ") + setList +
           QStringLiteral("\r\nwhere ") + m_dbHelper->QuoteName(keyColumn.Name) + u'=' + keyColumn.Expression + u' ';
}

QString TSqlCreator::GetUpsertSql() const
{
    // The key as the written column names it (a key typed by hand may
    // differ in case; DB2 keeps the case of delimited names).
    const QString key = m_columns[UpdateKeyPosition()].Name;
    QStringList names;
    QStringList values;
    for (const TColumn& column : m_columns) {
        names.append(column.Name);
        const QString columnType = Struct().FieldDBTypes.Values(column.Name, Qt::CaseSensitive);
        values.append(m_dbHelper->GetUpsertValue(column.Expression, columnType, column.FieldType));
    }
    return m_dbHelper->GetUpsertSql(Struct().SchemaName, Struct().TableName, key, names, values);
}

// ---- Per column ----------------------------------------------------------------

QString TSqlCreator::GetParamName(int column) const
{
    return m_columns.at(column).ParamName;
}

TFieldType TSqlCreator::GetFieldType(int column) const
{
    return m_columns.at(column).FieldType;
}

bool TSqlCreator::HasLobColumns() const
{
    for (const TColumn& column : m_columns) {
        if (column.Class == TColumnClass::Lob)
            return true;
    }
    return false;
}

bool TSqlCreator::IsDateColumn(int column) const
{
    return m_columns.at(column).Class == TColumnClass::Date;
}

bool TSqlCreator::IsNumericColumn(int column) const
{
    return m_columns.at(column).Class == TColumnClass::Numeric;
}

bool TSqlCreator::UsesDateFunction(int column) const
{
    return m_columns.at(column).DateFunction;
}

bool TSqlCreator::IsNullValue(const QString& columnName, const QString& value) const
{
    const TStringList& nullIfs = Struct().NullIfs;
    const int entry = nullIfs.IndexOfName(columnName, Qt::CaseSensitive);
    return entry >= 0 && value.toUpper() == nullIfs.ValueFromIndex(entry).toUpper();
}

bool TSqlCreator::IsNullValue(int column, const QString& value) const
{
    const TColumn& c = m_columns.at(column);
    return c.HasNullIf && value.toUpper() == c.NullIf;
}

bool TSqlCreator::IsNullLike(const QString& value)
{
    // Values from a database are ordinary dates, 1900-01-01 and 1899-12-30
    // included; only the zero dates that no date column can hold stand for
    // NULL.
    // Every date of every row comes here: "N/A" in any case is compared
    // without upper-casing the whole text first.
    const bool notApplicable = value.size() == 3 && (value[0] == u'N' || value[0] == u'n') && value[1] == u'/' &&
                               (value[2] == u'A' || value[2] == u'a');
    return value.isEmpty() || value == u"null" || notApplicable || value == u"0000-00-00 00:00:00.0" ||
           value == u"00-00-0000" || value == u"0/0/0 0:0:0.0";
}

QString TSqlCreator::FormatDateValue(const QString& columnName, const QString& value)
{
    return Struct().DateFormatParser().ParseDate(value, Struct().DateFormats.Values(columnName, Qt::CaseSensitive));
}

QString TSqlCreator::FormatDateValue(int column, const QString& value)
{
    return Struct().DateFormatParser().ParseDate(value, m_columns.at(column).DateFormat);
}

QString TSqlCreator::ParseNumber(int column, const QString& value, const QString& target)
{
    TColumn& c = m_columns.at(column);
    if (c.NumberFormat == nfUndefined) {
        c.NumberFormat = m_numberParser->Detect(value);
        LogDebug(QStringLiteral("In TSqlCreator.ParseNumber, ") + c.Name + QStringLiteral(" => ") +
                 NumberFormatName(c.NumberFormat));
    }
    return m_numberParser->Normalize(value, c.NumberFormat, target);
}

// ---- SQL file output -------------------------------------------------------------

QString TSqlCreator::CheckedNumberText(int column, const QString& value)
{
    // Written into the statement as it stands, so it must be a number and
    // nothing else; it never passes through a floating-point number, so
    // every digit of a BIGINT or DECIMAL stays.
    const QString number = ParseNumber(column, value, SqlTarget).trimmed();
    if (!IsDecimalNumberText(number))
        throw Exception(u'\'' + number + QStringLiteral("' is not a valid floating point value"));
    return number;
}

TSqlCreator::TLiteral TSqlCreator::Literal(int column, const QString& value)
{
    const TColumn& c = m_columns.at(column);
    if (value.isNull() || IsNullValue(column, value))
        return {QStringLiteral("null"), c.DateFunction};
    if (IsBinaryLobFieldType(c.FieldType) || c.FieldType == ftBytes) {
        // The readers give binary values as hex text; DB2 stores the bytes
        // of its hexadecimal binary literal (a quoted text would be refused
        // by a BLOB and kept as hex characters elsewhere).
        const QString hex = value.trimmed().toUpper();
        bool ok = false;
        HexToBytes(hex, &ok);
        if (!ok)
            throw Exception(QStringLiteral("The value of a binary column must be hexadecimal digits, two a byte."));
        const QString literal = QStringLiteral("BX'") + hex + u'\'';
        const bool blob = IsBinaryLobFieldType(c.FieldType) && c.FieldType != ftVarBytes;
        return {blob ? QStringLiteral("BLOB(") + literal + u')' : literal};
    }

    QString cleaned = value;
    cleaned.replace(QStringLiteral("'&"), QStringLiteral("&"));
    cleaned.replace(u'\r', u' ');
    cleaned.replace(u'\n', u' ');
    const QString test = cleaned.toLower().trimmed();
    auto quoted = [this](const QString& text) { return u'\'' + m_dbHelper->EscapeQuotes(text) + u'\''; };

    if (c.Class == TColumnClass::Date) {
        if (IsNullLike(test))
            return {QStringLiteral("null"), c.DateFunction};
        return {quoted(FormatDateValue(column, cleaned))};
    }
    if (c.FieldType == ftBoolean) {
        if (cleaned.isEmpty())
            return {QStringLiteral("null")};
        const QString number = ParseNumber(column, cleaned, SqlTarget).trimmed();
        bool ok = false;
        const qint64 flag = number.toLongLong(&ok);
        if (!ok)
            throw Exception(u'\'' + number + QStringLiteral("' is not a valid integer value"));
        if (!GetDBType().toLower().contains(u"postgres"))
            return {QString::number(flag)};
        return {flag != 0 ? QStringLiteral("True") : QStringLiteral("False")};
    }
    if (c.Class == TColumnClass::Numeric) {
        // "(1,234.50)" is taken as 1,234.50.
        QString number = cleaned.trimmed();
        if (number.contains(u'('))
            number = TextBetween(number, QStringLiteral("("), QStringLiteral(")"));
        // The database writer's list (IsNullNumberText, UUniDBWriter.cpp) differs on purpose.
        static const QStringList nullTexts = {QStringLiteral("null"), QStringLiteral("n/a"), QStringLiteral("na"),
                                              QStringLiteral("nan"),  QStringLiteral("-"),   QStringLiteral("--")};
        if (number.trimmed().isEmpty() || nullTexts.contains(number.trimmed().toLower()))
            return {QStringLiteral("null")};
        return {CheckedNumberText(column, number)};
    }
    // A text "null" from a database is a text, not NULL.
    return {quoted(cleaned)};
}

QString TSqlCreator::ReplaceParamsWithValues(const QString& sql, const QStringList& values)
{
    QString result;
    result.reserve(sql.size() + sql.size() / 2);
    qsizetype pos = 0; // everything of `sql` before it is done
    for (const TStretch& stretch : SqlStretches(sql)) {
        if (stretch.End <= pos)
            continue;
        if (!stretch.Code) {
            result += QStringView(sql).mid(pos, stretch.End - pos);
            pos = stretch.End;
            continue;
        }
        pos = qMax(pos, stretch.Start);
        while (pos < stretch.End) {
            const qsizetype colon = sql.indexOf(u':', pos);
            if (colon < 0 || colon + 1 >= stretch.End || !IsParamNameCharacter(sql[colon + 1], true)) {
                // No marker here; "::" (a cast) is passed over whole.
                qsizetype to = colon < 0 || colon + 1 >= stretch.End ? stretch.End : colon + 1;
                if (to < stretch.End && sql[to] == u':')
                    ++to;
                result += QStringView(sql).mid(pos, to - pos);
                pos = to;
                continue;
            }
            qsizetype end = colon + 2;
            while (end < stretch.End && IsParamNameCharacter(sql[end], false))
                ++end;
            result += QStringView(sql).mid(pos, colon - pos);
            pos = end;
            const auto found = m_columnByParam.constFind(sql.mid(colon + 1, end - colon - 1));
            if (found == m_columnByParam.cend()) {
                result += QStringView(sql).mid(colon, end - colon);
                continue;
            }
            const int column = found.value();
            const TLiteral literal = Literal(column, column < values.size() ? values[column] : QString());
            const TColumn& c = m_columns[column];
            const qsizetype markerInExpression = c.Expression.indexOf(u':' + c.ParamName);
            const qsizetype expressionStart = colon - markerInExpression;
            if (literal.ReplacesExpression && markerInExpression > 0 && expressionStart >= 0 &&
                QStringView(sql).mid(expressionStart, c.Expression.size()) == c.Expression &&
                result.endsWith(QStringView(c.Expression).left(markerInExpression))) {
                // The whole date function call becomes the NULL.
                result.chop(markerInExpression);
                result += literal.Text;
                pos = expressionStart + c.Expression.size();
                break;
            }
            result += literal.Text;
        }
    }
    if (pos < sql.size())
        result += QStringView(sql).mid(pos);
    return result;
}

// ---- Helpers ---------------------------------------------------------------------

QString MakeUniqueName(const QString& name, int maxLength, int room)
{
    const int keep = maxLength - room;
    if (name.size() <= keep)
        return name + QStringLiteral("_1");
    const QString head = name.left(keep);
    const QString tail = name.mid(keep);
    if (tail.startsWith(u'_')) {
        bool ok = false;
        const int n = tail.mid(1).toInt(&ok);
        if (ok)
            return head + u'_' + QString::number(n + 1);
    }
    return head + QStringLiteral("_1");
}

int IndexOfString(const QString& text, const TStringList& list)
{
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (list[i] == text)
            return i;
    }
    return -1;
}

void DequoteStrings(TStringList& list, QChar quote)
{
    for (int i = 0; i < list.Count(); ++i)
        list[i] = DequoteText(list[i], quote);
}
