#include "database/readwrite/UUniDBWriter.h"

#include "core/log/ULog.h"
#include "core/system/UWorkerThread.h"
#include "core/text/UMathUtil.h"
#include "core/text/UStringList.h"
#include "core/text/UStringUtil.h"
#include "database/dialect/UDBHelper.h"
#include "database/dialect/UDBUtil.h"
#include "database/sql/USqlCreator.h"
#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

const QString DBTarget = QStringLiteral("DB");
// Rows whose failing date values are logged.
constexpr int DateLogRows = 20;

bool IsIntegerType(TFieldType type)
{
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftAutoInc;
}

// Texts a number column takes as NULL: empty, "-", "--", "N/A" (any case),
// and for the non-integer types also "NA".
// The SQL file's list (TSqlCreator, USqlCreator.cpp) differs on purpose.
bool IsNullNumberText(const QString& trimmed, bool integer)
{
    return trimmed.isEmpty() || trimmed == u"-" || trimmed == u"--" ||
           trimmed.compare(u"N/A", Qt::CaseInsensitive) == 0 ||
           (!integer && trimmed.compare(u"NA", Qt::CaseInsensitive) == 0);
}

} // namespace

TUniDBWriter::TUniDBWriter() : m_query(std::make_unique<TUniQuery>()) {}

TUniDBWriter::~TUniDBWriter()
{
    // A run that ended by an error leaves no transaction open on the
    // connection it shares with everything else of its side.
    try {
        Finish();
    } catch (const std::exception&) {
    }
}

void TUniDBWriter::SetConnection(TUniConnection* connection)
{
    m_query->SetConnection(connection);
    m_dbHelper = connection ? NewKindDBHelper(connection->ProviderName()) : nullptr;
}

TUniConnection* TUniDBWriter::Connection() const
{
    return m_query->Connection();
}

TUniConnection& TUniDBWriter::CheckedConnection() const
{
    if (!Connection())
        throw Exception(QStringLiteral("TUniDBWriter: no connection is set."));
    return *Connection();
}

TDBHelper& TUniDBWriter::Helper() const
{
    if (!m_dbHelper)
        throw Exception(QStringLiteral("TUniDBWriter: no connection is set."));
    return *m_dbHelper;
}

QString TUniDBWriter::GetDesc()
{
    return QStringLiteral("To Table: ") + SqlCreator().GetQualifiedTableName();
}

QString TUniDBWriter::StatementErrorText(const QString& sql, const std::exception& error)
{
    QString text;
    for (const QString& line : SplitTextLines(sql))
        text += line + QStringLiteral("\r\n");
    return text + QStringLiteral("\r\n") + ExceptionMessage(error);
}

void TUniDBWriter::RaiseStatementError(const QString& sql, const std::exception& error) const
{
    throw Exception::Rewrapped(error, StatementErrorText(sql, error));
}

void TUniDBWriter::LogFailedDates(int writtenCount, QString& dateLog) const
{
    if (writtenCount <= DateLogRows && !dateLog.isEmpty()) {
        LogError(QStringLiteral("In TUniDBWriter.Write, All Date: ") + dateLog);
        dateLog.clear();
    }
}

// ---- Before and after the rows ---------------------------------------------------

void TUniDBWriter::BeforeWork()
{
    m_providerName = CheckedConnection().ProviderName().toLower();
    m_dateLog.clear();
    m_writtenCount = 0;
    m_committedCount = 0;
    m_uncommittedCount = 0;
    m_inDoubtCount = 0;
    m_unmatchedCount = 0;
    m_updating = GetLoadType().compare(u"Update", Qt::CaseInsensitive) == 0;
    SkipPrepare = false;
    m_queueing = false;
    ClearQueue(m_queue);
    m_rowsStatementsRun = 0;
    m_failureRate = 0;
    m_commitInterval = Helper().GetCommitInterval();
    m_useTransaction = Helper().UseTransaction();
    m_fieldCount = GetFieldNames().Count();
    if (m_fieldCount == 0)
        throw Exception(QStringLiteral("FieldNames is not init."));
    BeforeDelete();
    if (SkipPrepare)
        return;
    m_useUnicode = CheckedConnection().UseUnicode();
    if (GetLoadType().toLower() == u"replace") {
        // The statement is checked before any row is gone; the delete runs
        // on its own, before the transaction of the rows.
        CheckStatement();
        DeleteRows();
    }
    AfterDelete();
    Prepare();
}

void TUniDBWriter::CheckStatement()
{
    PrepareStatement();
    Finish();
}

void TUniDBWriter::DeleteRows()
{
    const QString sql = SqlCreator().GetDeleteSql();
    try {
        TUniQuery deleteQuery(Connection());
        deleteQuery.SetSQL(sql);
        deleteQuery.Execute();
    } catch (const std::exception& e) {
        RaiseStatementError(sql, e);
    }
}

void TUniDBWriter::Prepare()
{
    PrepareStatement();
    StartWriting();
}

void TUniDBWriter::PrepareStatement()
{
    Finish();
    // A statement that cannot be made (no usable update key, a date format
    // refused) fails with its own message: there is no statement to show.
    const QString sql = SqlCreator().GetSql();
    try {
        m_query->SetSQL(sql);
        // Preparing has the server check the statement; a statement with
        // large-object parameters is checked, then runs unprepared.
        m_query->Prepare();
        if (!CanPrepare())
            m_query->UnPrepare();
    } catch (const std::exception& e) {
        RaiseStatementError(m_query->SQL(), e);
    }
}

void TUniDBWriter::StartWriting()
{
    try {
        if (m_useTransaction)
            CheckedConnection().StartTransaction();
        m_bindings.assign(m_fieldCount, TBinding());
        const TSqlCreator& creator = SqlCreator();
        for (int i = 0; i < m_fieldCount && i < creator.GetColumnCount(); ++i) {
            TBinding& b = m_bindings[i];
            b.Param = &m_query->ParamByName(creator.GetParamName(i));
            b.FieldType = creator.GetFieldType(i);
            b.DateFunction = creator.UsesDateFunction(i);
            b.FieldName = GetFieldNames()[i];
            b.HexValue = IsBinarySource(i);
            const TFieldType t = b.FieldType;
            if (IsTextLobFieldType(t))
                b.Kind = TBindKind::TextLob;
            else if (IsBinaryLobFieldType(t) || t == ftBytes)
                b.Kind = TBindKind::Binary;
            else if (IsIntegerType(t))
                b.Kind = TBindKind::Integer;
            else if (t == ftBoolean)
                b.Kind = TBindKind::Boolean;
            else if (t == ftFloat || t == ftCurrency)
                b.Kind = TBindKind::Float;
            else if (t == ftBCD)
                b.Kind = TBindKind::Decimal;
            else if (t == ftLargeint)
                b.Kind = TBindKind::LargeInt;
            else if (IsDateTimeFieldType(t))
                b.Kind = TBindKind::Date;
            else
                b.Kind = TBindKind::Text;
        }
    } catch (const std::exception& e) {
        RaiseStatementError(m_query->SQL(), e);
    }
}

bool TUniDBWriter::CanPrepare()
{
    return !SqlCreator().HasLobColumns();
}

void TUniDBWriter::Commit()
{
    if (m_useTransaction)
        CommitRows();
    if (CanPrepare())
        m_query->UnPrepare();
}

void TUniDBWriter::CommitRows()
{
    try {
        CheckedConnection().Commit();
    } catch (const std::exception& e) {
        if (IsCommitInDoubt(e))
            m_inDoubtCount = m_uncommittedCount;
        m_uncommittedCount = 0;
        throw;
    }
    m_committedCount += std::exchange(m_uncommittedCount, 0);
}

void TUniDBWriter::CommitAndContinue()
{
    // The rows written went with their transaction, committed or lost: a
    // failing commit is never the failure of the row that came last.
    CommitRows();
    try {
        CheckedConnection().StartTransaction();
    } catch (const std::exception& e) {
        // No row can follow without its transaction: the run ends here
        // as after a loss, with every row so far committed.
        throw Exception(ExceptionMessage(e), ExceptionSqlState(e), true);
    }
}

void TUniDBWriter::CountWritten(int rows)
{
    m_uncommittedCount += rows;
    if (!m_useTransaction)
        m_committedCount += std::exchange(m_uncommittedCount, 0);
}

void TUniDBWriter::RaiseIfTransactionLost(const std::exception& failure)
{
    if (!IsTransactionLost(failure))
        return;
    // A sent queue's loss is dropped by AwaitQueue, on the caller's thread.
    if (!m_inBackground)
        AbortWork();
    RaiseStatementError(m_query->SQL(), failure);
}

void TUniDBWriter::AbortWork()
{
    try {
        Finish();
    } catch (const std::exception& e) {
        LogDebug(QStringLiteral("TUniDBWriter.AbortWork: ") + ExceptionMessage(e));
    }
}

void TUniDBWriter::Finish()
{
    DropSentQueue();
    // The sending thread lives as long as the rows of one run.
    m_sender.reset();
    m_uncommittedCount = 0;
    m_queueing = false;
    ClearQueue(m_queue);
    m_rowsStatements.clear();
    m_rowStatement = {};
    m_rowsSql.clear();
    m_sendingRefused = false;
    TUniConnection* connection = Connection();
    if (m_useTransaction && connection && connection->Connected() && connection->InTransaction())
        connection->Rollback();
    if (m_query->Prepared())
        m_query->UnPrepare();
}

void TUniDBWriter::AfterWork()
{
    // The engine writes its queue itself; rows still queued by another
    // caller are written now, and their first failure raised after the commit.
    QString failure;
    const TQueueFailure keepFirst = [&](int, const QString& message) {
        if (failure.isEmpty())
            failure = message;
        return true;
    };
    AwaitQueue(keepFirst);
    if (m_queue.Count > 0)
        WriteQueue(keepFirst);
    m_queueing = false;
    Commit();
    Finish();
    m_dateLog.clear();
    if (!failure.isEmpty())
        throw Exception(failure);
}

// ---- Rows ----------------------------------------------------------------------

void TUniDBWriter::SetValue(int columnIndex, const QString& value)
{
    if (columnIndex < 0 || columnIndex >= static_cast<int>(m_bindings.size()) || !m_bindings[columnIndex].Param)
        throw Exception(QStringLiteral("Set value to field ") + QString::number(columnIndex) +
                        QStringLiteral("\r\nThe writer has no such field."));
    const TBinding& binding = m_bindings[columnIndex];
    try {
        // A queued row's values go straight into its place in the queue.
        BindValue(columnIndex, binding, value, m_queueing ? QueuedValue(columnIndex) : *binding.Param);
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Set value to field ") + binding.FieldName + QStringLiteral("\r\n") +
                        ExceptionMessage(e));
    }
}

QString TUniDBWriter::NumberText(int columnIndex, const QString& trimmed)
{
    const QString number =
        trimmed.contains(u'(') ? TextBetween(trimmed, QStringLiteral("("), QStringLiteral(")")) : trimmed;
    return SqlCreator().ParseNumber(columnIndex, number, DBTarget);
}

TUniValue& TUniDBWriter::QueuedValue(int columnIndex)
{
    const std::size_t at = static_cast<std::size_t>(m_queue.Count) * m_fieldCount;
    if (m_queue.Values.size() < at + m_fieldCount)
        m_queue.Values.resize(at + m_fieldCount);
    return m_queue.Values[at + columnIndex];
}

void TUniDBWriter::BindValue(int columnIndex, const TBinding& binding, const QString& value, TUniValue& p)
{
    const TFieldType type = binding.FieldType;
    TSqlCreator& creator = SqlCreator();
    // A typed NULL: of the column's type, or of text where the parameter is
    // the text argument of a date function.
    const TFieldType nullType = binding.DateFunction ? (m_useUnicode ? ftWideString : ftString) : type;
    // A SQL NULL of the source stays NULL; texts are values, whatever they say.
    if (value.isNull() || creator.IsNullValue(columnIndex, value)) {
        p.SetNull(nullType);
        return;
    }
    switch (binding.Kind) {
    case TBindKind::Integer: {
        const QString trimmed = value.trimmed();
        if (IsNullNumberText(trimmed, true)) {
            p.SetNull(type);
            return;
        }
        const QString number = NumberText(columnIndex, trimmed);
        if (number.size() > 9) {
            // Too long for an integer of 32 bits: the server converts the digits.
            p.SetValueAs(type, number);
            return;
        }
        bool ok = false;
        const int n = number.toInt(&ok);
        if (!ok)
            throw Exception(u'\'' + number + QStringLiteral("' is not a valid integer value"));
        p.SetAsInteger(n);
        return;
    }
    case TBindKind::Boolean: {
        if (value.isEmpty() || value.compare(u"N/A", Qt::CaseInsensitive) == 0)
            p.SetNull(type);
        else
            p.SetAsBoolean(TextToBool(value));
        return;
    }
    case TBindKind::Float:
    case TBindKind::Decimal:
    case TBindKind::LargeInt: {
        const QString trimmed = value.trimmed();
        if (IsNullNumberText(trimmed, false)) {
            p.SetNull(type);
            return;
        }
        const QString number = NumberText(columnIndex, trimmed);
        if (binding.Kind == TBindKind::LargeInt) {
            bool ok = false;
            const qint64 n = number.toLongLong(&ok);
            if (ok) {
                p.SetAsLargeInt(n);
                return;
            }
        }
        if (!IsDecimalNumberText(number))
            throw Exception(u'\'' + number + QStringLiteral("' is not a valid floating point value"));
        if (binding.Kind == TBindKind::Float)
            p.SetAsFloat(number.toDouble());
        else
            // Every digit as text: no floating-point number on the way.
            p.SetValueAs(ftBCD, number);
        return;
    }
    case TBindKind::Date: {
        if (m_writtenCount < DateLogRows)
            m_dateLog += binding.FieldName + QStringLiteral("=>\"") + value + QStringLiteral("\"    ");
        if (TSqlCreator::IsNullLike(value)) {
            p.SetNull(nullType);
            return;
        }
        BindText(p, creator.FormatDateValue(columnIndex, value));
        return;
    }
    case TBindKind::TextLob:
        binding.Param->SetParamType(ptInput);
        p.SetValueAs(type, value);
        return;
    case TBindKind::Binary: {
        bool ok = true;
        const QByteArray bytes = binding.HexValue ? HexToBytes(value, &ok) : value.toUtf8();
        if (!ok)
            throw Exception(QStringLiteral("The value of a binary column must be hexadecimal digits, two a byte."));
        binding.Param->SetParamType(ptInput);
        if (IsBinaryLobFieldType(type) && type != ftVarBytes)
            p.SetAsBlob(bytes);
        else
            p.SetAsBytes(bytes);
        return;
    }
    case TBindKind::Text:
        BindText(p, m_providerName == u"sql server" && value.size() > 4000 ? value.left(4000) : value);
        return;
    }
}

void TUniDBWriter::BindText(TUniValue& param, const QString& text) const
{
    if (m_useUnicode)
        param.SetAsWideString(text);
    else
        param.SetAsString(text);
}

void TUniDBWriter::Write()
{
    if (m_queueing) {
        TQueue& queue = m_queue;
        if (queue.Count == 0) {
            queue.Room = m_commitInterval - m_writtenCount % m_commitInterval;
            queue.FirstCount = m_writtenCount + 1;
        }
        ++m_writtenCount;
        // SetValue put every value of the row in its place already.
        if (static_cast<int>(queue.DateLogs.size()) <= queue.Count)
            queue.DateLogs.resize(queue.Count + 1);
        queue.DateLogs[queue.Count] = std::exchange(m_dateLog, QString());
        ++queue.Count;
        return;
    }
    ++m_writtenCount;
    try {
        m_query->Execute();
    } catch (const std::exception& e) {
        LogFailedDates(m_writtenCount, m_dateLog);
        RaiseIfTransactionLost(e);
        RaiseStatementError(m_query->SQL(), e);
    }
    m_dateLog.clear();
    if (m_updating && m_query->RowsAffected() == 0)
        ++m_unmatchedCount;
    else
        CountWritten(1);
    if (m_useTransaction && m_writtenCount % m_commitInterval == 0)
        CommitAndContinue();
}

// ---- Queued rows -----------------------------------------------------------------

namespace {

// Markers of one statement at most: DB2's limit on host variables; through
// libpq (psqlODBC) the server's description of the parameters must stay
// below its 30000-byte message limit, four bytes a parameter.
constexpr int MaxDB2StatementMarkers = 32767;
constexpr int MaxOtherStatementMarkers = 7000;
// Characters of one statement at most, well inside DB2's 2 MB statements.
constexpr int MaxStatementLength = 1000000;
// A failed multi-row statement has written nothing; the statements after it
// are about this share of the rows expected between two failures, a
// statement that fails is halved until its first failing row stands alone,
// the rows before that row written on the way. With one row in a hundred
// refused that is about 95 statements a thousand rows; fewer and larger
// statements fail more often, and a failed one costs its rows again.
constexpr double ShareOfRowsBetweenFailures = 0.35;

// The largest power of two below `rows` (at least 2).
int PowerOfTwoBelow(int rows)
{
    int power = 1;
    while (power * 2 < rows)
        power *= 2;
    return power;
}

// Rows a statement while `rate` of the rows fail (failures in a row counted
// once): a power of two, so that the few sizes in use stay prepared; 1 where
// nearly every row fails.
int StatementRowsAtRate(double rate, int statementRows)
{
    if (rate <= 0)
        return statementRows;
    const double rows = ShareOfRowsBetweenFailures / rate;
    int power = 1;
    while (power * 2 <= rows && power * 2 <= statementRows)
        power *= 2;
    return power;
}

} // namespace

bool TUniDBWriter::StartQueue()
{
    m_queueing = false;
    if (!QueueRows || SkipPrepare || m_fieldCount == 0 || m_bindings.empty() || !m_query->Prepared() || !CanPrepare())
        return false;
    const QString loadType = GetLoadType().toLower();
    if (loadType == u"update" || loadType == u"upsert")
        return false;
    const TSqlCreator& creator = SqlCreator();
    // A row's share of a statement: its markers, and its text with room
    // for row numbers of four digits more.
    const int markers = m_query->Params().Count();
    const int maxMarkers = CheckedConnection().IsDB2Server() ? MaxDB2StatementMarkers : MaxOtherStatementMarkers;
    const int rowLength =
        static_cast<int>(creator.GetInsertRowsSql(2).size() - creator.GetInsertRowsSql(1).size()) + 4 * markers;
    m_statementRows =
        std::min({m_commitInterval, maxMarkers / std::max(1, markers), MaxStatementLength / std::max(1, rowLength)});
    m_queueing = m_statementRows > 1;
    return m_queueing;
}

bool TUniDBWriter::QueueFull()
{
    return m_queueing && m_queue.Count >= m_queue.Room;
}

void TUniDBWriter::ClearQueue(TQueue& queue)
{
    for (int r = 0; r < queue.Count && r < static_cast<int>(queue.DateLogs.size()); ++r)
        queue.DateLogs[r].clear();
    queue.Count = 0;
}

void TUniDBWriter::NoteFailures(int failures, int rows)
{
    // The next queue's statements follow the failures of the last two or so.
    m_failureRate = (m_failureRate + static_cast<double>(failures) / rows) / 2;
}

void TUniDBWriter::EndQueue(int firstCount, int rows, int stoppedAt, bool lastFailed)
{
    if (stoppedAt >= 0) {
        // The rows after it were never written, as if never passed to
        // Write, nor those queued since.
        m_writtenCount = firstCount + stoppedAt;
        ClearQueue(m_queue);
        return;
    }
    // The commit of the interval's last row, unless that row failed.
    if (lastFailed || !EndsInterval(firstCount, rows))
        return;
    CommitAndContinue();
}

bool TUniDBWriter::EndsInterval(int firstCount, int rows) const
{
    return m_useTransaction && (firstCount + rows - 1) % m_commitInterval == 0;
}

void TUniDBWriter::WriteQueue(const TQueueFailure& onFailure)
{
    if (m_sending)
        throw Exception(QStringLiteral("TUniDBWriter: the queue sent before was not awaited."));
    if (m_queue.Count == 0)
        return;
    const int queued = m_queue.Count;
    int stoppedAt = -1;
    bool lastFailed = false;
    const TQueueFailure failure = [&](int row, const QString& message) {
        lastFailed = lastFailed || row == queued - 1;
        if (onFailure(row, message))
            return true;
        stoppedAt = row;
        return false;
    };
    int failures = 0;
    try {
        WriteQueuedRows(m_queue, StatementRowsAtRate(m_failureRate, m_statementRows), failure, failures);
    } catch (...) {
        ClearQueue(m_queue);
        throw;
    }
    ClearQueue(m_queue);
    NoteFailures(failures, queued);
    EndQueue(m_queue.FirstCount, queued, stoppedAt, lastFailed);
}

bool TUniDBWriter::WriteQueuedRows(TQueue& queue, int statementRows, const TQueueFailure& onFailure, int& failures)
{
    const int count = queue.Count;
    // Statements start at `statementRows` rows and grow back to it after a
    // run of failing rows has sent them down to one.
    int rows = statementRows;
    // Rows [at, failingEnd) hold a failing row: the rest of a statement that failed.
    int failingEnd = -1;
    int lastRefused = -2;
    for (int at = 0; at < count;) {
        const bool searching = failingEnd > at;
        const int n = !searching             ? FitRows(std::min(rows, count - at))
                      : failingEnd - at == 1 ? 1
                                             : PowerOfTwoBelow(failingEnd - at);
        if (n > 1) {
            if (!ExecuteQueuedRows(queue, at, n)) {
                failingEnd = at + n;
                continue;
            }
            at += n;
        } else {
            switch (WriteQueuedRow(queue, at, onFailure)) {
            case TRowOutcome::Stopped: return false;
            case TRowOutcome::Refused:
                // Failing rows side by side: one at a time until one goes in.
                if (at == lastRefused + 1)
                    rows = 1;
                else
                    ++failures;
                lastRefused = at;
                failingEnd = -1;
                ++at;
                continue;
            case TRowOutcome::Written: ++at; break;
            }
        }
        if (!searching)
            rows = std::min(rows * 2, statementRows);
    }
    return true;
}

bool TUniDBWriter::ExecuteQueuedRows(const TQueue& queue, int from, int count)
{
    const std::size_t values = static_cast<std::size_t>(count) * m_fieldCount;
    const std::size_t first = static_cast<std::size_t>(from) * m_fieldCount;
    try {
        TRowsStatement& statement = RowsStatement(count);
        ++m_rowsStatementsRun;
        // The queued values go straight into the statement's bindings: the
        // queue keeps them for the rows tried again when the statement
        // fails, and the thread that queued them leaves them alone meanwhile.
        statement.Query->ExecuteValues(queue.Values.data() + first, static_cast<qsizetype>(values));
    } catch (const std::exception& e) {
        // Gone with the transaction, the rows are never tried again.
        RaiseIfTransactionLost(e);
        return false;
    }
    CountWritten(count);
    return true;
}

TUniDBWriter::TRowOutcome TUniDBWriter::WriteQueuedRow(TQueue& queue, int row, const TQueueFailure& onFailure)
{
    // The caller's thread binds the next rows into the writer's statement
    // meanwhile: a sent queue has a statement of its own, with the same text.
    TUniQuery& query = m_inBackground ? *m_rowStatement.Query : *m_query;
    const std::size_t first = static_cast<std::size_t>(row) * m_fieldCount;
    for (int i = 0; i < m_fieldCount; ++i)
        if (TUniParam* param = m_inBackground ? m_rowStatement.Params[i] : m_bindings[i].Param)
            static_cast<TUniValue&>(*param) = queue.Values[first + i];
    try {
        query.Execute();
    } catch (const std::exception& e) {
        LogFailedDates(queue.FirstCount + row, queue.DateLogs[row]);
        RaiseIfTransactionLost(e);
        if (FailsEveryRow(e))
            RaiseStatementError(m_query->SQL(), e);
        return onFailure(row, StatementErrorText(m_query->SQL(), e)) ? TRowOutcome::Refused : TRowOutcome::Stopped;
    }
    CountWritten(1);
    return TRowOutcome::Written;
}

TUniDBWriter::TRowsStatement& TUniDBWriter::RowsStatement(int rows)
{
    // The statements of the usual sizes are kept prepared; other sizes
    // (the last rows of an item or a block) run once, unprepared.
    const auto isUsual = [this](int n) { return n == m_statementRows || (n & (n - 1)) == 0 || m_rowsSql.count(n); };
    auto found = m_rowsStatements.find(rows);
    if (found != m_rowsStatements.end()) {
        // Made before a sent queue needed it, prepared where it first runs.
        if (isUsual(rows) && !found->second.Query->Prepared())
            found->second.Query->Prepare();
        return found->second;
    }
    std::erase_if(m_rowsStatements, [&](const auto& entry) { return !isUsual(entry.first); });
    TRowsStatement statement;
    statement.Query = std::make_unique<TUniQuery>(Connection());
    const auto text = m_rowsSql.find(rows);
    statement.Query->SetSQL(text != m_rowsSql.end() ? text->second : SqlCreator().GetInsertRowsSql(rows));
    if (isUsual(rows))
        statement.Query->Prepare();
    return m_rowsStatements.emplace(rows, std::move(statement)).first->second;
}

int TUniDBWriter::FitRows(int rows) const
{
    if (!m_inBackground || rows <= 1 || m_rowsSql.count(rows))
        return rows;
    int power = 1;
    while (power * 2 <= rows)
        power *= 2;
    return power;
}

// ---- The sent queue ----------------------------------------------------------------

bool TUniDBWriter::PrepareSending()
{
    if (m_rowStatement.Query)
        return true;
    if (m_sendingRefused)
        return false;
    const TSqlCreator& creator = SqlCreator();
    // Statements of the usual sizes: the powers of two the search for
    // failing rows halves to, the largest, and the rest of a commit
    // interval. Their texts and queries are made here, not on the sending
    // thread: the SQL creator and the connection's list of queries belong
    // to this one. They are prepared where they first run.
    for (int rows = 2; rows < m_statementRows; rows *= 2)
        m_rowsSql.emplace(rows, creator.GetInsertRowsSql(rows));
    m_rowsSql.emplace(m_statementRows, creator.GetInsertRowsSql(m_statementRows));
    if (const int rest = m_commitInterval % m_statementRows; rest > 1)
        m_rowsSql.emplace(rest, creator.GetInsertRowsSql(rest));
    try {
        for (const auto& [rows, sql] : m_rowsSql) {
            if (m_rowsStatements.count(rows))
                continue;
            TRowsStatement statement;
            statement.Query = std::make_unique<TUniQuery>(Connection());
            statement.Query->SetSQL(sql);
            m_rowsStatements.emplace(rows, std::move(statement));
        }
        TRowsStatement statement;
        statement.Query = std::make_unique<TUniQuery>(Connection());
        statement.Query->SetSQL(m_query->SQL());
        statement.Query->Prepare();
        for (const TBinding& binding : m_bindings)
            statement.Params.push_back(binding.Param ? &statement.Query->ParamByName(binding.Param->Name()) : nullptr);
        m_rowStatement = std::move(statement);
    } catch (const std::exception& e) {
        RaiseIfTransactionLost(e);
        // The rows are written here, as before.
        m_sendingRefused = true;
        return false;
    }
    return true;
}

bool TUniDBWriter::SendQueue(int failuresAllowed)
{
    // Only full queues, and none of the first rows, whose failing dates
    // are logged (which the sending thread must not do).
    if (!m_queueing || m_sending || m_queue.Count == 0 || m_queue.Count < m_queue.Room ||
        m_queue.FirstCount <= DateLogRows || !PrepareSending())
        return false;
    if (!m_sender) {
        try {
            m_sender = std::make_unique<TWorkerThread>();
        } catch (const std::system_error&) {
            // No thread to be had: the caller writes the queue itself.
            return false;
        }
    }
    std::swap(m_queue, m_sent);
    ClearQueue(m_queue);
    m_sentFailures.clear();
    m_sentFailuresAllowed = failuresAllowed;
    m_sentStoppedAt = -1;
    m_sentCommitted = false;
    m_dropSent = false;
    m_inBackground = true;
    m_sending = true;
    m_sender->Run([this] { WriteSentQueue(); });
    return true;
}

bool TUniDBWriter::SentQueueWritten()
{
    return !m_sending || m_sender->IsDone();
}

void TUniDBWriter::WriteSentQueue()
{
    int failures = 0;
    WriteQueuedRows(
        m_sent, StatementRowsAtRate(m_failureRate, m_statementRows),
        [this](int row, const QString& message) {
            m_sentFailures.emplace_back(row, message);
            if (static_cast<int>(m_sentFailures.size()) <= m_sentFailuresAllowed)
                return true;
            m_sentStoppedAt = row;
            return false;
        },
        failures);
    NoteFailures(failures, m_sent.Count);
    // A block without failures has nothing to report first: it is committed
    // here, so the caller reads on while the commit runs. A failing commit
    // is raised by AwaitQueue, as when the commit ran there.
    if (m_sentFailures.empty() && EndsInterval(m_sent.FirstCount, m_sent.Count) && !m_dropSent) {
        CommitAndContinue();
        m_sentCommitted = true;
    }
}

void TUniDBWriter::EndSending()
{
    m_sending = false;
    m_inBackground = false;
    ClearQueue(m_sent);
}

void TUniDBWriter::AwaitQueue(const TQueueFailure& onFailure)
{
    if (!m_sending)
        return;
    const int rows = m_sent.Count;
    const int firstCount = m_sent.FirstCount;
    try {
        m_sender->Wait();
    } catch (const std::exception& e) {
        EndSending();
        m_sentFailures.clear();
        // As for a queue written on this thread: a lost transaction drops
        // what the writer held.
        if (IsTransactionLost(e))
            AbortWork();
        throw;
    } catch (...) {
        EndSending();
        m_sentFailures.clear();
        throw;
    }
    EndSending();
    if (m_sentCommitted)
        return;
    bool lastFailed = false;
    int stoppedAt = -1;
    for (const auto& [row, message] : std::exchange(m_sentFailures, {})) {
        lastFailed = row == rows - 1;
        if (!onFailure(row, message)) {
            stoppedAt = row;
            break;
        }
    }
    if (stoppedAt != m_sentStoppedAt)
        // Rows after the caller's stop may be in the transaction: it must not be committed.
        throw Exception(QStringLiteral("TUniDBWriter: the sent rows did not stop where the caller stopped."));
    EndQueue(firstCount, rows, stoppedAt, lastFailed);
}

void TUniDBWriter::CommitNoMore()
{
    // Read by the sending thread just before it would commit its block.
    m_dropSent = true;
}

void TUniDBWriter::DropSentQueue()
{
    if (m_sending) {
        // Given up: a block the sending thread has not committed yet stays
        // uncommitted, to be rolled back.
        m_dropSent = true;
        try {
            m_sender->Wait();
        } catch (...) {
        }
    }
    EndSending();
    m_sentFailures.clear();
}
