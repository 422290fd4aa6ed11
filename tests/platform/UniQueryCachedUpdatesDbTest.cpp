// Edits of a query's result kept in memory and written back to its table
// in one transaction, checked in the table itself.
#include "TestDatabase.h"
#include "TestUtil.h"

#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

namespace {

// Opens a select with cached updates, changes records in memory, calls ApplyUpdates and then reads
// the table with a second query to see what was really written. Open gives a fully read query
// whose OnUpdateError collects messages in errors and aborts; tests that need a partly read result
// build their own query instead. Records are numbered from 1 and fields from 0 in the calls on a
// query. A failed apply must leave the table as it was and the edits pending.
class UniQueryCachedUpdatesDbTest : public DbTest {
protected:
    // Opens the select with cached updates and reads all its rows.
    std::unique_ptr<TUniQuery> Open(const QString& sql)
    {
        auto query = std::make_unique<TUniQuery>(&Db());
        query->SetCachedUpdates(true);
        // With uaAbort chosen here, a failed ApplyUpdates returns false instead of raising. The
        // handler writes to the fixture, which outlives the query because a test holds the query
        // in a local variable.
        query->OnUpdateError = [this](const QString& message, TUpdateKind, TUpdateAction& action) {
            errors << message;
            action = uaAbort;
        };
        query->SetSQL(sql);
        query->Open();
        // With the whole result read, KeptRecordCount covers every row and no cursor is left half
        // read when the edits are applied.
        query->FetchAll();
        return query;
    }
    // Every row of the table in key order, its columns joined by "|" (NULL as "-").
    QStringList Rows(const QString& table, const QString& order = QStringLiteral("1, 2"))
    {
        // A query of its own reads the table itself, so edits still waiting in another query do
        // not show up.
        TUniQuery query(&Db());
        // The default order names two column positions, so a table with a single column needs an
        // order passed in.
        query.SetSQL(QStringLiteral("select * from \"%1\" order by %2").arg(table, order));
        query.Open();
        QStringList rows;
        for (; !query.Eof(); query.Next()) {
            QStringList values;
            // trimmed() drops the padding of fixed-length columns. An empty text stays empty and
            // so differs from the "-" of a NULL.
            for (int i = 0; i < query.FieldCount(); ++i)
                values << (query.Fields(i).IsNull() ? QStringLiteral("-") : query.Fields(i).AsString().trimmed());
            rows << values.join(u'|');
        }
        return rows;
    }

    QStringList errors;
};

TEST_F(UniQueryCachedUpdatesDbTest, EditsInsertsAndDeletesAreWrittenByKeyInOneGo)
{
    const QString table =
        CreateTable(QStringLiteral("KEYED"), QStringLiteral("\"ID\" integer not null primary key,"
                                                            " \"NAME\" varchar(20), \"AMOUNT\" decimal(9,2),"
                                                            " \"SEEN\" timestamp"));
    // Row 1 has a timestamp with microseconds, so a loss of digits would show when the row is
    // compared after its update.
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'one', 1.50, '2024-01-02 03:04:05.000010'),"
                           " (2, 'two', null, null), (3, 'three', 3.00, null)")
                .arg(table));
    // TEN is computed and has no column to be written to, which makes field 4 the one that must
    // refuse a value.
    auto query = Open(
        QStringLiteral("select \"ID\", \"NAME\", \"AMOUNT\", \"SEEN\", \"ID\" * 10 as \"TEN\" from \"%1\" order by 1")
            .arg(table));
    ASSERT_TRUE(query->CanModify());
    EXPECT_TRUE(query->CanModifyField(1));
    EXPECT_FALSE(query->CanModifyField(4)); // an expression
    EXPECT_FALSE(query->UpdatesPending());

    query->SetFieldValue(1, 1, QStringLiteral("ONE"));
    query->SetFieldValue(1, 1, QStringLiteral("One")); // the last value counts
    query->SetFieldValue(2, 2, QStringLiteral("22.25"));
    query->DeleteRecord(3);
    // Record 3 was just deleted, so the new row takes its number: the records are now 1, 2, the
    // new 3 and, after the next insert, 4.
    query->InsertRecord(3);
    query->SetFieldValue(3, 0, QStringLiteral("4"));
    query->SetFieldValue(3, 1, QString()); // NULL
    query->InsertRecord(4);                // never given a value: dropped
    EXPECT_EQ(query->UpdateStatus(1), usModified);
    EXPECT_EQ(query->UpdateStatus(3), usInserted);
    EXPECT_EQ(query->KeptRecordCount(), 4);
    EXPECT_TRUE(query->UpdatesPending());
    // The refusal comes when the value is set, not when the edits are applied, so the other edits
    // stay good.
    EXPECT_EQ(ErrorOf([&] { query->SetFieldValue(1, 4, QStringLiteral("1")); }),
              QStringLiteral("Field 'TEN' cannot be modified"));

    EXPECT_TRUE(query->ApplyUpdates());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_FALSE(query->UpdatesPending());
    // Four records were kept before; the insert without values is gone, which leaves 1, 2 and the
    // row with ID 4.
    EXPECT_EQ(query->KeptRecordCount(), 3);
    EXPECT_EQ(query->UpdateStatus(1), usUnmodified);
    // ApplyUpdates must end the transaction it ran in, or later statements would join it
    // unnoticed.
    EXPECT_FALSE(Db().InTransaction());
    // The row with ID 4 was given only its key and a NULL name; its other columns are NULL too.
    EXPECT_EQ(Rows(table), (QStringList{"1|One|1.50|2024-01-02 03:04:05.000010", "2|two|22.25|-", "4|-|-|-"}));

    // Written edits are the new originals: the next change finds its row.
    query->SetFieldValue(1, 2, QStringLiteral("9"));
    EXPECT_TRUE(query->ApplyUpdates());
    EXPECT_EQ(Rows(table).first(), QStringLiteral("1|One|9.00|2024-01-02 03:04:05.000010"));
}

// Without a primary key a row can only be found by comparing its original values, so two equal
// rows cannot be told apart. The first apply touches rows that are unique and succeeds, the second
// includes a twin and must undo everything.
TEST_F(UniQueryCachedUpdatesDbTest, WithoutAKeyRowsAreFoundByAllTheirValuesAndTwoEqualRowsRollAllBack)
{
    const QString table = CreateTable(QStringLiteral("LOOSE"), QStringLiteral("\"NAME\" varchar(20), \"N\" integer,"
                                                                              " \"AT\" date, \"BIN\" blob"));
    ExecSql(QStringLiteral("insert into \"%1\" values ('a', 1, null, null), ('b', null, '2024-02-29', null),"
                           " ('twin', 7, null, null), ('twin', 7, null, null)")
                .arg(table));
    auto query = Open(QStringLiteral("select * from \"%1\" order by 1, 2").arg(table));
    EXPECT_FALSE(query->CanModifyField(3)); // binary
    query->SetFieldValue(1, 1, QStringLiteral("10"));
    // In SQL a comparison with = null is never true, so a row whose N is NULL would not be found
    // that way.
    query->SetFieldValue(2, 0, QStringLiteral("B")); // found with N is null and its date
    ASSERT_TRUE(query->ApplyUpdates()) << errors.join(u'\n').toStdString();
    // The table is sorted afresh here and capital B comes before a. The open query keeps its own
    // order, so its record 1 is still the a row.
    EXPECT_EQ(Rows(table), (QStringList{"B|-|2024-02-29|-", "a|10|-|-", "twin|7|-|-", "twin|7|-|-"}));

    // A change that hits both twins rolls back every edit of the apply and keeps them cached.
    query->SetFieldValue(1, 1, QStringLiteral("11"));
    // Record 3 is one of the twins: its original values, twin and 7, fit two rows of the table.
    query->SetFieldValue(3, 1, QStringLiteral("8"));
    EXPECT_FALSE(query->ApplyUpdates());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("would change 2 rows of \"LVX\".\"%1\", not one").arg(table)))
        << errors[0].toStdString();
    EXPECT_TRUE(query->UpdatesPending());
    EXPECT_FALSE(Db().InTransaction());
    // The change of a to 11 would have worked alone, yet the row still shows 10, because it shares
    // the transaction with the failed one.
    EXPECT_EQ(Rows(table), (QStringList{"B|-|2024-02-29|-", "a|10|-|-", "twin|7|-|-", "twin|7|-|-"}));

    // Deleting one twin alone cannot be done either; without OnUpdateError the failure is raised.
    query->OnUpdateError = nullptr;
    EXPECT_TRUE(ErrorOf([&] { query->ApplyUpdates(); }).contains(QStringLiteral("not one")));
}

TEST_F(UniQueryCachedUpdatesDbTest, ARowChangedMeanwhileIsNotFoundAndNothingIsWritten)
{
    const QString table = CreateTable(QStringLiteral("RACE"), QStringLiteral("\"ID\" integer not null primary key,"
                                                                             " \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'one'), (2, 'two')").arg(table));
    auto query = Open(QStringLiteral("select * from \"%1\" order by 1").arg(table));
    // A valid edit goes along with the delete that will fail, so that a partial write could be
    // seen in the table.
    query->SetFieldValue(1, 1, QStringLiteral("first"));
    query->DeleteRecord(2);
    // Runs after the query has read the row, so the cached delete aims at a row that no longer
    // exists.
    ExecSql(QStringLiteral("delete from \"%1\" where \"ID\" = 2").arg(table)); // someone else
    EXPECT_FALSE(query->ApplyUpdates());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("The delete of a row found no row of"))) << errors[0].toStdString();
    // Row 2 is missing because of the outside delete; row 1 still says one, so the cached edit was
    // undone.
    EXPECT_EQ(Rows(table), QStringList{"1|one"});
}

TEST_F(UniQueryCachedUpdatesDbTest, EditsAreWrittenWithoutReadingTheRestAndARowFailingLaterStopsNothing)
{
    const QString table = CreateTable(QStringLiteral("LARGE"), QStringLiteral("\"ID\" integer not null primary key,"
                                                                              " \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'n' || i from generate_series(1, 3000) i").arg(table));
    // Unlike the fixture's Open, this one reads only part of the result and sets no error handler,
    // so a failed apply would raise.
    auto open = [&](const QString& sql) {
        auto query = std::make_unique<TUniQuery>(&Db());
        query->SetCachedUpdates(true);
        query->SetSQL(sql.arg(table));
        query->Open();
        // Open has read one row already, so nine more make the ten that KeptRecordCount gives
        // below.
        query->FetchMore(9);
        return query;
    };
    // Row 2500 of this result cannot be read.
    auto failing = open(QStringLiteral("select \"ID\", \"NAME\", 1 / (\"ID\" - 2500) as \"FAILS\" from \"%1\""));
    // This select has no order, so the ID of record 1 is not known beforehand and is read from the
    // record itself.
    const QString id = failing->RecordCell(1, 0).Text;
    // SetFieldValue returns whether the value made an edit: true for a new text, false for the one
    // already there.
    EXPECT_TRUE(failing->SetFieldValue(1, 1, QStringLiteral("edited")));
    EXPECT_FALSE(failing->SetFieldValue(2, 1, failing->RecordCell(2, 1).Text)); // the same value: no edit
    EXPECT_EQ(failing->UpdateStatus(2), usUnmodified);
    // Reading on to the end would reach ID 2500 and divide by zero, so success shows that the
    // apply did not need the remaining rows.
    EXPECT_TRUE(failing->ApplyUpdates());
    EXPECT_EQ(failing->KeptRecordCount(), 10);
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"NAME\" from \"%1\" where \"ID\" = %2").arg(table, id)),
              QStringList{"edited"});
    failing.reset();

    // Written with the rest unread, the rest reads on after the commit.
    auto query = open(QStringLiteral("select * from \"%1\" order by 1"));
    query->SetFieldValue(1, 1, QStringLiteral("first"));
    EXPECT_TRUE(query->ApplyUpdates());
    EXPECT_EQ(query->KeptRecordCount(), 10);
    EXPECT_FALSE(query->AllFetched());
    query->FetchAll();
    EXPECT_EQ(query->KeptRecordCount(), 3000);
    // Record 3000 holding n3000 shows that no row was skipped or read twice across the commit.
    EXPECT_EQ(query->RecordCell(3000, 1).Text, QStringLiteral("n3000"));

    // A failed write rolls back, and the rollback closes the cursor: the
    // rows read so far are the result now, and the message says so.
    query = open(QStringLiteral("select * from \"%1\" order by 1"));
    // Needed here because the local open sets no handler, and the message is to be examined after
    // a false result.
    query->OnUpdateError = [this](const QString& message, TUpdateKind, TUpdateAction& action) {
        errors << message;
        action = uaAbort;
    };
    query->SetFieldValue(2, 1, QStringLiteral("second"));
    ExecSql(QStringLiteral("delete from \"%1\" where \"ID\" = 2").arg(table)); // someone else
    EXPECT_FALSE(query->ApplyUpdates());
    ASSERT_EQ(errors.size(), 1);
    // The failing record named by its number and the field it writes.
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Record 2, column \"NAME\": The update of a row found no row of")))
        << errors[0].toStdString();
    // The number in the message is the count of rows read so far, ten in this case.
    EXPECT_TRUE(errors[0].endsWith(QStringLiteral("The rows after record 10 can no longer be read: run the query "
                                                  "again to see them.")))
        << errors[0].toStdString();
    EXPECT_TRUE(query->UpdatesPending());
    // Nothing more can be read, so the result counts as fully fetched; FetchAll then does nothing
    // and the count stays at 10.
    EXPECT_TRUE(query->AllFetched());
    EXPECT_NO_THROW(query->FetchAll());
    EXPECT_EQ(query->KeptRecordCount(), 10);
}

TEST_F(UniQueryCachedUpdatesDbTest, ATableNamedInQuotesIsFoundByItsOwnKeyNotByThatOfItsNamesake)
{
    // Q is keyed by ID; "Q" (its name holds the quotes) by CODE, where two
    // rows share an ID. Found by Q's key, the edit would hit both.
    const QString plain = CreateTable(QStringLiteral("Q"), QStringLiteral("\"ID\" integer not null primary key,"
                                                                          " \"CODE\" integer, \"NAME\" varchar(20)"));
    const QString quotedName = u'"' + plain + u'"';
    // SQL needs the name's own quotes doubled and another pair around them: for a table Q,
    // quotedName is "Q" and quotedSql is """Q""".
    const QString quotedSql = u'"' + QString(quotedName).replace(u'"', QStringLiteral("\"\"")) + u'"';
    // This table is not made by CreateTable, so one left by an earlier run has to be removed here.
    ExecSql(QStringLiteral("drop table if exists %1").arg(quotedSql));
    ExecSql(QStringLiteral("create table %1 (\"ID\" integer, \"CODE\" integer not null primary key,"
                           " \"NAME\" varchar(20))")
                .arg(quotedSql));
    // The guard also runs when an ASSERT leaves the test early. The query is declared later and so
    // is destroyed before the table is dropped.
    const auto drop = qScopeGuard([&] { ExecSql(QStringLiteral("drop table if exists %1").arg(quotedSql)); });
    ExecSql(QStringLiteral("insert into %1 values (1, 10, 'ten'), (1, 11, 'eleven')").arg(quotedSql));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 10, 'plain')").arg(plain));

    auto query = Open(QStringLiteral("select * from %1 order by \"CODE\"").arg(quotedSql));
    ASSERT_TRUE(query->CanModify());
    // Sorted by CODE, record 2 is the row with CODE 11; its ID 1 is shared with record 1.
    query->SetFieldValue(2, 2, QStringLiteral("ELEVEN"));
    EXPECT_TRUE(query->ApplyUpdates());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"NAME\" from %1 order by \"CODE\"").arg(quotedSql)),
              (QStringList{"ten", "ELEVEN"}));
    // The namesake also has a row with ID 1 and CODE 10, so an edit sent to the wrong table could
    // be seen here.
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"NAME\" from \"%1\"").arg(plain)), QStringList{"plain"});
}

TEST_F(UniQueryCachedUpdatesDbTest, OtherResultsAndQueriesWithoutCachedUpdatesAreReadOnly)
{
    const QString a = CreateTable(QStringLiteral("A"), QStringLiteral("\"ID\" integer, \"TXT\" clob"));
    const QString b = CreateTable(QStringLiteral("B"), QStringLiteral("\"ID\" integer"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'x')").arg(a));
    ExecSql(QStringLiteral("insert into \"%1\" values (1)").arg(b));
    // A join and a union draw their rows from two tables, so there is no single table to write an
    // edit to.
    for (const QString& sql : {QStringLiteral("select a.* from \"%1\" a join \"%2\" b on a.\"ID\" = b.\"ID\""),
                               QStringLiteral("select \"ID\" from \"%1\" union all select \"ID\" from \"%2\"")}) {
        auto query = Open(sql.arg(a, b));
        EXPECT_FALSE(query->CanModify()) << sql.toStdString();
        EXPECT_EQ(ErrorOf([&] { query->InsertRecord(1); }), QStringLiteral("Cannot modify a read-only dataset"));
    }
    auto clob = Open(QStringLiteral("select * from \"%1\"").arg(a));
    // The table has no key, yet its plain column can be edited, since rows can be found by their
    // values.
    EXPECT_TRUE(clob->CanModifyField(0));
    EXPECT_FALSE(clob->CanModifyField(1)); // a large object

    // The same select could be edited just above; the only difference is that cached updates are
    // not switched on here.
    TUniQuery plain(&Db());
    plain.SetSQL(QStringLiteral("select * from \"%1\"").arg(a));
    plain.Open();
    EXPECT_FALSE(plain.CanModify());
    EXPECT_EQ(ErrorOf([&] { plain.SetFieldValue(1, 0, QStringLiteral("2")); }),
              QStringLiteral("Cannot modify a read-only dataset"));
}

} // namespace

// SetAside takes the current result out of the query together with its edits and its read
// position, and Restore puts it back. In between, the query is closed and free to open another
// result, which must not disturb the one put aside.
TEST_F(UniQueryCachedUpdatesDbTest, AResultSetAsideComesBackWithItsEditsAndReadsOnWhereItWas)
{
    const QString table =
        CreateTable(QStringLiteral("ASIDE"), QStringLiteral("\"ID\" integer not null primary key, \"N\" integer"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, i from generate_series(1, 300) i").arg(table));
    TUniQuery query(&Db());
    query.SetCachedUpdates(true);
    query.SetSQL(QStringLiteral("select \"ID\", \"N\" from \"%1\" order by 1").arg(table));
    query.Open();
    query.FetchMore(9);
    ASSERT_EQ(query.KeptRecordCount(), 10);
    ASSERT_TRUE(query.SetFieldValue(2, 1, QStringLiteral("1002")));

    TUniDataSet::TSetAside aside = query.SetAside();
    EXPECT_FALSE(query.Active());
    // Opened again meanwhile on a cursor of its own, and read to its end.
    query.Open();
    // The second result starts clean: the edit to record 2 went away with the first.
    EXPECT_FALSE(query.UpdatesPending());
    query.FetchAll();
    EXPECT_EQ(query.KeptRecordCount(), 300);

    // The stored result is moved in and takes the place of the one open now, so the count falls
    // from 300 back to 10.
    query.Restore(std::move(aside));
    ASSERT_TRUE(query.Active());
    EXPECT_EQ(query.KeptRecordCount(), 10);
    EXPECT_EQ(query.RecordCell(2, 1).Text, QStringLiteral("1002"));
    EXPECT_TRUE(query.UpdatesPending());
    // Being put aside does not count as ending a result, since its remaining rows can still be
    // read.
    EXPECT_FALSE(query.EndedEarly());
    // Its cursor reads on from row 11, and its edits are written.
    query.FetchMore(5);
    ASSERT_EQ(query.KeptRecordCount(), 15);
    // IDs run from 1 without gaps, so record 11 must hold 11; another value would mean that the
    // cursor had lost its place.
    EXPECT_EQ(query.RecordCell(11, 0).Text, QStringLiteral("11"));
    EXPECT_TRUE(query.ApplyUpdates());
    // Only row 2 differs from the inserted values, which shows that the edit was written once and
    // to the right row.
    EXPECT_EQ(Rows(table).mid(0, 3), (QStringList{"1|1", "2|1002", "3|3"}));
    // Ended before its end, the rows read are the whole result, and it says so.
    query.EndResult();
    EXPECT_TRUE(query.AllFetched());
    EXPECT_TRUE(query.EndedEarly());
}
