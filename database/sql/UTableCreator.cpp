/*
 * Turns a table description into CREATE TABLE and CREATE INDEX texts, runs them through the
 * executor, and cleans or checks proposed names. Initialize must come first, then the table
 * description must be set, and for a run also the executor; the accessors raise when one of them
 * is absent. BuildSql completes the not-null flags, then fills CreateSql and IndexSqls, which the
 * run methods and GetSql read. While the columns are written, FieldInfo carries the current one to
 * the clause methods a subclass supplies.
 */
#include "database/sql/UTableCreator.h"

#include "core/text/UStringUtil.h"
#include "database/dialect/UDBHelper.h"
#include "database/dialect/UDBImportSettings.h"
#include "database/dictionary/UTableInfo.h"
#include "database/sql/USqlExecutor.h"

#include <QRandomGenerator>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The flag lists are name=value lists keyed by column name, and the value text is read as a
// boolean.
bool IsTrue(const TStringList& flags, const QString& name)
{
    return TextToBool(flags.Values(name));
}

QString WithoutBlanks(QString text)
{
    return text.remove(u' ');
}

} // namespace

TTableCreator::TTableCreator() = default;

TTableCreator::~TTableCreator() = default;

// Kept out of the constructor because virtual calls made there would not reach the subclass's
// overrides.
void TTableCreator::Initialize()
{
    FillFieldTypes();
    FillLobTypes();
    QuoteChars = TStringList{QStringLiteral("\""), QStringLiteral("["), QStringLiteral("]")};
    SpecialChars = TStringList{QStringLiteral("("), QStringLiteral(")"), QStringLiteral("'"), QStringLiteral("#"),
                               QStringLiteral("$")};
    Separators = TStringList{QStringLiteral(" "), QStringLiteral("\t"),    QStringLiteral("/"),   QStringLiteral("."),
                             QStringLiteral(","), QStringLiteral(";"),     QStringLiteral(":"),   QStringLiteral("-"),
                             QStringLiteral("+"), QStringLiteral("<br/>"), QStringLiteral("<br>")};
    // Held apart from Separators so that CleanName replaces these characters while CheckName,
    // which reads only SpecialChars and Separators, accepts them.
    FullWidthParens = TStringList{QStringLiteral("\uFF08"), QStringLiteral("\uFF09")};
    // Has to follow FillFieldTypes, which sets the kind's own default and would otherwise
    // overwrite the configured one.
    if (!TDBImportSettings::DefaultFieldType.isEmpty())
        DefaultFieldType = TDBImportSettings::DefaultFieldType;
    m_dbHelper = CreateDBHelper();
}

TDBHelper& TTableCreator::DBHelper() const
{
    if (!m_dbHelper)
        throw Exception(QStringLiteral("TTableCreator: not initialised"));
    return *m_dbHelper;
}

TSqlExecutor& TTableCreator::Executor() const
{
    if (!m_sqlExecutor)
        throw Exception(QStringLiteral("TTableCreator: no SQL executor is set"));
    return *m_sqlExecutor;
}

TTableInfo& TTableCreator::Info() const
{
    if (!m_tableInfo)
        throw Exception(QStringLiteral("TTableCreator: no table description is set"));
    return *m_tableInfo;
}

// ---- Statements ----------------------------------------------------------------

void TTableCreator::BuildSql()
{
    // Must run before BuildCreateSql, which copies these flags into FieldInfo.NotNull for each
    // column line.
    MarkNotNullColumns();
    CreateSql = BuildCreateSql();
    BuildIndexSqls();
}

bool TTableCreator::CreateTable()
{
    // Builds the texts anew, so changes to the description since an earlier BuildSql are included;
    // an index name that needed a random ending may then differ from the one GetSql showed before.
    BuildSql();
    if (!Executor().Execute(CreateSql))
        return false;
    for (const QString& sql : IndexSqls) {
        try {
            Executor().Execute(sql);
        } catch (const std::exception& e) {
            // Wrapping the error lets a caller tell this case, where the table already exists,
            // from a failed CREATE TABLE.
            throw EIndexCreateError(sql, ExceptionMessage(e));
        }
    }
    return true;
}

void TTableCreator::CreateTableOnly()
{
    BuildSql();
    Executor().Execute(CreateSql);
}

void TTableCreator::CreateIndexes()
{
    for (const QString& sql : IndexSqls)
        Executor().Execute(sql);
}

QString TTableCreator::DefaultKeyword(const QString& value)
{
    // Underscores become blanks and runs of blanks shrink to one, so "current_date" and " Current
    // Date " both compare as "CURRENT DATE" and return "CURRENT_DATE". A quoted text keeps its
    // quotes here and so matches no keyword.
    const QString key = QString(value).replace(u'_', u' ').simplified().toUpper();
    for (const char* name : {"CURRENT DATE", "CURRENT TIME", "CURRENT TIMESTAMP"}) {
        if (key == QLatin1String(name))
            return QString(key).replace(u' ', u'_');
    }
    if (key == u"NULL")
        return key;
    return QString();
}

QString TTableCreator::GetSql() const
{
    QString sql = CreateSql + CrLf;
    for (const QString& index : IndexSqls)
        sql += index + CrLf;
    return sql;
}

// Flags already set (from the catalog or the dialog's Not Null column) stay;
// key columns and the column of a single-column unique index are added.
void TTableCreator::MarkNotNullColumns()
{
    TTableInfo& info = Info();
    for (const QString& column : info.Columns) {
        if (IsTrue(info.PrimaryKeys, column))
            info.NotNulls.SetValue(column, QStringLiteral("-1"));
    }
    for (int i = 0; i < info.IndexTypes.Count(); ++i) {
        if (info.IndexTypes.ValueFromIndex(i) != u"UNIQUE")
            continue;
        const QString columns = info.IndexColumns.Values(info.IndexTypes.Names(i));
        // A comma means several columns; uniqueness of the combination says nothing about a single
        // column, so none is marked.
        if (!columns.isEmpty() && !columns.contains(u','))
            info.NotNulls.SetValue(columns, QStringLiteral("-1"));
    }
}

QString TTableCreator::BuildCreateSql()
{
    const TTableInfo& info = Info();
    QString sql = QStringLiteral("create table ") + DBHelper().GetQualifiedName(info.Schema, info.TableName) +
                  QStringLiteral(" (") + CrLf;
    QString keys;
    for (const QString& column : info.Columns) {
        // FieldInfo is a member because GetDefaultClause and GetIdentityClause take no arguments
        // and read the current column from it. Each field is set anew on every pass, before
        // ColumnLine runs.
        FieldInfo.FieldName = column;
        FieldInfo.DataType = info.FieldTypes.Values(column);
        if (FieldInfo.DataType.isEmpty())
            FieldInfo.DataType = DefaultFieldType;
        FieldInfo.NotNull = IsTrue(info.NotNulls, column);
        FieldInfo.PrimaryKey = IsTrue(info.PrimaryKeys, column);
        FieldInfo.Identity = IsTrue(info.Identities, column);
        FieldInfo.DefaultValue = TrimControls(info.DefaultValues.Values(column));
        sql += ColumnLine();
        if (FieldInfo.PrimaryKey)
            keys += DBHelper().QuoteName(column) + u',';
    }
    // The constraint is left out when the column lines already contain the words PRIMARY KEY, as
    // an identity clause may. When it is added, the comma ending the last column line serves as
    // its separator.
    if (!keys.isEmpty() && !sql.toUpper().contains(QStringLiteral("PRIMARY KEY"))) {
        keys.chop(1);
        // Table "order-items 24" gives "pk_order_items24": blanks are dropped, hyphens become
        // underscores, and the result is cut to the name limit.
        QString name = QStringLiteral("pk_") + WithoutBlanks(info.TableName).replace(u'-', u'_');
        name = name.left(GetMaxFieldNameLength());
        sql +=
            QStringLiteral("CONSTRAINT ") + DBHelper().QuoteName(name) + QStringLiteral(" PRIMARY KEY(") + keys + u')';
    } else {
        // No constraint follows, so the last column's comma must go; trimming the line break first
        // makes that comma the final character.
        sql = DropTrailingChar(TrimControls(sql), u',');
    }
    return sql + CrLf + u')' + GetTableSuffix();
}

QString TTableCreator::ColumnLine()
{
    // The default and identity clauses are appended without a separator, so an override has to
    // start its text with a blank.
    QString line = DBHelper().QuoteName(FieldInfo.FieldName) + u' ' + MapFieldType(FieldInfo.DataType);
    if (!FieldInfo.DefaultValue.isEmpty())
        line += GetDefaultClause();
    if (FieldInfo.NotNull)
        line += QStringLiteral(" not null ");
    if (FieldInfo.Identity)
        line += GetIdentityClause();
    return line + u',' + CrLf;
}

bool TTableCreator::IsKeyColumn(const QString& column) const
{
    return IsTrue(Info().PrimaryKeys, column);
}

void TTableCreator::BuildIndexSqls()
{
    const TTableInfo& info = Info();
    const QString table = DBHelper().GetQualifiedName(info.Schema, info.TableName);
    IndexSqls.Clear();
    TStringList usedNames;
    for (int i = 0; i < info.IndexColumns.Count(); ++i) {
        const QString indexName = info.IndexColumns.Names(i);
        const QStringList columns = info.IndexColumns.ValueFromIndex(i).split(u',');
        // An index that includes even one primary key column is not created.
        if (std::any_of(columns.begin(), columns.end(), [this](const QString& c) { return IsKeyColumn(c); }))
            continue;
        QString name = MakeIndexName(indexName);
        if (name.size() > 3) {
            // Three characters go and two or three come back, so the name never outgrows its
            // limit: a second "idx_orders" may become "idx_ord_42". Names of three characters or
            // fewer are left as they are, even when repeated.
            while (usedNames.IndexOf(name) >= 0)
                name = DropLastChars(name, 3) + u'_' + QString::number(QRandomGenerator::global()->bounded(100));
        }
        usedNames.Add(name);
        const bool unique = info.IndexTypes.Values(indexName) == u"UNIQUE";
        IndexSqls.Add(QStringLiteral("create ") + (unique ? QStringLiteral("unique ") : QString()) +
                      QStringLiteral("index ") + DBHelper().QuoteName(name) + QStringLiteral(" on ") + table +
                      QStringLiteral(" (") + DBHelper().GetQuotedNameList(columns) + u')');
    }
}

QString TTableCreator::MakeIndexName(const QString& name) const
{
    const QString& table = Info().TableName;
    QString result = name;
    // With table "Orders", "ix_a" becomes "ix_a_Orders" while "ix_orders" stays. The cut comes
    // afterwards, so a long name can lose part of this ending.
    if (!KeepIndexNames() && !result.endsWith(table, Qt::CaseInsensitive))
        result += u'_' + table;
    result = WithoutBlanks(result).left(GetMaxFieldNameLength());
    return result.replace(u'.', u'_');
}

// ---- Name rules ----------------------------------------------------------------

QString TTableCreator::CleanName(const QString& name, int maxLength) const
{
    // Trimming comes before the removals, so a blank uncovered later turns into an underscore:
    // "Unit Price ($)" gives "Unit_Price_".
    QString result = TrimControls(name);
    for (const TStringList* removed : {&QuoteChars, &SpecialChars}) {
        for (const QString& c : *removed)
            result.remove(c);
    }
    for (const TStringList* replaced : {&Separators, &FullWidthParens}) {
        for (const QString& c : *replaced)
            result.replace(c, QStringLiteral("_"));
    }
    // Cut only after the replacements, since "<br>" shrinks from four characters to one and an
    // earlier cut would lose usable text.
    return NormalizeName(result.left(maxLength));
}

QString TTableCreator::CleanTableName(const QString& name) const
{
    return CleanName(name, GetMaxTableNameLength());
}

QString TTableCreator::CleanFieldName(const QString& name) const
{
    return CleanName(name, GetMaxFieldNameLength());
}

QString TTableCreator::CheckName(const QString& name, const QString& what, int maxLength) const
{
    // A name that is too long gets this message alone; otherwise every refused character found is
    // listed once, in list order.
    if (name.size() > maxLength)
        return what + QStringLiteral(" length can not > ") + QString::number(maxLength) + u'.';
    QString found;
    for (const TStringList* refused : {&SpecialChars, &Separators}) {
        for (const QString& c : *refused) {
            if (name.contains(c))
                found += c + u' ';
        }
    }
    if (found.isEmpty())
        return QString();
    return what + QStringLiteral(" can not contain char \" ") + found + QStringLiteral(" \".");
}

QString TTableCreator::CheckTableName(const QString& name) const
{
    return CheckName(name, QStringLiteral("Table Name"), GetMaxTableNameLength());
}

QString TTableCreator::CheckFieldName(const QString& name) const
{
    return CheckName(name, QStringLiteral("Field Name"), GetMaxFieldNameLength());
}

QString TTableCreator::CheckIndexName(const QString& name) const
{
    return CheckName(name, QStringLiteral("Index Name"), GetMaxFieldNameLength());
}

// ---- Base answers of the kind operations ---------------------------------------------

QString TTableCreator::MapFieldType(const QString& type) const
{
    return type;
}

// Appended directly after the closing parenthesis, so an override must bring its own leading blank
// or line break.
QString TTableCreator::GetTableSuffix() const
{
    return QString();
}

bool TTableCreator::KeepIndexNames() const
{
    return true;
}

int TTableCreator::GetMaxTableNameLength() const
{
    return 255;
}

int TTableCreator::GetMaxFieldNameLength() const
{
    return 255;
}

// Called after the cut to the limit, so an override must not lengthen the name.
QString TTableCreator::NormalizeName(const QString& name) const
{
    return name;
}

// Building the statements does not consult this or the other Supports answers: a column flagged as
// identity gets its clause whatever is returned here.
bool TTableCreator::SupportsAutoIncrement() const
{
    return false;
}

bool TTableCreator::SupportsDefaultValue() const
{
    return true;
}

bool TTableCreator::SupportsNotNull() const
{
    return true;
}

bool TTableCreator::SupportsIndexes() const
{
    return true;
}
