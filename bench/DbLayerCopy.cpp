// Rows per second through the database-access layer on the test database,
// beside PostgreSQL's own COPY of the same table in the same run, and a
// check that every copy holds exactly the source's rows.
//
//   scripts/testdb start; eval "$(scripts/testdb env)"; build/bench/bench_db_layer_copy [rows]
#include "BenchDb.h"
#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::Digest;
using bench::Exec;
using bench::Timed;

// One column list serves all five tables, which lets "select *", the positional "insert ...
// values" and \copy match columns by order alone. A column added here also has to be added to the
// parameters of both insert paths below.
const char* const kColumns = "\"ID\" integer not null, \"NAME\" varchar(50), \"AMOUNT\" decimal(15,2),"
                             " \"CREATED\" timestamp";

void Report(const char* what, qint64 rows, qint64 ms)
{
    // The rate is guarded against a run of under a millisecond, which prints 0 rows/s. 200000 rows
    // in 1600 ms print as 1.60 s and 125000 rows/s.
    std::printf("%-52s %9lld rows %8.2f s %10.0f rows/s\n", what, static_cast<long long>(rows), ms / 1000.0,
                ms > 0 ? rows * 1000.0 / ms : 0.0);
    // Flushed so that a result shows as soon as its run ends, even when the output goes to a pipe.
    std::fflush(stdout);
}

// psql on the source database, as the test user.
void Psql(const QString& command)
{
    QProcess psql;
    psql.setProcessEnvironment(bench::PsqlEnvironment());
    psql.start(qEnvironmentVariable("LVX_TESTDB_PSQL"), bench::PsqlArguments("LVX_TESTDB_SOURCE_DB", command));
    // -1 waits without a limit, where Qt's default of 30 seconds would cut off a large table. A
    // psql that cannot be started makes the wait return false and ends here too.
    if (!psql.waitForFinished(-1) || psql.exitCode() != 0)
        throw Exception(QStringLiteral("psql failed: ") + QString::fromLocal8Bit(psql.readAllStandardError()));
}

} // namespace

// Exit status 0 means every copy matched the source, 1 a difference or an exception, 2 a test
// database that is not set up.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 rows = bench::RowsArgument(argc, argv);
    if (!bench::TestDatabaseIsSetUp())
        return 2;
    try {
        TUniConnection db;
        db.SetProviderName(QStringLiteral("DB2"));
        db.SetDatabase(qEnvironmentVariable("LVX_TESTDB_SOURCE_DSN"));
        db.SetUsername(qEnvironmentVariable("LVX_TESTDB_USER"));
        db.SetPassword(qEnvironmentVariable("LVX_TESTDB_PASSWORD"));
        db.Connect();

        const QStringList tables = {"BENCH_SRC", "BENCH_ROWS", "BENCH_ARRAYS", "BENCH_VALUES", "BENCH_COPY"};
        // Dropped first because a run that ends early leaves its tables behind, and create table
        // would then fail.
        for (const QString& t : tables) {
            Exec(db, QStringLiteral("drop table if exists \"%1\"").arg(t));
            Exec(db, QStringLiteral("create table \"%1\" (%2)").arg(t, QLatin1String(kColumns)));
        }
        // Row g is computed from its number alone, so equal row counts give equal data: g = 15000
        // gives 105000 % 100000 = 5000 and an amount of 50.00, g = 1 gives 0.07 and the time
        // 00:00:01.05. The umlauts put non-ASCII text through each path.
        Exec(db, QStringLiteral("insert into \"BENCH_SRC\" select g, 'name ' || g || ' äöü', (g * 7 % 100000) / 100.0,"
                                " timestamp '2024-01-01' + g * interval '1.05 second' from generate_series(1, %1) g")
                     .arg(rows));
        // Run outside a transaction, as PostgreSQL refuses vacuum inside one. It keeps the cleanup
        // of the fresh table out of the first timed read.
        Exec(db, QStringLiteral("vacuum analyze \"BENCH_SRC\""));
        std::printf("%lld rows of (integer, varchar(50), decimal(15,2), timestamp); DBMS %s %s\n",
                    static_cast<long long>(rows), qPrintable(db.DBMSName()), qPrintable(db.ServerVersion()));

        // Read: every value of every row as the readers take it (text).
        qint64 read = 0;
        qint64 characters = 0;
        Report("read through the layer (unidirectional, 1000 a fetch)", rows, Timed([&] {
                   TUniQuery query(&db);
                   query.SetUniDirectional(true);
                   query.SetFetchRows(1000);
                   query.SetSQL(QStringLiteral("select * from \"BENCH_SRC\""));
                   for (query.Open(); !query.Eof(); query.Next()) {
                       // AsString is called on each field so that the conversion to text counts in
                       // the time, not just the fetch.
                       for (int i = 0; i < query.FieldCount(); ++i)
                           characters += query.Fields(i).AsString().size();
                       ++read;
                   }
               }));
        if (read != rows)
            throw Exception(QStringLiteral("read %1 rows").arg(read));

        // Copy: read the source and insert every row, committing every 1000.
        auto copy = [&](const QString& target, int arraySize) {
            // source and insert share one connection, and source stays open while flush commits,
            // so its cursor has to outlast each commit.
            TUniQuery source(&db);
            source.SetUniDirectional(true);
            source.SetFetchRows(1000);
            source.SetSQL(QStringLiteral("select * from \"BENCH_SRC\""));
            TUniQuery insert(&db);
            insert.SetSQL(QStringLiteral("insert into \"%1\" values (:ID, :NAME, :AMOUNT, :CREATED)").arg(target));
            insert.Prepare();
            // Looked up by name once. The references are used for every row, so nothing may
            // rebuild the parameter list before the loop ends.
            TUniParam& id = insert.ParamByName("ID");
            TUniParam& name = insert.ParamByName("NAME");
            TUniParam& amount = insert.ParamByName("AMOUNT");
            TUniParam& created = insert.ParamByName("CREATED");
            // Slots 0 to arraySize - 1 must exist before the loop writes to Values(filled).
            insert.Params().SetValueCount(arraySize);
            db.StartTransaction();
            int filled = 0;
            qint64 written = 0;
            auto flush = [&] {
                if (filled == 0)
                    return;
                // Only the last block can be short: 2500 rows in arrays of 1000 go as 1000, 1000
                // and 500, and the count is cut so that the slots still holding older rows stay
                // out.
                insert.Params().SetValueCount(filled);
                insert.Execute(filled);
                written += filled;
                filled = 0;
                // Holds at each 1000th row for arrays of 1 and of 1000 alike, so both runs commit
                // equally often. An array size of 300 would first commit at row 3000.
                if (written % 1000 == 0) {
                    db.Commit();
                    db.StartTransaction();
                }
            };
            for (source.Open(); !source.Eof(); source.Next()) {
                id.Values(filled).SetValueAs(ftInteger, source.Fields(0).AsString());
                name.Values(filled).SetAsString(source.Fields(1).AsString());
                amount.Values(filled).SetValueAs(ftBCD, source.Fields(2).AsString());
                created.Values(filled).SetValueAs(ftTimeStamp, source.Fields(3).AsString());
                if (++filled == arraySize)
                    flush();
            }
            // Sends the rows left over when the total is not a multiple of arraySize. The commit
            // after it closes the transaction opened last, which may be empty.
            flush();
            db.Commit();
            if (written != rows)
                throw Exception(QStringLiteral("wrote %1 rows").arg(written));
        };
        // The time covers reading the source as well as inserting, so it has to be weighed against
        // the plain read above.
        Report("copy through the layer (row by row, prepared)", rows,
               Timed([&] { copy(QStringLiteral("BENCH_ROWS"), 1); }));
        Report("copy through the layer (parameter arrays of 1000)", rows,
               Timed([&] { copy(QStringLiteral("BENCH_ARRAYS"), 1000); }));

        // Copy: one INSERT of 1000 rows of markers, a transaction each.
        Report("copy through the layer (INSERT ... VALUES of 1000 rows)", rows, Timed([&] {
                   // Each row takes 4 parameters, so a full block has 4000. PostgreSQL accepts at
                   // most 65535 bound parameters in one statement, which limits how far this can
                   // grow.
                   constexpr int block = 1000;
                   TUniQuery source(&db);
                   source.SetUniDirectional(true);
                   source.SetFetchRows(1000);
                   source.SetSQL(QStringLiteral("select * from \"BENCH_SRC\""));
                   // Numbers the markers by row: a count of 2 gives "(:ID_0, ...),(:ID_1, ...)".
                   // The first argument is the separating comma, empty for row 0.
                   auto statement = [](int count) {
                       QString sql = QStringLiteral("insert into \"BENCH_VALUES\" values ");
                       for (int r = 0; r < count; ++r)
                           sql += QStringLiteral("%1(:ID_%2, :NAME_%2, :AMOUNT_%2, :CREATED_%2)")
                                      .arg(r ? QStringLiteral(",") : QString())
                                      .arg(r);
                       return sql;
                   };
                   TUniQuery insert(&db);
                   insert.SetSQL(statement(block));
                   insert.Prepare();
                   // Flat table in marker order: column c of row r is at r * 4 + c. The pointers
                   // refer to insert's own parameters, so its SQL must stay as it is while they
                   // are in use.
                   std::vector<TUniParam*> params;
                   for (int r = 0; r < block; ++r)
                       for (const char* name : {"ID", "NAME", "AMOUNT", "CREATED"})
                           params.push_back(
                               &insert.ParamByName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(r)));
                   TUniQuery rest(&db);
                   int filled = 0;
                   qint64 written = 0;
                   auto flush = [&] {
                       if (filled == 0)
                           return;
                       db.StartTransaction();
                       if (filled == block) {
                           insert.Execute();
                       } else {
                           // Reached at most once, for the last block: insert has markers for
                           // exactly 1000 rows, so a shorter statement is built for what is left.
                           rest.SetSQL(statement(filled));
                           // Relies on both parameter lists being in marker order. The cast
                           // assigns only the TUniValue part of each parameter.
                           for (int i = 0; i < filled * 4; ++i)
                               static_cast<TUniValue&>(rest.Params()[i]) = *params[i];
                           rest.Execute();
                       }
                       db.Commit();
                       written += filled;
                       filled = 0;
                   };
                   for (source.Open(); !source.Eof(); source.Next()) {
                       // With 3 rows filled, p points at params[12], the ID of row 3.
                       TUniParam** p = params.data() + filled * 4;
                       p[0]->SetValueAs(ftInteger, source.Fields(0).AsString());
                       p[1]->SetAsString(source.Fields(1).AsString());
                       p[2]->SetValueAs(ftBCD, source.Fields(2).AsString());
                       p[3]->SetValueAs(ftTimeStamp, source.Fields(3).AsString());
                       if (++filled == block)
                           flush();
                   }
                   flush();
                   if (written != rows)
                       throw Exception(QStringLiteral("wrote %1 rows").arg(written));
               }));

        // PostgreSQL's own COPY of the same table, out to a file and back in.
        QTemporaryDir dir;
        // The directory and the file are removed when dir leaves the try block. With \copy it is
        // psql, not the server, that writes and reads the file.
        const QString file = dir.filePath(QStringLiteral("bench.copy"));
        // Starting psql and connecting are part of the time here, while the runs above use a
        // connection that is already open.
        Report("COPY TO a file (PostgreSQL, psql \\copy)", rows,
               Timed([&] { Psql(QStringLiteral("\\copy \"BENCH_SRC\" to '%1'").arg(file)); }));
        Report("COPY FROM the file (PostgreSQL, psql \\copy)", rows,
               Timed([&] { Psql(QStringLiteral("\\copy \"BENCH_COPY\" from '%1'").arg(file)); }));

        // Taken after the timed runs, so the digests add nothing to the figures.
        const QString expected = Digest(db, QStringLiteral("BENCH_SRC"));
        for (const QString& t : {QStringLiteral("BENCH_ROWS"), QStringLiteral("BENCH_ARRAYS"),
                                 QStringLiteral("BENCH_VALUES"), QStringLiteral("BENCH_COPY")}) {
            const bool same = Digest(db, t) == expected;
            std::printf("%-12s %s\n", qPrintable(t), same ? "identical to the source" : "DIFFERS from the source");
            // Ends at the first difference and leaves the tables in place, since they are dropped
            // only after all four copies have matched.
            if (!same)
                return 1;
        }
        for (const QString& t : tables)
            Exec(db, QStringLiteral("drop table \"%1\"").arg(t));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
    return 0;
}
