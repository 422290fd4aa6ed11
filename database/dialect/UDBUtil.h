#pragma once

// IsDateTimeFieldType and IsNumericFieldType, the other two field-type
// classes, live with the sampled-column tests.
#include "database/dialect/UDataTypeUtil.h"
#include "platform/cli/FieldType.h"

#include <QString>

#include <memory>

class TDateFormatParser;
class TUniConnection;
class TUniField;
class TUniQuery;

// ---- Database kinds ------------------------------------------------------
// Kinds are plain texts; "DB2" is the kind, display name, provider name and
// class-name part of DB2 alike. The other kinds are known here because the
// framework is shared; only DB2 has classes registered in this program.

// A provider or driver text to its kind: contains "postgres" -> "Postgres",
// "sql server" -> "MsSql", "mysql" -> "Mysql", "sqlite" -> "Sqlite", "dbf"
// -> "DBF" (tested in that order, without regard to case); anything else
// stays as it is ("DB2").
QString NormalizeDBKind(const QString& providerOrDriver);
// "MsSql" -> "SQL Server", "Mysql" -> "MySQL", "Postgres" -> "PostgreSQL",
// "Sqlite" -> "SQLite"; any other kind stays. Also the provider name of a
// new connection.
QString GetDBDisplayName(const QString& kind);
// The short codes of product names: "My" -> "Mysql", "Ora" -> "Oracle",
// "PG" -> "Postgres", "Sql" -> "MsSql", "Mdb" -> "Access"; anything else stays.
QString ExpandDBKindAbbreviation(const QString& code);
// The qualified class name of a kind's class in a role:
// "U" + kind + role + "." + "T" + kind + role, the kind normalised first
// ("DB2", "DBHelper" -> "UDB2DBHelper.TDB2DBHelper").
QString GetKindClassName(const QString& kindOrProvider, const QString& role);
// "U<kind>DateFormatParser.T<kind>DateFormatParser" made by name, ready for
// use. TDBConvertObjectFactory::NewDateFormatParser gives the same; this one
// serves the sampled table structures below the convert object factory.
std::unique_ptr<TDateFormatParser> NewKindDateFormatParser(const QString& kind);

// ---- Field-type classes ---------------------------------------------------
// ftVarBytes, ftBlob, ftGraphic, ftOraBlob.
bool IsBinaryLobFieldType(TFieldType type);
// ftMemo, ftFmtMemo, ftOraClob, ftWideMemo.
bool IsTextLobFieldType(TFieldType type);
bool IsLobFieldType(TFieldType type);

// ---- Texts -------------------------------------------------------------------
// A column type text with a length: holds "varchar", "(" and ")" (with case).
bool IsVarcharWithLength(const QString& columnType);

// The value of a result field as the text a writer binds, in forms that
// never depend on the user's locale: dates "yyyy-mm-dd", times
// "hh:mm:ss", date-times "yyyy-mm-dd hh:mm:ss", time stamps with every
// fraction digit the column holds; any other type the field's own text.
// NULL stays NULL (a null QString).
QString GetFieldValueText(const TUniField& field);

// The statement parameter name of a column: blanks and the characters
// . - : " \ ? | ` ~ ! @ # $ % ^ & * ( ) [ ] < > ' become "_", line breaks go,
// everything from the first "/" on is dropped, and any character left that
// cannot stand in a parameter name becomes "_"; then "p_" in front, cut to
// 28 characters, "_0" appended (at most 30 characters).
QString MakeParamName(const QString& columnName);

// The rows of the query `sql`, counted in `query` (on the connection it
// has) by "select count(1) from (" + sql + ") a"; the query is closed
// again. A count that fails is -1 (unknown), never 0, and is logged at
// debug level as "count query error: " + the count SQL + CR LF + message.
int CountQueryRows(TUniQuery& query, const QString& sql);

// user@server:port:database, each part only when it is set (the port when
// above 0), without a trailing ":". Names a connection to the user.
QString MakeConnectionText(const TUniConnection& connection);

// Closes and opens a connection of the "DBF" provider again (which sees
// written files only after a reopen); nothing for any other provider.
void ReopenIfDBF(TUniConnection& connection);
