/*
 * Checks what the reader and writer base classes supply when a subclass implements little more
 * than the required methods, and how the LOB options are stored. The bare reader keeps its
 * position in the inherited RowIndex, which the base uses for its position text. The options test
 * writes a section, reads it back and then reads an absent section.
 */
#include "core/protocols/UDataReader.h"
#include "core/protocols/UDataWriter.h"
#include "core/protocols/ULobConvertOptions.h"
#include "core/text/UStringList.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {

// Implements only what the base leaves abstract.
class TBareReader : public TDataReader {
    LVX_CLASS(TBareReader)
public:
    int Opens = 0;
    void Open() override
    {
        // Counting calls shows that OpenForSample and OpenFirst both end up in Open.
        ++Opens;
        RowIndex = 1;
    }
    void Close() override {}
    void GotoIndex(int rowIndex) override { RowIndex = rowIndex; }
    // Never reports an end, so a loop that waits for false would not stop with this reader.
    bool HasNext() override { return true; }
    void Next() override { ++RowIndex; }
    QString GetColumnName(int) override { return QStringLiteral("C"); }
    QString GetValue(int column) override { return QStringLiteral("v%1").arg(column); }
    int GetRowCount() override { return -1; }
    int GetColumnCount() override { return 1; }
    QString GetDesc() override { return QStringLiteral("From Table: T"); }
    QString GetBadFileName() override { return QString(); }
};

class TBareWriter : public TDataWriter {
    LVX_CLASS(TBareWriter)
public:
    TStringList Names{QStringLiteral("A"), QStringLiteral("B")};
    const TStringList& GetFieldNames() override { return Names; }
};

TEST(DataReaderTest, BaseBehaviour)
{
    TBareReader reader;
    reader.OpenForSample();
    reader.OpenFirst(10);
    EXPECT_EQ(reader.Opens, 2);
    reader.GotoIndex(5);
    EXPECT_EQ(reader.GetRowIndex(), 5);
    // The position text starts with a blank of its own, hence the two blanks after "at:" in the
    // joined message.
    EXPECT_EQ(QStringLiteral("Read Data Error, at: ") + reader.GetPositionText(),
              QStringLiteral("Read Data Error, at:  Row 5"));
    EXPECT_EQ(reader.FilteredValue(3), QStringLiteral("v3"));
    EXPECT_FALSE(reader.HasFieldNames());
    EXPECT_EQ(reader.GetDescription(), QStringLiteral("DataReader class TBareReader\r\n Desc: From Table: T"));
}

TEST(DataWriterTest, BaseBehaviour)
{
    TBareWriter writer;
    EXPECT_TRUE(writer.GetDesc().isEmpty());
    EXPECT_EQ(writer.GetDescription(), QStringLiteral("DataWriter class TBareWriter\r\n Desc: "));
    EXPECT_TRUE(writer.NeedInitBySourceTableStruct());
    EXPECT_FALSE(writer.NeedReadSourceSample());
    // The base derives the count from GetFieldNames: "A" and "B" make 2.
    EXPECT_EQ(writer.GetWriteColumnCount(), 2);
}

TEST(LobConvertOptionsTest, SavesBlobBeforeClobAndReadsMissingKeysAsFalse)
{
    TestDir dir;
    const QString file = dir.File(QStringLiteral("s.uld"));
    TLobConvertOptions options;
    EXPECT_FALSE(options.ExportBlob);
    EXPECT_FALSE(options.ExportClob);
    options.ExportClob = true;
    options.SaveToFile(file, QStringLiteral("Load"));
    EXPECT_EQ(ReadFileBytes(file), QByteArray("[Load]\r\nExportBlob=0\r\nExportClob=1\r\n"));

    TLobConvertOptions loaded;
    loaded.LoadFromFile(file, QStringLiteral("Load"));
    EXPECT_TRUE(loaded.IsSame(options));
    // An absent section resets the options instead of leaving them alone: ExportClob was true
    // after the first load and is false now.
    loaded.LoadFromFile(file, QStringLiteral("Other"));
    EXPECT_FALSE(loaded.ExportClob);
    EXPECT_FALSE(loaded.IsSame(options));

    loaded.Assign(options);
    EXPECT_TRUE(loaded.ExportClob);
    EXPECT_FALSE(loaded.ExportBlob);
}

} // namespace
