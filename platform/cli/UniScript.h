#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class TUniConnection;
class TUniQuery;

// What a script does after a statement failed, chosen by its OnError
// callback: stop quietly (eaAbort), stop and raise the driver's message
// (eaFail, the default; eaException does the same), or go on with the
// next statement (eaContinue).
enum TErrorAction { eaAbort, eaFail, eaException, eaContinue };

// Runs SQL text of several statements in order. The text is split at ";"
// outside string literals, delimited identifiers and comments.
//
// Macros: "&name" in the text (outside literals and comments) is replaced
// by the macro's value before the text is split; MacroNames lists them in
// order of appearance, and a macro without a value stays as written.
//
// Each statement runs in DataSet when one is set (else in a query of the
// script's own), so the last statement that returns rows leaves its rows
// open there. Callbacks: BeforeExecute before each statement (it may set
// `omit` to skip it), AfterExecute after each, and OnError when one fails.
// In each, Current() tells which statement it is: its number and where it
// stands in SQL() (the text as set, before its macros were replaced), so a
// caller can point at it in the text the user wrote.
// No transaction is opened: statements before a failing one stay done.
class TUniScript {
public:
    // A statement of the script: its number (1 for the first), its text as
    // it runs and its [Start, End) in SQL().
    struct TStatement {
        int Number = 0;
        QString Sql;
        qsizetype Start = 0;
        qsizetype End = 0;
    };
    struct TStatementResult {
        int Number = 0; // of the statement
        QString Sql;
        qint64 RowsAffected = -1; // -1 when the driver cannot tell
        bool ReturnsRows = false; // it opened a result set
    };
    std::function<void(const QString& sql, bool& omit)> BeforeExecute;
    std::function<void(const TStatementResult& result)> AfterExecute;
    // `message` is the driver's; the callback may also raise an exception
    // of its own, which leaves Execute as it is.
    std::function<void(const QString& sql, const QString& message, TErrorAction& action)> OnError;

    explicit TUniScript(TUniConnection* connection = nullptr);
    ~TUniScript();
    TUniScript(const TUniScript&) = delete;
    TUniScript& operator=(const TUniScript&) = delete;

    QString ClassName() const { return QStringLiteral("TUniScript"); }

    TUniConnection* Connection() const { return m_connection; }
    void SetConnection(TUniConnection* connection);
    // The query the statements run in (not owned); none: an own one.
    TUniQuery* DataSet() const { return m_dataSet; }
    void SetDataSet(TUniQuery* dataSet) { m_dataSet = dataSet; }

    QString SQL() const { return m_sql; }
    void SetSQL(const QString& sql) { m_sql = sql; }

    QStringList MacroNames() const;
    QString MacroValue(const QString& name) const;
    void SetMacroValue(const QString& name, const QString& value);
    void ClearMacros() { m_macros.clear(); }

    // The statements Execute would run: macros applied, then split.
    QStringList Statements() const;
    // The same with their numbers and places in SQL().
    QList<TStatement> StatementSpans() const;
    // In a callback: the statement it is called for.
    const TStatement& Current() const { return m_current; }
    // Runs them in order; see OnError for what a failure does.
    void Execute();
    // Asked from a callback, or from another thread while Execute runs: no
    // further statement starts.
    void BreakExec() { m_break = true; }

private:
    TUniQuery& Runner();

    TUniConnection* m_connection = nullptr;
    TUniQuery* m_dataSet = nullptr;
    std::unique_ptr<TUniQuery> m_ownQuery;
    QString m_sql;
    QList<QPair<QString, QString>> m_macros;
    std::atomic<bool> m_break{false};
    TStatement m_current;
};
