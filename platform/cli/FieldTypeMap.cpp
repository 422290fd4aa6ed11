/*
 * Turns column types as a database reports them into TFieldType values. An ODBC code goes through
 * one switch; a catalog name is first normalised, then looked up in a table that yields an ODBC
 * code, and that code goes through the same switch, so both routes agree. The Unicode choice is
 * applied in one helper on the way out. Two further functions sort field types into text and
 * binary ones. Nothing is kept between calls.
 */
#include "platform/cli/FieldTypeMap.h"

#include <sql.h>
#include <sqlext.h>

namespace {

// The three narrow character types have a wide counterpart here; other types, the wide ones
// included, come back unchanged, so widening twice does no harm.
TFieldType Widen(TFieldType type, bool useUnicode)
{
    if (!useUnicode)
        return type;
    switch (type) {
    case ftString: return ftWideString;
    case ftFixedChar: return ftFixedWideChar;
    case ftMemo: return ftWideMemo;
    default: return type;
    }
}

} // namespace

TFieldType FieldTypeFromSqlType(int sqlType, bool useUnicode)
{
    switch (sqlType) {
    case SQL_CHAR: return Widen(ftFixedChar, useUnicode);
    case SQL_VARCHAR: return Widen(ftString, useUnicode);
    // A locator code stands for a large object held on the server, so it gets the field type of
    // the object itself.
    case SQL_LONGVARCHAR:
    case SQL_DB2_CLOB:
    case SQL_DB2_CLOB_LOCATOR: return Widen(ftMemo, useUnicode);
    // The wide codes bypass Widen: they give wide types even when useUnicode is false.
    case SQL_WCHAR:
    case SQL_DB2_GRAPHIC: return ftFixedWideChar;
    case SQL_WVARCHAR:
    case SQL_DB2_VARGRAPHIC: return ftWideString;
    case SQL_WLONGVARCHAR:
    case SQL_DB2_LONGVARGRAPHIC:
    case SQL_DB2_DBCLOB:
    case SQL_DB2_DBCLOB_LOCATOR:
    case SQL_DB2_XML: return ftWideMemo;
    case SQL_TINYINT:
    case SQL_SMALLINT: return ftSmallint;
    case SQL_INTEGER: return ftInteger;
    case SQL_BIGINT: return ftLargeint;
    // Precision and scale are not passed in, so every DECIMAL gives ftBCD whatever its size.
    case SQL_DECIMAL:
    case SQL_NUMERIC: return ftBCD;
    case SQL_DB2_DECFLOAT: return ftFMTBcd;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return ftFloat;
    case SQL_BIT:
    case SQL_DB2_BOOLEAN: return ftBoolean;
    // Both the ODBC 3 code (91 for a date) and the older one (9) are accepted; time and time stamp
    // likewise.
    case SQL_TYPE_DATE:
    case SQL_DATE: return ftDate;
    case SQL_TYPE_TIME:
    case SQL_TIME: return ftTime;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return ftTimeStamp;
    case SQL_BINARY: return ftBytes;
    case SQL_VARBINARY: return ftVarBytes;
    case SQL_LONGVARBINARY:
    case SQL_DB2_BLOB:
    case SQL_DB2_BLOB_LOCATOR: return ftBlob;
    case SQL_GUID: return ftGuid;
    default: return ftUnknown;
    }
}

TFieldType FieldTypeFromDB2TypeName(const QString& typeName, bool useUnicode)
{
    QString name = typeName.trimmed().toUpper();
    const qsizetype bracket = name.indexOf(u'(');
    if (bracket >= 0)
        name = name.left(bracket).trimmed();
    // Collapses inner runs of blanks, which the table's two-word names need: "double   precision"
    // becomes "DOUBLE PRECISION", and "decimal(10, 2)" has already become "DECIMAL".
    name = name.simplified();
    struct Entry {
        const char* name;
        int sqlType;
    };
    // Names must be upper case with single spaces to be found. They are compared whole, so the
    // order of the entries does not matter and "INT" cannot catch "INTEGER".
    static const Entry kTypes[] = {
        {"SMALLINT", SQL_SMALLINT},
        {"INTEGER", SQL_INTEGER},
        {"INT", SQL_INTEGER},
        {"BIGINT", SQL_BIGINT},
        {"DECIMAL", SQL_DECIMAL},
        {"DEC", SQL_DECIMAL},
        {"NUMERIC", SQL_NUMERIC},
        {"DECFLOAT", SQL_DB2_DECFLOAT},
        {"REAL", SQL_REAL},
        {"FLOAT", SQL_DOUBLE},
        {"DOUBLE", SQL_DOUBLE},
        {"DOUBLE PRECISION", SQL_DOUBLE},
        {"CHARACTER", SQL_CHAR},
        {"CHAR", SQL_CHAR},
        {"VARCHAR", SQL_VARCHAR},
        {"CHARACTER VARYING", SQL_VARCHAR},
        {"CHAR VARYING", SQL_VARCHAR},
        {"LONG VARCHAR", SQL_LONGVARCHAR},
        {"CLOB", SQL_DB2_CLOB},
        {"CHARACTER LARGE OBJECT", SQL_DB2_CLOB},
        {"GRAPHIC", SQL_DB2_GRAPHIC},
        {"VARGRAPHIC", SQL_DB2_VARGRAPHIC},
        {"LONG VARGRAPHIC", SQL_DB2_LONGVARGRAPHIC},
        {"DBCLOB", SQL_DB2_DBCLOB},
        {"NCHAR", SQL_DB2_GRAPHIC},
        {"NVARCHAR", SQL_DB2_VARGRAPHIC},
        {"NCLOB", SQL_DB2_DBCLOB},
        {"BLOB", SQL_DB2_BLOB},
        {"BINARY LARGE OBJECT", SQL_DB2_BLOB},
        {"BINARY", SQL_BINARY},
        {"VARBINARY", SQL_VARBINARY},
        {"DATE", SQL_TYPE_DATE},
        {"TIME", SQL_TYPE_TIME},
        {"TIMESTAMP", SQL_TYPE_TIMESTAMP},
        {"BOOLEAN", SQL_DB2_BOOLEAN},
        {"XML", SQL_DB2_XML},
    };
    // "clob" with useUnicode gives SQL_DB2_CLOB here, then ftMemo and finally ftWideMemo.
    for (const Entry& e : kTypes)
        if (name == QLatin1String(e.name))
            return FieldTypeFromSqlType(e.sqlType, useUnicode);
    return ftUnknown;
}

bool IsCharacterFieldType(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
    case ftOraClob:
    case ftGuid: return true;
    default: return false;
    }
}

// DB2's GRAPHIC columns do not arrive here as ftGraphic: they are mapped to ftFixedWideChar and
// count as text. Numbers and dates are in neither list, so a false here does not mean text.
bool IsBinaryFieldType(TFieldType type)
{
    switch (type) {
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary:
    case ftOraBlob: return true;
    default: return false;
    }
}
