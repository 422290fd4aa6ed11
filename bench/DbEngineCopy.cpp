// A whole copy through the conversion engine on the test database: rows of a
// typical table (integer key, two varchars, a decimal, a time stamp) read by
// the DB2 reader from the source database and written by the database
// writer into the target database, committed every 1000 rows: in blocks of
// multi-row statements, in blocks with one row in a hundred refused by the
// target (scattered), one statement a row, and an Update of every row by
// its key (which runs one statement a row), and the product's table
// destination writing the statements into an SQL file (its size printed);
// beside them the ceiling program (bench_db_ceiling_copy: the same copy on
// the bare ODBC API, nothing of the program between) and PostgreSQL's own
// COPY TO piped into COPY FROM of the same table. Prints rows per second and
// the peak memory after each, the block copies' ratios to the ceiling and
// to the COPY pipe of the same run, and checks that every copy holds
// exactly the source's rows (the refused ones apart).
//
//   scripts/testdb start; eval "$(scripts/testdb env)"; build/bench/bench_db_engine_copy [rows] [blocks|clean|refused]
// ("blocks": only the ceiling, the block copies and the COPY pipe; "clean"
// or "refused": only that block copy, for a profiler).
#include "app/dest/UTableDestOptions.h"
#include "app/source/UTableSourceOptions.h"
#include "conversion/io/UBadFileCreator.h"
#include "core/log/ULog.h"
#include "database/db2/UDB2Classes.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/readwrite/UDBConvertObjectFactory.h"
#include "database/readwrite/UDBReader.h"
#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"

#include "BenchDb.h"
#include "DbCopyKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

using bench::Digest;
using bench::Exec;
using bench::PsqlArguments;
using bench::Scalar;
using bench::Timed;

const char* const kColumns = "\"ID\" integer not null, \"NAME\" varchar(50), \"CITY\" varchar(30),"
                             " \"AMOUNT\" decimal(15,2), \"CREATED\" timestamp";

void ConnectTo(TUniConnection& db, const char* dsnVariable)
{
    db.SetDatabase(qEnvironmentVariable(dsnVariable));
    db.SetUsername(qEnvironmentVariable("LVX_TESTDB_USER"));
    db.SetPassword(qEnvironmentVariable("LVX_TESTDB_PASSWORD"));
    db.Connect();
}

std::unique_ptr<TUniConnection> Connect(const char* dsnVariable)
{
    auto db = std::make_unique<TUniConnection>();
    db->SetProviderName(QStringLiteral("DB2"));
    ConnectTo(*db, dsnVariable);
    return db;
}

long PeakKb(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

void Report(const char* what, qint64 rows, qint64 ms, long peakKb)
{
    std::printf("%-58s %9lld rows %8.2f s %10.0f rows/s  peak %7.1f MB\n", what, static_cast<long long>(rows),
                ms / 1000.0, ms > 0 ? rows * 1000.0 / ms : 0.0, peakKb / 1024.0);
    std::fflush(stdout);
}

// The peak memory of a finished process run under /usr/bin/time -f %M: the
// last line of its error output, in KB; 0 when unknown.
long TimedPeakKb(QProcess& process)
{
    const QList<QByteArray> lines = process.readAllStandardError().trimmed().split('\n');
    return lines.isEmpty() ? 0 : lines.last().trimmed().toLong();
}

// Starts `program` under /usr/bin/time (when there is one) for its own peak
// memory, since a child's count would include this process's memory from
// before the child started it; true when timed.
bool StartTimed(QProcess& process, const QString& program, const QStringList& arguments)
{
    const QString time = QStringLiteral("/usr/bin/time");
    const bool timed = QFileInfo(time).isExecutable();
    if (timed)
        process.start(time, QStringList{QStringLiteral("-f"), QStringLiteral("%M"), program} + arguments);
    else
        process.start(program, arguments);
    return timed;
}

// psql's COPY TO of the source table piped into psql's COPY FROM of the
// target, each psql timed on its own. Returns the larger of the two peaks.
long PipeCopy(const QString& from, const QString& to)
{
    const QProcessEnvironment env = bench::PsqlEnvironment();
    QProcess out;
    QProcess in;
    out.setProcessEnvironment(env);
    in.setProcessEnvironment(env);
    out.setStandardOutputProcess(&in);
    const QString psql = qEnvironmentVariable("LVX_TESTDB_PSQL");
    const bool timed =
        StartTimed(in, psql, PsqlArguments("LVX_TESTDB_TARGET_DB", QStringLiteral("\\copy \"%1\" from stdin").arg(to)));
    StartTimed(out, psql, PsqlArguments("LVX_TESTDB_SOURCE_DB", QStringLiteral("\\copy \"%1\" to stdout").arg(from)));
    if (!out.waitForFinished(-1) || out.exitCode() != 0)
        throw Exception(QStringLiteral("COPY TO failed: ") + QString::fromLocal8Bit(out.readAllStandardError()));
    if (!in.waitForFinished(-1) || in.exitCode() != 0)
        throw Exception(QStringLiteral("COPY FROM failed: ") + QString::fromLocal8Bit(in.readAllStandardError()));
    return timed ? qMax(TimedPeakKb(out), TimedPeakKb(in)) : 0;
}

// The ceiling program (bench_db_ceiling_copy, beside this one) copying the
// source table into the target table: its rows and milliseconds as it
// measured them (from its query to its last commit), and its peak memory.
struct TCeiling {
    qint64 Rows = 0;
    qint64 Ms = 0;
    long PeakKb = 0;
};

TCeiling CeilingCopy(const QString& from, const QString& to)
{
    QProcess ceiling;
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_db_ceiling_copy");
    const bool timed = StartTimed(ceiling, program, {from, to});
    if (!ceiling.waitForFinished(-1) || ceiling.exitCode() != 0)
        throw Exception(QStringLiteral("the ceiling program failed: ") + ceiling.errorString() + u' ' +
                        QString::fromLocal8Bit(ceiling.readAllStandardError()));
    // "<rows> rows <ms> ms"
    const QList<QByteArray> words = ceiling.readAllStandardOutput().simplified().split(' ');
    TCeiling result;
    result.Rows = words.size() >= 3 ? words[0].toLongLong() : 0;
    result.Ms = words.size() >= 3 ? words[2].toLongLong() : 0;
    result.PeakKb = timed ? TimedPeakKb(ceiling) : 0;
    return result;
}

// The product's destination writing an SQL file in place of the table.
void SqlFileCopy(TTableSourceOptions& sourceOptions)
{
    const QString sqlFile =
        QDir::temp().filePath(QStringLiteral("lvx-bench-%1.sql").arg(QCoreApplication::applicationPid()));
    TTableDestOptions sqlDest;
    sqlDest.SetSchemaName(QStringLiteral("LVX"));
    sqlDest.SetTableName(QStringLiteral("BENCH_ENGINE"));
    sqlDest.SetLoadType(QStringLiteral("Append"));
    sqlDest.TableOptions->SaveToSqlFile = sqlFile;
    sqlDest.TableOptions->SqlToSqlEncoding = QStringLiteral("UTF-8");
    db_copy::TCopyRun run(sourceOptions, sqlDest);
    QString error;
    const qint64 ms = Timed([&] { error = run.Run(); });
    if (!error.isEmpty() || run.Status().ErrorCount != 0)
        throw Exception(QStringLiteral("the SQL file copy failed: ") + error + run.Status().ErrorMessage);
    Report("engine: DB2 reader -> SQL file writer (table destination)", run.Status().ConvertedRows, ms,
           PeakKb(RUSAGE_SELF));
    std::printf("%-58s %9.1f MB\n", "  its SQL file", QFileInfo(sqlFile).size() / (1024.0 * 1024.0));
    QFile::remove(sqlFile);
    QFile::remove(sqlFile + QStringLiteral(".bak"));
}

// What a run copies: everything; only the ceiling, the block copies and the
// COPY pipe ("blocks"); only the clean or only the refusing block copy, for
// a profiler ("clean", "refused").
enum class TMode { All, Blocks, Clean, Refused };

TMode ModeArgument(int argc, char** argv)
{
    const QString mode = argc > 2 ? QString::fromLatin1(argv[2]) : QString();
    return mode == u"blocks"    ? TMode::Blocks
           : mode == u"clean"   ? TMode::Clean
           : mode == u"refused" ? TMode::Refused
                                : TMode::All;
}

double RowsPerSecond(qint64 rows, qint64 ms)
{
    return ms > 0 ? rows * 1000.0 / ms : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 rows = bench::RowsArgument(argc, argv);
    const TMode mode = ModeArgument(argc, argv);
    if (!bench::TestDatabaseIsSetUp())
        return 2;
    try {
        RegisterDB2Classes();
        IsoDateTimeTextEnabled = true;
        // The source side as the application publishes it: the table source reads through it.
        TDBObjectFactory sourceSide(QStringLiteral("DB2"));
        ConnectTo(sourceSide.GetConnection(), "LVX_TESTDB_SOURCE_DSN");
        TUniConnection* source = &sourceSide.GetConnection();
        auto target = Connect("LVX_TESTDB_TARGET_DSN");
        Exec(*source, QStringLiteral("drop table if exists \"BENCH_SRC\""));
        Exec(*source, QStringLiteral("create table \"BENCH_SRC\" (%1)").arg(QLatin1String(kColumns)));
        for (const char* t : {"BENCH_CEILING", "BENCH_ENGINE", "BENCH_REJECT", "BENCH_ROWS", "BENCH_COPY"}) {
            Exec(*target, QStringLiteral("drop table if exists \"%1\"").arg(QLatin1String(t)));
            Exec(*target, QStringLiteral("create table \"%1\" (%2)").arg(QLatin1String(t), QLatin1String(kColumns)));
        }
        // One row in a hundred refused, scattered by a hash of the key.
        const QString refused = QStringLiteral("abs(hashint4(\"ID\")) % 100 = 0");
        Exec(*target, QStringLiteral("alter table \"BENCH_REJECT\" add check (not (%1))").arg(refused));
        Exec(*source, QStringLiteral("insert into \"BENCH_SRC\" select g, 'name ' || g || ' äöü', 'city ' || (g % 977),"
                                     " (g * 7 % 100000) / 100.0, timestamp '2024-01-01' + g * interval '1.05 second'"
                                     " from generate_series(1, %1) g")
                          .arg(rows));
        Exec(*source, QStringLiteral("vacuum analyze \"BENCH_SRC\""));
        std::printf("%lld rows of (integer, varchar(50), varchar(30), decimal(15,2), timestamp); DBMS %s %s\n",
                    static_cast<long long>(rows), qPrintable(source->DBMSName()), qPrintable(source->ServerVersion()));
        const long before = PeakKb(RUSAGE_SELF);

        TDBConvertObjectFactory sourceFactory;
        sourceFactory.SetConnection(source);
        SourceDBObjectFactory = &sourceSide;
        SourceConvertObjectFactory = &sourceFactory;
        TDBConvertObjectFactory targetFactory;
        targetFactory.SetConnection(target.get());
        TDBObjectFactory targetSide(QStringLiteral("DB2"));
        ConnectTo(targetSide.GetConnection(), "LVX_TESTDB_TARGET_DSN");
        TargetDBObjectFactory = &targetSide;
        TargetConvertObjectFactory = &targetFactory;
        TTableSourceOptions sourceOptions;
        sourceOptions.SetSchemaName(QStringLiteral("LVX"));
        sourceOptions.SetTableName(QStringLiteral("BENCH_SRC"));
        // One copy through the engine into the table; its converted and failed
        // rows. Returns its rows a second.
        auto engineCopy = [&](const char* table, bool queueRows, qint64 failed, const char* what,
                              const QString& loadType = QStringLiteral("Append")) {
            auto destOptions = db_copy::NewTableDest(QStringLiteral("LVX"), QLatin1String(table));
            destOptions->SetLoadType(loadType);
            destOptions->SetUpdateKey(QStringLiteral("ID"));
            db_copy::SetQueueRows(*destOptions, queueRows);
            // Time stamps bound as they are read: the test database's stand-in
            // for DB2's TIMESTAMP_FORMAT is a SQL function far slower than DB2's.
            db_copy::SetDateFormat(*destOptions, QString());
            db_copy::TCopyRun run(sourceOptions, *destOptions);
            QString error;
            const qint64 ms = Timed([&] { error = run.Run(); });
            if (!error.isEmpty() || run.Status().ErrorCount != failed)
                throw Exception(QStringLiteral("the engine copy failed: ") + error + run.Status().ErrorMessage);
            Report(what, run.Status().ConvertedRows, ms, PeakKb(RUSAGE_SELF));
            // Each copy keeps its refused rows in a file of its own.
            if (run.item.BadFileCreator->HasRows())
                QFile::remove(run.item.BadFileCreator->FileName());
            return RowsPerSecond(run.Status().ConvertedRows, ms);
        };
        const qint64 refusedRows =
            Scalar(*source, QStringLiteral("select count(*) from \"BENCH_SRC\" where %1").arg(refused)).toLongLong();
        std::printf("(peak memory before the copies: %.1f MB)\n", before / 1024.0);
        if (mode == TMode::Clean) {
            engineCopy("BENCH_ENGINE", true, 0, "engine: DB2 reader -> database writer (blocks)");
            return Digest(*target, QStringLiteral("BENCH_ENGINE")) == Digest(*source, QStringLiteral("BENCH_SRC")) ? 0
                                                                                                                   : 1;
        }
        if (mode == TMode::Refused) {
            engineCopy("BENCH_REJECT", true, refusedRows, "engine: the same, 1 % of the rows refused (blocks)");
            return 0;
        }
        const TCeiling ceiling = CeilingCopy(QStringLiteral("BENCH_SRC"), QStringLiteral("BENCH_CEILING"));
        if (ceiling.Rows != rows)
            throw Exception(QStringLiteral("the ceiling program copied %1 rows").arg(ceiling.Rows));
        Report("ceiling: bare ODBC, INSERT of 1000 rows, commit each", ceiling.Rows, ceiling.Ms, ceiling.PeakKb);
        const double blocks = engineCopy("BENCH_ENGINE", true, 0, "engine: DB2 reader -> database writer (blocks)");
        const double refusedBlocks =
            engineCopy("BENCH_REJECT", true, refusedRows, "engine: the same, 1 % of the rows refused (blocks)");
        if (mode == TMode::All) {
            engineCopy("BENCH_ROWS", false, 0, "engine: the same, row by row");
            // Update runs row by row: one UPDATE a row, by the key.
            Exec(*target, QStringLiteral("alter table \"BENCH_ROWS\" add primary key (\"ID\")"));
            engineCopy("BENCH_ROWS", true, 0, "engine: Update of every row by its key (row by row)",
                       QStringLiteral("Update"));
            SqlFileCopy(sourceOptions);
        }

        long copyPeak = 0;
        const qint64 copyMs =
            Timed([&] { copyPeak = PipeCopy(QStringLiteral("BENCH_SRC"), QStringLiteral("BENCH_COPY")); });
        Report("PostgreSQL: psql COPY TO | psql COPY FROM (peak of one psql)", rows, copyMs, copyPeak);
        const double pipe = RowsPerSecond(rows, copyMs);
        const double top = RowsPerSecond(ceiling.Rows, ceiling.Ms);
        std::printf("ratios of this run: blocks / ceiling %.2f, blocks / COPY pipe %.3f,"
                    " 1 %% refused / COPY pipe %.3f, ceiling / COPY pipe %.3f\n",
                    top > 0 ? blocks / top : 0.0, pipe > 0 ? blocks / pipe : 0.0, pipe > 0 ? refusedBlocks / pipe : 0.0,
                    pipe > 0 ? top / pipe : 0.0);

        const QString expected = Digest(*source, QStringLiteral("BENCH_SRC"));
        const QString accepted = Scalar(*source, QStringLiteral("select md5(string_agg(t::text, ',' order by \"ID\"))"
                                                                " from \"BENCH_SRC\" t where not (%1)")
                                                     .arg(refused));
        const bool same = Digest(*target, QStringLiteral("BENCH_REJECT")) == accepted;
        std::printf("%-12s %s\n", "BENCH_REJECT",
                    same ? "holds the source's accepted rows" : "DIFFERS from the source");
        if (!same)
            return 1;
        for (const char* t : {"BENCH_CEILING", "BENCH_ENGINE", "BENCH_ROWS", "BENCH_COPY"}) {
            if (mode != TMode::All && qstrcmp(t, "BENCH_ROWS") == 0)
                continue;
            const bool same = Digest(*target, QLatin1String(t)) == expected;
            std::printf("%-12s %s\n", t, same ? "identical to the source" : "DIFFERS from the source");
            if (!same)
                return 1;
        }
        Exec(*source, QStringLiteral("drop table \"BENCH_SRC\""));
        for (const char* t : {"BENCH_CEILING", "BENCH_ENGINE", "BENCH_REJECT", "BENCH_ROWS", "BENCH_COPY"})
            Exec(*target, QStringLiteral("drop table \"%1\"").arg(QLatin1String(t)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
    return 0;
}
