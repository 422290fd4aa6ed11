#pragma once

#include <QString>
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

inline Exception Exception::Rewrapped(const std::exception& cause, QString message)
{
    return Exception(std::move(message), ExceptionSqlState(cause), IsTransactionLost(cause), IsCommitInDoubt(cause));
}
