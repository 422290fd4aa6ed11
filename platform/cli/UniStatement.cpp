#include "platform/cli/UniStatement.h"

#include "platform/Exception.h"
#include "platform/cli/FieldTypeMap.h"
#include "platform/cli/OdbcApi.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniParams.h"

#include <cstring>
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
    QIODevice* stream = nullptr;  // a value sent in pieces at execution
};

SQLSMALLINT SqlTypeOf(TFieldType type, bool db2)
{
    switch (type) {
    case ftFixedChar: return SQL_CHAR;
    case ftWideString: return SQL_WVARCHAR;
    case ftFixedWideChar: return SQL_WCHAR;
    case ftMemo: case ftFmtMemo: case ftOraClob: return db2 ? SQL_DB2_CLOB : SQL_LONGVARCHAR;
    case ftWideMemo: return db2 ? SQL_DB2_DBCLOB : SQL_WLONGVARCHAR;
    case ftSmallint: case ftShortint: case ftByte: return SQL_SMALLINT;
    case ftInteger: case ftAutoInc: case ftWord: return SQL_INTEGER;
    case ftLargeint: case ftLongWord: return SQL_BIGINT;
    case ftBCD: case ftFMTBcd: return SQL_DECIMAL;
    case ftFloat: case ftCurrency: case ftExtended: return SQL_DOUBLE;
    case ftSingle: return SQL_REAL;
    case ftBoolean: return db2 ? SQL_SMALLINT : SQL_BIT;
    case ftDate: return SQL_TYPE_DATE;
    case ftTime: return SQL_TYPE_TIME;
    case ftDateTime: case ftTimeStamp: case ftOraTimeStamp: case ftTimeStampOffset: return SQL_TYPE_TIMESTAMP;
    case ftBytes: return SQL_BINARY;
    case ftVarBytes: return SQL_VARBINARY;
    // Elsewhere VARBINARY: psqlODBC takes a LONGVARBINARY parameter for its
    // own large-object type rather than bytea.
    case ftBlob: case ftGraphic: case ftOraBlob: case ftTypedBinary: return db2 ? SQL_DB2_BLOB : SQL_VARBINARY;
    default: return SQL_VARCHAR;
    }
}

bool IsIntegerSqlType(SQLSMALLINT t)
{
    return t == SQL_SMALLINT || t == SQL_INTEGER || t == SQL_BIGINT || t == SQL_BIT || t == SQL_TINYINT;
}

bool IsNumericSqlType(SQLSMALLINT t)
{
    return IsIntegerSqlType(t) || t == SQL_DECIMAL || t == SQL_NUMERIC || t == SQL_DOUBLE || t == SQL_REAL
           || t == SQL_FLOAT;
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

TBinding MakeBinding(const TUniParam& param, int rows, bool db2)
{
    TBinding b;
    TFieldType type = ftUnknown;
    for (int r = 0; r < rows && type == ftUnknown; ++r)
        type = param.Values(r).DataType();
    b.sqlType = SqlTypeOf(type, db2);

    // One C type for all rows: the values' own when they agree, else text.
    TKind kind = TKind::Null;
    bool mixed = false;
    for (int r = 0; r < rows; ++r) {
        const TKind k = param.Values(r).Kind();
        if (k == TKind::Null)
            continue;
        if (kind != TKind::Null && kind != k)
            mixed = true;
        kind = k;
    }
    if (kind == TKind::Stream) {
        if (rows > 1 || mixed)
            throw Exception(QStringLiteral("Parameter '") + param.Name()
                            + QStringLiteral("': a streamed value cannot be part of a parameter array"));
        b.cType = SQL_C_BINARY;
        b.stream = param.Stream();
        return b;
    }
    if (!mixed && (kind == TKind::Integer || kind == TKind::Boolean))
        b.cType = IsNumericSqlType(b.sqlType) ? SQL_C_SBIGINT : SQL_C_WCHAR;
    else if (!mixed && kind == TKind::Float)
        b.cType = IsNumericSqlType(b.sqlType) && !(b.sqlType == SQL_DECIMAL) ? SQL_C_DOUBLE : SQL_C_WCHAR;
    else if (!mixed && kind == TKind::TimeStamp)
        b.cType = b.sqlType == SQL_TYPE_DATE   ? SQL_C_TYPE_DATE
                  : b.sqlType == SQL_TYPE_TIME ? SQL_C_TYPE_TIME
                  : b.sqlType == SQL_TYPE_TIMESTAMP ? SQL_C_TYPE_TIMESTAMP : SQL_C_WCHAR;
    else if (!mixed && kind == TKind::Bytes && (IsBinarySqlType(b.sqlType) || type == ftUnknown))
        b.cType = SQL_C_BINARY;
    else
        b.cType = SQL_C_WCHAR;
    if (b.cType == SQL_C_BINARY && !IsBinarySqlType(b.sqlType))
        b.sqlType = SQL_VARBINARY;

    // Sizes, then the buffer of all rows.
    qsizetype maxLength = 1;
    int maxWhole = 1;
    int maxFraction = 0;
    int stampDigits = 0;
    for (int r = 0; r < rows; ++r) {
        const TUniValue& v = param.Values(r);
        if (v.IsNull())
            continue;
        if (b.cType == SQL_C_BINARY) {
            maxLength = qMax(maxLength, v.Bytes().size());
        } else if (b.cType == SQL_C_WCHAR) {
            const QString text = v.AsString();
            maxLength = qMax(maxLength, text.size());
            int whole = 0, fraction = 0;
            CountDigits(text, whole, fraction);
            maxWhole = qMax(maxWhole, whole);
            maxFraction = qMax(maxFraction, fraction);
            stampDigits = qMax(stampDigits, FractionDigits(text));
        } else if (b.cType == SQL_C_TYPE_TIMESTAMP) {
            stampDigits = qMax(stampDigits, v.Stamp().Nanoseconds % 1000 ? 9 : 6);
        }
    }
    switch (b.sqlType) {
    case SQL_DECIMAL:
        b.columnSize = static_cast<SQLULEN>(qMax(1, maxWhole + maxFraction));
        b.decimalDigits = static_cast<SQLSMALLINT>(maxFraction);
        break;
    case SQL_TYPE_TIMESTAMP:
        b.decimalDigits = static_cast<SQLSMALLINT>(qBound(6, stampDigits, 12));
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
    default: b.columnSize = static_cast<SQLULEN>(maxLength); break;
    }

    switch (b.cType) {
    case SQL_C_SBIGINT: b.elementSize = sizeof(SQLBIGINT); break;
    case SQL_C_DOUBLE: b.elementSize = sizeof(SQLDOUBLE); break;
    case SQL_C_TYPE_DATE: b.elementSize = sizeof(SQL_DATE_STRUCT); break;
    case SQL_C_TYPE_TIME: b.elementSize = sizeof(SQL_TIME_STRUCT); break;
    case SQL_C_TYPE_TIMESTAMP: b.elementSize = sizeof(SQL_TIMESTAMP_STRUCT); break;
    case SQL_C_BINARY: b.elementSize = static_cast<SQLLEN>(maxLength); break;
    default: b.elementSize = static_cast<SQLLEN>((maxLength + 1) * sizeof(SQLWCHAR)); break;
    }
    // Every row of an array gets the widest value's room: large objects go
    // row by row (or streamed), not in arrays of a thousand.
    constexpr qint64 kMaxArrayBytes = 512LL * 1024 * 1024;
    if (rows > 1 && static_cast<qint64>(b.elementSize) * rows > kMaxArrayBytes)
        throw Exception(QStringLiteral("Parameter '") + param.Name()
                        + QStringLiteral("': the parameter array is too large; execute fewer rows at a time"));
    b.buffer = QByteArray(static_cast<qsizetype>(b.elementSize) * rows, '\0');
    b.indicators.assign(rows, SQL_NULL_DATA);
    for (int r = 0; r < rows; ++r) {
        const TUniValue& v = param.Values(r);
        if (v.IsNull())
            continue;
        char* at = b.buffer.data() + static_cast<qsizetype>(b.elementSize) * r;
        const TUniValue::TStamp& s = v.Stamp();
        switch (b.cType) {
        case SQL_C_SBIGINT: b.indicators[r] = Store(at, SQLBIGINT{v.Integer()}); break;
        case SQL_C_DOUBLE: b.indicators[r] = Store(at, SQLDOUBLE{v.Float()}); break;
        case SQL_C_TYPE_DATE:
            b.indicators[r] = Store(at, SQL_DATE_STRUCT{static_cast<SQLSMALLINT>(s.Year),
                                                        static_cast<SQLUSMALLINT>(s.Month),
                                                        static_cast<SQLUSMALLINT>(s.Day)});
            break;
        case SQL_C_TYPE_TIME:
            b.indicators[r] = Store(at, SQL_TIME_STRUCT{static_cast<SQLUSMALLINT>(s.Hour),
                                                        static_cast<SQLUSMALLINT>(s.Minute),
                                                        static_cast<SQLUSMALLINT>(s.Second)});
            break;
        case SQL_C_TYPE_TIMESTAMP:
            b.indicators[r] = Store(at, SQL_TIMESTAMP_STRUCT{static_cast<SQLSMALLINT>(s.Year),
                                                             static_cast<SQLUSMALLINT>(s.Month),
                                                             static_cast<SQLUSMALLINT>(s.Day),
                                                             static_cast<SQLUSMALLINT>(s.Hour),
                                                             static_cast<SQLUSMALLINT>(s.Minute),
                                                             static_cast<SQLUSMALLINT>(s.Second), s.Nanoseconds});
            break;
        case SQL_C_BINARY:
            std::memcpy(at, v.Bytes().constData(), v.Bytes().size());
            b.indicators[r] = v.Bytes().size();
            break;
        default: {
            const QString text = v.AsString();
            std::memcpy(at, text.utf16(), text.size() * sizeof(SQLWCHAR));
            b.indicators[r] = static_cast<SQLLEN>(text.size() * sizeof(SQLWCHAR));
            break;
        }
        }
    }
    return b;
}

}  // namespace

struct TUniStatement::TState {
    odbc::THandle stmt;
    std::vector<TBinding> bindings;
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
    odbc::Check(SQLPrepareW(stmt, odbc::W(sql), static_cast<SQLINTEGER>(sql.size())), SQL_HANDLE_STMT, stmt,
                "Can not prepare the statement");
    // Both the DB2 CLI (deferred prepare) and psqlODBC send the statement to
    // the server only when it runs, unless it is described: asking for the
    // result columns has the server check it now, so a statement that
    // cannot run fails here, before anything else is done for it.
    SQLSMALLINT columns = 0;
    odbc::Check(SQLNumResultCols(stmt, &columns), SQL_HANDLE_STMT, stmt, "Can not prepare the statement");
    m_prepared = true;
}

void TUniStatement::Unprepare()
{
    CloseCursor();
    m_prepared = false;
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
    SQLFreeStmt(stmt, SQL_RESET_PARAMS);

    const int rows = params.ValueCount();
    const bool db2 = m_connection.IsDB2Server();
    std::vector<TBinding>& bindings = m_state->bindings;
    bindings.clear();
    bindings.reserve(markerNames.size());
    for (const QString& name : markerNames)
        bindings.push_back(MakeBinding(params.ParamByName(name), rows, db2));

    std::vector<SQLUSMALLINT> statuses(rows, SQL_PARAM_UNUSED);
    SQLULEN processed = 0;
    if (rows > 1 || !markerNames.isEmpty()) {
        SQLSetStmtAttr(stmt, SQL_ATTR_PARAM_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_PARAM_BIND_BY_COLUMN), 0);
        odbc::Check(SQLSetStmtAttr(stmt, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(rows)), 0),
                    SQL_HANDLE_STMT, stmt, "Can not set the parameter array size");
        SQLSetStmtAttr(stmt, SQL_ATTR_PARAM_STATUS_PTR, statuses.data(), 0);
        SQLSetStmtAttr(stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed, 0);
    }
    for (int i = 0; i < static_cast<int>(bindings.size()); ++i) {
        TBinding& b = bindings[i];
        SQLRETURN ret;
        if (b.stream) {
            // Sent in pieces by SQLPutData below; the binding itself is the token.
            const qint64 size = b.stream->isSequential() ? -1 : b.stream->size() - b.stream->pos();
            b.indicators.assign(1, size >= 0 ? SQL_LEN_DATA_AT_EXEC(static_cast<SQLLEN>(size)) : SQL_DATA_AT_EXEC);
            b.columnSize = size > 0 ? static_cast<SQLULEN>(size) : 2147483647;
            ret = SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_BINARY, b.sqlType,
                                   b.columnSize, 0, &b, 0, b.indicators.data());
        } else {
            ret = SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, b.cType, b.sqlType,
                                   b.columnSize, b.decimalDigits, b.buffer.data(), b.elementSize,
                                   b.indicators.data());
        }
        odbc::Check(ret, SQL_HANDLE_STMT, stmt, "Can not bind a parameter");
    }

    SQLRETURN ret = m_prepared ? SQLExecute(stmt)
                               : SQLExecDirectW(stmt, odbc::W(sql), static_cast<SQLINTEGER>(sql.size()));
    while (ret == SQL_NEED_DATA) {
        SQLPOINTER token = nullptr;
        ret = SQLParamData(stmt, &token);
        if (ret != SQL_NEED_DATA)
            break;
        auto* b = static_cast<TBinding*>(token);
        QIODevice* stream = b->stream;
        QByteArray piece;
        bool sent = false;
        while (!(piece = stream->read(256 * 1024)).isEmpty()) {
            odbc::Check(SQLPutData(stmt, piece.data(), piece.size()), SQL_HANDLE_STMT, stmt,
                        "Can not send a large value");
            sent = true;
        }
        if (!sent)  // an empty value is still a value
            odbc::Check(SQLPutData(stmt, piece.data(), 0), SQL_HANDLE_STMT, stmt, "Can not send a large value");
    }
    // Every later call on the handle clears its diagnostics: the driver's
    // message of a failed or warned execution is taken now.
    const QString diagnostics =
        ret == SQL_SUCCESS || ret == SQL_NO_DATA ? QString() : odbc::DiagnosticText(SQL_HANDLE_STMT, stmt);
    auto checkExecuted = [&] {
        if (ret == SQL_SUCCESS || ret == SQL_SUCCESS_WITH_INFO || ret == SQL_NO_DATA)
            return;
        throw Exception(diagnostics.isEmpty() ? QStringLiteral("Can not execute the statement") : diagnostics);
    };
    if (rows > 1 || !markerNames.isEmpty()) {
        SQLSetStmtAttr(stmt, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
        SQLSetStmtAttr(stmt, SQL_ATTR_PARAM_STATUS_PTR, nullptr, 0);
        SQLSetStmtAttr(stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, nullptr, 0);
    }
    for (TBinding& b : bindings)
        if (b.stream && !b.stream->isSequential())
            b.stream->seek(0);  // ready for the next execution
    if (rows > 1) {
        // Drivers differ in what SQLRowCount tells of an array (the total,
        // the last row's count); the rows that ran are what every one tells.
        QStringList failed;
        qint64 succeeded = 0;
        for (int r = 0; r < rows; ++r) {
            if (statuses[r] == SQL_PARAM_SUCCESS || statuses[r] == SQL_PARAM_SUCCESS_WITH_INFO)
                ++succeeded;
            else if (statuses[r] == SQL_PARAM_ERROR)
                failed.append(QString::number(r + 1));
        }
        m_rowsAffected = succeeded;
        if (!failed.isEmpty() && odbc::Succeeded(ret)) {
            throw Exception((diagnostics.isEmpty() ? QString() : diagnostics + u'\n')
                            + QStringLiteral("Rows of the parameter array that failed: ") + failed.join(u','));
        }
        checkExecuted();
        return false;
    }
    checkExecuted();

    SQLLEN count = -1;
    if (ret != SQL_NO_DATA && odbc::Succeeded(SQLRowCount(stmt, &count)))
        m_rowsAffected = count;
    else if (ret == SQL_NO_DATA)
        m_rowsAffected = 0;
    SQLSMALLINT columns = 0;
    if (ret != SQL_NO_DATA)
        SQLNumResultCols(stmt, &columns);
    return columns > 0;
}
