#pragma once

#include "platform/cli/FieldType.h"

#include <QString>

// The one mapping from what a database reports to TFieldType: ODBC SQL type
// codes (which include the DB2 CLI's own codes for GRAPHIC, BLOB, CLOB,
// DBCLOB, ...) and DB2 catalog type names (SYSCAT.COLUMNS.TYPENAME).

// DB2 CLI type codes beyond the ODBC standard ones (sqlcli1.h).
enum TDB2SqlType : int {
    SQL_DB2_GRAPHIC = -95,
    SQL_DB2_VARGRAPHIC = -96,
    SQL_DB2_LONGVARGRAPHIC = -97,
    SQL_DB2_BLOB = -98,
    SQL_DB2_CLOB = -99,
    SQL_DB2_DBCLOB = -350,
    SQL_DB2_DECFLOAT = -360,
    SQL_DB2_XML = -370,
    SQL_DB2_BLOB_LOCATOR = 31,
    SQL_DB2_CLOB_LOCATOR = 41,
    SQL_DB2_DBCLOB_LOCATOR = -351,
    SQL_DB2_BOOLEAN = 16,
};

// The field type of a result column or catalog column of this SQL type.
// With `useUnicode` (the connection's "UseUnicode" option), character
// types give their wide forms, as the database-access components did:
// ftString -> ftWideString, ftFixedChar -> ftFixedWideChar, ftMemo ->
// ftWideMemo. Unknown codes give ftUnknown.
TFieldType FieldTypeFromSqlType(int sqlType, bool useUnicode = false);

// The field type of a DB2 type name ("INTEGER", "VARCHAR", "CHARACTER",
// "DECIMAL", "TIMESTAMP", "DOUBLE", "CLOB", "LONG VARCHAR", ...), without
// regard to case and to a length in round brackets ("varchar(50)").
TFieldType FieldTypeFromDB2TypeName(const QString& typeName, bool useUnicode = false);

// Character, memo and their wide forms: the types whose values are texts.
bool IsCharacterFieldType(TFieldType type);
// ftBytes, ftVarBytes, ftBlob and the other binary types: values are bytes.
bool IsBinaryFieldType(TFieldType type);
