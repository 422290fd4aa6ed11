/*
 * Drives the create-table dialog without a database and checks its grids, messages, focus and SQL
 * text. LoadColumns and LoadTableInfo fill the grids, ReadTableInfo turns them back into a
 * description, and the creator makes the SQL from that. When a new table is designed, loaded names
 * are cleaned and made unique; view-only keeps them exactly. The DB2 creator has no executor here,
 * so an OK that passes the validation ends in an error, which shows that the input got that far.
 */
#include "core/text/UStringList.h"
#include "database/dictionary/UTableInfo.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/sql/UTableCreator.h"
#include "database/ui/UCreateTableDlg.h"
#include "database/ui/USqlMessageForm.h"

#include "TestDialogs.h"
#include "TestUtil.h"
#include "database/db2/UDB2Classes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

namespace {

class CreateTableDlgGuiTest : public ::testing::Test {
protected:
    CreateTableDlgGuiTest()
    {
        // The classes must be registered before the factory is asked for a creator by the name
        // DB2.
        RegisterDB2Classes();
        creator = TDBObjectFactory::CreateTableCreator(QStringLiteral("DB2"));
        dlg.SetTableCreator(creator.get());
        // Tests compare positions in this list: LVX is 0 and SALES is 1.
        dlg.cbbSchema->addItems({QStringLiteral("LVX"), QStringLiteral("SALES")});
    }

    QString Cell(const QTableWidget* grid, int row, int column) { return grid->item(row, column)->text(); }
    bool Ticked(int row, int column) { return dlg.grdColumns->item(row, column)->checkState() == Qt::Checked; }
    void SetCell(QTableWidget* grid, int row, int column, const QString& text)
    {
        grid->item(row, column)->setText(text);
    }
    void Tick(int row, int column, bool ticked)
    {
        dlg.grdColumns->item(row, column)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    // Adds the columns "name=type" to the description, in order.
    static void AddColumns(TTableInfo& info, const QStringList& columns)
    {
        for (const QString& column : columns) {
            const QString name = column.section(u'=', 0, 0);
            info.Columns.Add(name);
            // The type is everything after the first equals sign, so further ones would stay part
            // of it.
            info.FieldTypes.SetValue(name, column.section(u'=', 1));
        }
    }
    // Gives the rows in grid order as "name=type"; a row without a type reads "A=".
    QStringList ColumnNames()
    {
        QStringList names;
        for (int row = 0; row < dlg.grdColumns->rowCount(); ++row)
            names << Cell(dlg.grdColumns, row, TCreateTableDlg::colFieldName) + u'=' +
                         Cell(dlg.grdColumns, row, TCreateTableDlg::colDataType);
        return names;
    }

    // Members are destroyed in reverse order, so the dialog goes before the creator whose address
    // it was given.
    std::unique_ptr<TTableCreator> creator;
    TestDialogs dialogs;
    TCreateTableDlg dlg;
};

TEST_F(CreateTableDlgGuiTest, TheDialogOffersTheCreatorsTypesAndColumns)
{
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Create Table"));
    EXPECT_EQ(dlg.grdColumns->horizontalHeaderItem(TCreateTableDlg::colDefault)->text(), QStringLiteral("Default "));
    EXPECT_EQ(dlg.grdColumns->horizontalHeaderItem(TCreateTableDlg::colAutoInc)->text(),
              QStringLiteral("Auto Increament"));
    EXPECT_FALSE(dlg.grdColumns->isColumnHidden(TCreateTableDlg::colAutoInc));
    EXPECT_TRUE(dlg.pcTable->isTabVisible(dlg.pcTable->indexOf(dlg.tsIndexes)));
    EXPECT_TRUE(dlg.pnlSql->isHidden());
    // The caption names the view in front, not the one a click leads to: "View Form" while the
    // form shows, "View SQL" while the SQL does.
    EXPECT_EQ(dlg.btnChangeView->text(), QStringLiteral("View Form"));

    // The type editor proposes the creator's types in alphabetical order.
    QStyleOptionViewItem option;
    // The grid has no rows yet, so this index is invalid; the delegate has to build its list
    // without it.
    const QModelIndex index = dlg.grdColumns->model()->index(0, 0);
    // The editor is created without a parent, so the smart pointer has to delete it.
    std::unique_ptr<QWidget> editor(
        dlg.grdColumns->itemDelegateForColumn(TCreateTableDlg::colDataType)->createEditor(nullptr, option, index));
    auto* combo = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 20);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("bigint"));
    EXPECT_EQ(combo->itemText(19), QStringLiteral("vargraphic(1024)"));
    // Editable, so that a length missing from the list can be typed, such as varchar(20).
    EXPECT_TRUE(combo->isEditable());
}

TEST_F(CreateTableDlgGuiTest, AColumnListFillsCleanedUniqueNames)
{
    // Names go to upper case with blanks as underscores, and a name already taken gets a number.
    // "order id" gives ORDER_ID, so the second entry becomes ORDER_ID_1, and "name" becomes NAME_1
    // after "Name". An empty type and a missing equals sign both give varchar(255).
    const TStringList columns{QStringLiteral("order id=integer"), QStringLiteral("ORDER_ID="),
                              QStringLiteral("Name=varchar(20)"), QStringLiteral("name=date"),
                              QStringLiteral("NOTYPE")};
    dlg.SetColumns(&columns);
    // The other page is put in front so that LoadColumns has to bring the columns page back.
    dlg.pcTable->setCurrentWidget(dlg.tsIndexes);
    dlg.LoadColumns();
    EXPECT_EQ(ColumnNames(), (QStringList{QStringLiteral("ORDER_ID=integer"), QStringLiteral("ORDER_ID_1=varchar(255)"),
                                          QStringLiteral("NAME=varchar(20)"), QStringLiteral("NAME_1=date"),
                                          QStringLiteral("NOTYPE=varchar(255)")}));
    EXPECT_FALSE(Ticked(0, TCreateTableDlg::colNotNull));
    EXPECT_EQ(dlg.pcTable->currentWidget(), dlg.tsColumns.data());

    // An empty list must clear the grid: loading replaces the rows and does not append to them.
    const TStringList none;
    dlg.SetColumns(&none);
    dlg.LoadColumns();
    EXPECT_EQ(dlg.grdColumns->rowCount(), 0);
}

TEST_F(CreateTableDlgGuiTest, ADescriptionFillsBothGridsAndIndexesFollowRenamedColumns)
{
    // Schema and name are in lower case on purpose: the schema must select SALES in the list, and
    // the name must become MY_ORDERS.
    TTableInfo info(QStringLiteral("sales"), QStringLiteral("my orders"));
    for (const char* column : {"ID", "first name"})
        info.Columns.Add(QString::fromLatin1(column));
    info.FieldTypes.SetValue(QStringLiteral("ID"), QStringLiteral("integer"));
    // Flags are stored as text, "-1" for ticked and "0" for not.
    info.PrimaryKeys.SetValue(QStringLiteral("ID"), QStringLiteral("-1"));
    info.Identities.SetValue(QStringLiteral("ID"), QStringLiteral("-1"));
    info.NotNulls.SetValue(QStringLiteral("ID"), QStringLiteral("-1"));
    info.NotNulls.SetValue(QStringLiteral("first name"), QStringLiteral("0"));
    info.DefaultValues.SetValue(QStringLiteral("first name"), QStringLiteral("'x'"));
    // The index refers to its columns by the names in the description. As "first name" is loaded
    // as FIRST_NAME, the index list must become FIRST_NAME,ID, or it would point to a column that
    // does not exist. The index name itself stays as it is.
    info.IndexColumns.SetValue(QStringLiteral("IX name"), QStringLiteral("first name,ID"));
    info.IndexTypes.SetValue(QStringLiteral("IX name"), QStringLiteral("UNIQUE"));
    // No column of this name is loaded, so there is no new name to follow: the text is put in
    // upper case and keeps its blank.
    info.IndexColumns.SetValue(QStringLiteral("IY"), QStringLiteral("gone col"));
    // This type leaves the cell empty, and an empty cell reads back as NON_UNIQUE.
    info.IndexTypes.SetValue(QStringLiteral("IY"), QStringLiteral("CLUSTERED"));
    dlg.LoadTableInfo(info);

    EXPECT_EQ(dlg.cbbSchema->currentText(), QStringLiteral("SALES"));
    EXPECT_EQ(dlg.GetTableName(), QStringLiteral("MY_ORDERS"));
    EXPECT_EQ(ColumnNames(), (QStringList{QStringLiteral("ID=integer"), QStringLiteral("FIRST_NAME=varchar(255)")}));
    EXPECT_TRUE(Ticked(0, TCreateTableDlg::colNotNull));
    EXPECT_TRUE(Ticked(0, TCreateTableDlg::colPK));
    EXPECT_TRUE(Ticked(0, TCreateTableDlg::colAutoInc));
    EXPECT_FALSE(Ticked(1, TCreateTableDlg::colNotNull));
    EXPECT_EQ(Cell(dlg.grdColumns, 1, TCreateTableDlg::colDefault), QStringLiteral("'x'"));
    ASSERT_EQ(dlg.grdIndexes->rowCount(), 2);
    EXPECT_EQ(Cell(dlg.grdIndexes, 0, TCreateTableDlg::colIndexName), QStringLiteral("IX name"));
    EXPECT_EQ(Cell(dlg.grdIndexes, 0, TCreateTableDlg::colColumns), QStringLiteral("FIRST_NAME,ID"));
    EXPECT_EQ(Cell(dlg.grdIndexes, 0, TCreateTableDlg::colIndexType), QStringLiteral("UNIQUE"));
    EXPECT_EQ(Cell(dlg.grdIndexes, 1, TCreateTableDlg::colColumns), QStringLiteral("GONE COL"));
    EXPECT_EQ(Cell(dlg.grdIndexes, 1, TCreateTableDlg::colIndexType), QString());

    // Read back: what the creator gets.
    const auto read = dlg.ReadTableInfo();
    EXPECT_EQ(read->Schema, QStringLiteral("SALES"));
    EXPECT_EQ(read->Columns.Items(), (QStringList{QStringLiteral("ID"), QStringLiteral("FIRST_NAME")}));
    // Each column has an entry when read back, with "0" for a box that is not ticked.
    EXPECT_EQ(read->Identities.Items(), (QStringList{QStringLiteral("ID=-1"), QStringLiteral("FIRST_NAME=0")}));
    EXPECT_EQ(read->IndexTypes.Items(),
              (QStringList{QStringLiteral("IX name=UNIQUE"), QStringLiteral("IY=NON_UNIQUE")}));

    info.Schema = QStringLiteral("NOWHERE");
    dlg.LoadTableInfo(info);
    // An unknown schema must clear the choice; keeping SALES from the first load would create the
    // table in the wrong place.
    EXPECT_EQ(dlg.cbbSchema->currentIndex(), -1);
}

// Each OK shows the first problem, focuses its cell and keeps the dialog
// open; nothing reaches the creator until the input is acceptable.
TEST_F(CreateTableDlgGuiTest, ValidationMessagesComeInOrderWithTheFocusOnTheirCell)
{
    dlg.show();
    auto* columns = dlg.grdColumns.data();
    auto* indexes = dlg.grdIndexes.data();
    // One correction by the user and the message the next OK must show. A null page means that the
    // focus belongs in the table name edit, and row -1 means that there is no cell to check.
    struct Step {
        std::function<void()> change;
        QString message;
        QWidget* page;
        int row;
        int column;
    };
    // The steps build on one another: each change mends the problem reported before and so
    // uncovers the next. Their order is therefore the order of the checks, from the table name
    // through the columns to the indexes, and a step cannot be moved or left out alone. Rows count
    // from 1 in the messages and from 0 in the expected cells.
    const Step steps[] = {
        {[] {}, QStringLiteral("Please input Table Name"), nullptr, -1, -1},
        {[&] { dlg.edtTableName->setText(QStringLiteral(" a-b ")); },
         QStringLiteral("Table Name can not contain char \" -  \"."), nullptr, -1, -1},
        {[&] { dlg.edtTableName->setText(QStringLiteral("T1")); }, QStringLiteral("No Field, Please add"),
         dlg.tsColumns, -1, -1},
        {[&] { dlg.btnInsertColumnClick(); }, QStringLiteral("Please input Field Name, Row: 1"), dlg.tsColumns, 0, 0},
        {[&] { SetCell(columns, 0, 0, QStringLiteral("x#")); },
         QStringLiteral("Field Name can not contain char \" #  \". Row: 1"), dlg.tsColumns, 0, 0},
        {[&] { SetCell(columns, 0, 0, QStringLiteral("ID")); }, QStringLiteral("Please select Data Type, Row: 1"),
         dlg.tsColumns, 0, 1},
        {[&] {
             // The message repeats the type in the spelling typed here.
             SetCell(columns, 0, 1, QStringLiteral("Long Varchar"));
             Tick(0, TCreateTableDlg::colPK, true);
         },
         QStringLiteral("can not set primary key to data type Long Varchar"), dlg.tsColumns, 0, 4},
        {[&] {
             // An integer may be a key, so the earlier problem is gone; the second row then
             // repeats the name ID, and the focus goes to that later row.
             SetCell(columns, 0, 1, QStringLiteral("integer"));
             dlg.btnInsertColumnClick();
             SetCell(columns, 1, 0, QStringLiteral("ID"));
             SetCell(columns, 1, 1, QStringLiteral("date"));
         },
         QStringLiteral("Duplicate column name \"ID\" at row 1 and row 2"), dlg.tsColumns, 1, 0},
        {[&] {
             SetCell(columns, 1, 0, QStringLiteral("AT"));
             dlg.btnInsertIndexClick();
         },
         QStringLiteral("Please input Index Name, Row: 1"), dlg.tsIndexes, 0, 0},
        {[&] { SetCell(indexes, 0, 0, QStringLiteral("i.x")); },
         QStringLiteral("Index Name can not contain char \" .  \". Row: 1"), dlg.tsIndexes, 0, 0},
        {[&] { SetCell(indexes, 0, 0, QStringLiteral("IX")); }, QStringLiteral("Please input Columns, Row: 1"),
         dlg.tsIndexes, 0, 1},
        {[&] {
             SetCell(indexes, 0, 1, QStringLiteral("ID"));
             dlg.btnInsertIndexClick();
             // The blank at the end does not make a different name: "IX " still counts as a
             // duplicate of "IX".
             SetCell(indexes, 1, 0, QStringLiteral("IX "));
             SetCell(indexes, 1, 1, QStringLiteral("AT"));
         },
         QStringLiteral("Duplicate index name \"IX\" at row 1 and row 2"), dlg.tsIndexes, 1, 0},
    };
    for (const Step& step : steps) {
        step.change();
        // Brings the other page to the front, so that OK itself has to switch to the page with the
        // problem.
        dlg.pcTable->setCurrentIndex(step.page == dlg.tsColumns ? 1 : 0);
        // Emptied before each OK, so the comparison also shows that a single message appeared.
        dialogs.Messages.clear();
        dlg.OKBtnClick();
        // Later steps depend on this one, so the test stops at the first wrong message.
        ASSERT_EQ(dialogs.Messages, QStringList{step.message});
        EXPECT_TRUE(dlg.isVisible()) << step.message.toStdString();
        if (!step.page) {
            EXPECT_EQ(dlg.focusWidget(), dlg.edtTableName.data()) << step.message.toStdString();
            continue;
        }
        QTableWidget* grid = step.page == dlg.tsColumns ? columns : indexes;
        EXPECT_EQ(dlg.pcTable->currentWidget(), step.page) << step.message.toStdString();
        EXPECT_EQ(dlg.focusWidget(), grid) << step.message.toStdString();
        if (step.row >= 0) {
            EXPECT_EQ(grid->currentRow(), step.row) << step.message.toStdString();
            EXPECT_EQ(grid->currentColumn(), step.column) << step.message.toStdString();
        }
    }
    EXPECT_TRUE(dialogs.ModalTitles.isEmpty());

    // Acceptable input reaches the creator, which here has no database.
    SetCell(indexes, 1, 0, QStringLiteral("IY"));
    dialogs.Messages.clear();
    // The error comes from the creator, which shows that the validation let the input through.
    EXPECT_EQ(ErrorOf([&] { dlg.OKBtnClick(); }), QStringLiteral("TTableCreator: no SQL executor is set"));
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    EXPECT_FALSE(dlg.Created());
}

TEST_F(CreateTableDlgGuiTest, UntickingNotNullUnticksKeyAndAutoIncrement)
{
    dlg.btnInsertColumnClick();
    Tick(0, TCreateTableDlg::colPK, true);
    EXPECT_FALSE(Ticked(0, TCreateTableDlg::colNotNull)) << "the creator marks key columns itself";
    Tick(0, TCreateTableDlg::colNotNull, true);
    Tick(0, TCreateTableDlg::colAutoInc, true);
    // A key or auto increment column cannot hold nulls, so clearing this box clears the other two.
    // It does not work the other way: ticking the key above left Not Null alone.
    Tick(0, TCreateTableDlg::colNotNull, false);
    EXPECT_FALSE(Ticked(0, TCreateTableDlg::colPK));
    EXPECT_FALSE(Ticked(0, TCreateTableDlg::colAutoInc));
}

TEST_F(CreateTableDlgGuiTest, RowsAreInsertedAfterTheSelectionAndDeletedWhenOneIsSelected)
{
    // Without rows the click does nothing; the request to select a row comes when rows exist but
    // none is current.
    dlg.btnDeleteColumnClick();
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << "an empty grid has nothing to delete";
    dlg.btnInsertColumnClick();
    SetCell(dlg.grdColumns, 0, 0, QStringLiteral("A"));
    dlg.grdColumns->setCurrentCell(0, 0);
    dlg.btnInsertColumnClick();
    SetCell(dlg.grdColumns, 1, 0, QStringLiteral("B"));
    // Going back to A makes the next row land between A and B, at row 1. Rows appended at the end
    // would give A, B, C instead of A, C, B.
    dlg.grdColumns->setCurrentCell(0, 0);
    dlg.btnInsertColumnClick();
    SetCell(dlg.grdColumns, 1, 0, QStringLiteral("C"));
    EXPECT_EQ(ColumnNames(), (QStringList{QStringLiteral("A="), QStringLiteral("C="), QStringLiteral("B=")}));

    // Row and column -1 leave the grid without a current cell.
    dlg.grdColumns->setCurrentCell(-1, -1);
    dlg.btnDeleteColumnClick();
    EXPECT_EQ(dialogs.Messages, QStringList{QStringLiteral("Please select the COLUMN you want to delete.")});
    // Row 1 is C, so A and B remain.
    dlg.grdColumns->setCurrentCell(1, 0);
    dlg.btnDeleteColumnClick();
    EXPECT_EQ(ColumnNames(), (QStringList{QStringLiteral("A="), QStringLiteral("B=")}));

    dlg.btnInsertIndexClick();
    dlg.grdIndexes->setCurrentCell(-1, -1);
    dlg.btnDeleteIndexClick();
    // The message about the column is still in the list, so the newest one is compared.
    EXPECT_EQ(dialogs.Messages.last(), QStringLiteral("Please select the INDEX you want to delete."));
    dlg.grdIndexes->setCurrentCell(0, 0);
    dlg.btnDeleteIndexClick();
    EXPECT_EQ(dlg.grdIndexes->rowCount(), 0);
}

TEST_F(CreateTableDlgGuiTest, ViewOnlyHidesTheRowButtonsAndOKOnlyCloses)
{
    dlg.SetViewOnly(true);
    // The dialog is not shown yet, so isVisible would be false for every button; isHidden tells
    // whether the button itself was hidden.
    for (QToolButton* button :
         {dlg.btnInsertColumn.data(), dlg.btnDeleteColumn.data(), dlg.btnInsertIndex.data(), dlg.btnDeleteIndex.data()})
        EXPECT_TRUE(button->isHidden()) << button->objectName().toStdString();
    dlg.show();
    // The dialog is empty, and outside view-only this click would ask for a table name. Here it
    // closes as accepted without validating, and Created stays false.
    dlg.OKBtnClick();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.Created());
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

// View-only, the dialog shows an existing table: the description's own
// names exactly (" ID" and "id" beside each other, a table "T1 " in the
// schema "lvx" beside "LVX"), read back and written into its SQL as they
// are; the SQL view in front shows each table loaded, not the one before.
TEST_F(CreateTableDlgGuiTest, ViewOnlyShowsEachDescriptionByItsExactNamesInFormAndSql)
{
    dlg.SetViewOnly(true);
    // Added third, at position 2, and different from LVX at position 0 in case alone, so a lookup
    // that ignored case would pick the wrong schema.
    dlg.cbbSchema->addItem(QStringLiteral("lvx"));
    TTableInfo padded(QStringLiteral("lvx"), QStringLiteral("T1 "));
    AddColumns(padded, {" ID=integer", "id=varchar(5)"});
    padded.IndexColumns.SetValue(QStringLiteral("ix two"), QStringLiteral(" ID,id"));
    padded.IndexTypes.SetValue(QStringLiteral("ix two"), QStringLiteral("NON_UNIQUE"));
    // No such column exists; in view-only its name must stay as it is, where the editing mode puts
    // it in upper case.
    padded.IndexColumns.SetValue(QStringLiteral("ix gone"), QStringLiteral("gone col"));
    dlg.LoadTableInfo(padded);
    EXPECT_EQ(dlg.cbbSchema->currentIndex(), 2);
    EXPECT_EQ(dlg.edtTableName->text(), QStringLiteral("T1 "));
    EXPECT_EQ(ColumnNames(), (QStringList{QStringLiteral(" ID=integer"), QStringLiteral("id=varchar(5)")}));
    EXPECT_EQ(Cell(dlg.grdIndexes, 0, TCreateTableDlg::colColumns), QStringLiteral(" ID,id"));
    EXPECT_EQ(Cell(dlg.grdIndexes, 1, TCreateTableDlg::colColumns), QStringLiteral("gone col"));
    const auto read = dlg.ReadTableInfo();
    EXPECT_EQ(read->TableName, QStringLiteral("T1 "));
    EXPECT_EQ(read->Columns.Items(), (QStringList{QStringLiteral(" ID"), QStringLiteral("id")}));
    EXPECT_EQ(read->IndexColumns.Values(QStringLiteral("ix two")), QStringLiteral(" ID,id"));
    EXPECT_EQ(dlg.GetTableName(), QStringLiteral("T1 "));

    dlg.btnChangeView->click();
    // Names are quoted, which keeps their blanks and case. The comparison covers just the table
    // statement and leaves open what follows it.
    EXPECT_TRUE(dlg.synSql->text().startsWith(
        QStringLiteral("create table \"lvx\".\"T1 \" (\r\n\" ID\" integer,\r\n\"id\" varchar(5)\r\n)\r\n")))
        << dlg.synSql->text().toStdString();

    // The next table, loaded while the SQL is in front.
    TTableInfo lower(QStringLiteral("LVX"), QStringLiteral("tc"));
    AddColumns(lower, {"id=integer"});
    dlg.LoadTableInfo(lower);
    // The view is refreshed by the load itself, without a click. The whole text is compared, so
    // nothing of the table before, such as its indexes, may remain.
    EXPECT_EQ(dlg.synSql->text(), QStringLiteral("create table \"LVX\".\"tc\" (\r\n\"id\" integer\r\n)\r\n"));
    EXPECT_EQ(dlg.cbbSchema->currentIndex(), 0);
}

// A new table's name is typed: the blanks at its ends are no part of it,
// in the statement and in the name the caller then chooses. The SQL in
// front follows a second use's columns (the target page keeps its dialog).
TEST_F(CreateTableDlgGuiTest, ANewTableIsNamedWithoutTheBlanksTypedAtItsEndsAndItsSqlFollowsEachLoad)
{
    dlg.cbbSchema->setCurrentIndex(0);
    dlg.show();
    // Typed through the edit and not set with SetTableName, which would put the name in upper
    // case; a typed name keeps its case and loses the blanks at its ends.
    QTest::keyClicks(dlg.edtTableName, QStringLiteral(" orders "));
    EXPECT_EQ(dlg.GetTableName(), QStringLiteral("orders"));
    EXPECT_EQ(dlg.ReadTableInfo()->TableName, QStringLiteral("orders"));

    const TStringList first{QStringLiteral("ID=integer")};
    dlg.SetColumns(&first);
    dlg.LoadColumns();
    dlg.btnChangeView->click();
    EXPECT_EQ(dlg.synSql->text(), QStringLiteral("create table \"LVX\".\"orders\" (\r\n\"ID\" integer\r\n)\r\n"));
    const TStringList second{QStringLiteral("CODE=smallint")};
    // SetColumns only names the list, and LoadColumns then fills the grid from it, so both calls
    // are needed for the new columns to show.
    dlg.SetColumns(&second);
    dlg.LoadColumns();
    // No click comes between the load and this check: the SQL in front has to follow by itself,
    // and the column ID of the first use must be gone.
    EXPECT_EQ(dlg.synSql->text(), QStringLiteral("create table \"LVX\".\"orders\" (\r\n\"CODE\" smallint\r\n)\r\n"));
}

TEST_F(CreateTableDlgGuiTest, ViewSqlShowsTheStatementsWithoutValidating)
{
    dlg.cbbSchema->setCurrentIndex(0);
    // OK would refuse this empty form. The view shows what there is: an empty table name in quotes
    // and no columns.
    dlg.pmiViewSQLClick();
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    EXPECT_EQ(dlg.btnChangeView->text(), QStringLiteral("View SQL"));
    EXPECT_TRUE(dlg.pnlDesign->isHidden());
    EXPECT_FALSE(dlg.pnlSql->isHidden());
    EXPECT_EQ(dlg.synSql->text(), QStringLiteral("create table \"LVX\".\"\" (\r\n)\r\n"));
    EXPECT_TRUE(dlg.synSql->isReadOnly());

    dlg.pmiViewFormClick();
    // SetTableName puts the name in upper case, so the statement below names ORDERS.
    dlg.SetTableName(QStringLiteral("orders"));
    dlg.btnInsertColumnClick();
    SetCell(dlg.grdColumns, 0, 0, QStringLiteral("ID"));
    SetCell(dlg.grdColumns, 0, 1, QStringLiteral("integer"));
    // Not Null is left unticked on purpose: the creator writes "not null" for a key column by
    // itself and names the constraint pk_ plus the table.
    Tick(0, TCreateTableDlg::colPK, true);
    dlg.btnInsertIndexClick();
    SetCell(dlg.grdIndexes, 0, 0, QStringLiteral("IX"));
    SetCell(dlg.grdIndexes, 0, 1, QStringLiteral("ID"));
    dlg.btnChangeView->click();
    // The whole text is compared, so the index IX over the key column ID must add no statement of
    // its own.
    EXPECT_EQ(dlg.synSql->text(), QStringLiteral("create table \"LVX\".\"ORDERS\" (\r\n\"ID\" integer not null ,\r\n"
                                                 "CONSTRAINT \"pk_ORDERS\" PRIMARY KEY(\"ID\")\r\n)\r\n"));
    // The same button leads back to the form, and the caption changes with the view.
    dlg.btnChangeView->click();
    EXPECT_EQ(dlg.btnChangeView->text(), QStringLiteral("View Form"));
    EXPECT_FALSE(dlg.pnlDesign->isHidden());
}

} // namespace
