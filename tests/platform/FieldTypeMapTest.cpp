// The one mapping from ODBC / DB2 CLI type codes and DB2 type names to
// field types.
#include "platform/cli/FieldTypeMap.h"

#include <sql.h>
#include <sqlext.h>

#include <gtest/gtest.h>

namespace {

TEST(FieldTypeMapTest, SqlTypeCodes)
{
    // The last column differs from the middle one just for CHAR, VARCHAR, LONGVARCHAR and CLOB,
    // whose narrow types become wide. The graphic types, DBCLOB, WVARCHAR and XML are wide with or
    // without the flag, and numbers, dates and binary data do not depend on it. A code outside the
    // map gives ftUnknown instead of an error.
    const std::vector<std::tuple<int, TFieldType, TFieldType>> cases = {
        // code, field type, with UseUnicode
        {SQL_CHAR, ftFixedChar, ftFixedWideChar},
        {SQL_VARCHAR, ftString, ftWideString},
        {SQL_LONGVARCHAR, ftMemo, ftWideMemo},
        {SQL_DB2_CLOB, ftMemo, ftWideMemo},
        {SQL_DB2_DBCLOB, ftWideMemo, ftWideMemo},
        {SQL_DB2_GRAPHIC, ftFixedWideChar, ftFixedWideChar},
        {SQL_DB2_VARGRAPHIC, ftWideString, ftWideString},
        {SQL_WVARCHAR, ftWideString, ftWideString},
        {SQL_SMALLINT, ftSmallint, ftSmallint},
        {SQL_INTEGER, ftInteger, ftInteger},
        {SQL_BIGINT, ftLargeint, ftLargeint},
        {SQL_DECIMAL, ftBCD, ftBCD},
        {SQL_NUMERIC, ftBCD, ftBCD},
        {SQL_REAL, ftFloat, ftFloat},
        {SQL_DOUBLE, ftFloat, ftFloat},
        {SQL_TYPE_DATE, ftDate, ftDate},
        {SQL_TYPE_TIME, ftTime, ftTime},
        {SQL_TYPE_TIMESTAMP, ftTimeStamp, ftTimeStamp},
        {SQL_BINARY, ftBytes, ftBytes},
        {SQL_VARBINARY, ftVarBytes, ftVarBytes},
        {SQL_LONGVARBINARY, ftBlob, ftBlob},
        {SQL_DB2_BLOB, ftBlob, ftBlob},
        {SQL_DB2_XML, ftWideMemo, ftWideMemo},
        {12345, ftUnknown, ftUnknown},
    };
    for (const auto& [code, plain, unicode] : cases) {
        // Compared by name, so a failed check prints the field types readably.
        EXPECT_EQ(FieldTypeName(FieldTypeFromSqlType(code)), FieldTypeName(plain)) << code;
        EXPECT_EQ(FieldTypeName(FieldTypeFromSqlType(code, true)), FieldTypeName(unicode)) << code;
    }
}

TEST(FieldTypeMapTest, DB2TypeNames)
{
    // Case, surrounding blanks and a length or precision in parentheses must not matter:
    // "decimal(10,2)" maps like "DECIMAL", and " timestamp " like "TIMESTAMP". The blank inside
    // "LONG VARCHAR" belongs to the name; that type is a memo, unlike VARCHAR.
    const std::vector<std::pair<const char*, TFieldType>> cases = {
        {"INTEGER", ftInteger},
        {"smallint", ftSmallint},
        {"BIGINT", ftLargeint},
        {"DECIMAL", ftBCD},
        {"decimal(10,2)", ftBCD},
        {"DOUBLE", ftFloat},
        {"REAL", ftFloat},
        {"CHARACTER", ftFixedChar},
        {"char(10)", ftFixedChar},
        {"VARCHAR", ftString},
        {"varchar(50)", ftString},
        {"LONG VARCHAR", ftMemo},
        {"CLOB", ftMemo},
        {"DBCLOB", ftWideMemo},
        {"GRAPHIC", ftFixedWideChar},
        {"VARGRAPHIC", ftWideString},
        {"BLOB", ftBlob},
        {"BINARY", ftBytes},
        {"VARBINARY", ftVarBytes},
        {"DATE", ftDate},
        {"TIME", ftTime},
        {"TIMESTAMP", ftTimeStamp},
        {" timestamp ", ftTimeStamp},
        {"XML", ftWideMemo},
        {"CURSOR", ftUnknown},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(FieldTypeName(FieldTypeFromDB2TypeName(QString::fromLatin1(name))), FieldTypeName(type)) << name;
    // The Unicode flag works on names as it does on codes: VARCHAR gives ftWideString here and
    // ftString without it.
    EXPECT_EQ(FieldTypeFromDB2TypeName(QStringLiteral("VARCHAR"), true), ftWideString);
}

} // namespace
