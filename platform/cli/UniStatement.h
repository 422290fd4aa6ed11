#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TUniConnection;
class TUniParams;
class TUniValue;

// One ODBC statement on a connection: prepares, binds the parameters by
// their markers' names, executes (once, or once per row of a parameter
// array) and leaves a result set for TUniResultSet to read. Used by the
// query and metadata classes; not for use outside platform/cli.
class TUniStatement {
public:
    explicit TUniStatement(TUniConnection& connection);
    ~TUniStatement();
    TUniStatement(const TUniStatement&) = delete;
    TUniStatement& operator=(const TUniStatement&) = delete;

    // `sql` holds "?" markers.
    void Prepare(const QString& sql);
    bool Prepared() const { return m_prepared; }
    // Forgets the preparation (the next Execute runs the text directly).
    void Unprepare();

    // Runs the prepared statement, or `sql` directly when not prepared,
    // with the parameters' values (params.ValueCount() rows of them); each
    // marker takes the parameter its name in `markerNames` names. Returns
    // whether it produced a result set, which stays open on the statement
    // until CloseCursor.
    bool Execute(const QString& sql, const QStringList& markerNames, TUniParams& params);
    // Runs it once with `values[i]` for marker i (`markers` of them), as
    // Execute would with parameters holding those values. The values are
    // only read, never copied or referenced, so they may belong to another
    // thread that leaves them alone meanwhile.
    bool ExecuteValues(const QString& sql, qsizetype markers, const TUniValue* values);
    // Rows inserted, updated or deleted by the last Execute; -1 when the
    // driver cannot tell.
    qint64 RowsAffected() const { return m_rowsAffected; }
    void CloseCursor();

    void* Handle() const; // SQLHSTMT
    TUniConnection& Connection() const { return m_connection; }

private:
    // After a single execution that succeeded: takes the rows affected and
    // tells whether a result set is open. `ret` is the SQLRETURN.
    bool ReadOutcome(short ret);

    struct TState;
    TUniConnection& m_connection;
    std::unique_ptr<TState> m_state;
    bool m_prepared = false;
    qint64 m_rowsAffected = -1;
};
