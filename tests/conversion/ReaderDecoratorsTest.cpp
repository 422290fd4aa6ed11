/*
 * Checks the readers that wrap another reader: one that only forwards, one that shows chosen
 * columns and one that shows a range of rows. Each test puts a wrapper around an in-memory table
 * and compares what comes out with the inner rows. Wrapper positions count from 1 within the
 * range, so the tests keep them apart from the inner row numbers. Drain reads a wrapper through
 * the call order Open, GetRowCount, GotoIndex, HasNext, Next and Close.
 */
#include "conversion/io/UFilterDataReader.h"
#include "conversion/io/UPartColumnDataReader.h"
#include "conversion/io/UPartColumnDataReaderAdapter.h"
#include "conversion/io/UPartRowDataReader.h"
#include "core/text/UStringList.h"
#include "platform/Exception.h"

#include "MemoryDataReader.h"

#include <gtest/gtest.h>

namespace {

// A one-column table whose values are the row numbers 1..count.
std::unique_ptr<TMemoryDataReader> NumberedRows(int count)
{
    QList<QStringList> rows;
    // Value and inner row index are the same number, so a value read through a wrapper tells which
    // inner row it came from.
    for (int i = 1; i <= count; ++i)
        rows << QStringList{QString::number(i)};
    return std::make_unique<TMemoryDataReader>(QStringList{QStringLiteral("N")}, rows);
}

// What the engine sees: opens, goes to row 1, then reads while rows come,
// noting each row's index and first value, and stops at the reported count
// unless that is -1.
struct Seen {
    // Values and indexes grow together, one entry of each per row read.
    QStringList values;
    QList<int> indexes;
};

Seen Drain(TDataReader& reader)
{
    Seen seen;
    reader.Open();
    const int total = reader.GetRowCount();
    reader.GotoIndex(1);
    while (reader.HasNext()) {
        // A known count ends the loop even if the reader would offer more rows. With -1 the
        // reader's own HasNext has to stop it.
        if (total != -1 && reader.GetRowIndex() > total)
            break;
        seen.values << reader.FilteredValue(0);
        seen.indexes << reader.GetRowIndex();
        reader.Next();
    }
    reader.Close();
    return seen;
}

TEST(FilterDataReaderTest, ForwardsToTheInnerReader)
{
    TMemoryDataReader inner({"A", "B"}, {{"1", "2"}});
    inner.SetHasFieldNames(true);
    inner.BadFileName = QStringLiteral("/tmp/t_bad.csv");
    // The wrapper works on the inner reader itself, so opening and closing it shows in the inner
    // reader's IsOpen.
    TFilterDataReader reader(inner);
    reader.OpenForSample();
    EXPECT_TRUE(inner.IsOpen);
    EXPECT_TRUE(reader.HasFieldNames());
    EXPECT_EQ(reader.GetColumnCount(), 2);
    EXPECT_EQ(reader.GetColumnName(1), QStringLiteral("B"));
    EXPECT_EQ(reader.FilteredValue(1), QStringLiteral("2"));
    EXPECT_EQ(reader.GetBadFileName(), QStringLiteral("/tmp/t_bad.csv"));
    EXPECT_EQ(reader.GetDesc(), QStringLiteral("From Memory"));
    EXPECT_EQ(reader.GetDescription(), QStringLiteral("FilterDataReader class TFilterDataReader\r\n "
                                                      "DataReader class TMemoryDataReader\r\n Desc: From Memory"));
    reader.Close();
    EXPECT_FALSE(inner.IsOpen);
}

TEST(PartColumnDataReaderTest, ShowsTheSelectedColumnsInTheirOrder)
{
    TMemoryDataReader inner({"ID", "NAME", "CITY"}, {{"1", "Ann", "Oslo"}, {"2", QString(), "Rome"}});
    // The selection holds zero-based inner column indexes as text: "2" then "0" makes CITY column
    // 0 and ID column 1.
    const TStringList columns{QStringLiteral("2"), QStringLiteral("0")};
    TPartColumnDataReader reader(inner, columns);
    reader.Open();
    EXPECT_EQ(reader.GetColumnCount(), 2);
    EXPECT_EQ(reader.GetColumnName(0), QStringLiteral("CITY"));
    EXPECT_EQ(reader.GetColumnName(1), QStringLiteral("ID"));
    EXPECT_EQ(reader.FilteredValue(0), QStringLiteral("Oslo"));
    EXPECT_EQ(reader.GetValue(1), QStringLiteral("1"));
    EXPECT_EQ(reader.GetRowCount(), 2);

    // A read failure of the inner column reaches the wrapper's column.
    inner.FailRead(1, 2, QStringLiteral("bad city"));
    EXPECT_THROW(reader.FilteredValue(0), Exception);
    EXPECT_EQ(reader.FilteredValue(1), QStringLiteral("1"));
    // Only two columns are selected, so index 2 is out of range for the wrapper although the inner
    // reader has such a column.
    EXPECT_THROW(reader.GetValue(2), Exception);

    // Text that is no number is accepted when the wrapper is made; the error comes with the first
    // read through it.
    const TStringList broken{QStringLiteral("x")};
    TPartColumnDataReader wrong(inner, broken);
    EXPECT_THROW(wrong.GetValue(0), Exception);
}

TEST(PartColumnDataReaderTest, AdapterKeepsOnlyTheLastWrapper)
{
    TMemoryDataReader inner({"A", "B"}, {{"1", "2"}});
    const TStringList first{QStringLiteral("1")};
    const TStringList second{QStringLiteral("0"), QStringLiteral("1")};
    TPartColumnDataReaderAdapter adapter;
    TPartColumnDataReader* a = adapter.MakeReader(inner, first);
    EXPECT_EQ(a->GetColumnCount(), 1);
    // The adapter owns the wrapper in Current, and this call replaces it. The pointer from the
    // first call must not be used from here on.
    TPartColumnDataReader* b = adapter.MakeReader(inner, second);
    EXPECT_EQ(adapter.Current.get(), b);
    EXPECT_EQ(b->GetColumnCount(), 2);
}

TEST(PartRowDataReaderTest, RowCountOfTheRange)
{
    struct Case {
        int innerCount, startRow, rowLimit, expected;
    };
    // The count is the smaller of the limit and the rows left from the start row on: from 95 in
    // 100 rows there are 100 - 95 + 1 = 6, from 100 there is 1 and from 101 none.
    const Case cases[] = {
        {100, 11, 20, 20},                    // rows 11 to 30
        {100, 95, 20, 6},                     // the table ends first
        {100, 100, 20, 1}, {100, 101, 20, 0}, // start beyond the table
        {100, 500, 20, 0}, {100, 1, 0, 0},    // LoadRows 0
        {0, 1, 10, 0},     {-1, 11, 20, -1},  // unknown stays unknown
        {-1, 1, 0, 0},                        // ...but an empty range is known to be empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.innerCount << " rows from " << c.startRow << " limit " << c.rowLimit);
        // An inner count of -1 cannot size a table, so an empty one is built and its count is
        // marked as unknown on the next line.
        auto inner = NumberedRows(std::max(c.innerCount, 0));
        inner->RowCountKnown = c.innerCount >= 0;
        TPartRowDataReader reader(*inner, c.startRow, c.rowLimit);
        EXPECT_EQ(reader.GetRowCount(), c.expected);
    }
}

TEST(PartRowDataReaderTest, RunsOverTheRange)
{
    struct Case {
        int innerCount;
        bool countKnown;
        // The value of the first row expected and the number of rows; first is 0 and not looked at
        // when the range is empty.
        int startRow, rowLimit, first, count;
    };
    const Case cases[] = {
        {100, true, 11, 20, 11, 20}, {100, false, 11, 20, 11, 20}, // stops at its limit without a count
        {100, false, 95, 20, 95, 6},                               // or where the inner reader ends
        {100, false, 101, 20, 0, 0}, {100, false, 1, 0, 0, 0},     {10, true, 1, 50, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.innerCount << (c.countKnown ? "" : " (unknown)") << " rows from "
                                        << c.startRow << " limit " << c.rowLimit);
        auto inner = NumberedRows(c.innerCount);
        inner->RowCountKnown = c.countKnown;
        TPartRowDataReader reader(*inner, c.startRow, c.rowLimit);
        const Seen seen = Drain(reader);
        // An assertion that ends the test, because first() and last() below may not be called on a
        // list that came out empty.
        ASSERT_EQ(seen.values.size(), c.count);
        if (c.count > 0) {
            EXPECT_EQ(seen.values.first(), QString::number(c.first));
            // The last value is start + count - 1: 11 + 20 - 1 = 30, or 95 + 6 - 1 = 100 where the
            // table ends first.
            EXPECT_EQ(seen.values.last(), QString::number(c.first + c.count - 1));
            // The wrapper numbers its rows from 1 again, whatever inner row it starts on.
            EXPECT_EQ(seen.indexes.first(), 1);
            EXPECT_EQ(seen.indexes.last(), c.count);
        }
        // The inner reader is positioned exactly once, straight to the start row, and this holds
        // for the empty ranges too. Rows before the range are not stepped through one by one by
        // the wrapper.
        EXPECT_EQ(inner->GotoCalls, QList<int>{c.startRow});
    }
}

TEST(PartRowDataReaderTest, PositionTextNamesTheInnerRow)
{
    auto inner = NumberedRows(100);
    TPartRowDataReader reader(*inner, 11, 20);
    reader.Open();
    // Wrapper row 1 is inner row 11, and the position text gives the inner number, so a message
    // points at the row in the real source.
    reader.GotoIndex(1);
    EXPECT_EQ(reader.GetRowIndex(), 1);
    EXPECT_EQ(reader.GetPositionText(), QStringLiteral(" Row 11"));
    // The text of a row kept for a later report, once the reader moved on.
    const int kept = reader.GetPositionRow();
    reader.Next();
    EXPECT_EQ(reader.GetPositionText(), QStringLiteral(" Row 12"));
    // The kept number is enough to build the text again, although the reader itself now stands on
    // row 12.
    EXPECT_EQ(reader.PositionTextOf(kept), QStringLiteral(" Row 11"));
}

TEST(PartColumnDataReaderTest, TellsWhichSelectedColumnsTheInnerReaderFilters)
{
    // The inner reader's second column gives filtered texts of its own.
    struct TFilteringReader : TMemoryDataReader {
        using TMemoryDataReader::TMemoryDataReader;
        bool FiltersValue(int columnIndex) override { return columnIndex == 1; }
    } inner({"ID", "DOC"}, {{"1", "text"}});
    // The order is turned round, so wrapper column 0 is the filtering inner column 1. Passing the
    // index on unchanged would give both answers the wrong way.
    const TStringList columns{QStringLiteral("1"), QStringLiteral("0")};
    TPartColumnDataReader reader(inner, columns);
    EXPECT_TRUE(reader.FiltersValue(0));
    EXPECT_FALSE(reader.FiltersValue(1));
    // The qualified call goes past the override to the base class's own answer.
    EXPECT_FALSE(inner.TMemoryDataReader::FiltersValue(1)); // a reader that only reads never filters
}

} // namespace
