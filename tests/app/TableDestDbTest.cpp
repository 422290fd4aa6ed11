/*
 * Exercises the table destination options in two stages. The first group writes and reads session
 * files and compares keys, field lists and names, down to quoting and older spellings. One test
 * there also reads a real table's structure and checks that the saved field list follows it. The
 * second group runs whole copies from a filled source table into a target table, then compares the
 * target's rows as text with one expected list. Each stage builds on the fixture before it:
 * options objects come from NewDest, and the run fixture adds the two tables that its sessions
 * connect.
 */
#include "app/dest/UTableDestOptions.h"
#include "app/sides/UDBTableStruct.h"
#include "core/settings/UIniFile.h"
#include "platform/Exception.h"

#include "DestTestKit.h"

#include <gtest/gtest.h>

using namespace app_test;

namespace {

// Supplies the destination objects for the session file tests. The database and file helpers come
// from the base fixture, so this class adds nothing but the creation by name.
class TableDestDbTest : public TableCopyDbTest {
protected:
    // Gives the caller a new object that it owns. Tests load into a second new object, not the one
    // that was saved, so a value can only come from the file.
    std::unique_ptr<TTableDestOptions> NewDest()
    {
        return NewByName<TTableDestOptions>(QStringLiteral("TTableDestOptions"));
    }
};

// Loads one session body per case and compares the words the getters give for the stored numbers,
// then checks the error for a value that is not a number.
TEST_F(TableDestDbTest, LoadTypesAndUpdateKeysReadFromTheirNumbers)
{
    struct Case {
        QByteArray body;
        QString loadType;
        QString updateKey;
    };
    const Case cases[] = {
        {"LoadType=0\r\nUpdateKey=ID\r\n", "Append", "ID"},
        {"LoadType=1\r\n", "Replace", ""},
        {"LoadType=2\r\nUpdateKey=ID\r\n", "Update", "ID"},
        {"LoadType=3\r\nUpdateKey=\"FIRST NAME\"\r\n", "Upsert", "FIRST NAME"},
        {"DestTable=T\r\n", "Append", ""},     // no key: Append
        {"LoadType=7\r\n", "Struct Only", ""}, // another number: unchanged
    };
    for (const Case& c : cases) {
        auto dest = NewDest();
        // StructOnly is set first so that a load that leaves the value alone can be told from one
        // that sets it. With LoadType=7 it must still be "Struct Only", while the body without the
        // key must have turned it into "Append".
        dest->SetLoadType(TDestTableOptions::StructOnly);
        dest->LoadFromFile(WriteSession(c.body), QStringLiteral("Load"));
        EXPECT_EQ(dest->GetLoadType(), c.loadType) << c.body.constData();
        EXPECT_EQ(dest->GetUpdateKey(), c.updateKey) << c.body.constData();
    }
    // A word is no number: it would have read as 0, an append.
    const QString file = WriteSession("LoadType=Replace\r\n");
    // The whole message is compared, so the key, the section, the file path and the rejected text
    // must each appear in it.
    EXPECT_EQ(ErrorOf([&] { NewDest()->LoadFromFile(file, QStringLiteral("Load")); }),
              QStringLiteral("The key LoadType of [Load] in %1 is not a whole number: \"Replace\".").arg(file));
}

// Saves one object per load type, reads the raw keys with a plain ini reader, then loads the file
// into a second object. Checking the raw text as well matters because a writer and a reader with
// the same mistake would still agree with each other.
TEST_F(TableDestDbTest, EveryKeyIsWrittenInItsFormAndReadBack)
{
    struct Case {
        QString loadType;
        QString savedLoadType;  // "-": no key
        QString savedUpdateKey; // "-": no key
    };
    const Case cases[] = {
        {"", "1", "-"},                               // empty: saved, and kept, as Replace
        {"Append", "0", "-"},                         // no key for Append and Replace ...
        {"Replace", "1", "-"}, {"Update", "2", "ID"}, // ... only for Update and Upsert
        {"Upsert", "3", "ID"}, {"Struct Only", "-", "-"},
    };
    for (const Case& c : cases) {
        auto dest = NewDest();
        dest->SetSchemaName(QStringLiteral("MY SCHEMA"));
        // A comma, blanks and inner double quotes together test that the name is quoted on saving
        // and unquoted on loading. The same text is compared after the load below.
        dest->SetTableName(QStringLiteral("ORDER, \"LINES\""));
        dest->SetLoadType(c.loadType);
        // The key is set for every case, including Append, Replace and Struct Only. A missing
        // UpdateKey in the file therefore shows that saving left it out, not that there was
        // nothing to save.
        dest->SetUpdateKey(QStringLiteral("ID"));
        dest->TableOptions->SaveToSqlFile = QStringLiteral("out dir/a.sql");
        dest->TableOptions->SqlToSqlEncoding = QStringLiteral("UTF-8");
        const QString file = dir.File(QStringLiteral("save.uld"));
        // Every case uses the same file name, and a save leaves other keys in an existing file in
        // place. Without the removal, the Struct Only case could find the LoadType of the Upsert
        // case before it.
        QFile::remove(file);
        dest->SaveToFile(file, QStringLiteral("Load"));
        const TIniFile ini(file);
        // The default "-" separates a missing key from one stored empty. DestFields below must
        // compare equal to an empty text, so the key has to exist even when no fields were chosen.
        auto key = [&](const char* name) { return ini.ReadString("Load", QString::fromLatin1(name), "-"); };
        EXPECT_EQ(key("LoadType"), c.savedLoadType) << c.loadType.toStdString();
        EXPECT_EQ(key("UpdateKey"), c.savedUpdateKey) << c.loadType.toStdString();
        EXPECT_EQ(key("DestSchema"), QStringLiteral("MY SCHEMA"));
        EXPECT_EQ(key("DestFields"), QString());
        if (c.loadType.isEmpty()) {
            EXPECT_EQ(dest->GetLoadType(), QStringLiteral("Replace"));
        }

        auto loaded = NewDest();
        loaded->LoadFromFile(file, QStringLiteral("Load"));
        EXPECT_EQ(loaded->GetTableName(), QStringLiteral("ORDER, \"LINES\""));
        EXPECT_EQ(loaded->TableOptions->Schema, QStringLiteral("MY SCHEMA"));
        EXPECT_EQ(loaded->GetSqlFile(), QStringLiteral("out dir/a.sql"));
        EXPECT_EQ(loaded->GetSqlEncoding(), QStringLiteral("UTF-8"));
        // This holds for the Update and Upsert cases alone. In the others the saved object has a
        // value that the file does not: after Append the loaded object has no update key, and
        // after Struct Only it has no load type to read and becomes Append.
        if (c.savedLoadType != u"-" && c.savedUpdateKey != u"-") {
            EXPECT_TRUE(loaded->IsSame(*dest)) << c.loadType.toStdString();
        }
    }
}

// Covers three inputs: the current four-part field list, the older key names with a comma list,
// and an entry with too few parts.
TEST_F(TableDestDbTest, FieldListsReadInEveryFormAndLegacyKeysFallBack)
{
    auto dest = NewDest();
    // Entries are parted by "|" and their parts by ";": name, type, date format, null text.
    // CREATED;timestamp;yyyy-mm-dd;(none) gives one entry in DateFormats and one in NullIfs, while
    // ID with two empty last parts adds to neither.
    dest->LoadFromFile(WriteSession("DestSchema=S2\r\nDestTable=T\r\n"
                                    "DestFields=ID;integer;;|CREATED;timestamp;yyyy-mm-dd;(none)\r\n"),
                       QStringLiteral("Load"));
    EXPECT_EQ(dest->FieldNames.Items(), (QStringList{"ID", "CREATED"}));
    EXPECT_EQ(dest->DateFormats.Items(), QStringList{"CREATED=yyyy-mm-dd"});
    EXPECT_EQ(dest->NullIfs.Items(), QStringList{"CREATED=(none)"});

    auto legacy = NewDest();
    // In the older form the third part of NAME,varchar(10),N/A is the null text, because the type
    // is not a date. DateFormats must therefore stay empty. Schema and Table stand in for the
    // missing DestSchema and DestTable.
    legacy->LoadFromFile(WriteSession("Schema=S1\r\nTable=OLD\r\nFields=NAME,varchar(10),N/A\r\n"),
                         QStringLiteral("Load"));
    EXPECT_EQ(legacy->GetSchemaName(), QStringLiteral("S1"));
    EXPECT_EQ(legacy->TableOptions->Schema, QStringLiteral("S1"));
    EXPECT_EQ(legacy->GetTableName(), QStringLiteral("OLD"));
    EXPECT_EQ(legacy->NullIfs.Items(), QStringList{"NAME=N/A"});
    EXPECT_TRUE(legacy->DateFormats.IsEmpty());

    auto bad = NewDest();
    // The inner catch checks the message and throws again, so that EXPECT_THROW still sees the
    // exception. A bare try block would pass silently if the load did not fail at all. The second
    // entry, NAME;varchar, has two parts and fails the whole load, although the first entry is
    // well formed.
    EXPECT_THROW(
        {
            try {
                bad->LoadFromFile(WriteSession("DestFields=ID;integer;;|NAME;varchar\r\n"), QStringLiteral("Load"));
            } catch (const std::exception& e) {
                EXPECT_EQ(ExceptionMessage(e), QStringLiteral("TTableDestOptions.LoadFromFile, Parse Fields Error."));
                throw;
            }
        },
        std::exception);
}

// Saves each name as schema, table and update key on both sides and reads it back. An ini read
// commonly strips one pair of outer quotes and the outer blanks, so a name that has them itself
// needs protection when it is written.
TEST_F(TableDestDbTest, NameKeysReadBackAsWrittenAlsoWhenTheNameItselfIsQuoted)
{
    for (const char* name : {"\"Q\"", "'Q'", " Q ", "\"", "PLAIN", "A \"B\" C"}) {
        const QString text = QString::fromUtf8(name);
        const QString file = dir.File(QStringLiteral("names.uld"));
        QFile::remove(file);
        auto dest = NewDest();
        dest->SetSchemaName(text);
        dest->SetTableName(text);
        dest->SetLoadType(TDestTableOptions::Update);
        dest->SetUpdateKey(text);
        dest->SaveToFile(file, QStringLiteral("Load"));
        auto source = NewByName<TTableSourceOptions>(QStringLiteral("TTableSourceOptions"));
        source->SetSchemaName(text);
        source->SetTableName(text);
        // Source and destination share one section of one file, as in a real session. The
        // destination is loaded after this second save, so the source's keys must not have
        // overwritten or removed the destination's.
        source->SaveToFile(file, QStringLiteral("Load"));

        auto loadedDest = NewDest();
        loadedDest->LoadFromFile(file, QStringLiteral("Load"));
        EXPECT_EQ(loadedDest->GetSchemaName(), text);
        EXPECT_EQ(loadedDest->GetTableName(), text);
        EXPECT_EQ(loadedDest->GetUpdateKey(), text);
        auto loadedSource = NewByName<TTableSourceOptions>(QStringLiteral("TTableSourceOptions"));
        loadedSource->LoadFromFile(file, QStringLiteral("Load"));
        EXPECT_EQ(loadedSource->GetSchemaName(), text);
        EXPECT_EQ(loadedSource->GetTableName(), text);
    }
}

// First loads older lists whose names or types contain characters that also serve as separators,
// then sends awkward names through the current format.
TEST_F(TableDestDbTest, OlderFieldListsLoadWhateverTheirNamesAndTypesHoldAndNewOnesKeepEveryName)
{
    struct Case {
        QByteArray body;
        QStringList names;
        QStringList nullIfs;
    };
    // The separator cannot be told from the first special character in the text.
    // ORDER#,varchar(10),X is split at commas although the name ends in "#", and
    // AMOUNT#decimal(10,2)#0 is split at "#" although the type holds a comma. The date entry has
    // four parts, so its null text NONE comes after the format.
    const Case cases[] = {
        {"Fields=ORDER#,varchar(10),X\r\n", {"ORDER#"}, {"ORDER#=X"}},
        {"Fields=AMOUNT#decimal(10,2)#0\r\n", {"AMOUNT"}, {"AMOUNT=0"}},
        {"Fields=A*B,integer,N|C,varchar(5) for bit data,M\r\n", {"A*B", "C"}, {"A*B=N", "C=M"}},
        {"Fields=P*integer*-\r\n", {"P"}, {"P=-"}},
        {"Fields=D,date,yyyy-mm-dd,NONE\r\n", {"D"}, {"D=NONE"}},
    };
    for (const Case& c : cases) {
        auto dest = NewDest();
        dest->LoadFromFile(WriteSession(c.body), QStringLiteral("Load"));
        EXPECT_EQ(dest->FieldNames.Items(), c.names) << c.body.constData();
        EXPECT_EQ(dest->NullIfs.Items(), c.nullIfs) << c.body.constData();
    }

    auto dest = NewDest();
    // Each name carries something that the stored list gives a meaning to or might trim: the part
    // separator, the entry separator, outer quotes, outer blanks and "#". The null text N;|
    // repeats both separators in another part.
    const QStringList names = {"A;B", "C|D", "\"Q\"", " E ", "F#"};
    for (const QString& name : names)
        dest->AddFieldFromFile({name, QString(), QStringLiteral("N;|")});
    const QString file = dir.File(QStringLiteral("odd-fields.uld"));
    dest->SaveToFile(file, QStringLiteral("Load"));
    auto loaded = NewDest();
    loaded->LoadFromFile(file, QStringLiteral("Load"));
    EXPECT_EQ(loaded->FieldNames.Items(), names);
    // Index 2 is the field whose name is itself in quotes. Reading its null text shows that the
    // later parts still line up after such a name.
    EXPECT_EQ(loaded->GetNullIf(2), QStringLiteral("N;|"));
}

// Follows one destination from the catalog to the file and back. It then changes one null text to
// see that IsSame notices, and finally narrows and empties the structure.
TEST_F(TableDestDbTest, TheStructureFollowsTheTableAndAnEditedFieldMapIsAChange)
{
    const QString target = CreateTargetTable(
        QStringLiteral("dest"), QStringLiteral("\"ID\" integer not null, \"NAME\" varchar(20), \"CREATED\" timestamp"));
    auto dest = NewDest();
    dest->SetTableName(target);
    dest->SetLoadType(QStringLiteral("Append"));
    // Reads the columns of the target table. The structure's names, the automatic date formats and
    // the description below all depend on it having run after SetTableName.
    dest->AfterLoad();
    EXPECT_EQ(dest->GetStructFieldNames().Items(), (QStringList{"ID", "NAME", "CREATED"}));
    dest->FillAutoDetectFields();
    // "auto detect" is kept for the date column only.
    EXPECT_EQ(dest->DateFormats.Items(), QStringList{"CREATED=auto detect"});
    EXPECT_TRUE(dest->GetDescription().contains(QStringLiteral("Dest All Field DB Type:\r\nID=integer\r\n")));
    EXPECT_EQ(dest->GetItemName(), target);
    EXPECT_TRUE(dest->GetDestDesc().endsWith(QStringLiteral(", Table: LVX.") + target));

    const QString file = dir.File(QStringLiteral("fields.uld"));
    dest->SaveToFile(file, QStringLiteral("Load"));
    // The types come from the table's structure, since no field was given by hand. Each entry
    // keeps its four parts even when the last two are empty, which gives "ID;integer;;".
    EXPECT_EQ(TIniFile(file).ReadString("Load", "DestFields", ""),
              QStringLiteral("ID;integer;;|NAME;varchar(20);;|CREATED;timestamp;auto detect;"));
    auto loaded = NewDest();
    loaded->LoadFromFile(file, QStringLiteral("Load"));
    EXPECT_TRUE(loaded->IsSame(*dest));
    loaded->NullIfs.SetValue(QStringLiteral("NAME"), QStringLiteral("-"));
    EXPECT_FALSE(loaded->IsSame(*dest));

    // A field list chooses the structure's written fields.
    loaded->ClearFields();
    // The field list has just been cleared, so this call fills the structure from the table again.
    // The next call to AfterLoad, with NAME added, must then reduce it to that one field.
    loaded->AfterLoad();
    loaded->AddField({QStringLiteral("NAME"), QString(), QString()});
    loaded->AfterLoad();
    EXPECT_EQ(loaded->GetStructFieldNames().Items(), QStringList{"NAME"});
    // A name of blanks counts as no table: AfterLoad must empty the structure without keeping the
    // last table's fields and without raising an error.
    loaded->SetTableName(QStringLiteral(" "));
    loaded->AfterLoad();
    EXPECT_TRUE(loaded->GetStructFieldNames().IsEmpty());
}

// Adds a source table with three rows and an empty target with the same columns. The source rows
// hold a NULL name and a NULL timestamp, so each run also shows how NULL values are carried over.
class TableCopyRunDbTest : public TableDestDbTest {
protected:
    void SetUp() override
    {
        TableDestDbTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only. Without this check
        // the tables would be created on a setup that had already failed.
        if (HasFatalFailure())
            return;
        source = CreateTable(QStringLiteral("src"), QStringLiteral("\"ID\" integer not null, \"NAME\" varchar(20), "
                                                                   "\"CREATED\" timestamp"));
        ExecSql(QStringLiteral("insert into ") + Quoted(source) +
                QStringLiteral(" values (1, 'one', '2024-01-02 03:04:05'), (2, 'two', NULL), (3, NULL, "
                               "'1999-12-31 23:59:59')"));
        // The primary key on ID makes leftover rows show up: inserting a source row whose ID is
        // already present is refused by the database.
        target =
            CreateTargetTable(QStringLiteral("dst"), QStringLiteral("\"ID\" integer not null primary key, "
                                                                    "\"NAME\" varchar(20), \"CREATED\" timestamp"));
    }
    // Turns each target row into one text ordered by ID, so the comparison does not depend on the
    // order of writing. The coalesce calls are needed because joining a NULL with "||" makes the
    // whole text NULL. Row 2 without a timestamp reads "2|two|-".
    QStringList TargetRows()
    {
        return TargetColumn(QStringLiteral("select \"ID\" || '|' || coalesce(\"NAME\", '-') || '|' || "
                                           "coalesce(cast(\"CREATED\" as varchar(30)), '-') from ") +
                            Quoted(target) + QStringLiteral(" order by \"ID\""));
    }
    const QStringList sourceRows{"1|one|2024-01-02 03:04:05", "2|two|-", "3|-|1999-12-31 23:59:59"};
    QString source;
    QString target;
};

// Appends into the empty target, then disturbs it and replaces its content. Both runs must end
// with the same three rows.
TEST_F(TableCopyRunDbTest, AppendAndReplaceLeaveExactlyTheSourceRows)
{
    auto append = NewSession(source, target, QStringLiteral("Append"));
    const QStringList lines = Run(*append);
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Convert Records: 3"))) << lines.join(u'\n').toStdString();
    EXPECT_EQ(TargetRows(), sourceRows);

    ExecTarget(QStringLiteral("update ") + Quoted(target) + QStringLiteral(" set \"NAME\" = 'changed'"));
    // The changed names show that Replace writes the rows anew, and row 9, unknown to the source,
    // shows that the old content is removed.
    ExecTarget(QStringLiteral("insert into ") + Quoted(target) + QStringLiteral(" values (9, 'extra', NULL)"));
    auto replace = NewSession(source, target, QStringLiteral("Replace"));
    Run(*replace);
    EXPECT_EQ(TargetRows(), sourceRows);
}

// The target starts with rows 1, 3 and 8, the source has 1, 2 and 3. Update must change 1 and 3,
// leave 8 alone and not add 2, while Upsert must also add 2.
TEST_F(TableCopyRunDbTest, UpdateAndUpsertFindRowsByTheKey)
{
    ExecTarget(QStringLiteral("insert into ") + Quoted(target) +
               QStringLiteral(" values (1, 'old', NULL), (3, 'old', NULL), (8, 'kept', NULL)"));
    auto update = NewSession(source, target, QStringLiteral("Update"), QStringLiteral("ID"));
    Run(*update);
    // Row 3 ends with "-" for the name: a NULL in the source replaces the old value instead of
    // being skipped.
    EXPECT_EQ(TargetRows(), (QStringList{"1|one|2024-01-02 03:04:05", "3|-|1999-12-31 23:59:59", "8|kept|-"}));

    // Resets the names so that the upsert has something to change in rows 1 and 3. Row 8 is set to
    // 'old' too and must keep that, as no source row has its key.
    ExecTarget(QStringLiteral("update ") + Quoted(target) + QStringLiteral(" set \"NAME\" = 'old'"));
    auto upsert = NewSession(source, target, QStringLiteral("Upsert"), QStringLiteral("ID"));
    Run(*upsert);
    EXPECT_EQ(TargetRows(), sourceRows + QStringList{"8|old|-"});
}

// Source row 3 has a NULL name, which the added check constraint forbids. The run must not throw
// but log both the statement and the database's message, which names the constraint. The test says
// nothing about rows 1 and 2, so it does not fix whether they are written.
TEST_F(TableCopyRunDbTest, AnUpsertThatTheDatabaseRefusesIsReportedWithItsMessage)
{
    ExecTarget(QStringLiteral("alter table ") + Quoted(target) +
               QStringLiteral(" add constraint \"NAME_SET\" check (\"NAME\" is not null)"));
    ExecTarget(QStringLiteral("insert into ") + Quoted(target) + QStringLiteral(" values (3, 'old', NULL)"));
    auto upsert = NewSession(source, target, QStringLiteral("Upsert"), QStringLiteral("ID"));
    const QStringList lines = Run(*upsert);
    const QString log = lines.join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("MERGE INTO"), Qt::CaseInsensitive)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("NAME_SET"))) << log.toStdString();
    // The refused row stays as it was.
    EXPECT_TRUE(TargetRows().contains(QStringLiteral("3|old|-")));
}

// The session is created without its last argument, so the update key is missing. Target row 1
// still reads 'old' afterwards, although the source has a row with the same ID.
TEST_F(TableCopyRunDbTest, AnUpdateWithoutAKeyFailsTheItemAndWritesNothing)
{
    ExecTarget(QStringLiteral("insert into ") + Quoted(target) + QStringLiteral(" values (1, 'old', NULL)"));
    auto update = NewSession(source, target, QStringLiteral("Update"));
    const QString log = Run(*update).join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("Please check Update Key: "))) << log.toStdString();
    EXPECT_EQ(TargetRows(), QStringList{"1|old|-"});
}

} // namespace
