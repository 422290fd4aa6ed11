/*
 * Turns the rows of an executed ODBC statement into cells of text or bytes. The constructor
 * describes the columns, then picks one of two ways for the whole result. With no long column,
 * each column is bound to a buffer for a block of rows, and Fetch hands the block out row by row;
 * with even one long column, rows are fetched singly and each value is read with SQLGetData. Both
 * ways share the read kinds, C types and text formatting below. The statement handle is borrowed:
 * it must stay valid until the destructor has taken the buffers' addresses out of it.
 */
#include "platform/cli/UniResultSet.h"

#include "platform/Exception.h"
#include "platform/cli/FieldTypeMap.h"
#include "platform/cli/OdbcApi.h"

#include <charconv>
#include <cstring>

namespace {

// Columns wider than this are read with SQLGetData instead of a buffer.
constexpr SQLULEN kMaxBoundCharacters = 4000;
// The bound buffers of one block stay below this.
constexpr qsizetype kMaxBlockBytes = 16 * 1024 * 1024;

// How a column's values are fetched; it settles the C type, the buffer width and the text form.
// Decimal is kept apart from Real and Double because it is fetched as characters, so no digit is
// lost to a binary float.
enum class TRead { Integer, Decimal, Real, Double, Bit, Date, Time, TimeStamp, Text, Binary };

TRead ReadKindOf(SQLSMALLINT sqlType, TFieldType type)
{
    switch (sqlType) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: return TRead::Integer;
    case SQL_DECIMAL:
    case SQL_NUMERIC: return TRead::Decimal;
    case SQL_REAL: return TRead::Real;
    case SQL_FLOAT:
    case SQL_DOUBLE: return TRead::Double;
    case SQL_BIT:
    case SQL_DB2_BOOLEAN: return TRead::Bit;
    case SQL_TYPE_DATE:
    case SQL_DATE: return TRead::Date;
    case SQL_TYPE_TIME:
    case SQL_TIME: return TRead::Time;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return TRead::TimeStamp;
    // Character types, large objects and types not listed above land here, and the mapped field
    // type decides; text is the fallback.
    default: return IsBinaryFieldType(type) ? TRead::Binary : TRead::Text;
    }
}

SQLSMALLINT CTypeOf(TRead read)
{
    switch (read) {
    case TRead::Integer: return SQL_C_SBIGINT;
    case TRead::Real: return SQL_C_FLOAT;
    case TRead::Double: return SQL_C_DOUBLE;
    case TRead::Bit: return SQL_C_BIT;
    case TRead::Date: return SQL_C_TYPE_DATE;
    case TRead::Time: return SQL_C_TYPE_TIME;
    case TRead::TimeStamp: return SQL_C_TYPE_TIMESTAMP;
    case TRead::Binary: return SQL_C_BINARY;
    default: return SQL_C_WCHAR;
    }
}

bool IsFixedCharSqlType(SQLSMALLINT t)
{
    return t == SQL_CHAR || t == SQL_WCHAR || t == SQL_DB2_GRAPHIC;
}

template <class T>
QString ShortestText(T value)
{
    // Without a format, to_chars gives the shortest digits that read back to the same T, whatever
    // the locale. The type matters: a float 0.1 gives "0.1", while the same value widened to
    // double would give "0.10000000149011612".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// A decimal as the driver gives it, with a digit before the point
// (".5" -> "0.5", "-.5" -> "-0.5").
QString NormalizeDecimal(QString text)
{
    text = text.trimmed();
    if (text.startsWith(u'.'))
        text.prepend(u'0');
    else if (text.startsWith(QStringLiteral("-.")))
        text.insert(1, u'0');
    else if (text.startsWith(u'+'))
        text.remove(0, 1);
    return text;
}

// Writes `value` as exactly `width` digits (leading zeros) and moves on.
void PutDigits(QChar*& at, unsigned value, int width)
{
    // Filled from the right because value % 10 yields the last digit first: 42 in width 4 becomes
    // "0042". Digits that do not fit are dropped from the front.
    for (int i = width - 1; i >= 0; --i) {
        at[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
    at += width;
}

// "yyyy-mm-dd", written by hand: this runs for every date of every row.
QString DateText(int year, unsigned month, unsigned day)
{
    // Left uninitialized because the lines below set all ten characters: 4 + 1 + 2 + 1 + 2.
    QString text(10, Qt::Uninitialized);
    QChar* at = text.data();
    PutDigits(at, static_cast<unsigned>(year), 4);
    *at++ = u'-';
    PutDigits(at, month, 2);
    *at++ = u'-';
    PutDigits(at, day, 2);
    return text;
}

QString TimeText(unsigned hour, unsigned minute, unsigned second)
{
    QString text(8, Qt::Uninitialized);
    QChar* at = text.data();
    PutDigits(at, hour, 2);
    *at++ = u':';
    PutDigits(at, minute, 2);
    *at++ = u':';
    PutDigits(at, second, 2);
    return text;
}

// "yyyy-mm-dd hh:mm:ss" and as many fraction digits as the column has.
QString StampText(const SQL_TIMESTAMP_STRUCT& t, int fractionDigits)
{
    int digits = qBound(0, fractionDigits, 9);
    // A fraction arrived although the scale says 0: show it rather than lose it. A fraction of
    // 123456000 gives 6 digits, 123456789 needs all 9.
    if (digits == 0 && t.fraction != 0)
        digits = t.fraction % 1000 ? 9 : 6;
    QString text(19 + (digits > 0 ? digits + 1 : 0), Qt::Uninitialized);
    QChar* at = text.data();
    PutDigits(at, static_cast<unsigned>(t.year), 4);
    *at++ = u'-';
    PutDigits(at, t.month, 2);
    *at++ = u'-';
    PutDigits(at, t.day, 2);
    *at++ = u' ';
    PutDigits(at, t.hour, 2);
    *at++ = u':';
    PutDigits(at, t.minute, 2);
    *at++ = u':';
    PutDigits(at, t.second, 2);
    if (digits > 0) {
        *at++ = u'.';
        unsigned fraction = static_cast<unsigned>(t.fraction);
        // The fraction counts nanoseconds, so digits beyond the column's scale are divided away,
        // not rounded: 123456000 at 3 digits is divided six times to 123, and 5000000 becomes 5,
        // written "005".
        for (int i = digits; i < 9; ++i)
            fraction /= 10;
        PutDigits(at, fraction, digits);
    }
    return text;
}

// One fixed-size value of the C type `read` reads, at `at`, as text.
QString FixedText(TRead read, const char* at, int scale)
{
    switch (read) {
    case TRead::Integer: {
        SQLBIGINT n;
        // Copied out instead of cast, since `at` points into a byte buffer and need not be aligned
        // for the type.
        std::memcpy(&n, at, sizeof n);
        return QString::number(n);
    }
    case TRead::Real: {
        SQLREAL f;
        std::memcpy(&f, at, sizeof f);
        return ShortestText(f);
    }
    case TRead::Double: {
        SQLDOUBLE d;
        std::memcpy(&d, at, sizeof d);
        return ShortestText(d);
    }
    case TRead::Bit: return *at ? QStringLiteral("True") : QStringLiteral("False");
    case TRead::Date: {
        SQL_DATE_STRUCT d;
        std::memcpy(&d, at, sizeof d);
        return DateText(d.year, d.month, d.day);
    }
    case TRead::Time: {
        SQL_TIME_STRUCT t;
        std::memcpy(&t, at, sizeof t);
        return TimeText(t.hour, t.minute, t.second);
    }
    default: {
        SQL_TIMESTAMP_STRUCT t;
        std::memcpy(&t, at, sizeof t);
        return StampText(t, scale);
    }
    }
}

// Reads the fixed-size value of column `column` (1-based) of the current
// row with SQLGetData into `cell`.
void ReadFixed(SQLHSTMT stmt, SQLUSMALLINT column, TRead read, int scale, TUniCell& cell)
{
    union {
        SQLBIGINT n;
        SQLREAL f;
        SQLDOUBLE d;
        SQLCHAR bit;
        SQL_DATE_STRUCT date;
        SQL_TIME_STRUCT time;
        SQL_TIMESTAMP_STRUCT stamp;
    } value{};
    SQLLEN indicator = 0;
    odbc::Check(SQLGetData(stmt, column, CTypeOf(read), &value, sizeof value, &indicator), SQL_HANDLE_STMT, stmt,
                "Cannot read a value");
    if (indicator == SQL_NULL_DATA)
        return;
    cell.Null = false;
    cell.Text = FixedText(read, reinterpret_cast<const char*>(&value), scale);
}

bool IsReadInPieces(TRead read)
{
    return read == TRead::Text || read == TRead::Decimal || read == TRead::Binary;
}

// Describes result column `c` (1-based); `size` is the size the driver gives.
TUniColumnInfo DescribeColumn(SQLHSTMT stmt, SQLUSMALLINT c, bool useUnicode, SQLULEN& size)
{
    SQLWCHAR name[512];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT sqlType = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
    size = 0;
    odbc::Check(SQLDescribeColW(stmt, c, name, 512, &nameLength, &sqlType, &size, &digits, &nullable), SQL_HANDLE_STMT,
                stmt, "Cannot describe the result");
    TUniColumnInfo info;
    // The driver reports the full length even when it had to cut the name, so the length is capped
    // at the 511 units that fit before the terminating zero.
    info.Name = odbc::FromW(name, qMin<int>(nameLength, 511));
    info.SqlType = sqlType;
    info.DataType = FieldTypeFromSqlType(sqlType, useUnicode);
    info.Size = static_cast<int>(qMin<SQLULEN>(size, 2147483647));
    info.Scale = digits;
    // A driver that cannot tell counts as nullable.
    info.Nullable = nullable != SQL_NO_NULLS;
    return info;
}

// A text attribute of result column `c`; empty when the driver has none.
QString ColumnText(SQLHSTMT stmt, SQLUSMALLINT c, SQLUSMALLINT attribute)
{
    SQLWCHAR text[512];
    SQLSMALLINT bytes = 0;
    if (!odbc::Succeeded(SQLColAttributeW(stmt, c, attribute, text, sizeof(text), &bytes, nullptr)))
        return QString();
    // The driver gives the length in bytes, here turned into units: 40 bytes are 20 two-byte
    // units.
    return odbc::FromW(text, qBound<int>(0, bytes / static_cast<int>(sizeof(SQLWCHAR)), 511));
}

void DescribeBase(SQLHSTMT stmt, SQLUSMALLINT c, TUniColumnInfo& info)
{
    info.BaseTable = ColumnText(stmt, c, SQL_DESC_BASE_TABLE_NAME);
    if (info.BaseTable.isEmpty())
        return; // an expression
    info.BaseSchema = ColumnText(stmt, c, SQL_DESC_SCHEMA_NAME);
    info.BaseColumn = ColumnText(stmt, c, SQL_DESC_BASE_COLUMN_NAME);
}

// Whether a column's values may be too large for a buffer of a block of rows.
bool IsLongColumn(const TUniColumnInfo& info, SQLULEN size)
{
    const TRead read = ReadKindOf(static_cast<SQLSMALLINT>(info.SqlType), info.DataType);
    // Size 0 gives no usable limit for a buffer. A VARCHAR of size 4000 is still bound, one of
    // 4001 is read in pieces; decimals are exempt from this test.
    if ((read == TRead::Text || read == TRead::Binary) && (size == 0 || size > kMaxBoundCharacters))
        return true;
    return info.DataType == ftMemo || info.DataType == ftWideMemo || info.DataType == ftBlob ||
           info.DataType == ftUnknown;
}

// Bytes of one row's buffer of a bound column.
SQLLEN BoundWidth(TRead read, SQLULEN size)
{
    // For a CHAR of size 10 the default case gives (2 * 10 + 4) * 2 = 48 bytes with two-byte
    // units: 20 units for the characters, the other 4 for the terminating zero and spare.
    switch (read) {
    case TRead::Integer: return sizeof(SQLBIGINT);
    case TRead::Real: return sizeof(SQLREAL);
    case TRead::Double: return sizeof(SQLDOUBLE);
    case TRead::Bit: return sizeof(SQLCHAR);
    case TRead::Date: return sizeof(SQL_DATE_STRUCT);
    case TRead::Time: return sizeof(SQL_TIME_STRUCT);
    case TRead::TimeStamp: return sizeof(SQL_TIMESTAMP_STRUCT);
    case TRead::Binary: return static_cast<SQLLEN>(size + 1);
    // A character may take two UTF-16 units; decimals add sign and point.
    default: return static_cast<SQLLEN>((2 * size + 4) * sizeof(SQLWCHAR));
    }
}

// Reads column `column` (1-based) of the current row with SQLGetData, in
// pieces until the driver has given it all, into `all`; false when it is
// NULL. `piece` is the buffer kept from value to value, so no call
// allocates; `all` may point into it until the next call.
bool ReadInPieces(SQLHSTMT stmt, SQLUSMALLINT column, bool binary, QByteArray& piece, QByteArray& all)
{
    const SQLSMALLINT cType = binary ? SQL_C_BINARY : SQL_C_WCHAR;
    SQLLEN indicator = 0;
    if (piece.size() < 64 * 1024)
        piece.resize(64 * 1024);
    for (;;) {
        const SQLRETURN ret = SQLGetData(stmt, column, cType, piece.data(), piece.size(), &indicator);
        if (ret == SQL_NO_DATA)
            break;
        odbc::Check(ret, SQL_HANDLE_STMT, stmt, "Cannot read a value");
        if (indicator == SQL_NULL_DATA)
            break;
        // A text piece that did not fit ends in a terminating zero.
        const qsizetype room = binary ? piece.size() : piece.size() - 2;
        // SQL_SUCCESS_WITH_INFO can carry other warnings, so a piece counts as cut short only when
        // the length says so too and the state is 01004, data truncated.
        const bool more = ret == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator > room) &&
                          odbc::DiagnosticState(SQL_HANDLE_STMT, stmt) == u"01004";
        // The indicator is the length that was left before this call, so a cut piece holds `room`
        // bytes and the last one holds as many as the indicator says.
        const qsizetype got = more ? room : qMin<qsizetype>(indicator, room);
        if (!more && all.isEmpty()) {
            all = QByteArray::fromRawData(piece.constData(), got); // all of it in one piece
            break;
        }
        all.append(piece.constData(), got);
        if (!more)
            break;
        // Grow so that the rest comes in one call: of 200000 binary bytes the first piece takes
        // 65536, 134464 remain, and the buffer becomes 134466, the 2 being room for a text's
        // terminating zero. The size is capped at 16 MB, so a larger rest takes more rounds.
        if (indicator != SQL_NO_TOTAL && indicator - got > piece.size())
            piece.resize(qMin<qsizetype>(indicator - got + 2, 16 * 1024 * 1024));
    }
    return indicator != SQL_NULL_DATA;
}

} // namespace

// A bound column of a block. The driver keeps the addresses of `buffer` and `indicators`, so
// neither may be resized or replaced while the binding lasts.
struct TUniResultSet::TColumn {
    int index = 0; // 0-based result column
    TRead read = TRead::Text;
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLLEN width = 0; // bytes of one row's buffer
    QByteArray buffer;
    std::vector<SQLLEN> indicators;
};

TUniResultSet::TUniResultSet(void* statement, const TOptions& options) : m_statement(statement), m_options(options)
{
    SQLHSTMT stmt = m_statement;
    SQLSMALLINT count = 0;
    odbc::Check(SQLNumResultCols(stmt, &count), SQL_HANDLE_STMT, stmt, "Cannot describe the result");
    bool hasLong = false;
    std::vector<SQLULEN> sizes;
    for (SQLUSMALLINT c = 1; c <= count; ++c) {
        SQLULEN size = 0;
        m_columns.push_back(DescribeColumn(stmt, c, m_options.UseUnicode, size));
        if (m_options.DescribeBase)
            DescribeBase(stmt, c, m_columns.back());
        hasLong = IsLongColumn(m_columns.back(), size) || hasLong;
        sizes.push_back(size);
    }
    m_blockMode = !hasLong;
    if (m_blockMode)
        BindBlock(sizes);
    // else read with SQLGetData, one row at a time
}

void TUniResultSet::BindBlock(const std::vector<unsigned long>& sizes)
{
    // Every column to a buffer of a block of rows (column-wise).
    qsizetype rowBytes = 0;
    for (int i = 0; i < static_cast<int>(m_columns.size()); ++i) {
        auto column = std::make_unique<TColumn>();
        column->index = i;
        column->read = ReadKindOf(static_cast<SQLSMALLINT>(m_columns[i].SqlType), m_columns[i].DataType);
        column->cType = CTypeOf(column->read);
        column->width = BoundWidth(column->read, sizes[i]);
        rowBytes += column->width + static_cast<qsizetype>(sizeof(SQLLEN));
        m_bound.push_back(std::move(column));
    }
    int rows = qMax(1, m_options.FetchRows);
    // Fewer rows than asked for when they are wide: at 40000 bytes a row, 16777216 / 40000 allows
    // 419 rows even if 1000 were asked for. The inner qMax avoids a division by zero and the outer
    // one keeps at least one row.
    rows = static_cast<int>(qMin<qsizetype>(rows, qMax<qsizetype>(1, kMaxBlockBytes / qMax<qsizetype>(1, rowBytes))));
    // Settled before the buffers are made, because a driver that refuses blocks brings the count
    // down to 1.
    rows = SetBlockSize(rows);
    SQLHSTMT stmt = m_statement;
    for (auto& column : m_bound) {
        column->buffer = QByteArray(static_cast<qsizetype>(column->width) * rows, '\0');
        column->indicators.assign(rows, SQL_NULL_DATA);
        odbc::Check(SQLBindCol(stmt, static_cast<SQLUSMALLINT>(column->index + 1), column->cType, column->buffer.data(),
                               column->width, column->indicators.data()),
                    SQL_HANDLE_STMT, stmt, "Cannot bind a result column");
    }
}

int TUniResultSet::SetBlockSize(int rows)
{
    SQLHSTMT stmt = m_statement;
    m_rowStatus.assign(rows, 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
    if (!odbc::Succeeded(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE,
                                        reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(rows)), 0))) {
        rows = 1; // a driver without block cursors
        m_rowStatus.assign(1, 0);
    }
    // From here on a fetch writes into this member and into m_rowStatus, so the object must not
    // move and the vector must not be resized until the destructor takes the pointers back.
    SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &m_rowsInBlock, 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, m_rowStatus.data(), 0);
    return rows;
}

TUniResultSet::~TUniResultSet()
{
    // The statement may outlive this reader: leave it without pointers into
    // our buffers.
    SQLHSTMT stmt = m_statement;
    if (m_blockMode && stmt) {
        SQLFreeStmt(stmt, SQL_UNBIND);
        SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
        SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
    }
}

bool TUniResultSet::FetchBlock()
{
    SQLHSTMT stmt = m_statement;
    // Cleared first, so a fetch that raises leaves no rows of the previous block to hand out.
    m_rowsInBlock = 0;
    m_nextInBlock = 0;
    const SQLRETURN ret = SQLFetch(stmt);
    if (ret == SQL_NO_DATA) {
        // Remembered, so Fetch keeps answering false without asking the driver again past the end.
        m_end = true;
        return false;
    }
    odbc::Check(ret, SQL_HANDLE_STMT, stmt, "Cannot fetch the result");
    // Without a block no rows-fetched pointer was set, so the one row is counted by hand.
    if (!m_blockMode)
        m_rowsInBlock = 1;
    return m_rowsInBlock > 0;
}

bool TUniResultSet::Fetch(TUniRow& row)
{
    if (m_end)
        return false;
    // With a full block of 100, calls 1 to 100 are served from memory and call 101 fetches the
    // next block.
    if (m_nextInBlock >= m_rowsInBlock && !FetchBlock())
        return false;
    // The row's cells are reused: a unidirectional data set reads every row
    // into the same one, keeping the texts' buffers.
    row.resize(m_columns.size());
    // Only the flag is reset; the readers clear it where a value arrives. A NULL cell can thus
    // still hold the text or bytes of an earlier row, so Null must be checked first.
    for (TUniCell& cell : row)
        cell.Null = true;
    if (m_blockMode)
        ReadBound(row, static_cast<qsizetype>(m_nextInBlock));
    else
        ReadUnbound(row);
    ++m_nextInBlock;
    return true;
}

void TUniResultSet::ReadBound(TUniRow& row, qsizetype r)
{
    for (const auto& column : m_bound) {
        TUniCell& cell = row[column->index];
        const SQLLEN indicator = column->indicators[r];
        if (indicator == SQL_NULL_DATA)
            continue;
        cell.Null = false;
        // Row r of the column starts r widths into the buffer. constData never detaches, so the
        // bytes stay at the address the driver was given.
        const char* at = column->buffer.constData() + column->width * r;
        const TUniColumnInfo& info = m_columns[column->index];
        switch (column->read) {
        case TRead::Binary:
            // The indicator gives the full length even when the driver cut the value, so a cut
            // value raises instead of passing as whole.
            if (indicator > column->width)
                throw Exception(QStringLiteral("The value of column ") + info.Name + QStringLiteral(" is too long"));
            cell.Bytes = QByteArray(at, indicator);
            break;
        case TRead::Text:
        case TRead::Decimal: {
            // Equality fails too, as the terminating zero takes the last unit: of 48 bytes at most
            // 46 are text.
            if (indicator >= column->width)
                throw Exception(QStringLiteral("The value of column ") + info.Name + QStringLiteral(" is too long"));
            qsizetype length = indicator / 2;
            const auto* units = reinterpret_cast<const QChar*>(at);
            // Trailing spaces are cut only from fixed-length columns, where they can be padding;
            // in a VARCHAR they are part of the value. Shortening the length first avoids copying
            // them.
            if (m_options.TrimFixedChar && IsFixedCharSqlType(static_cast<SQLSMALLINT>(info.SqlType)))
                while (length > 0 && units[length - 1] == u' ')
                    --length;
            cell.Text.setUnicode(units, length);
            if (column->read == TRead::Decimal)
                cell.Text = NormalizeDecimal(cell.Text);
            else if (cell.Text.isNull())
                cell.Text = QStringLiteral("");
            break;
        }
        default: cell.Text = FixedText(column->read, at, info.Scale); break;
        }
    }
}

void TUniResultSet::ReadUnbound(TUniRow& row)
{
    // Goes through the columns in ascending order, which SQLGetData requires unless a driver
    // offers more.
    for (int i = 0; i < static_cast<int>(m_columns.size()); ++i) {
        const TUniColumnInfo& info = m_columns[i];
        const TRead read = ReadKindOf(static_cast<SQLSMALLINT>(info.SqlType), info.DataType);
        if (IsReadInPieces(read))
            ReadPiecesInto(row[i], i, read == TRead::Binary, read == TRead::Decimal);
        else
            ReadFixed(m_statement, static_cast<SQLUSMALLINT>(i + 1), read, info.Scale, row[i]);
    }
}

void TUniResultSet::ReadPiecesInto(TUniCell& cell, int index, bool binary, bool decimal)
{
    QByteArray all;
    if (!ReadInPieces(m_statement, static_cast<SQLUSMALLINT>(index + 1), binary, m_piece, all))
        return;
    cell.Null = false;
    if (binary) {
        cell.Bytes = QByteArray(all.constData(), all.size()); // a copy of its own
        return;
    }
    const TUniColumnInfo& info = m_columns[index];
    // The value was fetched as UTF-16, two bytes a unit, hence the halved size.
    QString text = odbc::FromW(reinterpret_cast<const SQLWCHAR*>(all.constData()), all.size() / 2);
    if (decimal)
        text = NormalizeDecimal(text);
    else if (m_options.TrimFixedChar && IsFixedCharSqlType(static_cast<SQLSMALLINT>(info.SqlType)))
        while (text.endsWith(u' '))
            text.chop(1);
    cell.Text = text.isNull() ? QStringLiteral("") : text;
}
