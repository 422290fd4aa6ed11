/*
 * Checks how a conversion session is saved to an ini-style file, read back, compared and prepared
 * for a run. The fixture builds a session from one in-memory table, and the tests write it into a
 * temporary folder and inspect the keys directly or open them in a second session. A session that
 * opens a file gets its memory tables first, because the file holds settings and not the tables
 * themselves. The last tests cover what a session says about itself and what it hands to its
 * convert item.
 */
#include "conversion/session/UConvertItem.h"

#include "ConvertTestKit.h"
#include "TestUtil.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace convert_test;

namespace {

// Returns the key names in the order the file has them, which lets a test check the place of a key
// and not only its presence. A section that does not exist gives an empty list.
QStringList Keys(const QString& file, const QString& section)
{
    TStringList keys;
    TIniFile(file).ReadSection(section, keys);
    return keys.Items();
}

class ConvertSessionTest : public ::testing::Test {
protected:
    ConvertSessionTest()
    {
        factory.BadFileFolder = dir.Path();
        session = factory.NewSession(QStringLiteral("TableToTable"));
        TestSource(*session).AddTable(QStringLiteral("ORDERS"), {"ID", "NAME", "DAY"}, NumberedRows(3, 3));
        TestDest(*session).TableName = QStringLiteral("ORDERS_COPY");
    }

    TestDir dir;
    TTestSessionFactory factory;
    std::unique_ptr<TConvertSession> session;
};

TEST_F(ConvertSessionTest, SavingOverAFileKeepsWhatNoModelWrites)
{
    const QString file = dir.File(QStringLiteral("job.uld"));
    // The file starts with two database sections and one key that the session does not know. A
    // save has to merge into it: ErrorsToAllow changes from 9 to 3 in place, while the rest stays
    // as it was.
    WriteBytes(file, "[SourceDB]\r\nServer=src\r\n"
                     "[Load]\r\nErrorsToAllow=9\r\nUnknownKey=kept\r\n"
                     "[TargetDB]\r\nServer=dst\r\n");
    session->Misc().ErrorsToAllow = 3;
    session->RowsSelect().LoadRowsType = QStringLiteral("All");
    session->SaveAs(file);

    TIniFile ini(file);
    EXPECT_EQ(ini.ReadString(QStringLiteral("SourceDB"), QStringLiteral("Server"), QString()), QStringLiteral("src"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("Server"), QString()), QStringLiteral("dst"));
    // Existing keys keep their place; new ones follow in model order.
    EXPECT_EQ(Keys(file, QStringLiteral("Load")),
              (QStringList{"ErrorsToAllow", "UnknownKey", "ConvertType", "SourceType", "DestType", "SourceStoreType",
                           "Columns", "TargetTable", "LoadRowsType", "LoadRows", "SkipRows", "LogFile"}));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("ErrorsToAllow"), QString()), QStringLiteral("3"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("UnknownKey"), QString()), QStringLiteral("kept"));
    // The file as it was before the save.
    EXPECT_TRUE(ReadFileBytes(file + QStringLiteral(".bak")).contains("ErrorsToAllow=9"));
    EXPECT_EQ(session->FileName, file);
}

TEST_F(ConvertSessionTest, OpeningReadsEveryModelBackAndFindsNoChange)
{
    const QString file = dir.File(QStringLiteral("job.uld"));
    session->Misc().ErrorsToAllow = 7;
    session->Misc().LogFile = dir.File(QStringLiteral("run.log"));
    session->RowsSelect().LoadRowsType = QStringLiteral("Part");
    session->RowsSelect().LoadRows = 20;
    session->RowsSelect().SkipRows = 5;
    // The selection is saved as the text "2", the column's index, and comes back in that form
    // below.
    TestSource(*session).SelectColumn(2);
    session->SaveAs(file);
    EXPECT_FALSE(session->IsChanged());

    auto opened = factory.NewSession(QStringLiteral("TableToTable"));
    // Same table and columns as in the fixture, added before Open, because loading already reads
    // sample rows from the source.
    TestSource(*opened).AddTable(QStringLiteral("ORDERS"), {"ID", "NAME", "DAY"}, NumberedRows(3, 3));
    opened->Open(file);
    EXPECT_EQ(opened->Misc().ErrorsToAllow, 7);
    EXPECT_EQ(opened->Misc().LogFile, session->Misc().LogFile);
    EXPECT_EQ(opened->RowsSelect().SkipRows, 5);
    EXPECT_EQ(TestDest(*opened).TableName, QStringLiteral("ORDERS_COPY"));
    EXPECT_EQ(TestSource(*opened).SelectedColumns.Items(), QStringList{"2"});
    // The source's AfterLoad ran: it read the sample rows.
    EXPECT_EQ(TestSource(*opened).SampleRows.size(), 3);
    EXPECT_TRUE(opened->IsSame(*session));

    // Changing one option from 7 to 8 after the save is enough to make the session count as
    // changed.
    session->Misc().ErrorsToAllow = 8;
    EXPECT_TRUE(session->IsChanged());
}

TEST_F(ConvertSessionTest, AFileSettingWithoutSectionUsesConvert)
{
    // An empty setting names no section, so the options go to "Convert" instead of "Load".
    session->SetSessionFileSetting({});
    const QString file = dir.File(QStringLiteral("job.uld"));
    session->Misc().ErrorsToAllow = 4;
    session->SaveModels(file);
    EXPECT_EQ(session->Section, QStringLiteral("Convert"));
    EXPECT_TRUE(Keys(file, QStringLiteral("Load")).isEmpty());
    EXPECT_EQ(TIniFile(file).ReadString(QStringLiteral("Convert"), QStringLiteral("ErrorsToAllow"), QString()),
              QStringLiteral("4"));
    // SaveModels alone leaves the file name, the recent list and the ".bak" alone.
    EXPECT_EQ(session->FileName, QString());
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".bak")));

    auto opened = factory.NewSession(QStringLiteral("TableToTable"));
    // The reading session needs the same setting as the writing one; otherwise it would look for
    // the options in "Load", which this file does not have.
    opened->SetSessionFileSetting({});
    TestSource(*opened).AddTable(QStringLiteral("ORDERS"), {"ID"}, {});
    opened->Open(file);
    EXPECT_EQ(opened->Misc().ErrorsToAllow, 4);
}

TEST_F(ConvertSessionTest, AnEmptyConvertTypeIsTakenFromTheExtension)
{
    const QString file = dir.File(QStringLiteral("query.ulq"));
    WriteBytes(file, "[Load]\r\nErrorsToAllow=2\r\n");
    // The options are passed without a convert type, and the file has no ConvertType key either,
    // so the ".ulq" extension decides and gives QueryToTable.
    auto opened = factory.NewConvertSession(std::make_unique<TConvertTypeOptions>());
    TestSource(*opened).AddTable(QStringLiteral("Data"), {"ID"}, {});
    opened->Open(file);
    EXPECT_EQ(opened->ConvertTypeOptions().ConvertType, QStringLiteral("QueryToTable"));

    // A missing file loads the defaults.
    auto missing = factory.NewConvertSession(std::make_unique<TConvertTypeOptions>());
    TestSource(*missing).AddTable(QStringLiteral("Data"), {"ID"}, {});
    // Opening a file that does not exist raises no error. ErrorsToAllow gets its default of 50,
    // and the ".uld" extension still decides the type, TableToTable.
    missing->Open(dir.File(QStringLiteral("none.uld")));
    EXPECT_EQ(missing->Misc().ErrorsToAllow, 50);
    EXPECT_EQ(missing->ConvertTypeOptions().ConvertType, QStringLiteral("TableToTable"));
}

TEST_F(ConvertSessionTest, DescriptionEmptinessAndItemCount)
{
    EXPECT_EQ(session->GetDescription(),
              QStringLiteral("From : DB: SRC, Table: ORDERS\r\nTo : DB: DST, Table: ORDERS_COPY"));
    EXPECT_EQ(session->GetItemCount(), 1);
    EXPECT_FALSE(session->IsEmpty());

    auto empty = factory.NewSession(QStringLiteral("TableToTable"));
    EXPECT_EQ(empty->GetItemCount(), 0);
    EXPECT_TRUE(empty->IsEmpty()); // a destination, but no item
    // Once saved, the session no longer counts as empty, even though no item was added to it.
    empty->SaveAs(dir.File(QStringLiteral("empty.uld")));
    EXPECT_FALSE(empty->IsEmpty());

    auto fresh = session->NewEmptySession();
    // The new session comes back through a more general type, hence the cast. It already knows its
    // source type, Table, without a file being opened.
    EXPECT_EQ(static_cast<TConvertSession&>(*fresh).ConvertTypeOptions().SourceType, QStringLiteral("Table"));
    EXPECT_EQ(fresh->FileName, QString());
}

TEST_F(ConvertSessionTest, ConfigOneHandsTheItemItsOptionsAndLogsEveryModel)
{
    TLogCapture log;
    session->ConfigOne(0);
    TConvertItem& item = session->ConvertItem();
    // The item gets the addresses of the session's own option objects, not copies, so later
    // changes to the session's options are visible to the item and the session has to outlive its
    // use of them.
    EXPECT_EQ(item.SourceOptions, session->SourceOptions());
    EXPECT_EQ(item.DestOptions, session->DestOptions());
    EXPECT_EQ(item.RowsSelectOptions, &session->RowsSelect());
    EXPECT_EQ(item.MiscOptions, &session->Misc());
    const QStringList debug = log.Texts(QStringLiteral("debug"));
    EXPECT_EQ(debug.filter(QStringLiteral("DataConvertModel class ")).size(), 6);
    EXPECT_TRUE(session->NeedConvert());
    EXPECT_EQ(session->GetSourceItemName(), QStringLiteral("ORDERS"));
    EXPECT_EQ(session->GetDestItemName(), QStringLiteral("ORDERS_COPY"));

    // A run log that is the source itself is refused.
    session->Misc().LogFile = QStringLiteral("DB: SRC, Table: ORDERS");
    try {
        session->ConfigOne(0);
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below sees only what ConfigOne raises.
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Log File can not set to Source Data File."));
    }
}

} // namespace
