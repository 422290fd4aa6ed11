/*
 * Translates column type texts between database kinds in two lookups, source type to common type
 * and common type to target type, and then refits the length. The constructor fills two lists per
 * kind, and the setters point at the ones in use. ConvertTypes walks a name=type list and sends
 * each type through ConvertType, or through SameKindType when both sides are of one kind.
 * CommonType may clear the size before it is appended, and AdjustTypeSize then checks the joined
 * text. Old SQL Server targets get one more replacement after that.
 */
#include "database/tables/UDBFieldTypeMap.h"

#include "core/log/ULog.h"
#include "database/dialect/UDBUtil.h"
#include "database/dialect/UDelphiFieldTypeMap.h"
#include "database/logon/UDBObjectFactory.h"
#include "platform/cli/UniConnection.h"

#include <QRegularExpression>

namespace {

TStringList Lines(const char* text)
{
    TStringList list;
    list.SetText(QString::fromUtf8(text));
    return list;
}

// toInt gives 0 for a text that is no number, so only the returned flag tells a real 0 from a
// failure. Blanks around the number are accepted: " 15" gives 15, while "MAX" fails.
bool IsNumber(const QString& text, int* value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok;
}

// The number inside a size text ("(300)" -> 300), 0 when it has none.
int NumberIn(const QString& size)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    // A failed match captures an empty string, which toInt turns into 0, so no test is needed.
    // Only the first run of digits counts: "(10,2)" gives 10.
    return digits.match(size).captured().toInt();
}

} // namespace

TDBFieldTypeMap::TDBFieldTypeMap()
{
    m_accessTo = Lines("varchar=varchar\nlongchar=nclob\nbyte=int\ninteger=int\ncounter=int\nreal=real\n"
                       "double=double\nnumeric=numeric\ncurrency=money\nguid=varchar\ndatetime=datetime\ndate=date\n"
                       "time=time\ntimestamp=timestamp\nbit=bit\nlongbinary=blob\nbinary=raw");
    // The (MAX) forms are keys of their own, because they stand for large objects: varchar is
    // listed as varchar, but varchar(MAX) as clob.
    m_msSqlTo = Lines("bigint=bigint\nbinary=raw\nbit=bit\nchar=char\ndatetime=datetime\ndecimal=decimal\nfloat=float\n"
                      "image=blob\nint=int\nmoney=money\nnchar=nchar\nntext=nclob\nnumeric=numeric\nnvarchar=nvarchar\n"
                      "nvarchar(MAX)=nclob\nreal=real\nsmalldatetime=datetime\nsmallint=int\nsmallmoney=money\n"
                      "sql_variant=other\ntext=clob\ntimestamp=varchar\ntinyint=int\nuniqueidentifier=varchar\n"
                      "varbinary=raw\nvarbinary(MAX)=blob\nvarchar=varchar\nvarchar(MAX)=clob\nxml=xml");
    // An Oracle DATE also holds a time of day, hence datetime and not date.
    m_oracleTo = Lines("binary_double=double\nbinary_float=float\nlong=clob\nlong raw=blob\nblob=blob\nclob=clob\n"
                       "nclob=nclob\nchar=char\nnchar=nchar\nvarchar2=varchar\nnvarchar2=nvarchar\ndate=datetime\n"
                       "timestamp=timestamp\nnumber=decimal\nraw=raw");
    m_mysqlTo = Lines("bigint=bigint\nbinary=raw\nbit=bit\nblob=blob\nbool=bit\nboolean=bit\nchar=char\ndate=date\n"
                      "datetime=datetime\ndecimal=decimal\ndouble=double\nenum=nvarchar\nfloat=float\nint=int\n"
                      "longblob=blob\nlongtext=clob\nmediumblob=blob\nmediumint=int\nmediumtext=clob\nnumeric=numeric\n"
                      "real=real\nset=int\nsmallint=int\ntext=clob\ntime=time\ntimestamp=timestamp\ntinyblob=blob\n"
                      "tinyint=int\ntinytext=varchar\nvarbinary=raw\nvarchar=varchar\nyear=int");
    m_db2To = Lines("smallint=int\ninteger=int\nbigint=bigint\ndecimal=decimal\nreal=real\ndouble=double\n"
                    "character=char\nvarchar=varchar\ngraphic=nvarchar\nvargraphic=nvarchar\ndate=date\ntime=time\n"
                    "timestamp=timestamp\nblob=blob\nclob=clob\ndbclob=nclob\nlong varchar=nclob\n"
                    "long vargraphic=nclob");
    m_postgresTo = Lines("smallint=int\ninteger=int\nbigint=bigint\nserial=int\nbigserial=bigint\ndecimal=decimal\n"
                         "numeric=numeric\nreal=real\ndouble=double\nchar=char\nvarchar=varchar\n"
                         "character varying=varchar\ninterval=varchar\ndate=date\ntime=time\ntimestamp=timestamp\n"
                         "timestamp without time zone=timestamp\ntimestamp with time zone=timestamp\nboolean=bit\n"
                         "bit=bit\nbit varying=raw\nxml=xml\ntext=clob\nbytea=blob\ncidr=varchar\ninet=varchar\n"
                         "macaddr=varchar");
    m_sqliteTo = Lines("integer=int\nint=int\ntinyint=int\nnumeric=numeric\nreal=real\nfloat =float\n"
                       "decimal =decimal\nnvarchar=nvarchar\nnchar=nchar\nvarchar=varchar\nchar=char\ndate=date\n"
                       "datetime=datetime\ntext=clob\nntext=nclob\nclob=clob\nblob=blob\nboolean=bit\nbit=bit");

    // Keys in one order for every kind: char, nchar, varchar, nvarchar, blob,
    // clob, nclob, raw, bigint, int, bit, xml, date, time, datetime,
    // timestamp, real, double, decimal, float, numeric, money, other.
    m_accessFrom =
        Lines("char=varchar\nnchar=varchar\nvarchar=varchar\nnvarchar=varchar\nblob=longbinary\n"
              "clob=longchar\nnclob=longchar\nraw=longbinary\nbigint=numeric\nint=integer\nbit=bit\n"
              "xml=longchar\ndate=datetime\ntime=datetime\ndatetime=datetime\ntimestamp=datetime\nreal=real\n"
              "double=double\ndecimal=numeric\nfloat=double\nnumeric=numeric\nmoney=currency\nother=varchar");
    m_msSqlFrom = Lines("char=char\nnchar=nchar\nvarchar=varchar\nnvarchar=nvarchar\nblob=varbinary(MAX)\n"
                        "clob=varchar(MAX)\nnclob=nvarchar(MAX)\nraw=varbinary\nbigint=bigint\nint=int\nbit=bit\n"
                        "xml=xml\ndate=date\ntime=time\ndatetime=datetime\ntimestamp=datetime\nreal=real\n"
                        "double=float\ndecimal=decimal\nfloat=float\nnumeric=numeric\nmoney=money\nother=nvarchar");
    // Oracle has no type for a time of day alone, so time goes to date, which can hold one.
    m_oracleFrom = Lines("char=char\nnchar=nchar\nvarchar=varchar2\nnvarchar=nvarchar2\nblob=blob\nclob=clob\n"
                         "nclob=nclob\nraw=raw\nbigint=number(19)\nint=number(10)\nbit=number(1)\nxml=clob\ndate=date\n"
                         "time=date\ndatetime=date\ntimestamp=timestamp\nreal=binary_float\ndouble=binary_double\n"
                         "decimal=number\nfloat=binary_double\nnumeric=number\nmoney=number(19,4)\nother=varchar2");
    m_mysqlFrom = Lines("char=char\nnchar=nchar\nvarchar=varchar\nnvarchar=nvarchar\nblob=longblob\nclob=longtext\n"
                        "nclob=longtext\nraw=varbinary\nbigint=bigint\nint=int\nbit=bit\nxml=longtext\ndate=date\n"
                        "time=time\ndatetime=datetime\ntimestamp=datetime\nreal=float\ndouble=double\n"
                        "decimal=decimal\nfloat=float\nnumeric=decimal\nmoney=decimal(19,4)\nother=varchar");
    m_db2From = Lines("char=character\nnchar=character\nvarchar=varchar\nnvarchar=nvarchar\nblob=blob\nclob=clob\n"
                      "nclob=dbclob\nraw=blob\nbigint=bigint\nint=integer\nbit=smallint\nxml=clob\ndate=date\n"
                      "time=time\ndatetime=timestamp\ntimestamp=timestamp\nreal=real\ndouble=double\n"
                      "decimal=decimal\nfloat=real\nnumeric=decimal\nmoney=decimal\nother=varchar");
    m_postgresFrom = Lines("char=char\nnchar=char\nvarchar=varchar\nnvarchar=varchar\nblob=bytea\nclob=text\n"
                           "nclob=text\nraw=bytea\nbigint=bigint\nint=integer\nbit=boolean\nxml=xml\ndate=date\n"
                           "time=time\ndatetime=timestamp\ntimestamp=timestamp\nreal=real\n"
                           "double=double precision\ndecimal=decimal\nfloat=double precision\nnumeric=numeric\n"
                           "money=numeric(19,4)\nother=varchar");
    m_sqliteFrom = Lines("char=char\nnchar=nchar\nvarchar=varchar\nnvarchar=nvarchar\nblob=blob\nclob=text\n"
                         "nclob=text\nraw=blob\nbigint=integer\nint=integer\nbit=boolean\nxml=text\ndate=date\n"
                         "time=text\ndatetime=datetime\ntimestamp=datetime\nreal=real\ndouble=real\n"
                         "decimal=numeric\nfloat=real\nnumeric=numeric\nmoney=numeric\nother=text");
}

void TDBFieldTypeMap::SetSourceDBType(const QString& kind)
{
    m_sourceDBType = kind;
    // The normalised form serves the rules that depend on a kind; the text as given is kept for
    // the same-kind test in ConvertTypes and for the log.
    m_sourceKind = NormalizeDBKind(kind).toLower();
    // The result points into one of this object's own lists, so it is valid only as long as the
    // object lives.
    m_toCommon = ChooseKindList(kind,
                                {{"access", &m_accessTo},
                                 {"mssql", &m_msSqlTo},
                                 {"oracle", &m_oracleTo},
                                 {"mysql", &m_mysqlTo},
                                 {"db2", &m_db2To},
                                 {"postgres", &m_postgresTo},
                                 {"sqlite", &m_sqliteTo}},
                                m_toCommon);
}

void TDBFieldTypeMap::SetDestDBType(const QString& kind)
{
    m_destDBType = kind;
    m_destKind = NormalizeDBKind(kind).toLower();
    m_fromCommon = ChooseKindList(kind,
                                  {{"access", &m_accessFrom},
                                   {"mssql", &m_msSqlFrom},
                                   {"oracle", &m_oracleFrom},
                                   {"mysql", &m_mysqlFrom},
                                   {"db2", &m_db2From},
                                   {"postgres", &m_postgresFrom},
                                   {"sqlite", &m_sqliteFrom}},
                                  m_fromCommon);
}

TStringList TDBFieldTypeMap::ConvertTypes(const TStringList& types) const
{
    TStringList result = types;
    // Compares the texts as given to the setters, so the same-kind path is taken only when both
    // received the identical text.
    const bool sameKind = m_sourceDBType == m_destDBType;
    // From the last entry: an empty type removes its entry.
    for (int i = result.Count() - 1; i >= 0; --i) {
        const QString type = result.ValueFromIndex(i);
        result.SetValueFromIndex(i, sameKind ? SameKindType(type) : ConvertType(type));
    }
    return result;
}

// Tidies a type that stays within one kind; a type that no rule matches comes back unchanged. The
// rules look at the target kind alone, which lets ConvertType reuse the SQL Server rule on a type
// it has just converted.
QString TDBFieldTypeMap::SameKindType(const QString& type) const
{
    // Only the word is replaced and whatever follows it stays, so enum(20) becomes varchar(20).
    if (m_destKind == u"mysql" && type.contains(QStringLiteral("enum")))
        return QString(type).replace(QStringLiteral("enum"), QStringLiteral("varchar"));
    // SQL Server has the (MAX) types from version 9 on, so older servers get the earlier large
    // types. The whole text must match, in either case: varchar(MAX) becomes TEXT, while
    // varchar(50) passes through.
    if (m_destKind == u"mssql" && MsSqlServerVersion() <= 8) {
        const QString upper = type.toUpper();
        for (const auto& [from, to] : {std::pair{"VARCHAR(MAX)", "TEXT"}, std::pair{"NVARCHAR(MAX)", "NTEXT"},
                                       std::pair{"VARBINARY(MAX)", "IMAGE"}}) {
            if (upper == QLatin1String(from))
                return QString::fromLatin1(to);
        }
    }
    // A precision and scale that are both empty leave "(,)", which is not valid SQL; the bare name
    // declares a number without those limits.
    if (m_destKind == u"oracle" && type == u"number(,)")
        return QStringLiteral("number");
    if (m_destKind == u"postgres") {
        if (type == u"numeric(,)")
            return QStringLiteral("numeric");
        if (type == u"character varying()")
            return QStringLiteral("character varying(255)");
        // PostgreSQL reads a bare character as character(1), which would cut or refuse longer
        // values, so a length is spelled out.
        if (type == u"character")
            return QStringLiteral("character(255)");
    }
    return type;
}

// Splits the type into name and size, maps the name and joins the size on again. From Oracle to
// SQL Server, varchar2(300) splits into varchar2 and (300), the common type is varchar, the
// target's name for it is varchar, and the result is varchar(300).
QString TDBFieldTypeMap::ConvertType(const QString& type) const
{
    if (!m_toCommon || !m_fromCommon)
        return QString();
    QString base = type.trimmed().toLower();
    // A (max) stays on the name because it selects another common type; any other parenthesis
    // starts the size and is cut off, so numeric(10,2) is looked up as numeric.
    if (!base.contains(QStringLiteral("(max)")) && base.contains(u'('))
        base = base.left(base.indexOf(u'('));
    const qsizetype at = type.indexOf(base);
    // Everything behind the name counts as size, parentheses included, as in (300) or (10,2). For
    // a (max) type nothing is left over and the size is empty.
    QString size = at >= 0 ? type.mid(at + base.size()) : QString();
    // Takes size by reference and may empty it, so this call has to come before the size is
    // appended.
    const QString common = CommonType(base, size, type);
    QString result = m_fromCommon->Values(common);
    // A common type without an entry in the target's list takes the entry for other, which is a
    // character type in each of the lists.
    if (result.isEmpty())
        result = m_fromCommon->Values(QStringLiteral("other"));
    // Neither form is a usable size: (,) holds no numbers and is dropped, while (0) would leave no
    // room for a value and becomes (255).
    if (size == u"(,)")
        size.clear();
    else if (size == u"(0)")
        size = QStringLiteral("(255)");
    // Name and size are joined first, because the size rules read the length out of the complete
    // text.
    result = AdjustTypeSize((result + size).trimmed());
    LogInfo(QStringLiteral("TDBFieldTypeMap.ConvertType: ") + m_sourceDBType + u' ' + type + QStringLiteral(" => ") +
            m_destDBType + u' ' + result);
    // The second pass is for servers without the (MAX) types: a clob has become varchar(MAX) by
    // now, and on version 8 it ends as TEXT.
    if (m_destKind == u"mssql") {
        const int version = MsSqlServerVersion();
        if (version <= 8) {
            const QString before = result;
            result = SameKindType(result);
            if (result != before)
                LogInfo(QStringLiteral("For SQL Server version : ") + QString::number(version) +
                        QStringLiteral(" => ") + result);
        }
    }
    return result;
}

// Looks the name up in the source's list, after exceptions that depend on the source kind and the
// size. Where an exception picks a type that the source's numbers do not suit, it clears size;
// otherwise the size goes on to the target type. A name missing from the list becomes other and
// keeps its size.
QString TDBFieldTypeMap::CommonType(const QString& base, QString& size, const QString& type) const
{
    if (m_toCommon->IndexOfName(base) < 0)
        return QStringLiteral("other");
    const QString lower = type.trimmed().toLower();
    if (m_sourceKind == u"postgres" && lower == u"numeric(,)") {
        size.clear();
        return QStringLiteral("numeric");
    }
    // Eighteen digits without decimals fit a 64-bit integer, whose limit is about 9.2 * 10^18, so
    // no value is lost.
    if (m_sourceKind == u"mssql" && lower == u"decimal(18,0)") {
        size.clear();
        return QStringLiteral("bigint");
    }
    // The length decides here: varchar(100) becomes other and keeps its (100), varchar(300)
    // becomes clob without a size. A missing length reads as 0 and so counts as short. The test
    // finds nvarchar too.
    if (m_sourceKind == u"sqlite" && lower.contains(QStringLiteral("varchar"))) {
        if (NumberIn(size) < 256)
            return QStringLiteral("other");
        size.clear();
        return QStringLiteral("clob");
    }
    // A scale of 0 marks whole numbers, so number(10,0) becomes bigint without a size.
    // number(10,2) falls through to the list, becomes decimal and keeps its (10,2).
    if (m_sourceKind == u"oracle" && base == u"number" && (size.contains(QStringLiteral(",0")) || size == u"(,)")) {
        size.clear();
        return QStringLiteral("bigint");
    }
    // The number behind an Oracle timestamp counts digits of fractional seconds; it is not carried
    // over to the target's type.
    if (m_sourceKind == u"oracle" && base == u"timestamp")
        size.clear();
    return m_toCommon->Values(base);
}

// Gives character types without a length one of 255, replaces a length that cannot be read, and
// then applies the limits of the target kind, where the first rule that matches returns. The order
// matters: the limits rely on n, which is only meaningful once the length has been repaired.
QString TDBFieldTypeMap::AdjustTypeSize(const QString& type) const
{
    QString result = type;
    for (const char* bare : {"varchar", "varchar2", "nvarchar", "nvarchar2", "char", "nchar"}) {
        // Compares the whole text, so a type that already has a length is left alone, and once
        // (255) is appended no later name can match.
        if (result.toLower() == QLatin1String(bare))
            result += QStringLiteral("(255)");
    }
    const bool isVarchar = IsVarcharWithLength(result);
    int n = 0;
    bool hasNumber = false;
    if (isVarchar) {
        // Takes what stands between the first "(" and the next ")": varchar(300) gives 300. MAX is
        // let through, and anything else that is no number gives way to (255).
        const QString size = result.mid(result.indexOf(u'(') + 1).section(u')', 0, 0);
        hasNumber = IsNumber(size, &n);
        if (!hasNumber && size != u"MAX")
            result = result.left(result.indexOf(u'(')) + QStringLiteral("(255)");
        // Read again because the line above may have put 255 in. For MAX the flag stays false,
        // which keeps that type out of the length limits below.
        hasNumber = IsNumber(result.mid(result.indexOf(u'(') + 1).section(u')', 0, 0), &n);
    }
    const bool varcharWithNumber = isVarchar && hasNumber;
    if (m_destKind == u"db2" && varcharWithNumber && n > 4000)
        return QStringLiteral("clob");
    // For Access a numeric loses its precision and scale, so numeric(10,2) becomes numeric. A
    // short text column there holds at most 255 characters, so a length from 256 on needs
    // longchar.
    if (m_destKind == u"access") {
        if (result.contains(QStringLiteral("numeric")))
            return QStringLiteral("numeric");
        if (varcharWithNumber && n >= 256)
            return QStringLiteral("longchar");
    }
    // Keeps the name and replaces only the length: varchar(5000) becomes varchar(MAX), while
    // varchar(4000) stays as it is.
    if (m_destKind == u"mssql" && varcharWithNumber && n > 4000)
        return result.left(result.indexOf(u'(')) + QStringLiteral("(MAX)");
    if (m_destKind == u"mysql" && varcharWithNumber && n > 21845)
        return QStringLiteral("text");
    // The national type is told apart so that its text stays in the national character set:
    // nvarchar2(3000) becomes nclob, varchar2(3000) becomes clob.
    if (m_destKind == u"oracle" && varcharWithNumber && n > 2000)
        return result.contains(QStringLiteral("nvarchar2")) ? QStringLiteral("nclob") : QStringLiteral("clob");
    // PostgreSQL's bytea takes no length, so a raw(16), which arrives here as bytea(16), loses its
    // size.
    if (m_destKind == u"postgres" && result.contains(QStringLiteral("bytea")))
        return QStringLiteral("bytea");
    return result;
}

// Reads the number between the product name and the first dot: "Microsoft SQL Server 8.00" gives
// 8. Another product, or no number in that place, gives the same answer as no target side, and
// since that lies above 8 the (MAX) types are kept.
int TDBFieldTypeMap::MsSqlServerVersion()
{
    constexpr int NoTarget = 12;
    if (!TargetDBObjectFactory)
        return NoTarget;
    const TUniConnection& connection = TargetDBObjectFactory->GetConnection();
    const QString text = connection.DBMSName() + u' ' + connection.ServerVersion();
    const QString marker = QStringLiteral("Microsoft SQL Server");
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return NoTarget;
    int version = 0;
    return IsNumber(text.mid(at + marker.size()).section(u'.', 0, 0), &version) ? version : NoTarget;
}
