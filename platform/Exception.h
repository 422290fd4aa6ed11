#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <string>

// The one exception class of the program: every failure travels as a
// message text, as the rest of the system expects. Callers that add
// context put it in front of the message and raise a new one (Rewrapped
// keeps what the database said about the failure).
//
// A failure of the database also carries its SQLSTATE and whether it took
// the whole transaction with it (the connection was lost, the server
// rolled the transaction back, a commit failed) rather than the one
// statement: after such a failure no row written since the last commit
// is in the database. A commit whose answer never came because the
// connection broke is in doubt besides: the server may have committed it.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    Exception(QString message, QString sqlState, bool transactionLost, bool commitInDoubt = false)
        : m_message(std::move(message)), m_utf8(m_message.toStdString()), m_sqlState(std::move(sqlState)),
          m_transactionLost(transactionLost || commitInDoubt), m_commitInDoubt(commitInDoubt)
    {
    }

    const QString& Message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }
    // The five characters of the database's SQLSTATE; empty for failures
    // that are not the database's.
    const QString& SqlState() const noexcept { return m_sqlState; }
    bool TransactionLost() const noexcept { return m_transactionLost; }
    // The transaction ended by a commit whose outcome is unknown: its rows
    // are in the database or not, and no client can tell which.
    bool CommitInDoubt() const noexcept { return m_commitInDoubt; }

    // A new message for the same failure: the SQLSTATE and the loss of
    // the transaction stay with it.
    static Exception Rewrapped(const std::exception& cause, QString message);

private:
    QString m_message;
    std::string m_utf8;
    QString m_sqlState;
    bool m_transactionLost = false;
    bool m_commitInDoubt = false;
};

// The message of any exception, for handlers that catch broadly.
inline QString ExceptionMessage(const std::exception& e)
{
    if (auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}

inline QString ExceptionSqlState(const std::exception& e)
{
    auto* own = dynamic_cast<const Exception*>(&e);
    return own ? own->SqlState() : QString();
}

// Whether the failure took the whole transaction with it (see Exception).
inline bool IsTransactionLost(const std::exception& e)
{
    auto* own = dynamic_cast<const Exception*>(&e);
    return own && own->TransactionLost();
}

inline bool IsCommitInDoubt(const std::exception& e)
{
    auto* own = dynamic_cast<const Exception*>(&e);
    return own && own->CommitInDoubt();
}

// A failure that no row can cure: the statement itself cannot run any more
// (SQLSTATE class 42: a table or column that does not exist, a missing
// privilege, a statement the server refuses). Every later row would fail
// the same way, unlike the data errors of classes 22 and 23.
inline bool IsStatementUnrunnable(const std::exception& e)
{
    return ExceptionSqlState(e).startsWith(u"42");
}

// The server is out of a resource that every statement writing rows needs:
// no row can cure it either, and taking each later row as refused would
// only fill the rejected-row file with good rows.
// - PostgreSQL, class 53: 53000 insufficient resources, 53100 disk full
//   (a full tablespace: "could not extend file"), 53200 out of memory,
//   53300 too many connections, 53400 a configuration limit.
// - DB2: 57011 storage or a database resource not available (SQL0289N a
//   full table space, SQL0968C a full file system, SQL0964C a full
//   transaction log, SQL0930N out of memory), 57009 the same for the time
//   being, 57048 a table space container that cannot be reached, 57059
//   not enough space in the table space, 54032 a table at its largest
//   size, 54047 a table space at its largest size.
// Not among them: the limits that concern the row or the statement itself
// (a row or a value too long, too many parameters: DB2's other 54xxx and
// PostgreSQL's class 54), which a smaller statement or another row passes;
// a time limit is the server's state (IsServerStateFailure).
inline bool IsServerOutOfResource(const std::exception& e)
{
    const QString state = ExceptionSqlState(e);
    if (state.size() != 5)
        return false;
    if (state.startsWith(u"53"))
        return true;
    static const QStringList db2States = {QStringLiteral("57009"), QStringLiteral("57011"), QStringLiteral("57048"),
                                          QStringLiteral("57059"), QStringLiteral("54032"), QStringLiteral("54047")};
    return db2States.contains(state);
}

// The state of the server, not the row, failed the statement: another
// session held a lock too long, a time limit ran out, two transactions
// deadlocked or could not be serialized. Every row tried while that lasts
// fails the same way (a table locked for half a minute refuses each row
// sent meanwhile), so taking them as refused would only put good rows into
// the rejected-row file.
// - PostgreSQL: 55P03 a lock not available (lock_timeout), 57014 a
//   statement cancelled by the server (statement_timeout), 40P01 a
//   deadlock, 40001 a serialization failure.
// - DB2: 40001 (SQL0911N, the transaction rolled back for a deadlock or a
//   lock time-out), 57033 (SQL0913N, the same for the statement only),
//   57014 (SQL0952N, cancelled by an interrupt or a time limit).
// A statement this program cancelled itself (TUniConnection::CancelRunning)
// fails with HY008 instead, whatever state the server gave: the program's
// own cancel, asked for by a user's Stop, is never the server's time-out.
inline bool IsServerStateFailure(const std::exception& e)
{
    static const QStringList states = {QStringLiteral("55P03"), QStringLiteral("57014"), QStringLiteral("40P01"),
                                       QStringLiteral("40001"), QStringLiteral("57033")};
    return states.contains(ExceptionSqlState(e));
}

// A failure that fails every later row the same way: the item ends at
// once with the database's message, rather than rejecting rows.
inline bool FailsEveryRow(const std::exception& e)
{
    return IsStatementUnrunnable(e) || IsServerOutOfResource(e) || IsServerStateFailure(e);
}

inline Exception Exception::Rewrapped(const std::exception& cause, QString message)
{
    return Exception(std::move(message), ExceptionSqlState(cause), IsTransactionLost(cause), IsCommitInDoubt(cause));
}
