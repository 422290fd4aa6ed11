/*
 * Decides whether the result of a query can be edited and writes edited rows back as single-row
 * SQL statements. The constructor accepts the query when its text reads one table and the column
 * information agrees on that table; otherwise the table name stays empty and no field is editable.
 * An update or delete finds its row by the original values of the columns from LocateColumns,
 * which are looked up once and then kept. Modify, Insert and Delete build SQL text with named
 * parameters plus a list of bindings, and Run binds, executes and insists on exactly one affected
 * row.
 */
#include "platform/cli/UniTableUpdater.h"

#include "platform/Exception.h"
#include "platform/cli/FieldTypeMap.h"
#include "platform/cli/SqlScanner.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniMetaData.h"
#include "platform/cli/UniQuery.h"

#include <QMap>
#include <QSet>

namespace {

// Depth is 0 outside all brackets. Name is true for numbers as well as words, since both go
// through the same branch of Tokens.
struct TToken {
    QString Text; // upper-cased for words, as written for delimited names
    bool Name = false;
    int Depth = 0;
};

// The tokens of the SQL outside literals and comments: words, delimited
// names and single punctuation characters, each with its depth of brackets.
std::vector<TToken> Tokens(const QString& sql)
{
    // Delimited names keep their quotes, so a column written as "FROM" in quotes is not equal to
    // the keyword FROM in later comparisons.
    std::vector<TToken> tokens;
    int depth = 0;
    ScanSql(
        sql,
        [&](qsizetype start, qsizetype length) {
            const qsizetype end = start + length;
            for (qsizetype i = start; i < end;) {
                const QChar c = sql[i];
                if (c.isSpace()) {
                    ++i;
                    continue;
                }
                // An unquoted qualified name comes out in pieces: s.t gives the three tokens S,
                // "." and T.
                if (c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#' || c == u'@') {
                    qsizetype j = i + 1;
                    while (j < end && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$' ||
                                       sql[j] == u'#' || sql[j] == u'@'))
                        ++j;
                    tokens.push_back({sql.mid(i, j - i).toUpper(), true, depth});
                    i = j;
                    continue;
                }
                // The depth falls before a closing bracket is stored and rises after an opening
                // one, so both brackets carry the depth outside them. In "(a)" at the top level
                // the brackets have depth 0 and A has depth 1.
                if (c == u')')
                    --depth;
                tokens.push_back({QString(c), false, depth});
                if (c == u'(')
                    ++depth;
                ++i;
            }
        },
        [&](qsizetype start, qsizetype length) {
            // A string literal is reduced to one quote token that is not a name. It still holds
            // its place, so the tokens on either side of it do not appear adjacent.
            if (sql[start] == u'"')
                tokens.push_back({sql.mid(start, length), true, depth});
            else if (sql[start] == u'\'')
                tokens.push_back({QStringLiteral("'"), false, depth});
            // comments are nothing
        });
    return tokens;
}

// Words that end or continue a FROM clause and so cannot be taken for a table or correlation name.
// Without them, "from t where" would read WHERE as the correlation name of t.
const QSet<QString>& ClauseWords()
{
    static const QSet<QString> words = {
        QStringLiteral("WHERE"),  QStringLiteral("ORDER"),     QStringLiteral("FETCH"),   QStringLiteral("FOR"),
        QStringLiteral("WITH"),   QStringLiteral("OPTIMIZE"),  QStringLiteral("LIMIT"),   QStringLiteral("OFFSET"),
        QStringLiteral("JOIN"),   QStringLiteral("INNER"),     QStringLiteral("LEFT"),    QStringLiteral("RIGHT"),
        QStringLiteral("FULL"),   QStringLiteral("CROSS"),     QStringLiteral("NATURAL"), QStringLiteral("UNION"),
        QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("GROUP"),   QStringLiteral("HAVING"),
        QStringLiteral("TABLE"),  QStringLiteral("LATERAL"),   QStringLiteral("AS"),      QStringLiteral("ON"),
        QStringLiteral("USING"),  QStringLiteral("MINUS")};
    return words;
}

// A delimited name passes even when it spells a keyword, because its text includes the quotes and
// the set's words do not.
bool IsTableName(const TToken& token)
{
    return token.Name && !ClauseWords().contains(token.Text);
}

// Large objects cannot be compared or written here.
bool IsLargeObject(TFieldType type)
{
    switch (type) {
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary:
    case ftOraBlob:
    case ftOraClob: return true;
    default: return false;
    }
}

// Makes a delimited SQL name, doubling the quotes inside it: a"b becomes "a""b". The case and any
// special characters of the name are thereby kept.
QString Quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

// Walks the tokens outside brackets and accepts SELECT ... FROM, one table name with an optional
// schema, an optional correlation name, and then the end, a semicolon or a known clause. Whatever
// does not fit this shape is refused. For example, "select a from s.t x where a = 1" passes, while
// "select a from t, u" stops at the comma.
bool ReadsOneTable(const QString& sql)
{
    // Keeping depth 0 alone means that a FROM, UNION or GROUP inside a subquery does not affect
    // the answer. The outer brackets of the subquery remain as tokens.
    std::vector<TToken> top;
    for (const TToken& token : Tokens(sql))
        if (token.Depth == 0)
            top.push_back(token);
    // A statement that starts with WITH or with a bracket is refused here.
    if (top.empty() || top.front().Text != u"SELECT")
        return false;
    static const QSet<QString> notOneTable = {
        QStringLiteral("UNION"), QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"), QStringLiteral("MINUS"),
        QStringLiteral("GROUP"), QStringLiteral("HAVING"),    QStringLiteral("JOIN"),   QStringLiteral("DISTINCT")};
    for (const TToken& token : top)
        if (token.Name && notOneTable.contains(token.Text))
            return false;
    std::size_t at = 0;
    while (at < top.size() && !(top[at].Name && top[at].Text == u"FROM"))
        ++at;
    // Steps to the next token, or gives null past the end. If no FROM was found, the index is
    // already at the end and the first call gives null.
    auto next = [&] { return ++at < top.size() ? &top[at] : nullptr; };
    const TToken* token = next();
    // A derived table fails here, because its opening bracket is not a name.
    if (!token || !IsTableName(*token))
        return false;
    token = next();
    if (token && token->Text == u".") {
        token = next();
        if (!token || !IsTableName(*token))
            return false;
        token = next();
    }
    if (token && token->Name && token->Text == u"AS")
        token = next();
    if (token && IsTableName(*token)) // the correlation name
        token = next();
    if (!token || token->Text == u";")
        return true;
    static const QSet<QString> following = {
        QStringLiteral("WHERE"),    QStringLiteral("ORDER"), QStringLiteral("FETCH"), QStringLiteral("FOR"),
        QStringLiteral("OPTIMIZE"), QStringLiteral("WITH"),  QStringLiteral("LIMIT"), QStringLiteral("OFFSET")};
    // A comma is not a name, so a second table in the list is refused here.
    return token->Name && following.contains(token->Text);
}

// Takes the table's names from the column information, not from the SQL text. Columns without a
// base table, such as expressions, are passed over and do not spoil the rest.
TUniTableUpdater::TUniTableUpdater(const QString& sql, std::vector<TUniColumnInfo> columns)
    : m_columns(std::move(columns))
{
    if (!ReadsOneTable(sql))
        return;
    for (const TUniColumnInfo& column : m_columns) {
        if (column.BaseTable.isEmpty())
            continue;
        if (m_table.isEmpty()) {
            m_schema = column.BaseSchema;
            m_table = column.BaseTable;
        } else if (column.BaseTable != m_table || column.BaseSchema != m_schema) {
            // An empty table name is the mark for "not updatable" that FieldEditable and TableName
            // test.
            m_table.clear(); // the driver saw two tables after all
            return;
        }
    }
}

TUniTableUpdater::~TUniTableUpdater() = default;

QString TUniTableUpdater::TableName() const
{
    if (m_table.isEmpty())
        return QString();
    return m_schema.isEmpty() ? Quoted(m_table) : Quoted(m_schema) + u'.' + Quoted(m_table);
}

bool TUniTableUpdater::Updatable() const
{
    for (int i = 0; i < static_cast<int>(m_columns.size()); ++i)
        if (FieldEditable(i))
            return true;
    return false;
}

// Binary and large object columns are not editable, yet a binary column can still serve to locate
// the row if it is not a large object.
bool TUniTableUpdater::FieldEditable(int index) const
{
    if (m_table.isEmpty() || index < 0 || index >= static_cast<int>(m_columns.size()))
        return false;
    const TUniColumnInfo& column = m_columns[index];
    return column.BaseTable == m_table && column.BaseSchema == m_schema && !column.BaseColumn.isEmpty() &&
           column.DataType != ftUnknown && !IsBinaryFieldType(column.DataType) && !IsLargeObject(column.DataType);
}

// Gives the first result column that shows this base column, or -1 when there is none. With
// "select a, a" both columns map to index 0.
int TUniTableUpdater::ColumnOf(const QString& baseColumn) const
{
    for (int i = 0; i < static_cast<int>(m_columns.size()); ++i) {
        const TUniColumnInfo& column = m_columns[i];
        if (column.BaseTable == m_table && column.BaseSchema == m_schema && column.BaseColumn == baseColumn)
            return i;
    }
    return -1;
}

// Picks the unique index with the fewest columns among those whose columns are all in the result
// and comparable; on equal size, the first by index name wins. With unique indexes on (ID) and on
// (X, Y) and a result of X and Y, the first holds -1 and is dropped, so (X, Y) is chosen. Gives
// nothing when no index qualifies.
std::optional<std::vector<int>> TUniTableUpdater::UniqueKeyColumns(TUniConnection& connection) const
{
    // The driver's names are raw: quoted, so that a name which itself
    // begins and ends with a quote is not taken as delimited (and another
    // table's keys read). No schema restricts nothing.
    auto restrict = [&](TUniMetaData& data, const QString& kind) {
        data.SetMetaDataKind(kind);
        data.SetRestriction(QStringLiteral("TABLE_SCHEMA"), m_schema.isEmpty() ? QString() : Quoted(m_schema));
        data.SetRestriction(QStringLiteral("TABLE_NAME"), Quoted(m_table));
        data.Open();
    };
    TUniMetaData indexes(&connection);
    restrict(indexes, QStringLiteral("Indexes"));
    QSet<QString> unique;
    // The schema is part of the key because index names can repeat between schemas. The second
    // read builds its keys in the same form so that the two match.
    for (; !indexes.Eof(); indexes.Next())
        if (indexes.FieldByName(QStringLiteral("UNIQUE")).AsInteger() == 1)
            unique << indexes.FieldByName(QStringLiteral("INDEX_SCHEMA")).AsString() + u'.' +
                          indexes.FieldByName(QStringLiteral("INDEX_NAME")).AsString();
    TUniMetaData keyColumns(&connection);
    restrict(keyColumns, QStringLiteral("IndexColumns"));
    QMap<QString, std::vector<int>> keys; // index -> result columns; -1 for one not in the result
    for (; !keyColumns.Eof(); keyColumns.Next()) {
        const QString index = keyColumns.FieldByName(QStringLiteral("INDEX_SCHEMA")).AsString() + u'.' +
                              keyColumns.FieldByName(QStringLiteral("INDEX_NAME")).AsString();
        // A missing column is recorded as -1 rather than skipped; otherwise a partly selected key
        // would look complete and could match several rows.
        if (unique.contains(index))
            keys[index].push_back(ColumnOf(keyColumns.FieldByName(QStringLiteral("COLUMN_NAME")).AsString()));
    }
    std::optional<std::vector<int>> best;
    for (const std::vector<int>& columns : keys) {
        const bool complete = std::all_of(columns.begin(), columns.end(),
                                          [&](int c) { return c >= 0 && !IsLargeObject(m_columns[c].DataType); });
        if (complete && (!best || columns.size() < best->size()))
            best = columns;
    }
    return best;
}

// The answer is kept in m_locate, so later calls do not read the metadata again, whichever
// connection they pass. A failure is not kept, and the next call tries afresh.
const std::vector<int>& TUniTableUpdater::LocateColumns(TUniConnection& connection)
{
    if (m_locate)
        return *m_locate;
    std::optional<std::vector<int>> key = UniqueKeyColumns(connection);
    if (!key) {
        key.emplace();
        // With no usable unique key, the row is found by every comparable column of the table.
        // Comparing ColumnOf with i leaves out expressions and the repeats of a column selected
        // twice.
        for (int i = 0; i < static_cast<int>(m_columns.size()); ++i)
            if (ColumnOf(m_columns[i].BaseColumn) == i && !IsLargeObject(m_columns[i].DataType) &&
                m_columns[i].DataType != ftUnknown)
                key->push_back(i);
    }
    if (key->empty())
        throw Exception(
            QStringLiteral("The rows of %1 cannot be told apart: the result holds no column to find them by")
                .arg(TableName()));
    m_locate = std::move(key);
    return *m_locate;
}

// Builds the WHERE clause from the row as it was read and appends its bindings to those already in
// the list. The bindings point into `original`, which must therefore stay alive and unmoved until
// Run has finished.
QString TUniTableUpdater::Where(TUniConnection& connection, const TUniRow& original, std::vector<TBinding>& bindings)
{
    QStringList conditions;
    for (int column : LocateColumns(connection)) {
        const QString name = Quoted(m_columns[column].BaseColumn);
        // In SQL "= null" is not true for any row, so a null is tested with "is null" and needs no
        // parameter.
        if (original[column].Null) {
            conditions << name + QStringLiteral(" is null");
            continue;
        }
        // The "k" prefix keeps the old value apart from the new one, which Modify names with "v".
        // If key column 2 changes, the statement has both :v2 and :k2.
        const QString param = QStringLiteral("k") + QString::number(column);
        conditions << name + QStringLiteral(" = :") + param;
        bindings.push_back({param, column, &original[column]});
    }
    return QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
}

// Gives the parameter the type of its result column, for nulls too. The bytes branch serves the
// WHERE values, since Modify and Insert leave out binary columns.
void TUniTableUpdater::Bind(TUniParams& params, const TBinding& binding) const
{
    TUniParam& param = params.ParamByName(binding.Name);
    const TFieldType type = m_columns[binding.Column].DataType;
    if (binding.Value->Null)
        param.SetNull(type);
    else if (IsBinaryFieldType(type))
        param.SetAsBytes(binding.Value->Bytes);
    else
        param.SetValueAs(type, binding.Value->Text);
}

// The count is checked after the statement has run. Zero rows means that the located row no longer
// has its original values; more than one means that the locating columns did not single it out.
void TUniTableUpdater::Run(TUniConnection& connection, TUpdateKind kind, const QString& sql,
                           const std::vector<TBinding>& bindings)
{
    TUniQuery query(&connection);
    query.SetSQL(sql);
    for (const TBinding& binding : bindings)
        Bind(query.Params(), binding);
    query.Execute();
    const qint64 rows = query.RowsAffected();
    if (rows == 1)
        return;
    const QString what = kind == ukModify   ? QStringLiteral("The update of a row")
                         : kind == ukInsert ? QStringLiteral("The insert of a row")
                                            : QStringLiteral("The delete of a row");
    if (rows == 0)
        throw Exception(
            what +
            QStringLiteral(" found no row of %1: it was changed or deleted since it was read.").arg(TableName()));
    throw Exception(what + QStringLiteral(" would change %1 rows of %2, not one.").arg(rows).arg(TableName()));
}

// Sets the changed, editable columns to their values in `current` and finds the row by `original`.
// `changed` needs a bit, and both rows a value, for each result column.
void TUniTableUpdater::Modify(TUniConnection& connection, const TUniRow& original, const TUniRow& current,
                              const QBitArray& changed)
{
    std::vector<TBinding> bindings;
    QStringList sets;
    for (int column = 0; column < static_cast<int>(m_columns.size()); ++column) {
        if (!changed.testBit(column) || !FieldEditable(column))
            continue;
        const QString param = QStringLiteral("v") + QString::number(column);
        sets << Quoted(m_columns[column].BaseColumn) + QStringLiteral(" = :") + param;
        bindings.push_back({param, column, &current[column]});
    }
    // When no changed column is editable, nothing is sent and the metadata is not read.
    if (sets.isEmpty())
        return;
    const QString where = Where(connection, original, bindings);
    Run(connection, ukModify,
        QStringLiteral("update ") + TableName() + QStringLiteral(" set ") + sets.join(u", ") + where, bindings);
}

// Names just the changed, editable columns, so the database fills in the others by their defaults.
// With none to name, no statement is run. No row has to be located, so LocateColumns is not
// needed.
void TUniTableUpdater::Insert(TUniConnection& connection, const TUniRow& current, const QBitArray& changed)
{
    std::vector<TBinding> bindings;
    QStringList names;
    QStringList values;
    for (int column = 0; column < static_cast<int>(m_columns.size()); ++column) {
        if (!changed.testBit(column) || !FieldEditable(column))
            continue;
        const QString param = QStringLiteral("v") + QString::number(column);
        names << Quoted(m_columns[column].BaseColumn);
        values << u':' + param;
        bindings.push_back({param, column, &current[column]});
    }
    if (names.isEmpty())
        return;
    Run(connection, ukInsert,
        QStringLiteral("insert into ") + TableName() + QStringLiteral(" (") + names.join(u", ") +
            QStringLiteral(") values (") + values.join(u", ") + u')',
        bindings);
}

// The bindings come from the WHERE clause alone. A row whose locating values are all null gives a
// statement without parameters.
void TUniTableUpdater::Delete(TUniConnection& connection, const TUniRow& original)
{
    std::vector<TBinding> bindings;
    const QString where = Where(connection, original, bindings);
    Run(connection, ukDelete, QStringLiteral("delete from ") + TableName() + where, bindings);
}
