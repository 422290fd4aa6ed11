#include "conversion/io/UBadFileCreator.h"
#include "conversion/io/UPartColumnDataReader.h"
#include "core/log/ULog.h"
#include "core/log/UMemoryLogAppender.h"
#include "core/system/UBadFileUtil.h"
#include "core/system/USystemUtil.h"

#include "MemoryDataReader.h"
#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

const QByteArray Bom = "\xEF\xBB\xBF";

// Debug lines of the "Global" logger while the test runs.
class CapturedLog {
public:
    CapturedLog() { TLog::GetGlobalLogger()->AddAppender(&m_appender); }
    ~CapturedLog() { TLog::GetGlobalLogger()->RemoveAppender(&m_appender); }
    QString Text() const { return m_appender.GetText(); }

private:
    TMemoryLogAppender m_appender;
};

// One item as the engine runs it: bind to the open reader, start, write
// the rows the writer refused (1-based), finish.
void RunItem(TBadFileCreator& creator, TMemoryDataReader& reader, const QList<int>& rejected)
{
    reader.Open();
    creator.Bind(reader);
    creator.StartCreate();
    reader.GotoIndex(1);
    for (int row = 1; reader.HasNext(); ++row, reader.Next())
        if (rejected.contains(row))
            creator.WriteRow();
    creator.Finish();
    reader.Close();
}

class BadFileCreatorTest : public ::testing::Test {
protected:
    TestDir dir;
    QString file = dir.File(QStringLiteral("orders_bad.csv"));
    TMemoryDataReader reader{{"ID", "NOTE"},
                             {{"1", "say \"hi\""}, {"2", "two\r\nlines"}, {"3", "lone\nfeed"}, {"4", QString()}}};
    TBadFileCreator creator;

    void SetUp() override { reader.BadFileName = file; }
};

TEST_F(BadFileCreatorTest, RejectedRowsAreQuotedCsvInUtf8WithBom)
{
    RunItem(creator, reader, {1, 2, 3, 4});
    EXPECT_TRUE(creator.HasRows());
    EXPECT_FALSE(creator.IsOpened());
    EXPECT_EQ(ReadFileBytes(file), Bom + "\"1\",\"say \"\"hi\"\"\"\r\n"
                                         "\"2\",\"two lines\"\r\n"
                                         "\"3\",\"lonefeed\"\r\n"
                                         "\"4\",\"\"\r\n");
}

TEST_F(BadFileCreatorTest, AHeaderOnlyWhenTheReaderHasFieldNames)
{
    reader.SetHasFieldNames(true);
    RunItem(creator, reader, {2});
    EXPECT_EQ(ReadFileBytes(file), Bom + "\"ID\",\"NOTE\"\r\n\"2\",\"two lines\"\r\n");
}

TEST_F(BadFileCreatorTest, AnItemWithoutRejectedRowsLeavesNoFileAndKeepsAnEarlierOneAsBak)
{
    RunItem(creator, reader, {});
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".bak")));

    // Another job reading the same table rejected rows into the same name;
    // a clean run after it must not delete them.
    TBadFileCreator otherJob;
    RunItem(otherJob, reader, {2});
    RunItem(creator, reader, {});
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(ReadFileBytes(file + QStringLiteral(".bak")), Bom + "\"2\",\"two lines\"\r\n");
    // Nothing is left to keep: the ".bak" stays as it is.
    RunItem(creator, reader, {});
    EXPECT_EQ(ReadFileBytes(file + QStringLiteral(".bak")), Bom + "\"2\",\"two lines\"\r\n");
}

TEST_F(BadFileCreatorTest, AFileMadeForARowThatNeverReachedItIsRemovedAndTheEarlierOneStaysBak)
{
    WriteBytes(file, "left by an earlier run\r\n");
    reader.FailRead(1, 1, QStringLiteral("cannot read NOTE"));
    reader.Open();
    creator.Bind(reader);
    creator.StartCreate();
    reader.GotoIndex(1);
    EXPECT_EQ(ErrorOf([&] { creator.WriteRow(); }), QStringLiteral("Cannot write the bad file: cannot read NOTE"));
    creator.Finish();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(ReadFileBytes(file + QStringLiteral(".bak")), QByteArray("left by an earlier run\r\n"));
}

TEST_F(BadFileCreatorTest, AnOlderFileIsKeptAsBakAtTheFirstRejectedRow)
{
    WriteBytes(file, "older\r\n");
    RunItem(creator, reader, {1, 4});
    EXPECT_EQ(ReadFileBytes(file + QStringLiteral(".bak")), QByteArray("older\r\n"));
    EXPECT_EQ(ReadFileBytes(file), Bom + "\"1\",\"say \"\"hi\"\"\"\r\n\"4\",\"\"\r\n");

    // The next item of the run starts afresh: the file of two rows becomes the ".bak".
    RunItem(creator, reader, {3});
    EXPECT_EQ(ReadFileBytes(file + QStringLiteral(".bak")), Bom + "\"1\",\"say \"\"hi\"\"\"\r\n\"4\",\"\"\r\n");
    EXPECT_EQ(ReadFileBytes(file), Bom + "\"3\",\"lonefeed\"\r\n");
}

TEST_F(BadFileCreatorTest, ARowHoldsOnlyTheSelectedColumnsInSelectionOrder)
{
    const TStringList columns{QStringLiteral("1"), QStringLiteral("0")};
    TPartColumnDataReader selection(reader, columns);
    reader.Open();
    selection.GotoIndex(2);
    creator.Bind(selection);
    creator.StartCreate();
    creator.WriteRow();
    creator.Finish();
    EXPECT_EQ(ReadFileBytes(file), Bom + "\"two lines\",\"2\"\r\n");
}

TEST_F(BadFileCreatorTest, APathThatCannotBeWrittenMovesToTheDocumentsFolder)
{
    WriteBytes(dir.File(QStringLiteral("plain")), "a file, not a folder");
    reader.BadFileName = dir.File(QStringLiteral("plain/orders_bad.csv"));
    RunItem(creator, reader, {1});
    const QString moved = GetProductDocumentsDir() + QStringLiteral("orders_bad.csv");
    EXPECT_EQ(creator.FileName(), moved);
    EXPECT_EQ(ReadFileBytes(moved), Bom + "\"1\",\"say \"\"hi\"\"\"\r\n");
    QFile::remove(moved);
}

TEST_F(BadFileCreatorTest, EveryRowIsOnDiskWhenWriteRowReturns)
{
    // So a process killed in the middle of an item loses no rejected row.
    reader.Open();
    creator.Bind(reader);
    creator.StartCreate();
    reader.GotoIndex(4);
    creator.WriteRow();
    EXPECT_TRUE(creator.IsOpened());
    EXPECT_EQ(ReadFileBytes(file), Bom + "\"4\",\"\"\r\n");
    creator.Finish();
}

TEST_F(BadFileCreatorTest, ARowThatReachesNoFileFailsNamingTheFileAndTheReason)
{
    // A value that cannot be read: the row is in no file.
    reader.FailRead(1, 1, QStringLiteral("cannot read NOTE"));
    reader.Open();
    creator.Bind(reader);
    creator.StartCreate();
    EXPECT_EQ(ErrorOf([&] { creator.WriteRow(); }), QStringLiteral("Cannot write the bad file: cannot read NOTE"));
    creator.Finish();
    EXPECT_FALSE(creator.HasRows());
    EXPECT_FALSE(QFile::exists(file));

    // Neither the path nor the documents folder can be written.
    reader.BadFileName = GetProductDocumentsDir();
    creator.Bind(reader);
    creator.StartCreate();
    reader.GotoIndex(2);
    const QString created = ErrorOf([&] { creator.WriteRow(); });
    EXPECT_TRUE(created.startsWith(QStringLiteral("Cannot write the bad file: Cannot create file \"") +
                                   GetProductDocumentsDir()))
        << created.toStdString();

    // The disk fills up after the first row: the second fails, the first stays.
    TMemoryDataReader big{{"ID", "NOTE"}, {{"1", QStringLiteral("x")}, {"2", QString(20000, u'y')}}};
    big.BadFileName = file;
    big.Open();
    creator.Bind(big);
    creator.StartCreate();
    big.GotoIndex(1);
    creator.WriteRow();
    big.Next();
    {
        const FileSizeLimit full(4096);
        const QString written = ErrorOf([&] { creator.WriteRow(); });
        EXPECT_EQ(written, QStringLiteral("Cannot write the bad file: Cannot write file \"%1\". %2")
                               .arg(file, QString::fromLocal8Bit(strerror(EFBIG))));
        // The row is cut back out: what stayed behind is saved.
        EXPECT_EQ(ErrorOf([&] { creator.Finish(); }), QStringLiteral("(no error)"));
        EXPECT_FALSE(creator.IsOpened());
    }
    EXPECT_EQ(ReadFileBytes(file), Bom + "\"1\",\"x\"\r\n");
}

TEST_F(BadFileCreatorTest, TheFileIsReadableByTheUserOnly)
{
    RunItem(creator, reader, {2});
    // Of the user, group and others bits, only the user's to read and write.
    EXPECT_EQ(QFile::permissions(file) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST(BadFileNameTest, TheTableNameIsLowerCasedAndCannotLeaveTheFolder)
{
    const QString folder = GetProductDocumentsDir();
    EXPECT_EQ(folder, QDir::homePath() + QStringLiteral("/Documents/Lantrovex/"));
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(GetTableBadFileName(QStringLiteral("Orders")), folder + QStringLiteral("orders_bad.csv"));
    EXPECT_EQ(GetTableBadFileName(QString()), folder + QStringLiteral("_bad.csv"));
    for (const char* name : {"../../etc/passwd", "a/b", "..\\x", ".."}) {
        const QString path = GetTableBadFileName(QString::fromLatin1(name));
        EXPECT_EQ(QFileInfo(path).absolutePath() + u'/', folder) << name;
        EXPECT_FALSE(path.mid(folder.size()).contains(u'/')) << name;
    }
}

} // namespace
