#include "platform/cli/UniStatement.h"

#include "platform/Exception.h"
#include "platform/cli/FieldTypeMap.h"
#include "platform/cli/OdbcApi.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniParams.h"

#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace {

using TKind = TUniValue::TKind;

// How one marker is bound: its ODBC types and the buffer of its values.
struct TBinding {
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN columnSize = 1;
    SQLSMALLINT decimalDigits = 0;
    SQLLEN elementSize = 0;
    QByteArray buffer;
    std::vector<SQLLEN> indicators;
    QIODevice* stream = nullptr; // a value sent in pieces at execution
    // The widest values it was made for (see TValueSizes).
    int maxLength = 1;
    int maxWhole = 1;
    int maxFraction = 0;
    int stampDigits = 0;

    // What the driver was last given for this marker: a binding that has
    // not changed since need not be given again (the driver reads the
    // buffers at each execution).
    struct TBound {
        SQLSMALLINT cType = 0;
        SQLSMALLINT sqlType = 0;
        SQLULEN columnSize = 0;
        SQLSMALLINT decimalDigits = 0;
        SQLLEN elementSize = 0;
        const void* buffer = nullptr;
        const void* indicators = nullptr;
        bool operator==(const TBound&) const = default;
    };
    std::optional<TBound> bound;
    TBound Key() const
    {
        return {cType, sqlType, columnSize, decimalDigits, elementSize, buffer.constData(), indicators.data()};
    }
};

SQLSMALLINT SqlTypeOf(TFieldType type, bool db2)
{
    switch (type) {
    case ftFixedChar: return SQL_CHAR;
    case ftWideString: return SQL_WVARCHAR;
    case ftFixedWideChar: return SQL_WCHAR;
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob: return db2 ? SQL_DB2_CLOB : SQL_LONGVARCHAR;
    case ftWideMemo: return db2 ? SQL_DB2_DBCLOB : SQL_WLONGVARCHAR;
    case ftSmallint:
    case ftShortint:
    case ftByte: return SQL_SMALLINT;
    case ftInteger:
    case ftAutoInc:
    case ftWord: return SQL_INTEGER;
    case ftLargeint:
    case ftLongWord: return SQL_BIGINT;
    case ftBCD:
    case ftFMTBcd: return SQL_DECIMAL;
    case ftFloat:
    case ftCurrency:
    case ftExtended: return SQL_DOUBLE;
    case ftSingle: return SQL_REAL;
    case ftBoolean: return db2 ? SQL_SMALLINT : SQL_BIT;
    case ftDate: return SQL_TYPE_DATE;
    case ftTime: return SQL_TYPE_TIME;
    case ftDateTime:
    case ftTimeStamp:
    case ftOraTimeStamp:
    case ftTimeStampOffset: return SQL_TYPE_TIMESTAMP;
    case ftBytes: return SQL_BINARY;
    case ftVarBytes: return SQL_VARBINARY;
    // Elsewhere VARBINARY: psqlODBC takes a LONGVARBINARY parameter for its
    // own large-object type rather than bytea.
    case ftBlob:
    case ftGraphic:
    case ftOraBlob:
    case ftTypedBinary: return db2 ? SQL_DB2_BLOB : SQL_VARBINARY;
    default: return SQL_VARCHAR;
    }
}

bool IsIntegerSqlType(SQLSMALLINT t)
{
    return t == SQL_SMALLINT || t == SQL_INTEGER || t == SQL_BIGINT || t == SQL_BIT || t == SQL_TINYINT;
}

bool IsNumericSqlType(SQLSMALLINT t)
{
    return IsIntegerSqlType(t) || t == SQL_DECIMAL || t == SQL_NUMERIC || t == SQL_DOUBLE || t == SQL_REAL ||
           t == SQL_FLOAT;
}

bool IsBinarySqlType(SQLSMALLINT t)
{
    return t == SQL_BINARY || t == SQL_VARBINARY || t == SQL_LONGVARBINARY || t == SQL_DB2_BLOB;
}

// Digits before and after the point of a number text ("-12.340" -> 2, 3).
void CountDigits(const QString& text, int& whole, int& fraction)
{
    whole = 0;
    fraction = 0;
    bool afterPoint = false;
    for (QChar c : text) {
        if (c == u'.')
            afterPoint = true;
        else if (c == u'e' || c == u'E')
            break;
        else if (c.isDigit())
            (afterPoint ? fraction : whole)++;
    }
}

// Fraction digits of a time-stamp text ("2024-01-02 10:11:12.050000" -> 6).
int FractionDigits(const QString& text)
{
    const qsizetype dot = text.lastIndexOf(u'.');
    if (dot < 0 || dot < text.lastIndexOf(u':'))
        return 0;
    int digits = 0;
    for (qsizetype i = dot + 1; i < text.size() && text[i].isDigit(); ++i)
        ++digits;
    return digits;
}

// Puts a fixed-size value into a bound buffer; returns its length.
template <class T>
SQLLEN Store(char* at, const T& value)
{
    std::memcpy(at, &value, sizeof value);
    return sizeof value;
}

// The rows of one marker that one execution binds: a window of its
// parameter's values, or a single value given for the marker.
struct TParamRows {
    const TUniParam* param;
    const TUniValue* value;
    int first;
    int count;
    const TUniValue& Values(int row) const { return param ? param->Values(first + row) : *value; }
    QString Name() const { return param ? param->Name() : QStringLiteral("?"); }
    QIODevice* Stream() const { return Values(0).Stream(); }
};

// The field type the values declare: the first row's that has one.
TFieldType DeclaredType(const TParamRows& param)
{
    TFieldType type = ftUnknown;
    for (int r = 0; r < param.count && type == ftUnknown; ++r)
        type = param.Values(r).DataType();
    return type;
}

// The kind of the values that are not NULL; `mixed` when they differ.
TKind CommonKind(const TParamRows& param, bool& mixed)
{
    TKind kind = TKind::Null;
    mixed = false;
    for (int r = 0; r < param.count; ++r) {
        const TKind k = param.Values(r).Kind();
        if (k == TKind::Null)
            continue;
        if (kind != TKind::Null && kind != k)
            mixed = true;
        kind = k;
    }
    return kind;
}

// One C type for all rows: the values' own when they agree, else text.
SQLSMALLINT CTypeFor(TKind kind, bool mixed, SQLSMALLINT sqlType, TFieldType type)
{
    if (!mixed && (kind == TKind::Integer || kind == TKind::Boolean))
        return IsNumericSqlType(sqlType) ? SQL_C_SBIGINT : SQL_C_WCHAR;
    if (!mixed && kind == TKind::Float)
        return IsNumericSqlType(sqlType) && !(sqlType == SQL_DECIMAL) ? SQL_C_DOUBLE : SQL_C_WCHAR;
    if (!mixed && kind == TKind::TimeStamp)
        return sqlType == SQL_TYPE_DATE        ? SQL_C_TYPE_DATE
               : sqlType == SQL_TYPE_TIME      ? SQL_C_TYPE_TIME
               : sqlType == SQL_TYPE_TIMESTAMP ? SQL_C_TYPE_TIMESTAMP
                                               : SQL_C_WCHAR;
    if (!mixed && kind == TKind::Bytes && (IsBinarySqlType(sqlType) || type == ftUnknown))
        return SQL_C_BINARY;
    return SQL_C_WCHAR;
}

// A value sent in pieces at execution: one row only.
TBinding StreamBinding(const TParamRows& param, bool mixed, SQLSMALLINT sqlType)
{
    if (param.count > 1 || mixed)
        throw Exception(QStringLiteral("Parameter '") + param.Name() +
                        QStringLiteral("': a streamed value cannot be part of a parameter array"));
    TBinding b;
    b.sqlType = sqlType;
    b.cType = SQL_C_BINARY;
    b.stream = param.Stream();
    return b;
}

// The widest values of all rows, as the chosen C type carries them.
struct TValueSizes {
    qsizetype maxLength = 1;
    int maxWhole = 1;
    int maxFraction = 0;
    int stampDigits = 0;
};

// The value as the text a SQL_C_WCHAR buffer takes: a text value's own
// string (no copy, so no reference count touched: values are read here
// while other threads hold them), any other kind's text in `scratch`.
const QString& WideText(const TUniValue& v, QString& scratch)
{
    if (v.Kind() == TKind::Text)
        return v.Text();
    scratch = v.AsString();
    return scratch;
}

TValueSizes MeasureValues(const TParamRows& param, SQLSMALLINT cType, SQLSMALLINT sqlType)
{
    // Digits matter only where the SQL type declares them.
    const bool digits = sqlType == SQL_DECIMAL || sqlType == SQL_TYPE_TIMESTAMP;
    TValueSizes s;
    for (int r = 0; r < param.count; ++r) {
        const TUniValue& v = param.Values(r);
        if (v.IsNull())
            continue;
        if (cType == SQL_C_BINARY) {
            s.maxLength = qMax(s.maxLength, v.Bytes().size());
        } else if (cType == SQL_C_WCHAR) {
            QString scratch;
            const QString& text = WideText(v, scratch);
            s.maxLength = qMax(s.maxLength, text.size());
            if (!digits)
                continue;
            int whole = 0, fraction = 0;
            CountDigits(text, whole, fraction);
            s.maxWhole = qMax(s.maxWhole, whole);
            s.maxFraction = qMax(s.maxFraction, fraction);
            s.stampDigits = qMax(s.stampDigits, FractionDigits(text));
        } else if (cType == SQL_C_TYPE_TIMESTAMP) {
            s.stampDigits = qMax(s.stampDigits, v.Stamp().Nanoseconds % 1000 ? 9 : 6);
        }
    }
    return s;
}

// The column size and decimal digits the SQL type declares for the values.
void SizeColumn(TBinding& b, const TValueSizes& s)
{
    switch (b.sqlType) {
    case SQL_DECIMAL:
        b.columnSize = static_cast<SQLULEN>(qMax(1, s.maxWhole + s.maxFraction));
        b.decimalDigits = static_cast<SQLSMALLINT>(s.maxFraction);
        break;
    case SQL_TYPE_TIMESTAMP:
        b.decimalDigits = static_cast<SQLSMALLINT>(qBound(6, s.stampDigits, 12));
        b.columnSize = 20 + b.decimalDigits;
        break;
    case SQL_TYPE_DATE: b.columnSize = 10; break;
    case SQL_TYPE_TIME: b.columnSize = 8; break;
    case SQL_SMALLINT: b.columnSize = 5; break;
    case SQL_INTEGER: b.columnSize = 10; break;
    case SQL_BIGINT: b.columnSize = 19; break;
    case SQL_DOUBLE: b.columnSize = 15; break;
    case SQL_REAL: b.columnSize = 7; break;
    case SQL_BIT: b.columnSize = 1; break;
    default: b.columnSize = static_cast<SQLULEN>(s.maxLength); break;
    }
}

// Bytes of one row's value in the buffer.
SQLLEN ElementSize(SQLSMALLINT cType, qsizetype maxLength)
{
    switch (cType) {
    case SQL_C_SBIGINT: return sizeof(SQLBIGINT);
    case SQL_C_DOUBLE: return sizeof(SQLDOUBLE);
    case SQL_C_TYPE_DATE: return sizeof(SQL_DATE_STRUCT);
    case SQL_C_TYPE_TIME: return sizeof(SQL_TIME_STRUCT);
    case SQL_C_TYPE_TIMESTAMP: return sizeof(SQL_TIMESTAMP_STRUCT);
    case SQL_C_BINARY: return static_cast<SQLLEN>(maxLength);
    default: return static_cast<SQLLEN>((maxLength + 1) * sizeof(SQLWCHAR));
    }
}

// Puts one value that is not NULL into its place in the buffer as `cType`
// carries it; returns its length.
SQLLEN StoreValue(char* at, SQLSMALLINT cType, const TUniValue& v)
{
    const TUniValue::TStamp& s = v.Stamp();
    switch (cType) {
    case SQL_C_SBIGINT: return Store(at, SQLBIGINT{v.Integer()});
    case SQL_C_DOUBLE: return Store(at, SQLDOUBLE{v.Float()});
    case SQL_C_TYPE_DATE:
        return Store(at, SQL_DATE_STRUCT{static_cast<SQLSMALLINT>(s.Year), static_cast<SQLUSMALLINT>(s.Month),
                                         static_cast<SQLUSMALLINT>(s.Day)});
    case SQL_C_TYPE_TIME:
        return Store(at, SQL_TIME_STRUCT{static_cast<SQLUSMALLINT>(s.Hour), static_cast<SQLUSMALLINT>(s.Minute),
                                         static_cast<SQLUSMALLINT>(s.Second)});
    case SQL_C_TYPE_TIMESTAMP:
        return Store(at, SQL_TIMESTAMP_STRUCT{static_cast<SQLSMALLINT>(s.Year), static_cast<SQLUSMALLINT>(s.Month),
                                              static_cast<SQLUSMALLINT>(s.Day), static_cast<SQLUSMALLINT>(s.Hour),
                                              static_cast<SQLUSMALLINT>(s.Minute), static_cast<SQLUSMALLINT>(s.Second),
                                              s.Nanoseconds});
    case SQL_C_BINARY: std::memcpy(at, v.Bytes().constData(), v.Bytes().size()); return v.Bytes().size();
    default: {
        QString scratch;
        const QString& text = WideText(v, scratch);
        std::memcpy(at, text.constData(), text.size() * sizeof(SQLWCHAR));
        return static_cast<SQLLEN>(text.size() * sizeof(SQLWCHAR));
    }
    }
}

// The buffer of all rows, NULL where a value is.
void FillBuffer(TBinding& b, const TParamRows& param)
{
    // Every row of an array gets the widest value's room: large objects go
    // row by row (or streamed), not in arrays of a thousand.
    constexpr qint64 kMaxArrayBytes = 512LL * 1024 * 1024;
    if (param.count > 1 && static_cast<qint64>(b.elementSize) * param.count > kMaxArrayBytes)
        throw Exception(QStringLiteral("Parameter '") + param.Name() +
                        QStringLiteral("': the parameter array is too large; execute fewer rows at a time"));
    // The buffer of an earlier execution is used again where it is large enough.
    b.buffer.fill('\0', static_cast<qsizetype>(b.elementSize) * param.count);
    b.indicators.assign(param.count, SQL_NULL_DATA);
    for (int r = 0; r < param.count; ++r) {
        const TUniValue& v = param.Values(r);
        if (!v.IsNull())
            b.indicators[r] = StoreValue(b.buffer.data() + static_cast<qsizetype>(b.elementSize) * r, b.cType, v);
    }
}

// The C and SQL types of values of `kind` declared as `type`.
void ChooseTypes(TKind kind, bool mixed, TFieldType type, bool db2, SQLSMALLINT& cType, SQLSMALLINT& sqlType)
{
    sqlType = SqlTypeOf(type, db2);
    cType = CTypeFor(kind, mixed, sqlType, type);
    if (cType == SQL_C_BINARY && !IsBinarySqlType(sqlType))
        sqlType = SQL_VARBINARY;
}

// Makes `b` the binding of `param`, keeping its buffers for their room.
// With `grow`, a binding of the same types keeps at least the sizes it had,
// so that a prepared statement run again mostly finds its values fit.
void MakeBinding(TBinding& b, const TParamRows& param, bool db2, bool grow)
{
    const TFieldType type = DeclaredType(param);
    bool mixed = false;
    const TKind kind = CommonKind(param, mixed);
    if (kind == TKind::Stream) {
        b = StreamBinding(param, mixed, SqlTypeOf(type, db2));
        return;
    }
    SQLSMALLINT cType = 0;
    SQLSMALLINT sqlType = 0;
    ChooseTypes(kind, mixed, type, db2, cType, sqlType);
    TValueSizes sizes = MeasureValues(param, cType, sqlType);
    if (grow && !b.stream && b.cType == cType && b.sqlType == sqlType) {
        sizes.maxLength = qMax<qsizetype>(sizes.maxLength, b.maxLength);
        sizes.maxWhole = qMax(sizes.maxWhole, b.maxWhole);
        sizes.maxFraction = qMax(sizes.maxFraction, b.maxFraction);
        sizes.stampDigits = qMax(sizes.stampDigits, b.stampDigits);
    }
    b.stream = nullptr;
    b.decimalDigits = 0;
    b.sqlType = sqlType;
    b.cType = cType;
    b.maxLength = static_cast<int>(qMin<qsizetype>(sizes.maxLength, std::numeric_limits<int>::max()));
    b.maxWhole = sizes.maxWhole;
    b.maxFraction = sizes.maxFraction;
    b.stampDigits = sizes.stampDigits;
    SizeColumn(b, sizes);
    b.elementSize = ElementSize(b.cType, sizes.maxLength);
    FillBuffer(b, param);
}

// A single value that fits the binding the driver already holds for its
// marker (same types, no wider than it was made for) goes into its buffer,
// and nothing is measured or bound again; false when it does not fit.
bool RefillBinding(TBinding& b, const TParamRows& param, bool db2)
{
    if (param.count != 1 || !b.bound || b.stream || b.indicators.empty())
        return false;
    const TUniValue& v = param.Values(0);
    SQLSMALLINT cType = 0;
    SQLSMALLINT sqlType = 0;
    ChooseTypes(v.Kind(), false, v.DataType(), db2, cType, sqlType);
    if (sqlType != b.sqlType)
        return false;
    if (v.IsNull()) {
        // A NULL reads nothing of the buffer, whatever its C type.
        b.indicators[0] = SQL_NULL_DATA;
        return true;
    }
    if (cType != b.cType || v.Kind() == TKind::Stream)
        return false;
    if (cType == SQL_C_WCHAR) {
        QString scratch;
        const QString& text = WideText(v, scratch);
        if (text.size() > b.maxLength)
            return false;
        if (sqlType == SQL_DECIMAL || sqlType == SQL_TYPE_TIMESTAMP) {
            int whole = 0, fraction = 0;
            CountDigits(text, whole, fraction);
            if (whole > b.maxWhole || fraction > b.maxFraction || FractionDigits(text) > b.stampDigits)
                return false;
        }
    } else if (cType == SQL_C_BINARY) {
        if (v.Bytes().size() > b.maxLength)
            return false;
    } else if (cType == SQL_C_TYPE_TIMESTAMP) {
        if ((v.Stamp().Nanoseconds % 1000 ? 9 : 6) > b.stampDigits)
            return false;
    }
    b.indicators[0] = StoreValue(b.buffer.data(), b.cType, v);
    return true;
}

// Binds every marker to its binding; a streamed value's binding is its own
// token for SQLParamData.
void BindParameters(SQLHSTMT stmt, std::vector<TBinding>& bindings)
{
    // Last marker first: a driver that grows its list of bound parameters
    // to the highest number bound so far (psqlODBC) then grows it once, not
    // once a marker, which for a statement of thousands of markers costs
    // more than running it.
    for (int i = static_cast<int>(bindings.size()) - 1; i >= 0; --i) {
        TBinding& b = bindings[i];
        SQLRETURN ret;
        if (b.stream) {
            b.bound.reset();
            const qint64 size = b.stream->isSequential() ? -1 : b.stream->size() - b.stream->pos();
            b.indicators.assign(1, size >= 0 ? SQL_LEN_DATA_AT_EXEC(static_cast<SQLLEN>(size)) : SQL_DATA_AT_EXEC);
            b.columnSize = size > 0 ? static_cast<SQLULEN>(size) : 2147483647;
            ret = SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_BINARY, b.sqlType,
                                   b.columnSize, 0, &b, 0, b.indicators.data());
        } else {
            const TBinding::TBound key = b.Key();
            if (b.bound == key)
                continue;
            b.bound.reset();
            ret = SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, b.cType, b.sqlType,
                                   b.columnSize, b.decimalDigits, b.buffer.data(), b.elementSize, b.indicators.data());
            if (odbc::Succeeded(ret))
                b.bound = key;
        }
        odbc::Check(ret, SQL_HANDLE_STMT, stmt, "Cannot bind a parameter");
    }
}

// The parameter array's size and where the driver reports each row's status.
void SetParamArray(SQLHSTMT stmt, int rows, std::vector<SQLUSMALLINT>& statuses, SQLULEN& processed)
{
    SQLSetStmtAttr(stmt, SQL_ATTR_PARAM_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_PARAM_BIND_BY_COLUMN), 0);
    odbc::Check(
        SQLSetStmtAttr(stmt, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(rows)), 0),
        SQL_HANDLE_STMT, stmt, "Cannot set the parameter array size");
    SQLSetStmtAttr(stmt, SQL_ATTR_PARAM_STATUS_PTR, statuses.data(), 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed, 0);
}

// Back to one row, with no pointers into this execution's locals.
void ClearParamArray(SQLHSTMT stmt)
{
    SQLSetStmtAttr(stmt, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_PARAM_STATUS_PTR, nullptr, 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, nullptr, 0);
}

void SendStream(SQLHSTMT stmt, QIODevice& stream)
{
    QByteArray piece;
    bool sent = false;
    while (!(piece = stream.read(256 * 1024)).isEmpty()) {
        odbc::Check(SQLPutData(stmt, piece.data(), piece.size()), SQL_HANDLE_STMT, stmt, "Cannot send a large value");
        sent = true;
    }
    if (!sent) // an empty value is still a value
        odbc::Check(SQLPutData(stmt, piece.data(), 0), SQL_HANDLE_STMT, stmt, "Cannot send a large value");
}

// Sends each value the driver asks for while `ret` says it needs data;
// returns the execution's own result.
SQLRETURN SendStreams(SQLHSTMT stmt, SQLRETURN ret)
{
    while (ret == SQL_NEED_DATA) {
        SQLPOINTER token = nullptr;
        ret = SQLParamData(stmt, &token);
        if (ret != SQL_NEED_DATA)
            break;
        SendStream(stmt, *static_cast<TBinding*>(token)->stream);
    }
    return ret;
}

// Streams that can seek start again from the beginning, ready for the next
// execution.
void RewindStreams(std::vector<TBinding>& bindings)
{
    for (TBinding& b : bindings)
        if (b.stream && !b.stream->isSequential())
            b.stream->seek(0);
}

void CheckExecuted(SQLRETURN ret, const odbc::TDiagnostics& diagnostics)
{
    if (ret == SQL_SUCCESS || ret == SQL_SUCCESS_WITH_INFO || ret == SQL_NO_DATA)
        return;
    throw odbc::Error(diagnostics, "Cannot execute the statement");
}

// What the rows of a parameter array report.
struct TArrayStatuses {
    qint64 succeeded = 0;
    QStringList failed; // 1-based row numbers of the whole array
};

// Drivers differ in what SQLRowCount tells of an array (the total, the last
// row's count); the rows that ran are what every one tells. `first` is the
// array row of the part's first row.
void ReadArrayStatuses(const std::vector<SQLUSMALLINT>& statuses, int first, TArrayStatuses& result)
{
    for (int r = 0; r < static_cast<int>(statuses.size()); ++r) {
        if (statuses[r] == SQL_PARAM_SUCCESS || statuses[r] == SQL_PARAM_SUCCESS_WITH_INFO)
            ++result.succeeded;
        else if (statuses[r] == SQL_PARAM_ERROR)
            result.failed.append(QString::number(first + r + 1));
    }
}

// The most rows one execution takes: DB2 refuses a larger
// SQL_ATTR_PARAMSET_SIZE, so larger arrays run in parts.
constexpr int kMaxParamSetSize = 32767;

// One execution of rows first .. first + count - 1 of the parameters.
struct TRun {
    SQLRETURN ret = SQL_SUCCESS;
    odbc::TDiagnostics diagnostics; // taken at once: any later call clears them
};

// The values of each marker for one execution: rows `first` on of the
// parameter its name names, or the value given for it.
using TMarkerRows = std::function<TParamRows(qsizetype marker)>;

TRun RunRows(TUniConnection& connection, SQLHSTMT stmt, const QString* sql, qsizetype markers,
             const TMarkerRows& markerRows, int first, int count, bool db2, std::vector<TBinding>& bindings,
             bool& bindingsKept, TArrayStatuses& array)
{
    // A prepared statement run again with as many markers keeps the driver's
    // bindings that have not changed (and their sizes, which only grow, so
    // that most values fit them again); anything else starts afresh.
    const bool keep = !sql && bindingsKept && bindings.size() == static_cast<std::size_t>(markers);
    if (!keep) {
        SQLFreeStmt(stmt, SQL_RESET_PARAMS);
        for (TBinding& b : bindings)
            b.bound.reset();
    }
    bindingsKept = false;
    // The bindings of the last execution lend their buffers: a statement of
    // thousands of markers runs without allocating each one's again.
    bindings.resize(markers);
    for (qsizetype i = 0; i < markers; ++i) {
        const TParamRows rows = markerRows(i);
        if (!keep || !RefillBinding(bindings[i], rows, db2))
            MakeBinding(bindings[i], rows, db2, keep);
    }

    const bool paramArray = count > 1 || markers > 0;
    std::vector<SQLUSMALLINT> statuses(count, SQL_PARAM_UNUSED);
    SQLULEN processed = 0;
    if (paramArray)
        SetParamArray(stmt, count, statuses, processed);
    BindParameters(stmt, bindings);
    bindingsKept = !sql;

    TRun run;
    bool cancelled = false;
    {
        std::optional<TUniConnection::TExecuting> executing;
        try {
            executing.emplace(connection, stmt);
        } catch (...) {
            // Stopped before it started: the statement is left as after a run.
            if (paramArray)
                ClearParamArray(stmt);
            RewindStreams(bindings);
            throw;
        }
        run.ret = SendStreams(stmt, sql ? SQLExecDirectW(stmt, odbc::W(*sql), static_cast<SQLINTEGER>(sql->size()))
                                        : SQLExecute(stmt));
        cancelled = executing->Cancelled();
    }
    if (run.ret != SQL_SUCCESS && run.ret != SQL_NO_DATA)
        run.diagnostics = odbc::StatementDiagnostics(stmt, cancelled);
    if (paramArray)
        ClearParamArray(stmt);
    RewindStreams(bindings);
    ReadArrayStatuses(statuses, first, array);
    return run;
}

} // namespace

struct TUniStatement::TState {
    odbc::THandle stmt;
    std::vector<TBinding> bindings;
    // The driver holds `bindings` as they were last bound (a prepared
    // statement run before).
    bool bindingsKept = false;
};

TUniStatement::TUniStatement(TUniConnection& connection) : m_connection(connection), m_state(std::make_unique<TState>())
{
    m_state->stmt = odbc::THandle(SQL_HANDLE_STMT, m_connection.Handle());
}

TUniStatement::~TUniStatement() = default;

void* TUniStatement::Handle() const
{
    return m_state->stmt.Get();
}

void TUniStatement::Prepare(const QString& sql)
{
    SQLHSTMT stmt = m_state->stmt.Get();
    CloseCursor();
    m_prepared = false;
    m_state->bindingsKept = false; // another statement, other markers
    odbc::Check(SQLPrepareW(stmt, odbc::W(sql), static_cast<SQLINTEGER>(sql.size())), SQL_HANDLE_STMT, stmt,
                "Cannot prepare the statement");
    // Both the DB2 CLI (deferred prepare) and psqlODBC send the statement to
    // the server only when it runs, unless it is described: asking for the
    // result columns has the server check it now, so a statement that
    // cannot run fails here, before anything else is done for it.
    SQLSMALLINT columns = 0;
    SQLRETURN described = SQL_SUCCESS;
    bool cancelled = false;
    {
        const TUniConnection::TExecuting executing(m_connection, stmt);
        described = SQLNumResultCols(stmt, &columns);
        cancelled = executing.Cancelled();
    }
    if (!odbc::Succeeded(described))
        throw odbc::Error(odbc::StatementDiagnostics(stmt, cancelled), "Cannot prepare the statement");
    m_prepared = true;
}

void TUniStatement::Unprepare()
{
    CloseCursor();
    m_prepared = false;
    m_state->bindingsKept = false;
}

void TUniStatement::CloseCursor()
{
    SQLFreeStmt(m_state->stmt.Get(), SQL_CLOSE);
}

bool TUniStatement::Execute(const QString& sql, const QStringList& markerNames, TUniParams& params)
{
    SQLHSTMT stmt = m_state->stmt.Get();
    CloseCursor();
    m_rowsAffected = -1;
    const int rows = params.ValueCount();
    const bool db2 = m_connection.IsDB2Server();
    const QString* direct = m_prepared ? nullptr : &sql;
    // Parameters are in the order of their names' first markers: with no
    // name twice, marker i is parameter i, and no name need be looked up.
    const bool inOrder = params.Count() == markerNames.size();
    int first = 0;
    int count = rows;
    const TMarkerRows markerRows = [&](qsizetype i) {
        const TUniParam& param = inOrder ? params.Items(static_cast<int>(i)) : params.ParamByName(markerNames[i]);
        return TParamRows{&param, nullptr, first, count};
    };
    TArrayStatuses array;
    if (rows <= 1) {
        const TRun run = RunRows(m_connection, stmt, direct, markerNames.size(), markerRows, 0, rows, db2,
                                 m_state->bindings, m_state->bindingsKept, array);
        CheckExecuted(run.ret, run.diagnostics);
        return ReadOutcome(run.ret);
    }
    // An array runs in parts of at most kMaxParamSetSize rows, in order; a
    // part in which rows fail, or that fails as a whole, is the last one run.
    TRun outcome;
    for (; first < rows && array.failed.isEmpty() && odbc::Succeeded(outcome.ret); first += kMaxParamSetSize) {
        count = qMin(kMaxParamSetSize, rows - first);
        outcome = RunRows(m_connection, stmt, direct, markerNames.size(), markerRows, first, count, db2,
                          m_state->bindings, m_state->bindingsKept, array);
    }
    m_rowsAffected = array.succeeded;
    if (!array.failed.isEmpty() && odbc::Succeeded(outcome.ret)) {
        throw Exception((outcome.diagnostics.Text.isEmpty() ? QString() : outcome.diagnostics.Text + u'\n') +
                            QStringLiteral("Rows of the parameter array that failed: ") + array.failed.join(u','),
                        outcome.diagnostics.State, odbc::IsTransactionLostState(outcome.diagnostics.State));
    }
    CheckExecuted(outcome.ret, outcome.diagnostics);
    return false;
}

bool TUniStatement::ExecuteValues(const QString& sql, qsizetype markers, const TUniValue* values)
{
    SQLHSTMT stmt = m_state->stmt.Get();
    CloseCursor();
    m_rowsAffected = -1;
    const TMarkerRows markerRows = [values](qsizetype i) { return TParamRows{nullptr, values + i, 0, 1}; };
    TArrayStatuses array;
    const TRun run = RunRows(m_connection, stmt, m_prepared ? nullptr : &sql, markers, markerRows, 0, 1,
                             m_connection.IsDB2Server(), m_state->bindings, m_state->bindingsKept, array);
    CheckExecuted(run.ret, run.diagnostics);
    return ReadOutcome(run.ret);
}

bool TUniStatement::ReadOutcome(short ret)
{
    SQLHSTMT stmt = m_state->stmt.Get();
    if (ret == SQL_NO_DATA) {
        m_rowsAffected = 0;
        return false;
    }
    SQLLEN count = -1;
    if (odbc::Succeeded(SQLRowCount(stmt, &count)))
        m_rowsAffected = count;
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt, &columns);
    return columns > 0;
}
