/*
 * Runs an SQL text with named parameters and, where cached updates are on, writes the edits of its
 * result back in one transaction. SetSQL splits the text into the driver's SQL and a list of
 * marker names; Execute and ExecuteValues both go through Run, which closes the old result, runs
 * the one statement object and opens the new result on its handle. Run also makes the updater that
 * CanModify, CanModifyField and ApplyUpdates depend on. Statement, updater and counters go with
 * the open result and can be moved out and back as one state.
 */
#include "platform/cli/UniQuery.h"

#include "platform/Exception.h"
#include "platform/cli/OdbcApi.h"
#include "platform/cli/SqlScanner.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniStatement.h"

#include <utility>

TUniQuery::TUniQuery(TUniConnection* connection) : TUniDataSet(connection) {}

TUniQuery::~TUniQuery()
{
    // Done here because virtual calls made from the base destructor no longer reach this class's
    // overrides.
    Close();
    ReleaseStatements();
}

void TUniQuery::SetSQL(const QString& sql)
{
    Close();
    UnPrepare();
    m_sql = sql;
    const TParsedParams parsed = ParseParamMarkers(sql);
    m_odbcSql = parsed.Sql;
    // In "a = :x or b = :x" there are two marker names but one parameter, which is why this list
    // is kept beside m_params.
    m_markerNames = parsed.MarkerNames;
    m_params.Assign(parsed.MarkerNames);
}

TUniStatement& TUniQuery::Statement()
{
    if (!m_statement)
        m_statement = std::make_unique<TUniStatement>(CheckedConnection());
    return *m_statement;
}

void TUniQuery::ReleaseStatements()
{
    m_statement.reset();
}

struct TUniQuery::TQueryState : TOwnState {
    std::unique_ptr<TUniStatement> Statement;
    std::unique_ptr<TUniTableUpdater> Updater;
    int RecordCount = -1;
    qint64 RowsAffected = -1;
};

std::unique_ptr<TUniDataSet::TOwnState> TUniQuery::SetAsideOwn()
{
    auto state = std::make_unique<TQueryState>();
    state->Statement = std::move(m_statement);
    state->Updater = std::move(m_updater);
    // The counters go back to -1, so the query starts its next result with no count carried over;
    // the SQL text and the parameters are not part of the state.
    state->RecordCount = std::exchange(m_recordCount, -1);
    state->RowsAffected = std::exchange(m_rowsAffected, -1);
    return state;
}

void TUniQuery::RestoreOwn(std::unique_ptr<TOwnState> own)
{
    if (!own)
        return;
    auto& state = static_cast<TQueryState&>(*own); // made by SetAsideOwn
    m_statement = std::move(state.Statement);
    m_updater = std::move(state.Updater);
    m_recordCount = state.RecordCount;
    m_rowsAffected = state.RowsAffected;
}

void TUniQuery::CloseCursor()
{
    if (m_statement)
        m_statement->CloseCursor();
}

void TUniQuery::Prepare()
{
    CheckedConnection();
    // Returns before Close, so calling Prepare on a prepared query leaves an open result open.
    if (Prepared())
        return;
    Close();
    try {
        Statement().Prepare(m_odbcSql);
    } catch (const std::exception& e) {
        throw CheckedConnection().StatementError(e);
    }
}

void TUniQuery::UnPrepare()
{
    if (m_statement)
        m_statement->Unprepare();
}

bool TUniQuery::Prepared() const
{
    return m_statement && m_statement->Prepared();
}

void TUniQuery::Execute(int iterations)
{
    // A plain Execute after an array of 100 rows brings the parameters back to one value here.
    if (iterations != m_params.ValueCount())
        m_params.SetValueCount(iterations);
    Run([&](TUniStatement& statement) { return statement.Execute(m_odbcSql, m_markerNames, m_params); });
}

void TUniQuery::ExecuteValues(const TUniValue* values, qsizetype count)
{
    // Values are matched to markers by position, so a name used twice is refused: "a = :x or b =
    // :x" has 2 markers but 1 parameter, and even 2 values raise.
    if (count != m_markerNames.size() || m_params.Count() != m_markerNames.size())
        throw Exception(QStringLiteral("%1 values for a statement of %2 markers and %3 parameters")
                            .arg(count)
                            .arg(m_markerNames.size())
                            .arg(m_params.Count()));
    Run([&](TUniStatement& statement) { return statement.ExecuteValues(m_odbcSql, count, values); });
}

void TUniQuery::Run(const std::function<bool(TUniStatement&)>& execute)
{
    CheckedConnection();
    Close();
    // Reset before the steps below can raise, so a failed run does not show the counts of the one
    // before.
    m_recordCount = -1;
    m_rowsAffected = -1;
    if (m_sql.trimmed().isEmpty())
        throw Exception(QStringLiteral("SQL statement is empty"));
    TUniStatement& statement = Statement();
    bool hasResult = false;
    try {
        hasResult = execute(statement);
    } catch (const std::exception& e) {
        throw CheckedConnection().StatementError(e);
    }
    m_rowsAffected = statement.RowsAffected();
    m_updater.reset();
    if (!hasResult)
        return;
    OpenResult(statement.Handle());
    // The loop reads the fields of the new result, so it must follow OpenResult. A unidirectional
    // result gets no updater and is therefore read-only.
    if (CachedUpdates() && !UniDirectional()) {
        std::vector<TUniColumnInfo> columns;
        for (int i = 0; i < FieldCount(); ++i)
            columns.push_back(Fields(i).ColumnInfo());
        m_updater = std::make_unique<TUniTableUpdater>(m_sql, std::move(columns));
    }
}

void TUniQuery::Open()
{
    if (Active())
        return;
    Execute();
    // By now the statement has run: an UPDATE given to Open has done its work before this raises.
    if (!Active())
        throw Exception(QStringLiteral("Query does not return rows"));
}

QString TUniQuery::CountSql() const
{
    QString sql = m_sql.trimmed();
    while (sql.endsWith(u';'))
        sql = sql.chopped(1).trimmed();
    // The line break keeps a trailing "--" comment in the SQL from swallowing the closing
    // parenthesis. Trailing semicolons were cut above, as they cannot stand inside a subquery.
    return QStringLiteral("select count(*) from (") + sql + QStringLiteral("\n) t_record_count");
}

int TUniQuery::RecordCount()
{
    if (!m_queryRecCount || !Active())
        return TUniDataSet::RecordCount();
    if (m_recordCount >= 0)
        return m_recordCount;
    // A statement of its own, so the open cursor reads on undisturbed.
    TUniQuery count(Connection());
    count.SetSQL(CountSql());
    for (int i = 0; i < count.Params().Count(); ++i) {
        TUniParam& target = count.Params()[i];
        // The cast copies the value part alone, so the target keeps its own name and parameter
        // type; of a value array just Values(0) is taken.
        static_cast<TUniValue&>(target) = m_params.ParamByName(target.Name());
    }
    count.Open();
    m_recordCount = count.Fields(0).AsInteger();
    return m_recordCount;
}

bool TUniQuery::CanModify() const
{
    return Active() && m_updater && m_updater->Updatable();
}

bool TUniQuery::CanModifyField(int index) const
{
    return Active() && m_updater && m_updater->FieldEditable(index);
}

namespace {

// Rolls back what was not committed, also when the writing raised.
class TTransactionScope {
public:
    explicit TTransactionScope(TUniConnection& connection) : m_connection(connection)
    {
        // If this raises, the object was never constructed and its destructor does not run, so no
        // rollback is tried.
        m_connection.StartTransaction();
    }
    ~TTransactionScope()
    {
        if (m_committed || !m_connection.InTransaction())
            return;
        try {
            m_connection.Rollback();
        } catch (const std::exception&) {
            // The failure being reported matters more than a failed rollback.
        }
    }
    void Commit()
    {
        m_connection.Commit();
        // Set after Commit returns: a commit that raises still leads to the rollback check in the
        // destructor.
        m_committed = true;
    }

private:
    TUniConnection& m_connection;
    bool m_committed = false;
};

// Whether the driver keeps open cursors when a transaction ends by commit
// (SQL_CURSOR_COMMIT_BEHAVIOR) or rollback (SQL_CURSOR_ROLLBACK_BEHAVIOR);
// a driver that does not say, or a connection that is gone, closes them.
bool CursorsKept(const TUniConnection& connection, SQLUSMALLINT endOfTransaction)
{
    if (!connection.Connected())
        return false;
    SQLUSMALLINT behaviour = SQL_CB_CLOSE;
    const SQLRETURN ret = SQLGetInfoW(static_cast<SQLHDBC>(connection.Handle()), endOfTransaction, &behaviour,
                                      sizeof(behaviour), nullptr);
    return odbc::Succeeded(ret) && behaviour == SQL_CB_PRESERVE;
}

} // namespace

void TUniQuery::WriteRecord(int recNo, const std::function<void()>& write)
{
    try {
        write();
    } catch (const std::exception& e) {
        // A stop is no fault of the record's.
        if (Connection() && Connection()->Stopping())
            throw;
        QStringList columns;
        const QBitArray changed = ChangedFields(recNo);
        for (int i = 0; i < FieldCount() && i < changed.size(); ++i)
            if (changed.testBit(i) && CanModifyField(i))
                columns << u'"' + Fields(i).FieldName() + u'"';
        QString where = QStringLiteral("Record %1").arg(recNo);
        if (!columns.isEmpty())
            where += (columns.size() == 1 ? QStringLiteral(", column ") : QStringLiteral(", columns ")) +
                     columns.join(QStringLiteral(", "));
        throw Exception::Rewrapped(e, where + QStringLiteral(": ") + ExceptionMessage(e));
    }
}

QString TUniQuery::StoppedWritingText()
{
    return QStringLiteral("Stopped: no edit was written; the edits are kept.");
}

bool TUniQuery::ApplyUpdates()
{
    if (!UpdatesPending())
        return true;
    if (!CanModify())
        throw Exception(QStringLiteral("Cannot modify a read-only dataset"));
    TUniConnection& connection = CheckedConnection();
    // Follows the three loops so that the handler can tell OnUpdateError which sort of edit
    // failed; it is still ukInsert during the commit.
    TUpdateKind kind = ukDelete;
    bool started = false;
    try {
        TTransactionScope transaction(connection);
        started = true;
        // Deletes go first, so a key freed by one can be taken by a changed or inserted record of
        // the same batch.
        for (const TUniRow& deleted : DeletedRecords())
            m_updater->Delete(connection, deleted);
        kind = ukModify;
        for (int recNo = 1; recNo <= KeptRecordCount(); ++recNo)
            if (UpdateStatus(recNo) == usModified)
                WriteRecord(recNo, [&] {
                    m_updater->Modify(connection, OriginalRow(recNo), KeptRow(recNo), ChangedFields(recNo));
                });
        kind = ukInsert;
        for (int recNo = 1; recNo <= KeptRecordCount(); ++recNo)
            if (UpdateStatus(recNo) == usInserted)
                WriteRecord(recNo, [&] { m_updater->Insert(connection, KeptRow(recNo), ChangedFields(recNo)); });
        transaction.Commit();
    } catch (const std::exception& e) {
        // Leaving the try block destroyed the transaction scope, so its rollback has already been
        // tried here and the state of the cursor can be judged.
        const bool stopped = connection.Stopping();
        QString message = stopped ? StoppedWritingText() : ExceptionMessage(e);
        const bool restLost = started && !AllFetched() && !CursorsKept(connection, SQL_CURSOR_ROLLBACK_BEHAVIOR);
        if (restLost) {
            EndResult();
            message += QStringLiteral("\nThe rows after record %1 can no longer be read: run the query again to see "
                                      "them.")
                           .arg(KeptRecordCount());
        }
        TUpdateAction action = uaFail;
        if (OnUpdateError)
            OnUpdateError(message, kind, action);
        if (action == uaAbort)
            return false;
        if (restLost || stopped)
            throw Exception::Rewrapped(e, message);
        throw;
    }
    if (!AllFetched() && !CursorsKept(connection, SQL_CURSOR_COMMIT_BEHAVIOR))
        EndResult();
    // Comes after the commit, so that a failure before it leaves the edits cached.
    CommitUpdates();
    return true;
}
