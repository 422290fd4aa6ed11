// The convert object factory, the DB2 class registration and date-format
// parser, the read settings and the large-object options; no database.
#include "core/rtti/URttiUtil.h"
#include "core/settings/UIniFile.h"
#include "core/system/USystemUtil.h"
#include "core/text/UFileUtil.h"
#include "database/db2/UDB2Classes.h"
#include "database/db2/UDB2DateFormatParser.h"
#include "database/db2/UDB2Reader.h"
#include "database/dialect/UDBHelper.h"
#include "database/dialect/UDBReadSettings.h"
#include "database/dictionary/UTableStruct.h"
#include "database/readwrite/UBlobUnloadOptions.h"
#include "database/readwrite/UDBConvertObjectFactory.h"
#include "database/readwrite/UUniDBReader.h"
#include "database/readwrite/UUniDBWriter.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"

#include "TestUtil.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Gives each test a factory bound to a DB2 connection that is never opened. The factory picks its
// classes from the connection's provider name, so the classes are registered first.
class DBConvertObjectFactoryTest : public ::testing::Test {
protected:
    DBConvertObjectFactoryTest()
    {
        RegisterDB2Classes();
        // Never connected: what is made here never reaches a database.
        connection.SetProviderName(QStringLiteral("DB2"));
        factory.SetConnection(&connection);
    }
    // ReadBuffer is static and some tests change it; resetting it here works even when a check has
    // failed. 50 is also the value Initialize sets when there is no config file.
    ~DBConvertObjectFactoryTest() override { TDBReadSettings::ReadBuffer = 50; }

    // Declared before the factory, which is given its address, so it is destroyed after the
    // factory.
    TUniConnection connection;
    TDBConvertObjectFactory factory;
};

// The provider name alone decides which classes are made, and it is read at each call: renaming
// the provider below changes the next writer without another SetConnection.
TEST_F(DBConvertObjectFactoryTest, ReadersAndWritersOfTheSide)
{
    EXPECT_EQ(factory.GetProviderName(), QStringLiteral("DB2"));
    const auto reader = factory.NewDataReader();
    EXPECT_EQ(reader->ClassName(), QStringLiteral("TDB2Reader"));
    EXPECT_EQ(reader->Query().Connection(), &connection);
    EXPECT_TRUE(reader->Query().QueryRecCount());
    // Ends the test here on null, because the next line dereferences the helper.
    ASSERT_NE(reader->DBHelper(), nullptr);
    EXPECT_EQ(reader->DBHelper()->ClassName(), QStringLiteral("TDB2DBHelper"));

    // DB2 writes with the generic writer, which is not made by name.
    const auto writer = factory.NewDataWriter();
    EXPECT_EQ(writer->ClassName(), QStringLiteral("TUniDBWriter"));
    EXPECT_EQ(writer->Connection(), &connection);

    // Kinds with writer classes of their own ask the registry for them.
    connection.SetProviderName(QStringLiteral("PostgreSQL"));
    // The class name is built from the kind, and this one is not registered here, so the lookup
    // fails with the full name in the message.
    EXPECT_EQ(ErrorOf([&] { factory.NewDataWriter(); }),
              QStringLiteral("Can not find class type: UPostgresWriter.TPostgresWriter"));

    // Without a connection there is no kind, so the factory falls back to the generic reader
    // instead of failing.
    TDBConvertObjectFactory unbound;
    EXPECT_EQ(unbound.GetProviderName(), QString());
    EXPECT_EQ(unbound.NewDataReader()->ClassName(), QStringLiteral("TUniDBReader"));
}

// Sizes from 1 to 65535 reach the reader unchanged; values outside, such as 65536, 0 or -3, become
// 50.
TEST_F(DBConvertObjectFactoryTest, TheReadBufferIsPassedOnWithinItsRange)
{
    const std::pair<int, int> cases[] = {{65535, 65535}, {65536, 50}, {50, 50}, {1, 1}, {0, 50}, {-3, 50}};
    for (const auto& [buffer, fetchRows] : cases) {
        TDBReadSettings::ReadBuffer = buffer;
        EXPECT_EQ(factory.NewDataReader()->GetFetchRows(), fetchRows) << buffer;
    }
}

TEST_F(DBConvertObjectFactoryTest, ReadSettingsComeFromConfigIni)
{
    const QString file = GetAppDataDir(QStringLiteral("Lantrovex")) + QStringLiteral("config.ini");
    QFile::remove(file);
    // A value other than the default, so that the 50 below proves that Initialize resets the
    // setting and does not just leave it alone.
    TDBReadSettings::ReadBuffer = 7;
    TDBReadSettings::Initialize();
    EXPECT_EQ(TDBReadSettings::ReadBuffer, 50);

    TIniFile ini(file);
    ini.WriteInteger(QStringLiteral("DBRead"), QStringLiteral("ReadBuffer"), 50);
    ini.WriteInteger(QStringLiteral("Unload"), QStringLiteral("ReadBuffer"), 200);
    TDBReadSettings::Initialize();
    // DBRead holds the default 50 here, so the 200 from Unload is taken. Once DBRead holds 0, its
    // own value wins and Unload is ignored.
    EXPECT_EQ(TDBReadSettings::ReadBuffer, 200);
    ini.WriteInteger(QStringLiteral("DBRead"), QStringLiteral("ReadBuffer"), 0);
    TDBReadSettings::Initialize();
    EXPECT_EQ(TDBReadSettings::ReadBuffer, 0);
    // The setting keeps the 0 as read; the range is applied only when a reader is made.
    EXPECT_EQ(factory.NewDataReader()->GetFetchRows(), 50);
    // The file lies in the application's data folder, not in a test directory, so it would still
    // be there for later tests.
    QFile::remove(file);
}

TEST_F(DBConvertObjectFactoryTest, DateFormatParsersByKind)
{
    const auto parser = TDBConvertObjectFactory::NewDateFormatParser(QStringLiteral("DB2"));
    EXPECT_EQ(parser->ClassName(), QStringLiteral("TDB2DateFormatParser"));
    // Pins the number of formats, so that one added or lost by accident is noticed.
    EXPECT_EQ(parser->FormatNames().size(), 89);
    EXPECT_EQ(ErrorOf([] { TDBConvertObjectFactory::NewDateFormatParser(QStringLiteral("Oracle")); }),
              QStringLiteral("Can not find class type: UOracleDateFormatParser.TOracleDateFormatParser"));

    // A table structure takes its kind's parser; without a kind, the generic one.
    TTableStruct table;
    EXPECT_EQ(table.DateFormatParser().ClassName(), QStringLiteral("TDateFormatParser"));
    table.SetDBType(QStringLiteral("DB2"));
    EXPECT_EQ(table.DateFormatParser().ClassName(), QStringLiteral("TDB2DateFormatParser"));
    EXPECT_EQ(ErrorOf([&] { table.SetDBType(QStringLiteral("Oracle")); }),
              QStringLiteral("Can not find class type: UOracleDateFormatParser.TOracleDateFormatParser"));
    // A failed change must leave the table as it was: kind and parser both stay DB2, so the two
    // never disagree.
    EXPECT_EQ(table.DBType(), QStringLiteral("DB2"));
    EXPECT_EQ(table.DateFormatParser().ClassName(), QStringLiteral("TDB2DateFormatParser"));
}

// Letters are raised to upper case and a run of f becomes FF with its length: six give FF6.
TEST(DB2DateFormatParser, FormatsInTheNotationOfTimestampFormat)
{
    const auto parser = TDateFormatParser::New<TDB2DateFormatParser>();
    EXPECT_EQ(parser->ToDBFormat(QStringLiteral("yyyy-mm-dd hh24:mi:ss.ffffff")),
              QStringLiteral("YYYY-MM-DD HH24:MI:SS.FF6"));
    EXPECT_EQ(parser->ToDBFormat(QStringLiteral("hh24:mi:ss.ffffffffffff")), QStringLiteral("HH24:MI:SS.FF12"));
    // One FF covers at most 12 digits, so a run of thirteen is split into FF12 and FF1.
    EXPECT_EQ(parser->ToDBFormat(QStringLiteral("ss.fffffffffffff")), QStringLiteral("SS.FF12FF1"));
    EXPECT_EQ(parser->DefaultDBFormat(), QStringLiteral("YYYY-MM-DD HH24:MI:SS"));

    // The first row shows three changes at once: the "T" becomes a blank, fff becomes FF3 and the
    // trailing TZR is dropped. Names such as "isodate" and "Excel Date" stand for a whole format.
    const std::pair<const char*, const char*> functionFormats[] = {
        {"yyyy-mm-ddThh24:mi:ss.fffTZR", "YYYY-MM-DD HH24:MI:SS.FF3"},
        {"isodate", "YYYY-MM-DD HH24:MI:SS.FF3"},
        {"Excel Date", "YYYY-MM-DD"},
        {"Excel Time", "HH24:MI:SS"},
        {"dd/mon/yyyy:hh24:mi:ss TZR", "DD/MON/YYYY:HH24:MI:SS"},
        // Only the "T" between the date and the time is a separator.
        {"dy mon dd hh24:mi:ss UTC yyyy", "DY MON DD HH24:MI:SS UTC YYYY"},
        {"dd month yyyy", "DD MONTH YYYY"},
    };
    for (const auto& [name, expected] : functionFormats)
        EXPECT_EQ(parser->GetFunctionFormat(QString::fromLatin1(name)), QString::fromLatin1(expected)) << name;
}

TEST(DB2DateFormatParser, ValuesArePreparedForTimestampFormat)
{
    // The locale is fixed so that day and month names do not depend on the machine running the
    // test.
    const auto parser = TDateFormatParser::New<TDB2DateFormatParser>(QLocale(QLocale::English));
    // Each row holds value, format and expected text. In the second, the ISODate wrapper and the
    // offset are cut off without shifting the time: 10:30 at +01:00 stays 10:30.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"2024-03-15T10:30:00", "YYYY-MM-DDTHH24:MI:SS", "2024-03-15 10:30:00"},
        {"ISODate(\"2024-03-15T10:30:00.000+01:00\")", "ISODate", "2024-03-15 10:30:00.000"},
        {"2024-01-02 10:11:12.050000", "", "2024-01-02 10:11:12.050000"},
        {"1900-01-01", "YYYY-MM-DD", "1900-01-01"},
        // A "T" inside a word is no date-time separator.
        {"Tue OCT 01 10:11:12 2024", "DY MON DD HH24:MI:SS YYYY", "Tue OCT 01 10:11:12 2024"},
    };
    for (const auto& [value, format, expected] : cases)
        EXPECT_EQ(parser->ParseDate(QString::fromLatin1(value), QString::fromLatin1(format)),
                  QString::fromLatin1(expected))
            << value;
}

TEST(DBReader, DescriptionAndRejectedRowFile)
{
    TDB2Reader reader;
    reader.SourceKind = QStringLiteral("Table");
    reader.TableName = QStringLiteral("Orders");
    EXPECT_EQ(reader.GetDesc(), QStringLiteral("From Table: Orders"));
    reader.SchemaName = QStringLiteral("LVX");
    EXPECT_EQ(reader.GetDesc(), QStringLiteral("From Table: LVX.Orders"));
    const QString folder = GetDocumentsDir() + QStringLiteral("/Lantrovex/");
    // The table name is lower-cased and gets "_bad.csv"; the schema, set to LVX by now, does not
    // show up in the file name.
    EXPECT_EQ(reader.GetBadFileName(), folder + QStringLiteral("orders_bad.csv"));
    // A name from the catalog cannot move the file out of the folder.
    reader.TableName = QStringLiteral("../../etc/Passwd");
    EXPECT_TRUE(reader.GetBadFileName().startsWith(folder));
    EXPECT_FALSE(reader.GetBadFileName().contains(QStringLiteral("..")));

    reader.SourceKind = QStringLiteral("Query");
    reader.TableName.clear();
    reader.Sql = QStringLiteral("select 1");
    EXPECT_EQ(reader.GetDesc(), QStringLiteral("From Query: select 1"));
    // A query has no table name, so only the suffix is left.
    EXPECT_EQ(reader.GetBadFileName(), folder + QStringLiteral("_bad.csv"));
    // Nothing has been read: the SQL is only stored, so the count is still zero.
    EXPECT_EQ(reader.GetRowCount(), 0);
}

TEST(BlobUnloadOptions, SavedLoadedComparedAndCopied)
{
    TestDir dir;
    const QString file = dir.File(QStringLiteral("session.uld"));
    TBlobUnloadOptions options;
    options.ExportBlob = true;
    options.ToSeparateFile = true;
    options.FolderRoot = QStringLiteral("/tmp/blobs");
    options.FolderFileCount = 25;
    options.SaveToFile(file, QStringLiteral("Load"));
    EXPECT_EQ(TIniFile(file).ReadString(QStringLiteral("Load"), QStringLiteral("ToSeparateFile"), QString()),
              QStringLiteral("1"));

    TBlobUnloadOptions loaded;
    // Checked before loading, so that the equality afterwards can only come from the file.
    EXPECT_FALSE(loaded.IsSame(options));
    loaded.LoadFromFile(file, QStringLiteral("Load"));
    EXPECT_TRUE(loaded.IsSame(options));
    EXPECT_EQ(loaded.FolderFileCount, 25);

    TBlobUnloadOptions defaults;
    // A missing file is no error; the options end up with their defaults, among them 1000 files
    // per folder.
    defaults.LoadFromFile(dir.File(QStringLiteral("missing.uld")), QStringLiteral("Load"));
    EXPECT_FALSE(defaults.ToSeparateFile);
    EXPECT_EQ(defaults.FolderRoot, QString());
    EXPECT_EQ(defaults.FolderFileCount, 1000);

    TBlobUnloadOptions copy;
    copy.Assign(options);
    EXPECT_TRUE(copy.IsSame(options));
    TLobConvertOptions plain;
    plain.ExportClob = true;
    // Assigning plain conversion options replaces the export flags but keeps the file settings:
    // ExportBlob goes from true to false, while ToSeparateFile stays true from the earlier copy.
    copy.Assign(plain);
    EXPECT_TRUE(copy.ExportClob && !copy.ExportBlob && copy.ToSeparateFile);
}

} // namespace
