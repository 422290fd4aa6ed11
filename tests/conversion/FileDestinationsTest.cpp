/*
 * Follows table data into files, from the format names through the saved options to the bytes on
 * disk. The option tests write a small session file, load it into a destination or folder, and
 * check the values, the keys saved back and the parts the factory makes. The copy tests build a
 * session over memory tables, set its destination and run it through the executor, then compare
 * whole files byte by byte. Both fixtures hold a factory kit, which must be alive while options
 * are built from a bare type name such as "Csv".
 */
#include "conversion/engine/UConvertSessionExecutor.h"
#include "conversion/engine/ULogConvertOutputer.h"
#include "conversion/io/UFileFormatUtil.h"
#include "conversion/session/UDestFileOptions.h"
#include "conversion/session/UFileDateFormatMatcher.h"
#include "conversion/session/UFileDestOptions.h"
#include "conversion/session/UFolderContainOptions.h"
#include "conversion/wizard/sets/UFileDestController.h"
#include "conversion/wizard/sets/UFileDestUIPackage.h"
#include "conversion/wizard/sets/UFolderContainController.h"
#include "core/system/USystemUtil.h"
#include "core/ui/UFileNameEdit.h"
#include "database/dictionary/UTableStruct.h"

#include "FileTestKit.h"
#include "TestUtil.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace file_test;

namespace {

TEST(FileFormats, EachFormatNameGivesItsExtensionAndFilterInAnyCase)
{
    // The formats come in mixed case while the extensions stay lower case, so "Sql" must give
    // "sql". "Json" has an extension but no filter, and an empty format gives an empty text for
    // both.
    const struct {
        const char* format;
        const char* ext;
        const char* filter;
    } cases[] = {
        {"txt", "txt", "Text file (*.txt)|*.txt"},
        {"CSV", "csv", "CSV file (*.csv)|*.csv"},
        {"tsv", "tsv", "TSV file (*.tsv)|*.tsv"},
        {"Sql", "sql", "Sql file (*.sql)|*.sql"},
        {"xls (excel)", "xls", "Excel file (*.xls)|*.xls"},
        {"html", "html", "Html file (*.html)|*.html"},
        {"xml", "xml", "Xml file (*.xml)|*.xml"},
        {"SQL Loader File", "ctl", "Control file (*.ctl)|*.ctl"},
        {"xlsx (excel 2007)", "xlsx", "Excel 2007 file (*.xlsx)|*.xlsx"},
        {"Json", "json", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const QString format = QString::fromLatin1(c.format);
        EXPECT_EQ(FormatToExt(format), QString::fromLatin1(c.ext)) << c.format;
        EXPECT_EQ(FormatToFilter(format), QString::fromLatin1(c.filter)) << c.format;
    }
    // The Qt form keeps just the part before the bar: "Control file (*.ctl)|*.ctl" becomes
    // "Control file (*.ctl)".
    EXPECT_EQ(QtFileFilter(FormatToFilter(QStringLiteral("sql loader file"))), QStringLiteral("Control file (*.ctl)"));
}

// Holds one session file per test. Session() fills it, the options load from it or save to it, and
// Key() reads a single saved value back.
class FileDestOptionsTest : public ::testing::Test {
protected:
    // Returns the path so that the call can stand directly as the argument of LoadFromFile. A
    // second call in a test starts from the new text alone, so keys of the earlier text no longer
    // count.
    QString Session(const QByteArray& text)
    {
        WriteBytes(session, text);
        return session;
    }
    // The fallback "(none)" keeps a missing key apart from one saved with an empty value.
    QString Key(const QString& key) const
    {
        return TMyIniFile(session).ReadString(QStringLiteral("Unload"), key, QStringLiteral("(none)"));
    }

    TFileKit kit;
    TestDir dir;
    // Built from dir, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    QString session = dir.File(QStringLiteral("job.ulx"));
};

TEST_F(FileDestOptionsTest, TheFactoryMakesTheFileAndFolderPartsOfTheSpecialNamesWithTheTypesExport)
{
    auto dest = kit.Factory.NewDestOptions(QStringLiteral("Csv"));
    // The pointer is borrowed from dest, which keeps the ownership and must outlive it.
    auto* file = TRttiUtil::CheckedCast<TFileDestOptions>(dest.get());
    EXPECT_EQ(file->DestType, QStringLiteral("Csv"));
    // The test factory registers its csv classes under "Txt" alone, so finding one here shows that
    // "Csv" falls back to the parts of "Txt".
    EXPECT_EQ(file->ExportOptions->ClassName(), QStringLiteral("TTestCsvExportOptions"));
    EXPECT_EQ(file->DateFormatMatcher->ClassName(), QStringLiteral("TFileDateFormatMatcher"));

    auto contain = kit.Factory.NewDestSetContainOptions(QStringLiteral("Tsv"));
    auto* folder = TRttiUtil::CheckedCast<TFolderContainOptions>(contain.get());
    EXPECT_EQ(folder->ExportOptions->ClassName(), QStringLiteral("TTestCsvExportOptions"));

    auto package = kit.Factory.NewDestUIPackage(QStringLiteral("Txt"));
    EXPECT_EQ(TRttiUtil::CheckedCast<TFileDestUIPackage>(package.get())->ExportPackage->ClassName(),
              QStringLiteral("TTestCsvExportUIPackage"));
    EXPECT_EQ(kit.Factory.NewDestSetContainUIPackage(QStringLiteral("Csv"))->ClassName(),
              QStringLiteral("TFolderContainUIPackage"));
    auto controller = kit.Factory.NewDestController(QStringLiteral("Csv"));
    EXPECT_EQ(TRttiUtil::CheckedCast<TFileDestController>(controller.get())->ExportController->ClassName(),
              QStringLiteral("TTestCsvExportController"));
    EXPECT_EQ(kit.Factory.NewDestSetContainController(QStringLiteral("Csv"))->ClassName(),
              QStringLiteral("TFolderContainController"));
    // The table parts of the same factory are made by name as before.
    EXPECT_EQ(kit.Factory.NewDestOptions(QStringLiteral("Table"))->ClassName(), QStringLiteral("TTestDestOptions"));
    // "Table" has no file export part registered. The lookup raises instead of returning null, and
    // its text ends with the pair it searched for.
    EXPECT_EQ(ErrorOf([&] { kit.Factory.NewFileExportOptions(QStringLiteral("Table")); }),
              QStringLiteral("TConvertSessionObjectFactory.GetDestTypeClass Result Empty Error "
                             "DestType/ClassType: Table/FileExportOptions"));
}

TEST_F(FileDestOptionsTest, AnOlderSessionLoadsItsDataFileAndUnicodeFlagAndSavesTheNewKeys)
{
    // Just the type name is passed in; the matching export options come from the factory that the
    // kit has put in place.
    TFileDestOptions dest(QStringLiteral("Csv"));
    // DataFile and UseUnicode are the older keys. In Fields a bar parts the entries and semicolons
    // part the four places of each: the name first, the date format third and the NULLIF text
    // fourth. The name A;B holds a separator itself, so it stands in double quotes.
    dest.LoadFromFile(Session("[Unload]\r\nDataFile=/out/orders.csv\r\nUseUnicode=1\r\nCsvHeader=0\r\n"
                              "Fields=ID;;;|DATE1;;yyyy-mm-dd;NULL|\"A;B\";;;-\r\n"),
                      QStringLiteral("Unload"));
    EXPECT_EQ(dest.GetDestFile(), QStringLiteral("/out/orders.csv"));
    EXPECT_EQ(dest.DestFileOptions->Encoding, QStringLiteral("Unicode"));
    // The export part has its own FileName, and loading must fill it along with the destination's
    // file.
    EXPECT_EQ(dest.ExportOptions->FileName, QStringLiteral("/out/orders.csv"));
    EXPECT_FALSE(TRttiUtil::CheckedCast<TTestCsvExportOptions>(dest.ExportOptions.get())->WriteHeader);
    EXPECT_EQ(dest.FieldNames.Items(), (QStringList{"ID", "DATE1", "A;B"}));
    EXPECT_EQ(dest.GetDateFormat(1), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(dest.GetNullIf(1), QStringLiteral("NULL"));
    EXPECT_EQ(dest.GetNullIf(2), QStringLiteral("-"));
    EXPECT_EQ(dest.GetDestDesc(), QStringLiteral("File: /out/orders.csv (csv)"));
    EXPECT_EQ(dest.GetItemName(), QStringLiteral("orders.csv"));

    // Saving goes to the file that was just loaded, now under DestFile and Encoding. Fields must
    // come out exactly as it was read, with quotes around A;B and none around the plain names.
    dest.SaveToFile(session, QStringLiteral("Unload"));
    EXPECT_EQ(Key(QStringLiteral("DestFile")), QStringLiteral("/out/orders.csv"));
    EXPECT_EQ(Key(QStringLiteral("Encoding")), QStringLiteral("Unicode"));
    EXPECT_EQ(Key(QStringLiteral("Fields")), QStringLiteral("ID;;;|DATE1;;yyyy-mm-dd;NULL|\"A;B\";;;-"));
    TFileDestOptions again(QStringLiteral("Csv"));
    again.LoadFromFile(session, QStringLiteral("Unload"));
    EXPECT_TRUE(again.IsSame(dest));
    // One differing setting is enough to break equality, here the encoding alone.
    again.DestFileOptions->Encoding = QStringLiteral("UTF-8");
    EXPECT_FALSE(again.IsSame(dest));

    // Without any key the encoding is that of the flag's default.
    TFileDestOptions plain(QStringLiteral("Csv"));
    plain.LoadFromFile(Session("[Unload]\r\nDestFile=/out/a.csv\r\n"), QStringLiteral("Unload"));
    EXPECT_EQ(plain.DestFileOptions->Encoding, QStringLiteral("ANSI"));
    // A session without a Fields key is valid and simply has no fields.
    EXPECT_EQ(plain.GetFieldCount(), 0);

    // DATE1;yyyy has two places instead of four, so the load must raise rather than take the entry
    // with gaps.
    EXPECT_EQ(ErrorOf([&] {
                  plain.LoadFromFile(Session("[Unload]\r\nFields=ID;;;|DATE1;yyyy\r\n"), QStringLiteral("Unload"));
              }),
              QStringLiteral("TFileDestOptions.LoadFromFile, Parse Fields Error."));
}

TEST_F(FileDestOptionsTest, AFieldListThatBeginsAndEndsWithAQuoteReadsBackAsWritten)
{
    // Names and NULLIF texts that are quoted themselves: the list begins
    // and ends with a double quote, which the reader takes off one pair of.
    const struct {
        // In the second case the opening quote belongs to the first name and the closing one to
        // the last NULLIF text, so the two are not a pair around the list. The third case uses
        // single quotes, and the last one has none.
        QStringList names;
        QStringList nullIfs;
    } cases[] = {
        {{"\"Q\""}, {"\"N\""}},
        {{"\"ID\"", "NAME"}, {"", "\"-\""}},
        {{"'A'"}, {""}},
        {{"ID", "NAME"}, {"", ""}},
    };
    for (const auto& c : cases) {
        TFileDestOptions dest(QStringLiteral("Csv"));
        for (int i = 0; i < c.names.size(); ++i)
            dest.AddField({c.names[i], QString(), c.nullIfs[i]});
        // Each case starts without the file of the one before. The last case's file is left in
        // place, because the check after the loop reads it; the plain list therefore has to stay
        // last in the table.
        QFile::remove(session);
        dest.SaveToFile(session, QStringLiteral("Unload"));
        TFileDestOptions loaded(QStringLiteral("Csv"));
        loaded.LoadFromFile(session, QStringLiteral("Unload"));
        EXPECT_EQ(loaded.FieldNames.Items(), c.names) << c.names.join(u',').toStdString();
        for (int i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(loaded.GetNullIf(i), c.nullIfs[i]) << c.names.join(u',').toStdString();
        // The qualified name bypasses virtual dispatch, so just the comparison of the base class
        // runs.
        EXPECT_TRUE(loaded.TDestOptions::IsSame(dest)) << c.names.join(u',').toStdString();
    }
    // A plain list is written as it always was.
    EXPECT_TRUE(ReadFileBytes(session).contains("\r\nFields=ID;;;|NAME;;;\r\n"));
}

TEST_F(FileDestOptionsTest, AFolderNamesEachItemsFileAfterItsCleanedNameWithTheFoldersSettings)
{
    TFolderContainOptions folder(QStringLiteral("Csv"));
    // Before anything is loaded, the folder defaults to export_tables in the user's documents
    // folder.
    EXPECT_EQ(folder.FolderOptions->DestFolder, QDir(GetDocumentsDir()).filePath(QStringLiteral("export_tables")));
    // These are again the older keys, DataFolder and UseUnicode. A flag of -1 counts as set, just
    // as 1 does in the file test above.
    folder.LoadFromFile(Session("[Unload]\r\nDataFolder=/out/tables\r\nUseUnicode=-1\r\nCsvHeader=0\r\n"),
                        QStringLiteral("Unload"));
    EXPECT_EQ(folder.GetSetName(), QStringLiteral("/out/tables"));
    EXPECT_EQ(folder.FolderOptions->Encoding, QStringLiteral("Unicode"));

    // The slash would start a subfolder, so cleaning turns it into an underscore: sales/2020\q1
    // becomes sales_2020\q1.
    const QString cleaned = folder.CleanItemName(QStringLiteral("sales/2020\\q1"));
    EXPECT_EQ(cleaned, QStringLiteral("sales_2020\\q1")) << "a backslash is a plain character of a file name";
    TFileDestOptions item(QStringLiteral("Csv"));
    // Hands the folder's settings to the item and builds its path from the folder, the cleaned
    // name and the export's extension: /out/tables, sales_2020\q1 and csv.
    folder.ConfigItem(item, cleaned);
    EXPECT_EQ(item.GetDestFile(), QStringLiteral("/out/tables/sales_2020\\q1.csv"));
    EXPECT_EQ(item.DestFileOptions->Encoding, QStringLiteral("Unicode"));
    auto& itemExport = *TRttiUtil::CheckedCast<TTestCsvExportOptions>(item.ExportOptions.get());
    // New export options start with WriteHeader true, so false can only have come from the
    // folder's CsvHeader=0.
    EXPECT_FALSE(itemExport.WriteHeader);
    // SetItemName appends to this list, so a single entry also shows that the export was told the
    // name just once.
    EXPECT_EQ(itemExport.ItemNames, QStringList{cleaned});

    folder.SaveToFile(session, QStringLiteral("Unload"));
    EXPECT_EQ(Key(QStringLiteral("DestFolder")), QStringLiteral("/out/tables"));
    EXPECT_EQ(Key(QStringLiteral("Encoding")), QStringLiteral("Unicode"));
    // This key is written by the export options, into the same section as the folder's own keys.
    EXPECT_EQ(Key(QStringLiteral("CsvHeader")), QStringLiteral("0"));
}

TEST(FileDateFormatMatcher, EveryFieldTakesDatesAndOnlyFormatsAFileCanStateAreGiven)
{
    TTableStruct table;
    TFileDateFormatMatcher matcher(table);
    EXPECT_TRUE(matcher.CanMatch());
    EXPECT_TRUE(matcher.IsDateField(QStringLiteral("ANY")));
    // Column 0 holds a full date and time. The others hold a year with a month, a bare number, a
    // word and an empty text, none of which may be taken for a date format.
    const TSampleRows rows = {{"2020-01-31 10:11:12", "202001", "43831", "text", ""}};
    // The format comes back in the database's notation, so the expected text goes through the same
    // parser.
    EXPECT_EQ(matcher.GetDateFormat(QStringLiteral("A"), 0, rows),
              table.DateFormatParser().ToDBFormat(QStringLiteral("yyyy-mm-dd hh24:mi:ss")));
    // Column 7 lies beyond the five values of the row and must give an empty format, not a
    // failure.
    for (int column : {1, 2, 3, 4, 7})
        EXPECT_EQ(matcher.DetectDateFormat(column, rows), QString()) << column;
}

// Copies of memory tables through the file and folder destinations with
// the csv export, run by the executor as the command line runs them.
class FileCopyTest : public ::testing::Test {
protected:
    std::unique_ptr<TConvertSession> NewSession(const char* convertType)
    {
        return kit.Factory.NewConvertSession(
            TConvertTypeOptions::CreateFromConvertType(QString::fromLatin1(convertType)));
    }
    void AddTables(TConvertSession& session)
    {
        // The values are picked for the writer: a quote to be doubled, a line break to be replaced
        // and a letter outside ASCII to show the encoding. The name A/B cannot be a file name
        // until it is cleaned.
        auto& source = *TRttiUtil::CheckedCast<TTestSourceOptions>(session.SourceSet().SourceOptions.get());
        source.AddTable(QStringLiteral("ORDERS"), {"ID", "NAME"},
                        {{"1", "Ann"}, {"2", "O\"Neil"}, {"3", QStringLiteral(u"Zoë\r\nline")}});
        source.AddTable(QStringLiteral("A/B"), {"X"}, {{"x1"}});
    }
    // Runs the session to its end and returns the executor's result. The log goes to run.log,
    // which the callers print when a run fails. The executor is given plain pointers, so the
    // outputer is declared first and is destroyed after it.
    bool Run(TConvertSession& session)
    {
        TLogConvertOutputer outputer;
        outputer.SetLogFile(dir.File(QStringLiteral("run.log")));
        TConvertSessionExecutor executor;
        executor.SetSession(&session);
        executor.SetOutputer(&outputer);
        return executor.Execute();
    }

    TFileKit kit;
    TestDir dir;
};

TEST_F(FileCopyTest, AnItemIsWrittenToItsFileInItsEncodingWithTheExportsHeader)
{
    auto session = NewSession("TableToCsv");
    AddTables(*session);
    auto& dest = *TRttiUtil::CheckedCast<TFileDestOptions>(session->DestOptions());
    // The test does not create the folder "out"; the run has to do that.
    dest.DestFileOptions->DestFile = dir.File(QStringLiteral("out/orders.csv"));
    dest.DestFileOptions->Encoding = QStringLiteral("UTF-8 + BOM");

    ASSERT_TRUE(Run(*session)) << ReadFileBytes(dir.File(QStringLiteral("run.log"))).toStdString();
    // The file starts with the UTF-8 mark, then the header. The quote in O"Neil is doubled, the
    // line break after Zoë becomes one space, and ë takes the two bytes C3 AB.
    EXPECT_EQ(ReadFileBytes(dest.GetDestFile()), QByteArray("\xEF\xBB\xBF"
                                                            "\"ID\",\"NAME\"\r\n"
                                                            "\"1\",\"Ann\"\r\n"
                                                            "\"2\",\"O\"\"Neil\"\r\n"
                                                            "\"3\",\"Zo\xC3\xAB line\"\r\n"));
}

TEST_F(FileCopyTest, AFolderReceivesOneFilePerItemNamedAfterItsCleanedDestination)
{
    auto session = NewSession("TableSetToCsvSet");
    AddTables(*session);
    auto& sourceSet = *TRttiUtil::CheckedCast<TNItemSourceSetOptions>(&session->SourceSet());
    TRttiUtil::CheckedCast<TTestChoiceOptions>(sourceSet.ChoiceOptions.get())->Chosen = {"ORDERS", "A/B"};
    auto& destSet = *TRttiUtil::CheckedCast<TNItemDestSetOptions>(&session->DestSet());
    auto& folder = *TRttiUtil::CheckedCast<TFolderContainOptions>(destSet.ContainOptions.get());
    folder.FolderOptions->DestFolder = dir.File(QStringLiteral("tables"));
    folder.FolderOptions->Encoding = QStringLiteral("Unicode");
    TRttiUtil::CheckedCast<TTestCsvExportOptions>(folder.ExportOptions.get())->WriteHeader = false;
    auto& map = *TRttiUtil::CheckedCast<TNToNItemMapOptions>(&session->ItemMap());
    // "orders" is used as the file name as it stands. "To Be Created" is a placeholder, for which
    // the name is made from the source item: A/B gives A_B_COPY.
    map.Items = {{true, "ORDERS", "orders"}, {true, "A/B", "To Be Created"}};

    ASSERT_TRUE(Run(*session)) << ReadFileBytes(dir.File(QStringLiteral("run.log"))).toStdString();
    // Comparing the whole listing also shows that no further file was left in the folder.
    EXPECT_EQ(QDir(dir.File(QStringLiteral("tables"))).entryList(QDir::Files),
              (QStringList{"A_B_COPY.csv", "orders.csv"}));
    // utf16() gives code units in the byte order of the host, so the FF FE mark fits a
    // little-endian machine. The size is doubled because each unit takes two bytes.
    const auto utf16 = [](const QString& text) {
        return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    EXPECT_EQ(ReadFileBytes(dir.File(QStringLiteral("tables/orders.csv"))),
              utf16(QStringLiteral(u"\"1\",\"Ann\"\r\n\"2\",\"O\"\"Neil\"\r\n\"3\",\"Zoë line\"\r\n")));
    // With the header switched off on the folder's export, the single row is all that follows the
    // mark.
    EXPECT_EQ(ReadFileBytes(dir.File(QStringLiteral("tables/A_B_COPY.csv"))), utf16(QStringLiteral("\"x1\"\r\n")));
}

} // namespace
