/*
 * Tests the option classes of a conversion session: how they are saved and compared, and how they
 * prepare reading and writing. Source and destination options are exercised through small
 * subclasses over in-memory readers and writers, which count calls and expose what the base
 * classes create. A source first loads column names and samples, then PrepareConvert settles the
 * selection and picks the reader for the run. A destination collects its fields first, since its
 * writer is made from the field names known at that moment. The session cases write to a temporary
 * file and load into a second object, so nothing can survive in memory by accident.
 */
#include "conversion/io/UPartColumnDataReader.h"
#include "conversion/session/UConvertMiscOptions.h"
#include "conversion/session/UConvertRowsSelectOptions.h"
#include "conversion/session/UDateFormatMatcher.h"
#include "conversion/session/UDestOptions.h"
#include "conversion/session/UItemMapOptions.h"
#include "conversion/session/USourceSetOptions.h"
#include "core/formats/UDateFormatParser.h"
#include "core/settings/UIniFile.h"
#include "core/text/UStringList.h"
#include "database/dictionary/UTableStruct.h"
#include "platform/Exception.h"

#include "MemoryDataReader.h"
#include "MemoryDataWriter.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {

const QString Section = QStringLiteral("Load");

// A source over a table held in memory, as a table source is over its table.
class TMemorySourceOptions : public TSourceOptions {
    LVX_CLASS(TMemorySourceOptions)
public:
    TMemorySourceOptions(QStringList columns, QList<QStringList> rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows))
    {
    }

    // Copied to the reader when it is made, so a test has to set it before the first use of the
    // reader.
    bool RowCountKnown = true;
    // Counts how often the reader was configured.
    int ConfigCount = 0;
    // Points to the reader made last without owning it. It is null until NewDataReader has run.
    TMemoryDataReader* Memory = nullptr;

    std::unique_ptr<TDataReader> NewDataReader() override
    {
        auto reader = std::make_unique<TMemoryDataReader>(m_columns, m_rows);
        reader->RowCountKnown = RowCountKnown;
        // Taken before the return, which hands ownership of the reader to the caller.
        Memory = reader.get();
        return reader;
    }
    void ConfigDataReader() override { ++ConfigCount; }
    QString GetSourceDesc() const override { return QStringLiteral("DB: SRC, Table: ORDERS"); }
    QString GetItemName() const override { return QStringLiteral("ORDERS"); }
    void SetItemName(const QString&) override {}
    void SetParam(const QString&, const QString&) override {}
    QString GetParam(const QString&) const override { return QString(); }

private:
    QStringList m_columns;
    QList<QStringList> m_rows;
};

// Cells read "row.column", with rows counted from 1 and columns from 0, so "1.2" is the third
// column of the first row.
QList<QStringList> NumberedRows(int count, int columns = 1)
{
    return TMemoryDataReader::NumberedRows(count, columns);
}

// The three columns let a test select some, all or a reordered set of them.
TMemorySourceOptions ThreeColumns(int rows = 2)
{
    return TMemorySourceOptions({"A", "B", "C"}, NumberedRows(rows, 3));
}

QStringList Entries(const TStringList& list)
{
    return list.Items();
}

// ---------------------------------------------------------------- session keys

TEST(OptionSessionKeysTest, ColumnsAreStoredOneBasedAndReadBackZeroBased)
{
    TestDir dir;
    const QString file = dir.File(QStringLiteral("s.uld"));
    TMemorySourceOptions saved = ThreeColumns();
    saved.SelectColumn(0);
    saved.SelectColumn(2);
    saved.SaveToFile(file, Section);
    // Columns 0 and 2 are written as 1 and 3, joined by a bar.
    EXPECT_TRUE(ReadFileBytes(file).contains("Columns=1|3"));

    TMemorySourceOptions loaded = ThreeColumns();
    loaded.LoadFromFile(file, Section);
    EXPECT_EQ(Entries(loaded.SelectedColumns), (QStringList{"0", "2"}));
    EXPECT_TRUE(loaded.IsSame(saved));
}

TEST(OptionSessionKeysTest, AnEmptyOrMissingColumnsKeyKeepsTheSelection)
{
    TestDir dir;
    const QString file = dir.File(QStringLiteral("s.uld"));
    // Nothing is selected, so the key is written with an empty value.
    TMemorySourceOptions empty = ThreeColumns();
    empty.SaveToFile(file, Section);
    // Either line ending is accepted.
    EXPECT_TRUE(ReadFileBytes(file).contains("Columns=\r\n") || ReadFileBytes(file).contains("Columns=\n"));

    TMemorySourceOptions loaded = ThreeColumns();
    loaded.SelectColumn(1);
    // The empty value does not clear the selection of column 1.
    loaded.LoadFromFile(file, Section);
    EXPECT_EQ(Entries(loaded.SelectedColumns), QStringList{"1"});
    // A file that does not exist leaves the selection alone too, and raises no error.
    loaded.LoadFromFile(dir.File(QStringLiteral("missing.uld")), Section);
    EXPECT_EQ(Entries(loaded.SelectedColumns), QStringList{"1"});
}

TEST(OptionSessionKeysTest, MiscAndRowsSelectionRoundTripInTheirKeyOrder)
{
    TestDir dir;
    const QString file = dir.File(QStringLiteral("s.uld"));
    {
        // A key that is there beforehand shows that saving appends to the section and keeps what
        // it holds. The block ends this TIniFile before the options open the same file.
        TIniFile ini(file);
        ini.WriteString(Section, QStringLiteral("ConvertType"), QStringLiteral("TableToTable"));
    }
    TConvertMiscOptions misc;
    misc.ErrorsToAllow = 7;
    misc.LogFile = QStringLiteral("/var/log/run #yyyy#.log");
    // The blanks and # signs have to come back unchanged.
    misc.SaveToFile(file, Section);
    TConvertRowsSelectOptions rows;
    rows.LoadRowsType = QStringLiteral("Part");
    rows.LoadRows = 20;
    rows.SkipRows = 10;
    rows.SaveToFile(file, Section);

    TStringList keys;
    TIniFile(file).ReadSection(Section, keys);
    // Both classes write to one section, each after the keys already there, so the order follows
    // the order of the SaveToFile calls.
    EXPECT_EQ(Entries(keys),
              (QStringList{"ConvertType", "ErrorsToAllow", "LogFile", "LoadRowsType", "LoadRows", "SkipRows"}));

    TConvertMiscOptions miscBack;
    miscBack.LoadFromFile(file, Section);
    EXPECT_EQ(miscBack.ErrorsToAllow, 7);
    EXPECT_EQ(miscBack.LogFile, misc.LogFile);
    EXPECT_TRUE(miscBack.IsSame(misc));
    TConvertRowsSelectOptions rowsBack;
    rowsBack.LoadFromFile(file, Section);
    EXPECT_TRUE(rowsBack.IsSame(rows));
    EXPECT_TRUE(rowsBack.LoadsPartOfRows());
}

TEST(OptionSessionKeysTest, MissingKeysGiveTheDefaults)
{
    TestDir dir;
    const QString file = dir.File(QStringLiteral("s.uld"));
    // The section exists, but without any key of the two option classes.
    TIniFile(file).WriteString(Section, QStringLiteral("ConvertType"), QStringLiteral("TableToTable"));

    TConvertMiscOptions fresh;
    EXPECT_EQ(fresh.ErrorsToAllow, 0); // a new session: no limit
    TConvertMiscOptions misc;
    misc.LogFile = QStringLiteral("old.log");
    misc.LoadFromFile(file, Section);
    // Loading gives 50 for a missing key, unlike the 0 of a newly made object.
    EXPECT_EQ(misc.ErrorsToAllow, 50);
    // The old name is overwritten with an empty one, not kept.
    EXPECT_EQ(misc.LogFile, QString());

    TConvertRowsSelectOptions rows;
    rows.LoadRowsType = QStringLiteral("part");
    rows.LoadRows = 3;
    rows.LoadFromFile(file, Section);
    // All values set above are replaced by defaults. This differs from the column selection, which
    // a missing key leaves as it was.
    EXPECT_TRUE(rows.IsSame(TConvertRowsSelectOptions()));
    EXPECT_FALSE(rows.LoadsPartOfRows());
}

TEST(OptionSessionKeysTest, IsSameComparesEveryKeyExactly)
{
    // The two cases change one value at a time, so each key is shown to matter by itself.
    TConvertMiscOptions a, b;
    b.LogFile = QStringLiteral("A.log");
    a.LogFile = QStringLiteral("a.log");
    EXPECT_FALSE(a.IsSame(b));
    b.LogFile = a.LogFile;
    b.ErrorsToAllow = 1;
    EXPECT_FALSE(a.IsSame(b));

    TConvertRowsSelectOptions r, s;
    r.LoadRowsType = QStringLiteral("All");
    // Case matters here as well.
    s.LoadRowsType = QStringLiteral("all");
    EXPECT_FALSE(r.IsSame(s));
    EXPECT_THROW(a.IsSame(r), Exception); // another class is a programming error
}

// ---------------------------------------------------------------- source options

TEST(SourceOptionsTest, StartsAsAOneToOneSourceWithItsReaderReady)
{
    TMemorySourceOptions options = ThreeColumns();
    EXPECT_EQ(options.SetType, QStringLiteral("SetType1To1"));
    // Reader() gives out the very object that NewDataReader made, with no wrapper around it.
    EXPECT_EQ(&options.Reader(), options.Memory);
    EXPECT_EQ(options.TableStruct().ClassName(), QStringLiteral("TTableStruct"));
    EXPECT_EQ(options.GetDescription(),
              QStringLiteral("DataConvertModel class TMemorySourceOptions\r\nSource:DB: SRC, Table: ORDERS"));
}

TEST(SourceOptionsTest, AfterLoadReadsColumnNamesAndAtMostTenSampleRows)
{
    struct Case {
        int rows;
        bool countKnown;
        int samples;
    };
    // 25 rows are cut to ten samples, and a source that cannot tell its row count gives none, even
    // though five rows are there.
    for (const Case& c : {Case{3, true, 3}, Case{25, true, 10}, Case{0, true, 0}, Case{5, false, 0}}) {
        TMemorySourceOptions options({"A", "B"}, NumberedRows(c.rows, 2));
        options.RowCountKnown = c.countKnown;
        options.AfterLoad();
        EXPECT_EQ(Entries(options.ColumnNames), (QStringList{"A", "B"}));
        ASSERT_EQ(options.SampleRows.size(), c.samples) << c.rows;
        if (c.samples > 0) {
            // The last sample carries its own row number, so ten samples end with "10.0" and
            // "10.1". This shows that they are the first rows, in order.
            EXPECT_EQ(options.SampleRows.last(),
                      (QStringList{QStringLiteral("%1.0").arg(c.samples), QStringLiteral("%1.1").arg(c.samples)}));
        }
        // The samples are taken in one go, and the reader is left closed for the run.
        EXPECT_FALSE(options.Memory->IsOpen);
    }
}

TEST(SourceOptionsTest, AReadErrorDuringAfterLoadPassesOnAndClosesTheReader)
{
    TMemorySourceOptions options = ThreeColumns(3);
    // Makes the reader exist, because Memory is still null before this call.
    options.Reader();
    // The second row fails in its second column, in the middle of sampling.
    options.Memory->FailRead(2, 1, QStringLiteral("bad value"));
    try {
        options.AfterLoad();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("bad value"));
    }
    EXPECT_FALSE(options.Memory->IsOpen);
    // Closed exactly once, on the way out with the error.
    EXPECT_EQ(options.Memory->CloseCount, 1);
}

TEST(SourceOptionsTest, PrepareConvertDropsASelectionThatIsNotOfTheSource)
{
    // 1|2|7 of a saved session, a negative number and an entry that is
    // no number: each drops the whole selection, so all columns are read.
    for (const QStringList& selection : {QStringList{"0", "1", "6"}, QStringList{"-1", "0"}, QStringList{"x"}}) {
        // With two columns only 0 and 1 are valid, so the 6 in the first selection discards the
        // valid 0 and 1 with it.
        TMemorySourceOptions options({"A", "B"}, NumberedRows(2, 2));
        for (const QString& entry : selection)
            options.SelectedColumns.Add(entry);
        options.PrepareConvert();
        EXPECT_EQ(Entries(options.SelectedColumns), (QStringList{"0", "1"})) << selection.join(u',').toStdString();
        // All columns are read, so no column selection is put around the source's reader.
        EXPECT_EQ(options.DataReader(), &options.Reader());
        EXPECT_EQ(options.ConfigCount, 2); // for the sample, then for the run
    }
}

TEST(SourceOptionsTest, APartialSelectionReadsThroughAColumnSelection)
{
    TMemorySourceOptions options = ThreeColumns();
    // Chosen out of order on purpose: the field names and the reader both follow the order of
    // selection, not that of the source.
    options.SelectColumn(2);
    options.SelectColumn(0);
    options.PrepareConvert();
    EXPECT_EQ(Entries(options.TableStruct().FieldNames), (QStringList{"C", "A"}));

    TDataReader* reader = options.DataReader();
    // An assertion, since the checks below concern the wrapping reader.
    ASSERT_NE(reader, &options.Reader());
    EXPECT_EQ(reader->ClassName(), QStringLiteral("TPartColumnDataReader"));
    reader->Open();
    EXPECT_EQ(reader->GetColumnCount(), 2);
    EXPECT_EQ(reader->GetColumnName(0), QStringLiteral("C"));
    // Column 0 of the selection is column 2 of the source, hence "1.2" in the first row.
    EXPECT_EQ(reader->GetValue(0), QStringLiteral("1.2"));
    reader->Close();
}

TEST(SourceOptionsTest, AllColumnsInAnotherOrderReadTheSourceItself)
{
    TMemorySourceOptions options = ThreeColumns();
    // Every column is selected, only in reverse.
    for (int column : {2, 1, 0})
        options.SelectColumn(column);
    options.PrepareConvert();
    // Being complete decides the choice of reader; the order of the selection shows in the field
    // names only.
    EXPECT_EQ(options.DataReader(), &options.Reader());
    EXPECT_EQ(Entries(options.TableStruct().FieldNames), (QStringList{"C", "B", "A"}));
}

TEST(SourceOptionsTest, SelectionHelpers)
{
    TMemorySourceOptions options = ThreeColumns();
    // Loads the column names that the selection helpers are checked against.
    options.AfterLoad();
    options.SelectAllColumns();
    EXPECT_EQ(Entries(options.SelectedColumns), (QStringList{"0", "1", "2"}));
    options.ClearSelectedColumns();
    options.SelectColumn(2);
    // There is no column 5, but the selection takes the number as it is.
    options.SelectColumn(5);
    options.SelectColumn(1);
    EXPECT_TRUE(options.IsColumnSelected(1));
    EXPECT_FALSE(options.IsColumnSelected(0));
    // The result is a place in the selection 2, 5, 1, not a column number.
    EXPECT_EQ(options.IndexOfSelectedColumn(1), 2);
    EXPECT_EQ(options.IndexOfSelectedColumn(0), -1);
    // The 5 has no name and is left out, so this list can be shorter than the selection.
    EXPECT_EQ(Entries(options.GetSelectedColumnNames()), (QStringList{"C", "B"}));
    options.ClearSamples();
    // Clearing the samples forgets the column names as well.
    EXPECT_EQ(options.OriginColumnCount(), 0);
    EXPECT_TRUE(options.SampleRows.isEmpty());
}

// ---------------------------------------------------------------- destination options

// Takes every field whose name starts with "D" for a date field.
class TLetterDateMatcher : public TDateFormatMatcher {
    LVX_CLASS(TLetterDateMatcher)
public:
    bool CanMatch() override { return true; }
    bool IsDateField(const QString& name) override { return name.startsWith(u'D'); }
};

// A destination over the in-memory writer that counts its initialisations and the writers it
// makes.
class TMemoryDestOptions : public TDestOptions {
    LVX_CLASS(TMemoryDestOptions)
public:
    TLetterDateMatcher Matcher;
    int InitCount = 0;
    int WritersMade = 0;

    void InitDest() override
    {
        ++InitCount;
        // The base class gets a pointer to a member of this object, so the matcher lives as long
        // as the options do.
        DateFormatMatcher = &Matcher;
    }
    void NewDataWriter() override
    {
        ++WritersMade;
        // The writer gets the field names as they are now; fields added later would not reach it.
        // The options take over its ownership.
        SetDataWriter(std::make_unique<TMemoryDataWriter>(FieldNames.Items()));
    }
    void SaveToFile(const QString&, const QString&) override {}
    void LoadFromFile(const QString&, const QString&) override {}
    QString GetDestDesc() const override { return QStringLiteral("DB: DST, Table: ORDERS"); }
    QString GetItemName() const override { return QStringLiteral("ORDERS"); }
    void FillAutoDetectFields() override {}
};

TEST(DestOptionsTest, AddFieldKeepsDateFormatsOfDateFieldsNullIfsAndMarks)
{
    TMemoryDestOptions options;
    // The matcher does not take ID for a date field, so this date format is dropped.
    options.AddField({QStringLiteral("ID"), QStringLiteral("yyyy-mm-dd"), QStringLiteral("-"), true});
    options.AddField({QStringLiteral("DAY"), QStringLiteral("dd.mm.yyyy"), QString(), false});
    // A field from a file keeps its format although NAME is no date field to the matcher.
    options.AddFieldFromFile({QStringLiteral("NAME"), QStringLiteral("mm/dd/yyyy"), QStringLiteral("N/A"), false});
    // Three fields were added, but the destination was initialised once.
    EXPECT_EQ(options.InitCount, 1);

    EXPECT_EQ(Entries(options.FieldNames), (QStringList{"ID", "DAY", "NAME"}));
    // Formats are kept by field name, and ID has no entry at all.
    EXPECT_EQ(Entries(options.DateFormats), (QStringList{"DAY=dd.mm.yyyy", "NAME=mm/dd/yyyy"}));
    EXPECT_EQ(options.GetDateFormat(0), QString());
    EXPECT_EQ(options.GetDateFormat(1), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(options.GetNullIf(0), QStringLiteral("-"));
    EXPECT_EQ(options.GetNullIf(2), QStringLiteral("N/A"));
    EXPECT_TRUE(options.IsFieldMarked(0));
    EXPECT_FALSE(options.IsFieldMarked(1));
    // A field map may ask beyond the destination's fields.
    EXPECT_EQ(options.GetFieldName(3), QString());
    EXPECT_EQ(options.GetDateFormat(3), QString());
    // Names that differ in case only are two columns, each with its own format.
    options.AddFieldFromFile({QStringLiteral("d"), QStringLiteral("yyyy-mm-dd"), QString(), false});
    options.AddFieldFromFile({QStringLiteral("D"), QStringLiteral("yyyy-mm-dd hh24:mi:ss"), QString(), false});
    // Fields 3 and 4 are "d" and "D". A lookup without regard to case would give both the same
    // format.
    EXPECT_EQ(options.GetDateFormat(3), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(options.GetDateFormat(4), QStringLiteral("yyyy-mm-dd hh24:mi:ss"));
    // A negative index gives false instead of an error.
    EXPECT_FALSE(options.IsFieldMarked(-1));

    options.ClearFields();
    EXPECT_EQ(options.GetFieldCount(), 0);
    // The lists that go with the fields are emptied too, so a field added later under an old name
    // does not inherit its settings.
    EXPECT_TRUE(options.DateFormats.IsEmpty());
    EXPECT_TRUE(options.NullIfs.IsEmpty());
    EXPECT_TRUE(options.MarkedFields.IsEmpty());
}

TEST(DestOptionsTest, ANullIfOnOneFieldMakesTwoDestinationsDiffer)
{
    TMemoryDestOptions a, b;
    // Both get the same fields, so the null-if set below is the only difference.
    for (TMemoryDestOptions* o : {&a, &b}) {
        o->AddField({QStringLiteral("ID"), QString(), QString(), false});
        o->AddField({QStringLiteral("DAY"), QStringLiteral("auto detect"), QString(), false});
    }
    EXPECT_TRUE(a.IsSame(b));
    b.NullIfs.SetValue(QStringLiteral("ID"), QStringLiteral("0"));
    EXPECT_FALSE(a.IsSame(b));
}

TEST(DestOptionsTest, EveryPreparedItemGetsAFreshWriter)
{
    TMemoryDestOptions options;
    options.AddField({QStringLiteral("ID"), QString(), QString(), false});
    // No writer exists until the first PrepareConvert.
    EXPECT_EQ(options.DataWriter(), nullptr);
    options.PrepareConvert();
    TDataWriter* first = options.DataWriter();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWriteColumnCount(), 1);
    options.PrepareConvert();
    // The count is what proves a second writer, as a new object could be given the address of the
    // old one.
    EXPECT_EQ(options.WritersMade, 2);
    options.FreeDataWriter();
    EXPECT_EQ(options.DataWriter(), nullptr);
}

// ---------------------------------------------------------------- date format matcher

class TParserDateMatcher : public TDateFormatMatcher {
    LVX_CLASS(TParserDateMatcher)
public:
    bool CanMatch() override { return true; }
    bool IsDateField(const QString& name) override { return name == u"DAY"; }
};

TEST(DateFormatMatcherTest, DetectsOnlyForDateFieldsWhenItCanMatchAndHasAParser)
{
    const auto parser = TDateFormatParser::New();
    // 03/04/2024 can be read day first or month first; 13/04/2024 only day first, as there is no
    // month 13.
    const TSampleRows rows{{QStringLiteral("1"), QStringLiteral("03/04/2024")},
                           {QStringLiteral("2"), QStringLiteral("13/04/2024")}};

    TDateFormatMatcher base;
    // The matcher gets a plain pointer while the test keeps ownership, so the parser has to
    // outlive its use here.
    base.DateFormatParser = parser.get();
    EXPECT_EQ(base.GetDateFormat(QStringLiteral("DAY"), 1, rows), QString()); // the base matches nothing

    TParserDateMatcher matcher;
    EXPECT_EQ(matcher.GetDateFormat(QStringLiteral("DAY"), 1, rows), QString()); // no parser
    EXPECT_TRUE(matcher.GetDateFormatList().isEmpty());

    matcher.DateFormatParser = parser.get();
    // The parser is set now, but ID is no date field.
    EXPECT_EQ(matcher.GetDateFormat(QStringLiteral("ID"), 0, rows), QString());
    // The matcher passes the samples and the column number on and returns what the parser detects.
    EXPECT_EQ(matcher.GetDateFormat(QStringLiteral("DAY"), 1, rows), parser->DetectColumnDBFormat(rows, 1));
    EXPECT_EQ(matcher.GetDateFormatList(), parser->FormatNames());
    EXPECT_EQ(matcher.GetDateFormatList().first(), QStringLiteral("Auto Detect"));
}

// ---------------------------------------------------------------- sets and item map

class TOneItemSourceSet : public TSourceSetOptions {
    LVX_CLASS(TOneItemSourceSet)
public:
    using TSourceSetOptions::TSourceSetOptions;
    void SaveToFile(const QString&, const QString&) override {}
    void LoadFromFile(const QString&, const QString&) override {}
    bool IsSame(const TDataConvertModel&) const override { return true; }
    void SelectItem(int) override {}
    int GetItemCount() override { return 3; }
    // Reads through SourceOptions, which has to be set before this is called.
    QString GetItemName() override { return SourceOptions->GetSourceDesc(); }
};

// Fills in what the base class leaves abstract but not GetItemCount, so the test reaches the count
// of the base class.
class TTestItemMap : public TItemMapOptions {
    LVX_CLASS(TTestItemMap)
public:
    void SaveToFile(const QString&, const QString&) override {}
    void LoadFromFile(const QString&, const QString&) override {}
    bool IsSame(const TDataConvertModel&) const override { return true; }
    void SelectItem(int) override {}
};

TEST(ItemMapOptionsTest, CountsTheItemsOfTheBoundSourceSet)
{
    TOneItemSourceSet set(QStringLiteral("Table"));
    set.SourceOptions = std::make_unique<TMemorySourceOptions>(QStringList{"A"}, QList<QStringList>{});
    EXPECT_EQ(set.ItemType, QStringLiteral("Table"));
    EXPECT_EQ(set.GetItemName(), QStringLiteral("DB: SRC, Table: ORDERS"));

    TTestItemMap map;
    // With no source set bound the count is 0, not an error.
    EXPECT_EQ(map.GetItemCount(), 0);
    map.SetSourceSet(&set);
    // The count now comes from the set, even though its table has no rows.
    EXPECT_EQ(map.GetItemCount(), 3);
}

} // namespace
