/*
 * Exercises a task session through its file settings, saving, reopening and change detection, and
 * an outputer through its log file. The fixture drops the registry key of the recent list and then
 * configures a session, so the list a test reads comes from its own saves and opens. Tests alter
 * the model between saves to make the written files differ, then compare the file bytes, the title
 * and the list.
 */
#include "core/protocols/UConvertTypeOptions.h"
#include "core/protocols/UOutputer.h"
#include "core/protocols/UTaskSession.h"
#include "core/settings/URegistryUtil.h"
#include "platform/settings/MruList.h"
#include "platform/settings/Registry.h"

#include "TestSession.h"
#include "TestUtil.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The parts are, in order, the registry key of the recent list, the file filter, the default
// extension and the section name, as the first test reads them back.
const TSessionFileSetting TableSetting{QStringLiteral("TableSessions"),
                                       QStringLiteral("Import From Table Session(*.uld)|*.uld"), QStringLiteral("uld"),
                                       QStringLiteral("Load")};

class TaskSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list is stored outside the session, so it must be emptied first; entries left by
        // another test would break the exact comparison of its items.
        Registry::DeleteKey(RecentKey());
        session.SetSessionFileSetting(TableSetting);
        session.Model.ConvertType = QStringLiteral("TableToTable");
    }
    static QString RecentKey() { return ProductRegistryKey() + QStringLiteral("\\TableSessions"); }

    TestDir dir;
    TTestSession session;
};

TEST_F(TaskSessionTest, FileSettingNamesTheRecentListAndSection)
{
    EXPECT_EQ(session.RecentList.SubKey, QStringLiteral("Software\\Quillmar\\Lantrovex\\TableSessions"));
    EXPECT_EQ(session.Filter, TableSetting.Filter);
    EXPECT_EQ(session.DefaultExt, QStringLiteral("uld"));
    EXPECT_EQ(session.Section, QStringLiteral("Load"));
    EXPECT_TRUE(session.FileName.isEmpty());
    // Without a file name the title falls back to a caption and the convert type on a second line;
    // after a save it is the file name.
    EXPECT_EQ(session.GetTitle(), QStringLiteral("Test session\r\nTableToTable"));
}

TEST_F(TaskSessionTest, SaveAsKeepsThePreviousFileAsBak)
{
    const QString file = dir.File(QStringLiteral("job.uld"));
    session.SaveAs(file);
    // The first save replaces nothing, so there is no older file to keep.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".bak")));
    const QByteArray first = ReadFileBytes(file);

    // The content has to change here: with two equal saves the check of the .bak file would pass
    // even if it held the new text.
    session.Model.ConvertType = QStringLiteral("QueryToTable");
    session.SaveAs(file);
    EXPECT_EQ(ReadFileBytes(file + QStringLiteral(".bak")), first);
    const QByteArray second = ReadFileBytes(file);
    EXPECT_NE(second, first);

    // A third save replaces the older copy; the copy stays private like the file.
    session.Model.ConvertType = QStringLiteral("TableSetToTable");
    session.SaveAs(file);
    EXPECT_EQ(ReadFileBytes(file + QStringLiteral(".bak")), second);
    // The mask keeps the read bits of group and others, so zero means that neither is set.
    EXPECT_EQ(QFile::permissions(file + QStringLiteral(".bak")) & (QFile::ReadOther | QFile::ReadGroup), 0);
    EXPECT_EQ(session.FileName, file);
    EXPECT_EQ(session.GetTitle(), file);
}

TEST_F(TaskSessionTest, SaveAndOpenAddToTheRecentListOfTheSessionType)
{
    const QString a = dir.File(QStringLiteral("a.uld"));
    const QString b = dir.File(QStringLiteral("b.uld"));
    session.SaveAs(a);
    session.SaveAs(b);
    TTestSession opened;
    opened.SetSessionFileSetting(TableSetting);
    // The saves leave the list as b, a. Opening a moves it to the front instead of listing it
    // twice, which gives a, b.
    opened.Open(a);
    EXPECT_EQ(opened.FileName, a);
    EXPECT_EQ(opened.Model.ConvertType, QStringLiteral("TableToTable"));
    // What the start dialog will read.
    EXPECT_EQ(TMruList(RecentKey()).Items(), (QStringList{a, b}));
}

TEST_F(TaskSessionTest, IsChangedComparesWithTheSavedFile)
{
    // A session without a saved file counts as changed.
    EXPECT_TRUE(session.IsChanged());
    const QString file = dir.File(QStringLiteral("job.uld"));
    session.SaveAs(file);
    EXPECT_FALSE(session.IsChanged());
    session.Model.DestType = QStringLiteral("Table");
    EXPECT_TRUE(session.IsChanged());
}

class TTestOutputer : public TOutputer {
    LVX_CLASS(TTestOutputer)
public:
    void Bind(TObject*) override {}
};

TEST(OutputerTest, PrintsToTheLogFileWhenOneIsSet)
{
    TestDir dir;
    TTestOutputer outputer;
    // No log file is set yet, so this call just has to return.
    outputer.Print(QStringLiteral("nowhere"));
    const QString log = dir.File(QStringLiteral("run.log"));
    outputer.SetLogFile(log);
    outputer.Print(QStringLiteral("Start Convert"));
    const QString text = QString::fromUtf8(ReadFileBytes(log));
    // The text inside the brackets is left open; the rest of the line must be the message and CR
    // LF.
    EXPECT_TRUE(text.startsWith(u'[')) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("] Start Convert\r\n"))) << text.toStdString();
}

} // namespace
