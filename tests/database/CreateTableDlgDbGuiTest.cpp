/*
 * Runs the create-table dialog, and the two commands that open it, against a real database and
 * reads the new table back through the dictionary to see what was created. The fixture supplies
 * the creator, the dictionary and the table names. OK and Execute open modal windows before they
 * return, so a test first queues one handler per expected window in dialogs.Modals, in the order
 * the windows open. The handler from ReadSqlMessage also records the message and SQL of the result
 * window for later checks.
 */
#include "core/text/UStringList.h"
#include "database/dialect/UTableCreateHelper.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/dictionary/UTableInfo.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/sql/UTableCreator.h"
#include "database/sql/UUniSqlExecutor.h"
#include "database/tables/UCreateTableCommand.h"
#include "database/tables/UNewTableCreator.h"
#include "database/ui/UCreateTableDlg.h"
#include "database/ui/USqlMessageForm.h"

#include "TableCreatorDbFixture.h"
#include "TestDatabase.h"
#include "TestDialogs.h"
#include "TestUtil.h"
#include "database/db2/UDB2Classes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

class CreateTableDlgDbGuiTest : public TableCreatorDbFixture {
protected:
    // One column row (and an index over it when named) in the dialog.
    static void AddColumn(TCreateTableDlg& dlg, const QString& name, const QString& type, const QString& index = {})
    {
        dlg.btnInsertColumnClick();
        // The insert button makes the new row the current one, which is how the cells to fill are
        // found.
        const int row = dlg.grdColumns->currentRow();
        dlg.grdColumns->item(row, TCreateTableDlg::colFieldName)->setText(name);
        dlg.grdColumns->item(row, TCreateTableDlg::colDataType)->setText(type);
        if (index.isEmpty())
            return;
        dlg.btnInsertIndexClick();
        const int indexRow = dlg.grdIndexes->currentRow();
        dlg.grdIndexes->item(indexRow, TCreateTableDlg::colIndexName)->setText(index);
        // The index covers just this column.
        dlg.grdIndexes->item(indexRow, TCreateTableDlg::colColumns)->setText(name);
    }

    // The dialog on the test database's creator and schemas, with the table name.
    void Prepare(TCreateTableDlg& dlg, const QString& table)
    {
        dlg.SetTableCreator(creator.get());
        dlg.InitSchemas(*dictionary);
        dlg.SetTableName(table);
    }

    // Answers the Sql Message window, keeping its message and SQL.
    TestDialogs::ModalHandler ReadSqlMessage()
    {
        // The handler writes to the fixture's lists, so it has to run while the test object
        // exists. EXPECT does not stop on a wrong window, hence the separate null check before the
        // form is used. The cast makes the lambda return an int, as the handler type needs.
        return [this](QDialog& window) {
            auto* form = dynamic_cast<TSqlMessageForm*>(&window);
            EXPECT_NE(form, nullptr) << window.windowTitle().toStdString();
            if (form) {
                sqlMessages.append(form->Message());
                sqlTexts.append(form->Sql());
            }
            return int(QDialog::Accepted);
        };
    }

    TestDialogs dialogs;
    QStringList sqlMessages;
    QStringList sqlTexts;
};

TEST_F(CreateTableDlgDbGuiTest, OKCreatesTheTableAndSaysSo)
{
    const QString table = NewTableName(QStringLiteral("dialog"));
    TCreateTableDlg dlg;
    dlg.SetTableCreator(creator.get());
    dlg.InitSchemas(*dictionary);
    // InitSchemas preselects LVX, the schema from which the table is read back below.
    EXPECT_EQ(dlg.cbbSchema->currentText(), QStringLiteral("LVX"));
    dlg.SetTableName(table);
    AddColumn(dlg, QStringLiteral("ID"), QStringLiteral("integer"));
    AddColumn(dlg, QStringLiteral("NAME"), QStringLiteral("varchar(255)"), QStringLiteral("BY_NAME"));
    dlg.show();
    // Queued before OK, because the result window opens inside OKBtnClick and blocks until it is
    // answered.
    dialogs.Modals.push_back(ReadSqlMessage());
    dlg.OKBtnClick();

    EXPECT_TRUE(dialogs.Messages.isEmpty());
    EXPECT_EQ(sqlMessages, QStringList{QStringLiteral("Table created.")});
    // The window must show the very statements held by the creator.
    EXPECT_EQ(sqlTexts, QStringList{creator->GetSql()});
    EXPECT_TRUE(dlg.Created());
    EXPECT_FALSE(dlg.isVisible());
    const auto read = dictionary->GetTableInfo(QStringLiteral("LVX"), table);
    EXPECT_EQ(read->Columns.Items(), (QStringList{QStringLiteral("ID"), QStringLiteral("NAME")}));
    // The name typed for the index gets the table name appended: BY_NAME becomes BY_NAME_ plus the
    // table.
    EXPECT_EQ(read->IndexColumns.Values(QStringLiteral("BY_NAME_") + table), QStringLiteral("NAME"));
}

TEST_F(CreateTableDlgDbGuiTest, ColumnsWhoseNamesDifferOnlyInCaseKeepTheirOwnTypes)
{
    const QString table = NewTableName(QStringLiteral("twins"));
    TCreateTableDlg dlg;
    Prepare(dlg, table);
    // A lookup of types by name that ignored case would give both columns the same type, so the
    // two types differ on purpose.
    AddColumn(dlg, QStringLiteral("A"), QStringLiteral("integer"));
    AddColumn(dlg, QStringLiteral("a"), QStringLiteral("varchar(10)"));
    // The default is typed without quotes and must come back as 'x', since the column holds text.
    dlg.grdColumns->item(1, TCreateTableDlg::colDefault)->setText(QStringLiteral("x"));
    dlg.show();
    dialogs.Modals.push_back(ReadSqlMessage());
    dlg.OKBtnClick();

    EXPECT_TRUE(dlg.Created());
    const auto read = dictionary->GetTableInfo(QStringLiteral("LVX"), table);
    EXPECT_EQ(read->FieldTypes.Items(), (QStringList{QStringLiteral("A=integer"), QStringLiteral("a=varchar(10)")}));
    EXPECT_EQ(read->DefaultValues.Items(), QStringList{QStringLiteral("a='x'")});
}

TEST_F(CreateTableDlgDbGuiTest, ADatabaseErrorLeavesTheDialogOpenWithoutATable)
{
    const QString table = NewTableName(QStringLiteral("refused"));
    TCreateTableDlg dlg;
    Prepare(dlg, table);
    AddColumn(dlg, QStringLiteral("G"), QStringLiteral("graphic(127)"));
    dlg.show();
    // The failure leaves OKBtnClick as an exception, not as a result window, so no handler is
    // queued for it.
    const QString error = ErrorOf([&] { dlg.OKBtnClick(); });
    EXPECT_TRUE(error.contains(QStringLiteral("graphic"))) << error.toStdString();
    EXPECT_TRUE(sqlMessages.isEmpty());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.Created());
    // Asks the catalog itself, so a table left behind by the failed OK would be found.
    EXPECT_TRUE(
        FirstColumn(QStringLiteral("select tabname from syscat.TABLES where tabname = '%1'").arg(table)).isEmpty());

    // A table whose index fails exists: it is reported as created, with the failing statement.
    dlg.grdColumns->item(0, TCreateTableDlg::colDataType)->setText(QStringLiteral("integer"));
    dlg.btnInsertIndexClick();
    dlg.grdIndexes->item(0, TCreateTableDlg::colIndexName)->setText(QStringLiteral("BAD"));
    // No column has this name, so the table statement works and the index statement after it
    // fails.
    dlg.grdIndexes->item(0, TCreateTableDlg::colColumns)->setText(QStringLiteral("NOPE"));
    dialogs.Modals.push_back(ReadSqlMessage());
    dlg.OKBtnClick();
    // The first message is indexed below, so the test stops here if there is none.
    ASSERT_EQ(sqlMessages.size(), 1);
    EXPECT_TRUE(sqlMessages[0].startsWith(QStringLiteral("Table created.\r\nAn index could not be created:\r\n") +
                                          creator->IndexSqls[0] + QStringLiteral("\r\n")))
        << sqlMessages[0].toStdString();
    EXPECT_TRUE(sqlMessages[0].contains(QStringLiteral("NOPE")));
    EXPECT_TRUE(dlg.Created());
    // The dialog closes in spite of the failed index, because the table exists and creating it a
    // second time could not work.
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(CreateTableDlgDbGuiTest, TheCommandCreatesAQueryResultsTable)
{
    const QString table = NewTableName(QStringLiteral("query"));
    TTableCreateHelper helper;
    // Given in lower case on purpose: the command must report the table under the spelling from
    // NewTableName.
    helper.TableName = table.toLower();
    // The field types are translated for DB2: ftInteger becomes integer, ftDateTime becomes date
    // and ftSmallint comes out as varchar(255), as the columns read back below show.
    helper.MapFieldTypes(
        TStringList{QStringLiteral("ID=ftInteger"), QStringLiteral("AT=ftDateTime"), QStringLiteral("N=ftSmallint")},
        QStringLiteral("DB2"));
    TCreateTableCommand command;
    command.SetDictionary(dictionary.get());
    command.SetTableCreator(creator.get());
    // The helper is passed by address; being declared before the command, it is destroyed after
    // it.
    command.SetTableCreateHelper(&helper);
    // Plays the user who presses OK in the first window. OKBtnClick opens the Sql Message window
    // from within this handler, so the second handler runs before the first one returns. The
    // dialog's own result is passed on as the outcome.
    dialogs.Modals.push_back([&](QDialog& window) {
        EXPECT_EQ(&window, &command.Dialog());
        command.Dialog().OKBtnClick();
        return command.Dialog().result();
    });
    dialogs.Modals.push_back(ReadSqlMessage());
    EXPECT_TRUE(command.Execute());
    EXPECT_EQ(command.GetTableName(), table);
    EXPECT_EQ(dialogs.ModalTitles, (QStringList{QStringLiteral("Create Table"), QStringLiteral("Sql Message")}));
    const auto read = dictionary->GetTableInfo(QStringLiteral("LVX"), table);
    EXPECT_EQ(read->FieldTypes.Items(),
              (QStringList{QStringLiteral("ID=integer"), QStringLiteral("AT=date"), QStringLiteral("N=varchar(255)")}));

    // Closed without OK: nothing created, and the result says so.
    dialogs.Modals.push_back(TestDialogs::Click(QStringLiteral("CancelBtn")));
    // The same command runs a second time, and the earlier success must not carry over into its
    // result.
    EXPECT_FALSE(command.Execute());
}

TEST_F(CreateTableDlgDbGuiTest, TheObjectTreesCreateTableStartsEmptyOnItsSide)
{
    const QString table = NewTableName(QStringLiteral("tree"));
    const auto factory = ConnectTestFactory();
    TNewTableCreator newTable;
    // The creator holds a plain pointer, so the factory has to live until Execute has returned.
    newTable.Factory = factory.get();
    dialogs.Modals.push_back([&](QDialog& window) {
        auto* dlg = dynamic_cast<TCreateTableDlg*>(&window);
        // On a wrong window the handler rejects it; Execute then has no table to report and the
        // test fails instead of using a null pointer.
        if (!dlg)
            return int(QDialog::Rejected);
        EXPECT_EQ(dlg->GetTableName(), QString());
        EXPECT_EQ(dlg->grdColumns->rowCount(), 0);
        // The dialog opens without a name here, so the test types one into the edit as a user
        // would.
        dlg->edtTableName->setText(table);
        AddColumn(*dlg, QStringLiteral("A"), QStringLiteral("date"));
        dlg->OKBtnClick();
        return dlg->result();
    });
    dialogs.Modals.push_back(ReadSqlMessage());
    EXPECT_TRUE(newTable.Execute());
    EXPECT_EQ(newTable.NewTableName, table);
    EXPECT_EQ(dictionary->GetTableInfo(QStringLiteral("LVX"), table)->FieldTypes.Values(QStringLiteral("A")),
              QStringLiteral("date"));
}

} // namespace
