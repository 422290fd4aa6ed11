/*
 * Checks copies whose statements go to an SQL file in place of the target table. Each run must
 * leave the target as it was; the file is then decoded by its byte-order mark, executed on the
 * target, and the two tables are compared as text rows. Runs that fail before writing must leave
 * an existing file and its backup byte for byte the same.
 */
#include "app/dest/UTableDestOptions.h"
#include "core/system/USystemUtil.h"
#include "database/sql/USqlExecutor.h"

#include "DestTestKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace app_test;

namespace {

class SqlFileCopyDbTest : public TableCopyDbTest {
protected:
    void SetUp() override
    {
        TableCopyDbTest::SetUp();
        if (HasFatalFailure())
            return;
        source =
            CreateTable(QStringLiteral("sqlsrc"), QStringLiteral("\"ID\" integer not null, \"NAME\" varchar(20), "
                                                                 "\"AMOUNT\" decimal(9,2), \"CREATED\" timestamp"));
        // The rows carry what is hard to write as SQL text: a doubled quote, a semicolon and an
        // ampersand inside a value, NULL in several types, a negative number and a letter outside
        // ASCII.
        ExecSql(QStringLiteral("insert into ") + Quoted(source) +
                QStringLiteral(" values (1, 'O''Brien; & co', 12.50, '2024-01-02 03:04:05'), "
                               "(2, NULL, -3, NULL), (3, 'Zürich', NULL, '1999-12-31 23:59:59')"));
        target = CreateTargetTable(QStringLiteral("sqldst"), QStringLiteral("\"ID\" integer not null, \"NAME\" "
                                                                            "varchar(20), \"AMOUNT\" decimal(9,2), "
                                                                            "\"CREATED\" timestamp"));
        // SetUp does not create the "out" folder. Tests that need a file there beforehand make the
        // folder themselves.
        sqlFile = dir.File(QStringLiteral("out/copy.sql"));
    }
    QStringList Rows(bool onTarget)
    {
        // Joining with || gives NULL as soon as one part is NULL, hence the coalesce around each
        // nullable column. Record 2 reads "2|-|-3.00|-".
        const QString sql = QStringLiteral("select \"ID\" || '|' || coalesce(\"NAME\", '-') || '|' || "
                                           "coalesce(cast(\"AMOUNT\" as varchar(20)), '-') || '|' || "
                                           "coalesce(cast(\"CREATED\" as varchar(30)), '-') from ") +
                            Quoted(onTarget ? target : source) + QStringLiteral(" order by \"ID\"");
        return onTarget ? TargetColumn(sql) : FirstColumn(sql);
    }
    // Runs the copy with the SQL file set as its destination and returns the log. The key stays
    // empty unless given, which an Update does not accept.
    QStringList RunToFile(const QString& loadType, const QString& encoding, const QString& key = QString())
    {
        auto session = NewSession(source, target, loadType, key);
        Dest(*session).TableOptions->SaveToSqlFile = sqlFile;
        Dest(*session).TableOptions->SqlToSqlEncoding = encoding;
        return Run(*session);
    }
    // The file's text by its byte-order mark (none: UTF-8).
    static QString FileText(const QByteArray& bytes)
    {
        if (bytes.startsWith("\xFF\xFE"))
            return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
        return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    }

    QString source;
    QString target;
    QString sqlFile;
};

TEST_F(SqlFileCopyDbTest, TheFileLeavesTheTargetAsTheSourceOnceRunAndTheTableUntouchedBefore)
{
    struct Case {
        QString loadType;
        QString encoding;
        QByteArray bom;
        QStringList targetBefore; // inserted first
    };
    // Update changes rows that are there and adds none, so its target starts with all three IDs.
    // Replace starts with a row 7 that the source lacks, which only a delete can remove. An empty
    // encoding is expected to give UTF-16 with its mark.
    const Case cases[] = {
        {"Append", "UTF-8", "", {}},
        {"Replace", "Unicode", "\xFF\xFE", {"(7, 'gone', 1, NULL)", "(1, 'old', 1, NULL)"}},
        {"Update", "", "\xFF\xFE", {"(1, 'old', 0, NULL)", "(2, 'old', 0, NULL)", "(3, 'old', 0, NULL)"}},
    };
    TSqlExecutor& executor = *sides->Target->GetSqlExecutor();
    for (const Case& c : cases) {
        // Clears what the previous case's file put into the target, so each case starts from its
        // own rows.
        ExecTarget(QStringLiteral("delete from ") + Quoted(target));
        for (const QString& row : c.targetBefore)
            ExecTarget(QStringLiteral("insert into ") + Quoted(target) + QStringLiteral(" values ") + row);
        // Taken before the run and compared right after it: producing the file must not write to
        // the table.
        const QStringList before = Rows(true);
        const QString log = RunToFile(c.loadType, c.encoding, QStringLiteral("ID")).join(u'\n');
        EXPECT_TRUE(log.contains(QStringLiteral("To File: ") + sqlFile)) << log.toStdString();
        EXPECT_EQ(Rows(true), before) << c.loadType.toStdString();

        const QByteArray bytes = ReadFileBytes(sqlFile);
        EXPECT_EQ(bytes.left(c.bom.size()), c.bom) << c.loadType.toStdString();
        const QString text = FileText(bytes);
        // The separator is a semicolon followed by a line end, so the one in "O'Brien; & co"
        // splits nothing. Three rows give three statements, and Replace has its delete as a
        // fourth.
        const QStringList statements = text.split(QStringLiteral(";\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(statements.size(), c.loadType == u"Replace" ? 4 : 3) << text.toStdString();
        executor.Execute(text);
        EXPECT_EQ(Rows(true), Rows(false)) << c.loadType.toStdString() << "\n" << text.toStdString();
    }
    // Each run kept the file before it.
    EXPECT_TRUE(QFile::exists(sqlFile + QStringLiteral(".bak")));
    // The backup is the file of the run before the last. The last case is Update, so the backup
    // holds the Replace file, which starts with its delete.
    EXPECT_TRUE(FileText(ReadFileBytes(sqlFile + QStringLiteral(".bak"))).startsWith(QStringLiteral("delete from ")));
}

TEST_F(SqlFileCopyDbTest, AnUpdateWithoutAKeyLeavesTheFileAndItsBackupAlone)
{
    QDir().mkpath(QFileInfo(sqlFile).path());
    WriteBytes(sqlFile, "older");
    WriteBytes(sqlFile + QStringLiteral(".bak"), "oldest");
    // No key is passed. The run must stop at that before it moves the old file to the backup, or
    // "oldest" would be lost.
    const QString log = RunToFile(QStringLiteral("Update"), QStringLiteral("UTF-8")).join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("Please check Update Key: "))) << log.toStdString();
    EXPECT_EQ(ReadFileBytes(sqlFile), QByteArray("older"));
    EXPECT_EQ(ReadFileBytes(sqlFile + QStringLiteral(".bak")), QByteArray("oldest"));
}

// A Replace into an SQL file writes its delete first: when refused rows
// would have nowhere to go, the item fails before the file is written, and
// the file there stays with its backup.
TEST_F(SqlFileCopyDbTest, AReplaceWhoseRefusedRowsWouldHaveNowhereToGoWritesNoFile)
{
    QDir().mkpath(QFileInfo(sqlFile).path());
    WriteBytes(sqlFile, "older");
    WriteBytes(sqlFile + QStringLiteral(".bak"), "oldest");
    const QString documents = GetProductDocumentsDir();
    // Holds the documents folder unusable until the end of the test, so the bad file has no place
    // while the copy runs.
    const FolderBlocked blocked(documents);
    const QStringList log = RunToFile(QStringLiteral("Replace"), QStringLiteral("UTF-8"));
    EXPECT_TRUE(
        log.contains(QStringLiteral("[error]\tCannot write the bad file: Cannot create folder \"%1\". Not a directory")
                         .arg(QDir::cleanPath(documents))))
        << log.join(u'\n').toStdString();
    EXPECT_EQ(ReadFileBytes(sqlFile), QByteArray("older"));
    EXPECT_EQ(ReadFileBytes(sqlFile + QStringLiteral(".bak")), QByteArray("oldest"));
}

} // namespace
