/*
 * Reads a source table's description from the catalog and rewrites it in place until it fits the
 * target database. Map runs the steps in a fixed order: new names, source-side defaults, types,
 * then, between different kinds, type corrections and target-side defaults, and last the indexes.
 * The order matters because the source-side rules test the source's types, while the steps after
 * the conversion test the target's. All of them consult the kinds that SetKinds stored at the
 * start.
 */
#include "database/tables/UTableInfoMapper.h"

#include "core/log/ULog.h"
#include "core/text/UStringUtil.h"
#include "database/dialect/UDBUtil.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/dictionary/UTableInfo.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/sql/UTableCreator.h"
#include "platform/Exception.h"

namespace {

// Compares the full text and its case, so a type that carries a length does not match its bare
// name.
bool IsOneOf(const QString& text, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return text == QLatin1String(name); });
}

// StrToInt: a text that is no whole number raises.
int ToInteger(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw Exception(u'\'' + text + QStringLiteral("' is not a valid integer value"));
    return value;
}

} // namespace

void TTableInfoMapper::SetKinds(const QString& sourceKind, const QString& targetKind)
{
    m_sourceDBType = sourceKind;
    m_destDBType = targetKind;
    m_sourceKind = NormalizeDBKind(sourceKind).toLower();
    m_destKind = NormalizeDBKind(targetKind).toLower();
}

std::unique_ptr<TTableInfo> TTableInfoMapper::Map(const QString& sourceKind, const QString& sourceSchema,
                                                  const QString& sourceTable, const QString& targetKind,
                                                  const QString& targetSchema, const QString& targetTable)
{
    LogDebug(QStringLiteral("TTableInfoMapper.Map: ") + sourceKind + u' ' + sourceSchema + u'.' + sourceTable +
             QStringLiteral(" to ") + targetKind + u' ' + targetSchema + u'.' + targetTable);
    SetKinds(sourceKind, targetKind);
    if (!SourceDBObjectFactory)
        throw Exception(QStringLiteral("TTableInfoMapper.Map: no source database"));
    auto info = SourceDBObjectFactory->GetDictionary()->GetTableInfo(sourceSchema, sourceTable);
    info->Schema = targetSchema;
    info->TableName = targetTable;
    ConvertDefaultValuesBySourceDBType(*info);
    m_fieldTypeMap.SetSourceDBType(sourceKind);
    m_fieldTypeMap.SetDestDBType(targetKind);
    info->FieldTypes = m_fieldTypeMap.ConvertTypes(info->FieldTypes);
    if (KindsDiffer()) {
        AdjustTypes(*info);
        ConvertDefaultValuesByDestDBType(*info);
    }
    // Runs between equal kinds as well, and after the type steps, since it judges each index by
    // the column's final type.
    AdjustIndexes(*info);
    return info;
}

// Peels the wrappers off a catalog default until the bare value is left. (N'abc') loses its
// parentheses, then the N, then the quotes, and ends as abc; each cut exposes what the next one
// looks for, so their order counts.
QString TTableInfoMapper::SimplifyDefaultValue(const QString& value)
{
    QString v = value;
    if (IsEnclosedText(v, u'\'')) {
        // One literal: its parentheses, "::" and "N'" are text, not syntax;
        // one that spells a keyword keeps its quotes ('NULL' is a text, NULL
        // is none), since only an unquoted default is a keyword.
        if (TTableCreator::DefaultKeyword(DequoteText(v, u'\'')).isEmpty())
            v = DequoteText(v, u'\'');
    } else {
        if (v.contains(u'(') && v.contains(u')') && !v.contains(QStringLiteral("()")))
            v = TextBetween(v, QStringLiteral("("), QStringLiteral(")"));
        // Doubled parentheses still have an opening one after the step above, ((0)) having become
        // (0, and this cut leaves 0.
        if (v.contains(u'('))
            v = TextAfter(v, QStringLiteral("("));
        // PostgreSQL appends a cast to the value, as in 'abc'::text, and only the part before it
        // is the default. nextval('t_id_seq'::regclass) names a sequence of the source database,
        // so nothing of it is kept.
        if (v.contains(QStringLiteral("::")))
            v = v.contains(QStringLiteral("seq")) ? QString() : TextBefore(v, QStringLiteral("::"));
        if (v.contains(QStringLiteral("N'")))
            v = TextAfter(v, QStringLiteral("N"));
        v = DequoteText(v, u'\'');
    }
    LogDebug(QStringLiteral("TTableInfoMapper.SimplifyDefaultValue: ") + value + QStringLiteral(" => ") + v);
    return v;
}

void TTableInfoMapper::ConvertDefaultValuesBySourceDBType(TTableInfo& info) const
{
    TStringList& defaults = info.DefaultValues;
    // From the last entry: an emptied default removes its entry, and going down leaves the indexes
    // still to visit unchanged.
    for (int i = defaults.Count() - 1; i >= 0; --i) {
        const QString old = defaults.ValueFromIndex(i);
        QString v = SimplifyDefaultValue(old);
        if (KindsDiffer()) {
            const QString type = info.FieldTypes.Values(defaults.Names(i));
            // MySQL writes bit defaults as literals such as b'1', so the digit inside decides:
            // b'1' becomes 1 and b'0' becomes 0.
            if (m_sourceKind == u"mysql" && type == u"bit")
                v = v.contains(u'1') ? QStringLiteral("1") : QStringLiteral("0");
            else if (m_sourceKind == u"mysql" && type.contains(QStringLiteral("int")))
                v = DequoteText(v, u'"');
            else if (m_sourceKind == u"postgres" && type.contains(QStringLiteral("int")) &&
                     v.contains(QStringLiteral("seq")))
                v.clear();
            else if (m_sourceKind == u"sqlite" && type == u"boolean")
                v = v.toLower().contains(u't') ? QStringLiteral("1") : QStringLiteral("0");
            if (v != old)
                LogDebug(QStringLiteral("TTableInfoMapper.ConvertDefaultValuesBySourceDBType: ") + old +
                         QStringLiteral(" => ") + v);
        }
        // Outside the test for different kinds, so the simplified value is stored between equal
        // kinds too.
        defaults.SetValueFromIndex(i, v);
    }
}

void TTableInfoMapper::AdjustTypes(TTableInfo& info) const
{
    TStringList& types = info.FieldTypes;
    for (int i = 0; i < types.Count(); ++i) {
        const QString type = types.ValueFromIndex(i);
        // DB2 decimals hold at most 31 digits, so decimal(38,10) becomes double, while
        // decimal(31,2) stays. The second rule applies to identity columns of any target kind and
        // matches only the exact text numeric(18,0).
        if (m_destKind == u"db2" && type.contains(QStringLiteral("decimal(")) &&
            TextBetween(type, QStringLiteral("("), QStringLiteral(",")).trimmed().toInt() >= 32)
            types.SetValueFromIndex(i, QStringLiteral("double"));
        else if (TextToBool(info.Identities.Values(types.Names(i))) && type == u"numeric(18,0)")
            types.SetValueFromIndex(i, QStringLiteral("bigint"));
    }
}

void TTableInfoMapper::ConvertDefaultValuesByDestDBType(TTableInfo& info) const
{
    TStringList& defaults = info.DefaultValues;
    for (int i = defaults.Count() - 1; i >= 0; --i) {
        const QString column = defaults.Names(i);
        const QString type = info.FieldTypes.Values(column);
        const QString old = defaults.ValueFromIndex(i);
        QString v = old;
        // MySQL refuses a plain literal as default of a text column, so such defaults are dropped;
        // those of datetime columns go with them.
        if (m_destKind == u"mysql" && (type.contains(QStringLiteral("text")) || type == u"datetime"))
            v.clear();
        if (m_destKind == u"mssql" && info.PrimaryKeys.Values(column).toLower() == u"true")
            v.clear();
        // NULL becomes 0 for types with int in their name, bigint included, and no default at all
        // for the others.
        if (v.toLower() == u"null")
            v = type.contains(QStringLiteral("int")) ? QStringLiteral("0") : QString();
        if (v != old)
            LogDebug(QStringLiteral("TTableInfoMapper.ConvertDefaultValuesByDestDBType: ") + old +
                     QStringLiteral(" => ") + v);
        defaults.SetValueFromIndex(i, v);
    }
    if (m_destKind != u"mysql")
        return;
    QStringList stamps;
    for (int i = 0; i < info.FieldTypes.Count(); ++i) {
        if (info.FieldTypes.ValueFromIndex(i) == u"timestamp")
            stamps.append(info.FieldTypes.Names(i));
    }
    // A single timestamp column keeps its default; with two or more, each of them loses it. This
    // needs the count over the whole table, hence the separate pass after the loop.
    if (stamps.size() > 1) {
        for (const QString& column : stamps)
            defaults.SetValue(column, QString());
    }
}

bool TTableInfoMapper::DropsIndexOver(const QString& type) const
{
    const QString lower = type.toLower();
    if (m_destKind == u"db2") {
        // The length is parsed only once the type is known to have one, because ToInteger raises
        // on other text. varchar(1022) keeps its index, varchar(1023) loses it.
        if (IsVarcharWithLength(type) && ToInteger(TextBetween(type, QStringLiteral("("), QStringLiteral(")"))) >= 1023)
            return true;
        return IsOneOf(type, {"blob", "clob", "dbclob", "long varchar", "long vargraphic"});
    }
    if (m_destKind == u"oracle")
        return IsOneOf(type, {"blob", "clob", "nclob"});
    // A part of the name is enough, so longtext and mediumblob are caught as well as text and
    // blob.
    if (m_destKind == u"mysql")
        return lower.contains(QStringLiteral("blob")) || lower.contains(QStringLiteral("text"));
    if (m_destKind == u"mssql")
        return lower.contains(QStringLiteral("(max)"));
    return false;
}

void TTableInfoMapper::AdjustIndexes(TTableInfo& info) const
{
    // Downwards, because Delete shifts the entries behind the removed one.
    for (int i = info.IndexTypes.Count() - 1; i >= 0; --i) {
        const QString index = info.IndexTypes.Names(i);
        const QString columns = info.IndexColumns.Values(index);
        // The column text is looked up as one name. For an index over several columns no type is
        // found under it, so the index stays; only single-column indexes can be dropped.
        if (!DropsIndexOver(info.FieldTypes.Values(columns)))
            continue;
        info.IndexTypes.Delete(i);
        const int at = info.IndexColumns.IndexOfName(index);
        if (at >= 0)
            info.IndexColumns.Delete(at);
        // The dropped index may have been the key's, so the column leaves the key too; otherwise
        // the table would still declare a key over a type the target cannot index.
        info.PrimaryKeys.SetValue(columns, QStringLiteral("false"));
    }
    // Comes after the drops, so an identity column ends up in the key whatever the loop above
    // decided, and also when the source did not have it there.
    for (const QString& column : info.Columns) {
        if (TextToBool(info.Identities.Values(column)))
            info.PrimaryKeys.SetValue(column, QStringLiteral("-1"));
    }
}
