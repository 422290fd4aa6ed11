// The ceiling a table-to-table copy can reach over this driver and server:
// a minimal copy on the bare ODBC API, with nothing of the program between
// the two connections. The source table is fetched in blocks into bound
// buffers; each value is copied once into the buffers bound to the markers
// of one prepared INSERT of 1000 rows (a statement of its own for the last
// rows), which runs once per 1000 rows, each run committed. Integers,
// floats, dates, times and time stamps travel as binary values, every other
// column as UTF-16 text. Columns of unbounded size are not supported.
//
// Prints one line: "<rows> rows <milliseconds> ms". bench_db_engine_copy
// runs it beside the engine's copies; by hand:
//   scripts/testdb start; eval "$(scripts/testdb env)"
//   build/bench/bench_db_ceiling_copy SOURCE_TABLE TARGET_TABLE [fetch rows]
// (the source in LVX_TESTDB_SOURCE_DSN, the empty target in LVX_TESTDB_TARGET_DSN).
#include <sql.h>
#include <sqlext.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kStatementRows = 1000;
constexpr SQLULEN kMaxColumnCharacters = 4000;

[[noreturn]] void Fail(SQLSMALLINT handleType, SQLHANDLE handle, const char* what)
{
    std::string text = what;
    SQLCHAR state[6] = {};
    SQLCHAR message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (handle && SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, 1, state, &native, message, sizeof message, &length)))
        text += std::string(": [") + reinterpret_cast<char*>(state) + "] " + reinterpret_cast<char*>(message);
    throw std::runtime_error(text);
}

void Check(SQLRETURN ret, SQLSMALLINT handleType, SQLHANDLE handle, const char* what)
{
    if (!SQL_SUCCEEDED(ret))
        Fail(handleType, handle, what);
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        throw std::runtime_error(std::string(name) + " is not set: run scripts/testdb start and "
                                                     "eval \"$(scripts/testdb env)\" first");
    return value;
}

std::string Quoted(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

SQLHDBC Connect(SQLHENV env, const char* dsnVariable)
{
    SQLHDBC dbc = SQL_NULL_HDBC;
    Check(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc), SQL_HANDLE_ENV, env, "SQLAllocHandle");
    const std::string dsn = Environment(dsnVariable);
    const std::string user = Environment("LVX_TESTDB_USER");
    const std::string password = Environment("LVX_TESTDB_PASSWORD");
    Check(SQLConnect(dbc, (SQLCHAR*)dsn.c_str(), SQL_NTS, (SQLCHAR*)user.c_str(), SQL_NTS, (SQLCHAR*)password.c_str(),
                     SQL_NTS),
          SQL_HANDLE_DBC, dbc, "SQLConnect");
    return dbc;
}

// How one column travels: its C type, the SQL type of its markers and the
// bytes of one value.
struct TColumn {
    SQLSMALLINT sqlType = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLLEN width = 0;
};

TColumn Describe(SQLHSTMT stmt, SQLUSMALLINT c)
{
    TColumn column;
    SQLCHAR name[256];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT nullable = 0;
    Check(SQLDescribeCol(stmt, c, name, sizeof name, &nameLength, &column.sqlType, &column.size, &column.digits,
                         &nullable),
          SQL_HANDLE_STMT, stmt, "SQLDescribeCol");
    switch (column.sqlType) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        column.cType = SQL_C_SBIGINT;
        column.width = sizeof(SQLBIGINT);
        break;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        column.cType = SQL_C_DOUBLE;
        column.width = sizeof(SQLDOUBLE);
        break;
    case SQL_TYPE_DATE:
        column.cType = SQL_C_TYPE_DATE;
        column.width = sizeof(SQL_DATE_STRUCT);
        break;
    case SQL_TYPE_TIME:
        column.cType = SQL_C_TYPE_TIME;
        column.width = sizeof(SQL_TIME_STRUCT);
        break;
    case SQL_TYPE_TIMESTAMP:
        column.cType = SQL_C_TYPE_TIMESTAMP;
        column.width = sizeof(SQL_TIMESTAMP_STRUCT);
        break;
    default:
        if (column.size == 0 || column.size > kMaxColumnCharacters)
            throw std::runtime_error("column " + std::string(reinterpret_cast<char*>(name)) + " has no bounded size");
        // Room for every character as two UTF-16 units, a sign and a point.
        column.width = static_cast<SQLLEN>((2 * column.size + 4) * sizeof(SQLWCHAR));
    }
    return column;
}

// Buffers of `rows` values of each column, column after column.
struct TBlock {
    std::vector<std::vector<char>> values;
    std::vector<std::vector<SQLLEN>> indicators;

    TBlock(const std::vector<TColumn>& columns, int rows)
    {
        for (const TColumn& column : columns) {
            values.emplace_back(static_cast<std::size_t>(column.width) * rows);
            indicators.emplace_back(rows, SQL_NULL_DATA);
        }
    }
};

// One prepared INSERT of `rows` rows, each marker bound to its place in `block`.
SQLHSTMT PrepareInsert(SQLHDBC dbc, const std::string& table, const std::vector<TColumn>& columns, int rows,
                       TBlock& block)
{
    std::string row = "(";
    for (std::size_t c = 0; c < columns.size(); ++c)
        row += c ? ",?" : "?";
    row += ')';
    std::string sql = "insert into " + Quoted(table) + " values ";
    for (int r = 0; r < rows; ++r)
        sql += (r ? "," : "") + row;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_HANDLE_DBC, dbc, "SQLAllocHandle");
    Check(SQLPrepare(stmt, (SQLCHAR*)sql.c_str(), static_cast<SQLINTEGER>(sql.size())), SQL_HANDLE_STMT, stmt,
          "SQLPrepare");
    // Last marker first: psqlODBC grows its list of bound parameters once.
    const int markers = rows * static_cast<int>(columns.size());
    for (int m = markers - 1; m >= 0; --m) {
        const int r = m / static_cast<int>(columns.size());
        const std::size_t c = m % columns.size();
        const TColumn& column = columns[c];
        Check(SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(m + 1), SQL_PARAM_INPUT, column.cType, column.sqlType,
                               column.size, column.digits, block.values[c].data() + column.width * r, column.width,
                               &block.indicators[c][r]),
              SQL_HANDLE_STMT, stmt, "SQLBindParameter");
    }
    return stmt;
}

// Copies every row; the rows written and the milliseconds from the query to the last commit.
std::pair<long long, long long> Copy(const std::string& sourceTable, const std::string& targetTable, int fetchRows)
{
    SQLHENV env = SQL_NULL_HENV;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC source = Connect(env, "LVX_TESTDB_SOURCE_DSN");
    SQLHDBC target = Connect(env, "LVX_TESTDB_TARGET_DSN");
    Check(SQLSetConnectAttr(target, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
          SQL_HANDLE_DBC, target, "autocommit off");

    const auto start = std::chrono::steady_clock::now();
    SQLHSTMT select = SQL_NULL_HSTMT;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, source, &select), SQL_HANDLE_DBC, source, "SQLAllocHandle");
    const std::string query = "select * from " + Quoted(sourceTable);
    Check(SQLExecDirect(select, (SQLCHAR*)query.c_str(), SQL_NTS), SQL_HANDLE_STMT, select, "SQLExecDirect");
    SQLSMALLINT count = 0;
    Check(SQLNumResultCols(select, &count), SQL_HANDLE_STMT, select, "SQLNumResultCols");
    std::vector<TColumn> columns;
    for (SQLUSMALLINT c = 1; c <= count; ++c)
        columns.push_back(Describe(select, c));

    TBlock fetched(columns, fetchRows);
    SQLULEN rowsFetched = 0;
    SQLSetStmtAttr(select, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
    Check(SQLSetStmtAttr(select, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(fetchRows)),
                         0),
          SQL_HANDLE_STMT, select, "row array size");
    SQLSetStmtAttr(select, SQL_ATTR_ROWS_FETCHED_PTR, &rowsFetched, 0);
    for (std::size_t c = 0; c < columns.size(); ++c)
        Check(SQLBindCol(select, static_cast<SQLUSMALLINT>(c + 1), columns[c].cType, fetched.values[c].data(),
                         columns[c].width, fetched.indicators[c].data()),
              SQL_HANDLE_STMT, select, "SQLBindCol");

    TBlock sent(columns, kStatementRows);
    SQLHSTMT insert = PrepareInsert(target, targetTable, columns, kStatementRows, sent);
    int filled = 0;
    long long written = 0;
    auto run = [&](SQLHSTMT stmt) {
        Check(SQLExecute(stmt), SQL_HANDLE_STMT, stmt, "SQLExecute");
        Check(SQLEndTran(SQL_HANDLE_DBC, target, SQL_COMMIT), SQL_HANDLE_DBC, target, "commit");
        written += filled;
        filled = 0;
    };
    for (;;) {
        const SQLRETURN ret = SQLFetch(select);
        if (ret == SQL_NO_DATA)
            break;
        Check(ret, SQL_HANDLE_STMT, select, "SQLFetch");
        for (SQLULEN r = 0; r < rowsFetched; ++r) {
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const SQLLEN indicator = fetched.indicators[c][r];
                sent.indicators[c][filled] = indicator;
                if (indicator != SQL_NULL_DATA)
                    std::memcpy(sent.values[c].data() + columns[c].width * filled,
                                fetched.values[c].data() + columns[c].width * r,
                                columns[c].cType == SQL_C_WCHAR ? indicator : columns[c].width);
            }
            if (++filled == kStatementRows)
                run(insert);
        }
    }
    if (filled > 0) {
        SQLHSTMT rest = PrepareInsert(target, targetTable, columns, filled, sent);
        run(rest);
        SQLFreeHandle(SQL_HANDLE_STMT, rest);
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    SQLFreeHandle(SQL_HANDLE_STMT, select);
    SQLFreeHandle(SQL_HANDLE_STMT, insert);
    SQLDisconnect(source);
    SQLDisconnect(target);
    SQLFreeHandle(SQL_HANDLE_DBC, source);
    SQLFreeHandle(SQL_HANDLE_DBC, target);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return {written, static_cast<long long>(ms)};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SOURCE_TABLE TARGET_TABLE [fetch rows]\n", argv[0]);
        return 2;
    }
    const int fetchRows = argc > 3 ? std::atoi(argv[3]) : 1000;
    try {
        const auto [rows, ms] = Copy(argv[1], argv[2], fetchRows > 0 ? fetchRows : 1000);
        std::printf("%lld rows %lld ms\n", rows, ms);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
