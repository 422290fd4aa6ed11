// The in-memory reader and writer that the engine tests build on: rows in,
// rows out, and failures exactly on the chosen cells and records.
#include "platform/Exception.h"

#include "MemoryDataReader.h"
#include "MemoryDataWriter.h"

#include <gtest/gtest.h>

namespace {

// Each of rows 2 to 4 fails at a different stage, reading, setting or writing, and the loop
// carries on after each.
TEST(MemoryReaderWriterTest, CopiesRowsAndFailsOnChosenCells)
{
    TMemoryDataReader reader({"ID", "NAME"}, {{"1", "Ann"}, {"2", QString()}, {"3", "Cy"}, {"4", "Di"}});
    // Rows and records count from 1 and columns from 0, so this is the NAME cell of the second
    // row.
    reader.FailRead(2, 1, QStringLiteral("cannot read"));
    TMemoryDataWriter writer({"ID", "NAME"});
    writer.FailSetValue(3, 0, QStringLiteral("cannot set"));
    writer.FailWrite(4, QStringLiteral("cannot write"));

    QStringList failures;
    reader.Open();
    writer.BeforeWork();
    reader.GotoIndex(1);
    while (reader.HasNext()) {
        writer.BeginRecord();
        try {
            for (int c = 0; c < reader.GetColumnCount(); ++c)
                writer.SetValue(c, reader.FilteredValue(c));
            writer.Write();
        } catch (const Exception& e) {
            failures << e.Message() + reader.GetPositionText();
        }
        // Outside the try block, so a failed row is passed over; otherwise the loop would meet the
        // same row again without end.
        reader.Next();
    }
    writer.AfterWork();
    reader.Close();

    // A record that failed part way leaves nothing in Rows.
    EXPECT_EQ(writer.Rows, (QList<QStringList>{{"1", "Ann"}}));
    EXPECT_EQ(failures, (QStringList{"cannot read Row 2", "cannot set Row 3", "cannot write Row 4"}));
    // Counts the records begun, including the three that failed.
    EXPECT_EQ(writer.RecordCount, 4);
    EXPECT_EQ(writer.BeforeWorkCount, 1);
    EXPECT_EQ(writer.AfterWorkCount, 1);
    EXPECT_EQ(reader.CloseCount, 1);

    // Values are read on a row only; a row must fill every column.
    reader.Open();
    reader.GotoIndex(2);
    EXPECT_EQ(reader.GetValue(0), QStringLiteral("2"));
    // One past the four rows, so there is no current row to read.
    reader.GotoIndex(5);
    EXPECT_THROW(reader.GetValue(0), Exception);
    EXPECT_THROW(TMemoryDataReader({"A"}, {{"1", "2"}}), Exception);
}

TEST(MemoryReaderWriterTest, KeepsNullValues)
{
    // QString() is null and "" is empty but not null; the copy has to keep them apart.
    TMemoryDataReader reader({"A"}, {{QString()}, {""}});
    TMemoryDataWriter writer({"A"});
    reader.Open();
    while (reader.HasNext()) {
        writer.BeginRecord();
        writer.SetValue(0, reader.FilteredValue(0));
        writer.Write();
        reader.Next();
    }
    ASSERT_EQ(writer.Rows.size(), 2);
    EXPECT_TRUE(writer.Rows[0][0].isNull());
    EXPECT_FALSE(writer.Rows[1][0].isNull());
}

} // namespace
