/*
 * Checks the item map, which pairs source tables with target tables and stores a field map for
 * each, from session file text to a finished run. The source and destination column options work
 * on one shared list of pairs through a pointer, and loading fills that list together with the
 * field maps. A further test hands a stored field map to the translator, which turns it into a
 * column choice on the source and a field list on the destination. The last test runs a complete
 * session in which one pair has no chosen table.
 */
#include "app/dest/UTableDestOptions.h"
#include "app/fieldmap/UFieldsMapStringTranslator.h"
#include "app/fieldmap/UTableItemMapDestColumnOptions.h"
#include "app/fieldmap/UTableItemMapSourceColumnOptions.h"
#include "app/product/UBrennmoxSessionObjectFactory.h"
#include "app/source/UTableSourceOptions.h"
#include "core/settings/UIniFile.h"
#include "platform/Exception.h"

#include "DestTestKit.h"

#include <gtest/gtest.h>

using namespace app_test;

namespace {

// The item map's own keys, read and written through a session file.
class TableItemMapDbTest : public TableCopyDbTest {
protected:
    // The entries and field maps a session file gives.
    void Load(const QByteArray& keys)
    {
        // The list is emptied in place because both objects point to it. The source object is
        // reused from one call to the next, while the destination object is made anew so that no
        // field map of an earlier text remains.
        items.clear();
        source.Items = &items;
        dest = std::make_unique<TTableItemMapDestColumnOptions>();
        dest->Items = &items;
        const QString file = WriteSession(keys);
        // The source goes first, as it puts the chosen tables into the shared list. The
        // destination then adds the target names and ties the field maps to those items.
        source.LoadFromFile(file, QStringLiteral("Load"));
        dest->LoadFromFile(file, QStringLiteral("Load"));
    }

    // Declared before the two objects that point to it, so it is destroyed after them.
    TItemMapItems items;
    TTableItemMapSourceColumnOptions source;
    std::unique_ptr<TTableItemMapDestColumnOptions> dest;
};

// Saves pairs and field maps with awkward names, loads them into separate objects and compares
// both lists. A plain map is then checked as raw text.
TEST_F(TableItemMapDbTest, PairsAndFieldMapsKeepEveryNameThroughASessionFile)
{
    // The names contain the separators of the stored text, outer quotes, a leading blank and a
    // comma. To Be Created stands in the place of a target name and must come back unchanged.
    const TItemMapItems pairs = {{true, "A;B", "C|D"},
                                 {true, "\"Q\"", TNToNItemMapOptions::ToBeCreated},
                                 {true, " LEAD", "x,y"},
                                 {true, "PLAIN", "PLAIN"}};
    // A map reads as table=entry|entry, and an entry starts with the flag, the source column and
    // the target field. The format "mon dd, yyyy" holds a comma, which also parts the maps from
    // one another, so the maps must be quoted in the file.
    const QStringList maps[] = {
        {"A;B=-1;ID;\"ID\";mon dd, yyyy;0|0;SKIP;;;0", "\"Q\"=-1;A|B;A_B;;0", "PLAIN=-1;X;X;;0"},
        {"MY T=-1;A B;A B;;0"},
        {"T=-1;D;D;mon dd, yyyy;0"},
    };
    for (const QStringList& map : maps) {
        TTableItemMapDestColumnOptions saved;
        TItemMapItems savedItems = pairs;
        saved.Items = &savedItems;
        saved.FieldsMaps = TStringList(map);
        const QString file = dir.File(QStringLiteral("maps.ula"));
        QFile::remove(file);
        saved.SaveToFile(file, QStringLiteral("Load"));

        TTableItemMapDestColumnOptions loaded;
        // Starts empty, so the pairs compared below must have come from the file.
        TItemMapItems loadedItems;
        loaded.Items = &loadedItems;
        loaded.LoadFromFile(file, QStringLiteral("Load"));
        EXPECT_EQ(loadedItems, pairs);
        EXPECT_EQ(loaded.FieldsMaps.Items(), map);
        EXPECT_TRUE(loaded.IsSame(saved));
    }
    // Plain names are written as they always were.
    TTableItemMapDestColumnOptions plain;
    // The flag is stored as a number, -1 for true and 0 for false, which gives "-1;A;B" and
    // "0;C;C".
    TItemMapItems plainItems = {{true, "A", "B"}, {false, "C", "C"}};
    plain.Items = &plainItems;
    const QString file = dir.File(QStringLiteral("plain.ula"));
    plain.SaveToFile(file, QStringLiteral("Load"));
    EXPECT_EQ(TIniFile(file).ReadString(QStringLiteral("Load"), QStringLiteral("TableMaps"), QString()),
              QStringLiteral("-1;A;B|0;C;C"));
}

// Builds 200 maps of 40 entries each and sends them through a file. An entry has 47 characters and
// a map 40 * 47 + 39 separators + 22 for the name and "=", or 1941. All maps with their commas
// come to 388399 characters.
TEST_F(TableItemMapDbTest, TheFieldMapsOf200TablesOf40ColumnsComeBackWhole)
{
    // Longer than the 307200 characters the private-profile read kept.
    QStringList maps;
    TItemMapItems pairs;
    for (int t = 1; t <= 200; ++t) {
        const QString table = QStringLiteral("SALES_ORDER_LINES_%1").arg(t, 3, 10, QChar(u'0'));
        QStringList entries;
        for (int c = 1; c <= 40; ++c) {
            const QString column = QStringLiteral("ORDER_LINE_COLUMN_%1").arg(c, 2, 10, QChar(u'0'));
            entries << QStringLiteral("-1;%1;%1;;0").arg(column);
        }
        maps << table + u'=' + entries.join(u'|');
        pairs.push_back({true, table, table});
    }
    TTableItemMapDestColumnOptions saved;
    TItemMapItems savedItems = pairs;
    saved.Items = &savedItems;
    saved.FieldsMaps = TStringList(maps);
    const QString file = dir.File(QStringLiteral("many.ula"));
    saved.SaveToFile(file, QStringLiteral("Load"));

    TTableItemMapDestColumnOptions loaded;
    TItemMapItems loadedItems;
    loaded.Items = &loadedItems;
    loaded.LoadFromFile(file, QStringLiteral("Load"));
    // Guards the test itself: if the names were shortened, the text could fall below the limit and
    // the remaining checks would prove little.
    EXPECT_GT(saved.FieldsMaps.CommaText().size(), 307200);
    EXPECT_EQ(loaded.FieldsMaps.Count(), 200);
    // Compared whole, without printing them when they differ.
    EXPECT_TRUE(loaded.FieldsMaps.Items() == maps) << loaded.FieldsMaps.Items().last().size();
    EXPECT_EQ(loadedItems, pairs);
    EXPECT_TRUE(loaded.IsSame(saved));

    // A file written by hand with a longer value reads whole too.
    const QString last = maps.last() + QStringLiteral("|-1;EXTRA;EXTRA;;0");
    Load("FieldsMaps=" + (maps.mid(0, 199).join(u',') + u',' + last).toUtf8() + "\r\n");
    EXPECT_EQ(dest->FieldsMaps.Count(), 200);
    EXPECT_TRUE(dest->FieldsMaps.Items().last() == last) << dest->FieldsMaps.Items().last().size();
}

// Loads several older spellings through the fixture's Load and compares them with the current
// form, then checks the messages for two malformed entries.
TEST_F(TableItemMapDbTest, OlderTextsLoadAsBeforeWholeWhereTheyWereCutAndAMalformedEntryIsNamed)
{
    // "#" parts the entries here, and True stands beside -1 as a flag. The pair X is marked False
    // and is not among the selected items, so it must not appear in the list.
    Load("SelectedItems=A,\"B C\"\r\nTableMaps=True#A#A_COPY|False#X#X|-1#B C#To Be Created\r\n"
         "FieldsMaps=\"A=-1;D;D;mon dd, yyyy;0\",\"B C=-1;ID;ID;;0\"\r\n");
    EXPECT_EQ(items, (TItemMapItems{{true, "A", "A_COPY"}, {true, "B C", TNToNItemMapOptions::ToBeCreated}}));
    EXPECT_EQ(dest->FieldsMaps.Items(), (QStringList{"A=-1;D;D;mon dd, yyyy;0", "B C=-1;ID;ID;;0"}));

    // SelectedTables is read like SelectedItems. Without TableMaps the target names stay empty,
    // and GetDestItemName gives To Be Created for them. The map's "#" separators come back as ";".
    Load("SelectedTables=T1,T2\r\nFieldsMaps=T1=-1#X#Y##0\r\n");
    EXPECT_EQ(items, (TItemMapItems{{true, "T1", ""}, {true, "T2", ""}}));
    EXPECT_EQ(dest->GetDestItemName(1), TNToNItemMapOptions::ToBeCreated);
    EXPECT_EQ(dest->FieldsMaps.Items(), QStringList{"T1=-1;X;Y;;0"});

    // A map's table typed in another case is the item's; "T" and "t" keep
    // a map each.
    Load("SelectedItems=ORDERS,T,t\r\nFieldsMaps=orders=-1;A;A;;0,t=-1;C;C;;0,T=-1;B;B;;0\r\n");
    EXPECT_EQ(dest->FieldsMaps.Items(), (QStringList{"ORDERS=-1;A;A;;0", "t=-1;C;C;;0", "T=-1;B;B;;0"}));
    EXPECT_EQ(dest->FieldsMaps.Values(QStringLiteral("T")), QStringLiteral("-1;B;B;;0"));

    // Parts are counted from 1 in the message, and the entry is quoted in full. In the second case
    // the first entry is good, so the message must name the one that failed.
    const std::pair<const char*, const char*> bad[] = {
        {"TableMaps=maybe;A;B\r\n", "TableMaps: the entry \"maybe;A;B\" has no true or false flag in part 1."},
        {"TableMaps=-1;A;B|-1;C\r\n", "TableMaps: the entry \"-1;C\" has fewer than 3 parts."},
    };
    for (const auto& [keys, message] : bad) {
        try {
            Load(keys);
            // Reached when Load accepts the text. Without it a missing error would let the case
            // pass.
            ADD_FAILURE() << keys;
        } catch (const std::exception& e) {
            EXPECT_EQ(ExceptionMessage(e), QString::fromUtf8(message));
        }
    }
}

// Uses a real table whose columns are ID, NAME and NOTE at positions 0, 1 and 2. The local source
// hides the fixture's member of the same name and is a table source, not an item map.
TEST_F(TableItemMapDbTest, AStoredFieldMapSelectsEachColumnByItsNameAndFailsForOneTheTableLacks)
{
    auto source = NewByName<TTableSourceOptions>(QStringLiteral("TTableSourceOptions"));
    source->SetTableName(CreateTable(QStringLiteral("im_named"),
                                     QStringLiteral("\"ID\" integer, \"NAME\" varchar(9), \"NOTE\" varchar(9)")));
    // Reads the column names that the translator looks up. It has to run before SetText, or there
    // would be no columns to match.
    source->AfterLoad();
    auto target = NewByName<TTableDestOptions>(QStringLiteral("TTableDestOptions"));
    target->SetTableName(
        CreateTargetTable(QStringLiteral("im_named"), QStringLiteral("\"K\" integer, \"B\" varchar(9)")));
    target->AfterLoad();
    TFieldsMapStringTranslator translator;
    translator.SourceOptions = source.get();
    translator.DestOptions = target.get();
    // SelectedColumns receives positions and FieldNames receives names, both in the order of the
    // map. In the first case NOTE is column 2 and ID column 0, hence "2", "0" with B, K. In the
    // second, the entry flagged 0 still uses up position 1, so the third entry stands for column
    // 2.
    const struct {
        const char* text;
        QStringList columns;
        QStringList fields;
    } cases[] = {
        // By name, wherever the columns stand now.
        {"-1;NOTE;B;;0|-1;ID;K;;0|0;NAME;;;0", {"2", "0"}, {"B", "K"}},
        // Entries without a name stand for the columns in order.
        {"-1;;K;;0|0;;;;0|-1;;B;;0", {"0", "2"}, {"K", "B"}},
        // A column the table lacks is no matter where it was not copied.
        {"0;GONE;;;0|-1;ID;K;;0", {"0"}, {"K"}},
    };
    // The same two objects serve every case, so each SetText must replace the earlier choice and
    // not add to it.
    for (const auto& c : cases) {
        translator.SetText(QString::fromLatin1(c.text), QStringLiteral("FieldsMaps[T]"));
        EXPECT_EQ(source->SelectedColumns.Items(), c.columns) << c.text;
        EXPECT_EQ(target->FieldNames.Items(), c.fields) << c.text;
    }
    // All missing columns are collected into one message, GONE and LOST together, so the user can
    // correct the map in one go. The first argument names the map the text came from.
    EXPECT_EQ(ErrorOf([&] {
                  translator.SetText(QStringLiteral("-1;ID;K;;0|-1;GONE;X;;0|-1;LOST;Y;;0"),
                                     QStringLiteral("FieldsMaps[T]"));
              }),
              QStringLiteral("FieldsMaps[T]: the source %1 has no column GONE, LOST any more; map its fields again "
                             "and save the session.")
                  .arg(source->GetItemName()));
}

// Runs a session file whose map lists GHOST before the real table. The failing pair comes first,
// so success for the second shows that the run continued after it.
TEST_F(TableItemMapDbTest, APairOfATableNotChosenFailsItsItemAndTheRunGoesOn)
{
    auto product = TConvertSessionObjectFactory::New<TBrennmoxSessionObjectFactory>();
    // Only a plain pointer is stored, while product is a local object. It must be pointed back to
    // the fixture's factory before this test returns.
    SessionObjectFactory = product.get();
    const QString table = CreateTable(QStringLiteral("im_chosen"), QStringLiteral("\"ID\" integer"));
    ExecSql(QStringLiteral("insert into ") + Quoted(table) + QStringLiteral(" values (1), (2)"));
    // The target gets the same table name as the source, which is why the count at the end can use
    // table for the target side too.
    CreateTargetTable(QStringLiteral("im_chosen"), QStringLiteral("\"ID\" integer"));
    const QString file = WriteSession(
        (QStringLiteral("ConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType=TableSet\r\nSelectedItems=%"
                        "1\r\nTableMaps=-1;GHOST;GHOST|-1;%1;%1\r\nLoadType=Replace\r\n")
             .arg(table))
            .toUtf8());
    QFile::rename(file, file + QStringLiteral(".ula"));
    auto session = product->NewSession(file + QStringLiteral(".ula"));
    const QString log = Run(*TRttiUtil::CheckedCast<TConvertSession>(session.get())).join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("The item map pairs GHOST, which is not among the chosen items.")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Succeeded 1 tables"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Failed (partly) tables:\n"))) << log.toStdString();
    EXPECT_TRUE(log.endsWith(QStringLiteral(".GHOST"))) << log.toStdString();
    EXPECT_EQ(TargetColumn(QStringLiteral("select count(*) from ") + Quoted(table)), QStringList{"2"});
    // The session is released while the product factory that made it still exists, and then the
    // pointer is restored. The checks above use EXPECT, not ASSERT, so a failed check still
    // reaches these two lines.
    session.reset();
    SessionObjectFactory = &factory;
}

} // namespace
