/*
 * Translates a field type name into a column type through one text list per database kind. The
 * constructor fills all the lists, SetDBType points m_chosen at one of them, and GetColumnType
 * looks the name up there. A known kind therefore has to be set before the first lookup, or the
 * answer is an empty text. The pointer refers to member lists of the same object and owns nothing.
 */
#include "database/dialect/UDelphiFieldTypeMap.h"

#include "database/dialect/UDBUtil.h"

const TStringList* ChooseKindList(const QString& kind, std::initializer_list<TKindList> lists,
                                  const TStringList* current)
{
    // Normalising before lower-casing lets provider texts match too: "SQL Server" becomes "MsSql"
    // and then "mssql", the form the entries are written in.
    const QString key = NormalizeDBKind(kind).toLower();
    for (const TKindList& entry : lists) {
        if (key == QLatin1String(entry.Kind))
            return entry.List;
    }
    return current;
}

TDelphiFieldTypeMap::TDelphiFieldTypeMap()
{
    // Keys in one order for every kind: integer, largeint, bytes, boolean,
    // string, datetime, date, time, timestamp, float, blob, widestring, memo,
    // unknown.
    m_access.SetText(
        QStringLiteral("integer=integer\nlargeint=numeric\nbytes=binary\nboolean=bit\nstring=varchar(255)\n"
                       "datetime=datetime\ndate=date\ntime=time\ntimestamp=datetime\nfloat=double\n"
                       "blob=longbinary\nwidestring=varchar(255)\nmemo=longchar\nunknown=varchar(255)"));
    // The only list with a guid entry: "ftGuid" gives uniqueidentifier here and the "unknown" type
    // on the other kinds.
    m_msSql.SetText(QStringLiteral("integer=int\nlargeint=bigint\nbytes=varbinary(255)\nboolean=bit\n"
                                   "string=varchar(255)\ndatetime=datetime\ndate=date\ntime=time\n"
                                   "timestamp=datetime\nfloat=float\nblob=varbinary(MAX)\nwidestring=nvarchar(255)\n"
                                   "memo=varchar(MAX)\nunknown=nvarchar(255)\nguid=uniqueidentifier"));
    // Oracle's DATE also holds a time of day, so datetime and time values keep theirs to the
    // second.
    m_oracle.SetText(QStringLiteral("integer=number(10)\nlargeint=number(19)\nbytes=raw(255)\nboolean=number(1)\n"
                                    "string=varchar2(255)\ndatetime=date\ndate=date\ntime=date\ntimestamp=timestamp\n"
                                    "float=binary_double\nblob=blob\nwidestring=nvarchar2(255)\nmemo=clob\n"
                                    "unknown=varchar2(255)"));
    m_mysql.SetText(QStringLiteral("integer=int\nlargeint=bigint\nbytes=varbinary(255)\nboolean=bit\n"
                                   "string=varchar(255)\ndatetime=datetime\ndate=date\ntime=time\n"
                                   "timestamp=datetime\nfloat=double\nblob=longblob\nwidestring=varchar(255)\n"
                                   "memo=longtext\nunknown=varchar(255)"));
    m_db2.SetText(QStringLiteral("integer=integer\nlargeint=bigint\nbytes=graphic(127)\nboolean=smallint\n"
                                 "string=varchar(255)\ndatetime=date\ndate=date\ntime=time\nfloat=double\nblob=blob\n"
                                 "widestring=vargraphic(255)\nmemo=blob\nunknown=varchar(255)\ntimestamp=timestamp"));
    m_postgres.SetText(QStringLiteral("integer=integer\nlargeint=bigint\nbytes=bytea\nboolean=boolean\n"
                                      "string=varchar(255)\ndatetime=timestamp\ndate=date\ntime=time\n"
                                      "timestamp=timestamp\nfloat=double precision\nblob=bytea\n"
                                      "widestring=varchar(255)\nmemo=text\nunknown=varchar(255)"));
    // SQLite takes nearly any type name and derives a storage affinity from it, so boolean and
    // datetime are valid column types although it has no such storage classes.
    m_sqlite.SetText(QStringLiteral("integer=integer\nlargeint=integer\nbytes=blob\nboolean=boolean\n"
                                    "string=varchar(255)\ndatetime=datetime\ndate=date\ntime=text\n"
                                    "timestamp=datetime\nfloat=real\nblob=blob\nwidestring=nvarchar(255)\nmemo=text\n"
                                    "unknown=text"));
    // A time goes into char(8), which is just the length of "hh:mm:ss".
    m_dbf.SetText(QStringLiteral("integer=numeric(10,0)\nlargeint=numeric(19,0)\nbytes=char(254)\nboolean=logical\n"
                                 "string=char(254)\ndatetime=date\ndate=date\ntime=char(8)\ntimestamp=date\n"
                                 "float=numeric(20,6)\nblob=memo\nwidestring=char(254)\nmemo=memo\n"
                                 "unknown=char(254)"));
}

void TDelphiFieldTypeMap::SetDBType(const QString& kind)
{
    // Recorded even when no list matches: after "DB2" and then an unknown kind, DBType names the
    // unknown one while the DB2 list still answers.
    m_dbType = kind;
    m_chosen = ChooseKindList(kind,
                              {{"access", &m_access},
                               {"mssql", &m_msSql},
                               {"oracle", &m_oracle},
                               {"mysql", &m_mysql},
                               {"db2", &m_db2},
                               {"postgres", &m_postgres},
                               {"sqlite", &m_sqlite},
                               {"dbf", &m_dbf}},
                              m_chosen);
}

QString TDelphiFieldTypeMap::GetColumnType(const QString& fieldTypeName) const
{
    if (!m_chosen)
        return QString();
    // Lower-casing comes first so that "ft" is found in "FtLargeint" as well; the result
    // "largeint" is the key. The removal takes out every "ft" in the name, not just the leading
    // one, so a new key must not contain these letters.
    const QString key = fieldTypeName.toLower().remove(QStringLiteral("ft"));
    const QString type = m_chosen->Values(key);
    // An absent key reads as an empty text and falls back: "ftCurrency" has no entry in the DB2
    // list and becomes varchar(255).
    return type.isEmpty() ? m_chosen->Values(QStringLiteral("unknown")) : type;
}
