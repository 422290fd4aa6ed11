/*
 * Drives a bad file creator with in-memory readers on disk folders and checks the names, bytes and
 * leftovers of the files that hold refused rows. The fixture fixes the clock, so the file name an
 * item makes is known before it runs. Many tests go through RunItem; those that must look in the
 * middle of an item call Bind, StartCreate, WriteRow and Finish themselves, in that order. The
 * tests that use no fixture check the free functions that build file names and prepare folders.
 * Several tests reach into the documents folder, which lies outside the test's own folder, so they
 * clean up or compare listings there.
 */
#include "conversion/io/UBadFileCreator.h"
#include "conversion/io/UPartColumnDataReader.h"
#include "core/log/ULog.h"
#include "core/log/UMemoryLogAppender.h"
#include "core/system/UBadFileUtil.h"
#include "core/system/USystemUtil.h"

#include "MemoryDataReader.h"
#include "TestUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Expected once, at the very start of a file, before the header or the first row. Comparisons are
// made on bytes, so a wrong encoding or line end fails them.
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
    // Puts the reader on row 1 so that it and the counter agree. HasNext is still true on the last
    // row, so with five rows the loop visits 1 to 5. With an empty list no WriteRow is called and
    // no file is made.
    reader.GotoIndex(1);
    for (int row = 1; reader.HasNext(); ++row, reader.Next())
        if (rejected.contains(row))
            creator.WriteRow();
    creator.Finish();
    reader.Close();
}

class BadFileCreatorTest : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in the order they are declared, and both
    // file names below are built from this folder.
    TestDir dir;
    // The reader's name, and the file an item makes at that time for it.
    QString file = dir.File(QStringLiteral("orders_bad.csv"));
    // Gives the time part of the name below, 2026-12-18_05-17-18. Two items run with the same time
    // compete for one name, which several tests rely on.
    const QDateTime madeAt{QDate(2026, 12, 18), QTime(5, 17, 18)};
    QString kept = dir.File(QStringLiteral("orders_bad_2026-12-18_05-17-18.csv"));
    // The notes cover what a CSV field can trip over: quotes, a CR LF pair, a lone LF, a null and
    // an empty text. Field names exist here, but a header is written only when a test turns it on.
    TMemoryDataReader reader{
        {"ID", "NOTE"},
        {{"1", "say \"hi\""}, {"2", "two\r\nlines"}, {"3", "lone\nfeed"}, {"4", QString()}, {"5", QStringLiteral("")}}};
    TBadFileCreator creator;

    void SetUp() override
    {
        reader.BadFileName = file;
        // Read through the fixture rather than from the system, or the expected names would change
        // from second to second.
        creator.Clock = [this] { return madeAt; };
    }
};

// Quotes are doubled inside the quoted field. A CR LF pair ends up as one space while a lone LF
// vanishes, so a record never spans two lines. Row 4 ends right after its comma for the null, and
// row 5 has a pair of quotes for the empty text.
TEST_F(BadFileCreatorTest, RejectedRowsAreQuotedCsvInUtf8WithBomAndANullIsAnEmptyFieldApartFromAnEmptyText)
{
    RunItem(creator, reader, {1, 2, 3, 4, 5});
    EXPECT_TRUE(creator.HasRows());
    EXPECT_FALSE(creator.IsOpened());
    EXPECT_EQ(creator.FileName(), kept);
    EXPECT_EQ(ReadFileBytes(kept), Bom + "\"1\",\"say \"\"hi\"\"\"\r\n"
                                         "\"2\",\"two lines\"\r\n"
                                         "\"3\",\"lonefeed\"\r\n"
                                         "\"4\",\r\n"
                                         "\"5\",\"\"\r\n");
}

TEST_F(BadFileCreatorTest, AHeaderOnlyWhenTheReaderHasFieldNames)
{
    reader.SetHasFieldNames(true);
    RunItem(creator, reader, {2});
    EXPECT_EQ(ReadFileBytes(kept), Bom + "\"ID\",\"NOTE\"\r\n\"2\",\"two lines\"\r\n");
}

// Run 1 rejects row 1, run 2 row 2, run 3 and another job's run of the
// same table none: every rejected row is still there, and so is what an
// older version left under the plain name.
TEST_F(BadFileCreatorTest, NoLaterRunOrOtherJobMovesOverwritesOrDeletesAFileOfRejectedRows)
{
    // Both names lie next to the ones the runs make, and neither carries a time, so they must not
    // be listed among the kept files below.
    WriteBytes(file, "left by an older version\r\n");
    WriteBytes(file + QStringLiteral(".bak"), "older still\r\n");
    RunItem(creator, reader, {1});
    // The clock has not moved, so the name of the first run is taken and this run gets the same
    // name with _2.
    RunItem(creator, reader, {2});
    TBadFileCreator otherJob;
    otherJob.Clock = creator.Clock;
    RunItem(otherJob, reader, {});
    RunItem(creator, reader, {});
    // A second later, and another job's item at the same time as this one's.
    const QDateTime later = madeAt.addSecs(1);
    creator.Clock = [later] { return later; };
    // Assigned again because the earlier assignment copied the old function, and changing the
    // creator's clock does not reach that copy.
    otherJob.Clock = creator.Clock;
    reader.Open();
    creator.Bind(reader);
    creator.StartCreate();
    TMemoryDataReader otherReader{{"ID"}, {{"9"}}};
    otherReader.BadFileName = file;
    otherReader.Open();
    otherJob.Bind(otherReader);
    // Both items are now started, yet neither has a file. The order of the first refused rows
    // decides the names: the creator writes first and gets the plain time, the other job gets _2.
    otherJob.StartCreate();
    reader.GotoIndex(3);
    creator.WriteRow();
    otherReader.GotoIndex(1);
    otherJob.WriteRow();
    // Written after the other job has made its file, to show that an item keeps to its own file:
    // rows 3 and 4 end up together.
    reader.GotoIndex(4);
    creator.WriteRow();
    creator.Finish();
    otherJob.Finish();

    const QString second = dir.File(QStringLiteral("orders_bad_2026-12-18_05-17-19.csv"));
    // The order matters too, as the checks below pick the second and fourth entries by index.
    EXPECT_EQ(KeptBadFiles(file),
              (QStringList{kept, dir.File(QStringLiteral("orders_bad_2026-12-18_05-17-18_2.csv")), second,
                           dir.File(QStringLiteral("orders_bad_2026-12-18_05-17-19_2.csv"))}));
    EXPECT_EQ(ReadFileBytes(kept), Bom + "\"1\",\"say \"\"hi\"\"\"\r\n");
    EXPECT_EQ(ReadFileBytes(KeptBadFiles(file)[1]), Bom + "\"2\",\"two lines\"\r\n");
    EXPECT_EQ(ReadFileBytes(second), Bom + "\"3\",\"lonefeed\"\r\n\"4\",\r\n");
    EXPECT_EQ(ReadFileBytes(KeptBadFiles(file)[3]), Bom + "\"9\"\r\n");
    EXPECT_EQ(ReadFileBytes(file), QByteArray("left by an older version\r\n"));
    EXPECT_EQ(ReadFileBytes(file + QStringLiteral(".bak")), QByteArray("older still\r\n"));
    // Four kept files and the two old ones; a file made by a run without refused rows would raise
    // the count.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files).size(), 6);
}

// Whatever is found at the name (left by another job, a link someone put
// there, a folder) is passed over, never opened or followed.
TEST_F(BadFileCreatorTest, ANameThatIsTakenIsPassedOverAndWhatHasItStaysAsItIs)
{
    const QString elsewhere = dir.File(QStringLiteral("elsewhere.txt"));
    // Each case puts something at the expected name, and its check then shows that this thing, or
    // what the link points to, is unchanged.
    const struct {
        const char* what;
        std::function<void()> take;
        std::function<void()> check;
    } cases[] = {
        {"a file", [&] { WriteBytes(kept, "another job's rows\r\n"); },
         [&] { EXPECT_EQ(ReadFileBytes(kept), QByteArray("another job's rows\r\n")); }},
        {"a link",
         [&] {
             WriteBytes(elsewhere, "not to be written\r\n");
             ASSERT_TRUE(QFile::link(elsewhere, kept));
         },
         [&] { EXPECT_EQ(ReadFileBytes(elsewhere), QByteArray("not to be written\r\n")); }},
        {"a link to nothing", [&] { ASSERT_TRUE(QFile::link(dir.File(QStringLiteral("nothing")), kept)); },
         [&] { EXPECT_FALSE(QFileInfo::exists(dir.File(QStringLiteral("nothing")))); }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(kept)); }, [&] { EXPECT_TRUE(QFileInfo(kept).isDir()); }},
    };
    // One creator serves all the cases, and each pass must clear the folder: a file left at _2
    // would push the next case to _3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.take();
        RunItem(creator, reader, {1});
        EXPECT_EQ(creator.FileName(), dir.File(QStringLiteral("orders_bad_2026-12-18_05-17-18_2.csv")));
        EXPECT_EQ(ReadFileBytes(creator.FileName()), Bom + "\"1\",\"say \"\"hi\"\"\"\r\n");
        c.check();
        QFile::remove(creator.FileName());
        // Removes a file, or a link without its target, and fails on a folder, which the next call
        // handles.
        QFile::remove(kept);
        QDir(kept).removeRecursively();
        QFile::remove(elsewhere);
    }
}

TEST_F(BadFileCreatorTest, AFileMadeForARowThatNeverReachedItIsRemovedAndNoOtherFileIsTouched)
{
    WriteBytes(file, "left by an earlier run\r\n");
    reader.FailRead(1, 1, QStringLiteral("cannot read NOTE"));
    reader.Open();
    creator.Bind(reader);
    creator.StartCreate();
    reader.GotoIndex(1);
    EXPECT_EQ(ErrorOf([&] { creator.WriteRow(); }), QStringLiteral("Cannot write the bad file: cannot read NOTE"));
    creator.Finish();
    EXPECT_EQ(KeptBadFiles(file), QStringList());
    EXPECT_EQ(ReadFileBytes(file), QByteArray("left by an earlier run\r\n"));
    // The whole folder is listed, so a leftover under an unexpected name would be noticed as well.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList{QStringLiteral("orders_bad.csv")});
}

TEST_F(BadFileCreatorTest, ARowHoldsOnlyTheSelectedColumnsInSelectionOrder)
{
    // Columns are given as zero-based indexes in text form: "1" is NOTE and "0" is ID, so row 2
    // comes out as "two lines","2".
    const TStringList columns{QStringLiteral("1"), QStringLiteral("0")};
    TPartColumnDataReader selection(reader, columns);
    reader.Open();
    // The row is chosen before Bind here, so this also relies on Bind and StartCreate leaving the
    // reader's position alone.
    selection.GotoIndex(2);
    creator.Bind(selection);
    creator.StartCreate();
    creator.WriteRow();
    creator.Finish();
    EXPECT_EQ(ReadFileBytes(kept), Bom + "\"two lines\",\"2\"\r\n");
}

TEST_F(BadFileCreatorTest, APathThatCannotBeWrittenMovesToTheDocumentsFolder)
{
    // A plain file where the path needs a folder: nothing can be created below it, whatever the
    // permissions, so this works for root too.
    WriteBytes(dir.File(QStringLiteral("plain")), "a file, not a folder");
    reader.BadFileName = dir.File(QStringLiteral("plain/orders_bad.csv"));
    RunItem(creator, reader, {1});
    const QString moved = GetProductDocumentsDir() + QStringLiteral("orders_bad_2026-12-18_05-17-18.csv");
    EXPECT_EQ(creator.FileName(), moved);
    EXPECT_EQ(ReadFileBytes(moved), Bom + "\"1\",\"say \"\"hi\"\"\"\r\n");
    // A leftover would break the next run of this test: with the clock fixed, the name would be
    // taken and the file would get _2.
    QFile::remove(moved);
}

// When an item starts, the folder its refused rows would go to is made
// and tested: the reader's, else the documents folder; neither taking a
// file fails the item then, naming the folder and the reason. The test
// leaves no file behind, and the rejected-row file itself is made only at
// the first refused row.
TEST_F(BadFileCreatorTest, TheFolderOfRefusedRowsIsMadeAndTestedBeforeTheItemWritesAndNoFileIsLeft)
{
    const QString documents = GetProductDocumentsDir();
    // Hidden files are listed too, so that a trial file with a leading dot cannot go unnoticed.
    const auto files = [](const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    // The folder may already hold files, so the later checks compare with this listing instead of
    // expecting an empty one.
    const QStringList inDocuments = files(documents);

    reader.BadFileName = dir.File(QStringLiteral("new/deeper/orders_bad.csv"));
    reader.Open();
    creator.Bind(reader);
    creator.StartCreate();
    creator.PrepareFolder();
    EXPECT_TRUE(QFileInfo(dir.File(QStringLiteral("new/deeper"))).isDir());
    EXPECT_EQ(files(dir.File(QStringLiteral("new/deeper"))), QStringList());
    creator.Finish();

    // The reader's folder takes no file: the documents folder does.
    WriteBytes(dir.File(QStringLiteral("plain")), "a file, not a folder");
    reader.BadFileName = dir.File(QStringLiteral("plain/orders_bad.csv"));
    creator.Bind(reader);
    creator.StartCreate();
    creator.PrepareFolder();
    EXPECT_EQ(files(documents), inDocuments);

    // Neither takes one.
    {
        // Blocks the folder for this scope only, as the last check has to list it again.
        const FolderBlocked blocked(documents);
        // The message names the folder without the slash at its end, which cleanPath takes off. It
        // names the documents folder, the last one tried, not the reader's.
        const QString reason = QStringLiteral("Cannot write the bad file: Cannot create folder \"%1\". Not a directory")
                                   .arg(QDir::cleanPath(documents));
        EXPECT_EQ(ErrorOf([&] { creator.PrepareFolder(); }), reason);
        EXPECT_EQ(ErrorOf([] { TBadFileCreator::PrepareDocumentsFolder(); }), reason);
    }
    creator.Finish();
    EXPECT_EQ(files(documents), inDocuments);
}

TEST(BadFileNameTest, AFolderThatCannotTakeAFileIsNamedWithTheSystemsReason)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    TestDir dir;
    const QString locked = dir.File(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    // Without write permission the folder can be entered but nothing can be made in it. That gives
    // two failures to tell apart: a trial file in the folder itself, and a missing folder below
    // it.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(PrepareBadFileFolder(locked),
              QStringLiteral("Cannot create a file in folder \"%1\". Permission denied").arg(locked));
    EXPECT_EQ(PrepareBadFileFolder(locked + QStringLiteral("/sub")),
              QStringLiteral("Cannot create folder \"%1/sub\". Permission denied").arg(locked));
    // With write permission back, the same call makes the missing folder and returns no reason.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(PrepareBadFileFolder(locked + QStringLiteral("/sub")), QString());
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
    // Read while the creator still has the file open: a row held in a buffer until Finish would be
    // missing here.
    EXPECT_EQ(ReadFileBytes(kept), Bom + "\"4\",\r\n");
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
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList());

    // Neither the path nor the documents folder can be written.
    const QString documents = GetProductDocumentsDir();
    {
        const FolderBlocked blocked(documents);
        // The reader's name now lies in the documents folder itself, so the first choice and the
        // fallback are both blocked.
        reader.BadFileName = documents + QStringLiteral("orders_bad.csv");
        creator.Bind(reader);
        // Starting succeeds even though no file can be made; without PrepareFolder the failure
        // shows only at the first refused row.
        creator.StartCreate();
        reader.GotoIndex(2);
        const QString created = ErrorOf([&] { creator.WriteRow(); });
        EXPECT_EQ(created,
                  QStringLiteral("Cannot write the bad file: Cannot create file \"%1orders_bad_2026-12-18_05-17-"
                                 "18.csv\". Not a directory")
                      .arg(documents));
    }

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
        // Set only after the first row is written, and lifted at the end of the scope.
        const FileSizeLimit full(4096);
        const QString written = ErrorOf([&] { creator.WriteRow(); });
        EXPECT_EQ(written, QStringLiteral("Cannot write the bad file: Cannot write file \"%1\". %2")
                               .arg(kept, QString::fromLocal8Bit(strerror(EFBIG))));
        // The row is cut back out: what stayed behind is saved.
        EXPECT_EQ(ErrorOf([&] { creator.Finish(); }), QStringLiteral("(no error)"));
        EXPECT_FALSE(creator.IsOpened());
    }
    // Exactly the first 12 bytes remain, with no part of the long row behind them.
    EXPECT_EQ(ReadFileBytes(kept), Bom + "\"1\",\"x\"\r\n");
}

TEST_F(BadFileCreatorTest, TheFileIsReadableByTheUserOnly)
{
    RunItem(creator, reader, {2});
    // Of the user, group and others bits, only the user's to read and write.
    EXPECT_EQ(QFile::permissions(kept) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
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
        // absolutePath leaves out the slash at the end, so it is added back to compare with the
        // folder.
        EXPECT_EQ(QFileInfo(path).absolutePath() + u'/', folder) << name;
        // What follows the folder must be a single name, so a slash from the table name may not
        // survive even where the path would still lie inside.
        EXPECT_FALSE(path.mid(folder.size()).contains(u'/')) << name;
    }
}

TEST(BadFileNameTest, AKeptFileHasTheTimeItWasMadeBeforeItsExtensionAndANumberAfterTheFirst)
{
    const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5));
    // Number 1 adds nothing; 2 and 12 are appended after the time. Only the last dot of the file
    // name starts the extension: a.b.csv keeps a.b in front of the time, while the dot in
    // /d.v1/rows belongs to the folder and the name gets no extension.
    const struct {
        const char* badFileName;
        int number;
        const char* kept;
    } cases[] = {
        {"/d/orders_bad.csv", 1, "/d/orders_bad_2026-01-02_03-04-05.csv"},
        {"/d/orders_bad.csv", 2, "/d/orders_bad_2026-01-02_03-04-05_2.csv"},
        {"/d/orders_bad.csv", 12, "/d/orders_bad_2026-01-02_03-04-05_12.csv"},
        {"/d/_bad.csv", 1, "/d/_bad_2026-01-02_03-04-05.csv"},
        {"/d.v1/rows", 1, "/d.v1/rows_2026-01-02_03-04-05"},
        {"/d/a.b.csv", 1, "/d/a.b_2026-01-02_03-04-05.csv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeptBadFileName(QString::fromUtf8(c.badFileName), at, c.number), QString::fromUtf8(c.kept))
            << c.badFileName;
    // The same digits whatever the user's locale.
    const QLocale earlier;
    // This locale writes numbers with Arabic-Indic digits, which would show up in the name if the
    // time were formatted by the default locale.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(KeptBadFileName(QStringLiteral("/d/x.csv"), at), QStringLiteral("/d/x_2026-01-02_03-04-05.csv"));
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(earlier);
}

} // namespace
