/*
 * Drives the database object tree and its dialogs as a user does, against live test databases. The
 * fixture binds a view to a page of real widgets; SetDBObject fills them from the logged-on source
 * side, and the tests then pick nodes, choose popup items and read back the tree, the dictionary's
 * selection and the database catalogue. Modal dialogs and questions do not wait for a person: a
 * test queues its handlers and answers in TestDialogs before the action that opens them. The last
 * test leaves the fixture and runs the database information dialog on a whole application.
 */
#include "app/objecttree/UDBInfoDlg.h"
#include "app/objecttree/UDBObjectView.h"
#include "app/product/UBrennmox.h"
#include "database/db2/UDB2Classes.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/readwrite/UDBReader.h"
#include "database/ui/UCreateTableDlg.h"

#include "AppTestKit.h"
#include "WizardDriver.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

using namespace app_test;

namespace {

// The source side's tree page of the main window: the schema label and
// combo, the tree and its popup menu with the four wizard items.
class TTreePage : public QWidget {
public:
    // The widgets are made by the member initializers below, before this body runs, and belong to
    // the page as their parent. Size and visibility matter: the tests click at item rectangles and
    // check isVisible, which needs a shown page.
    TTreePage()
    {
        Label->setObjectName(QStringLiteral("lblSourceSchema"));
        Schemas->setObjectName(QStringLiteral("cbbSourceSchema"));
        Schemas->setEnabled(false);
        Tree->setObjectName(QStringLiteral("tvSourceDB"));
        Tree->setHeaderHidden(true);
        Tree->setGeometry(0, 60, 300, 500);
        Popup->setObjectName(QStringLiteral("pmSourceDBTree"));
        // The wizard items are in the menu before the view gets it, so a test can see that the
        // view puts its own five in front of them.
        for (const char* wizard :
             {"Table To Table Copy", "Query To Table Copy", "Tables To Tables Copy", "Similar Tables To 1 Table Copy"})
            Popup->addAction(QString::fromLatin1(wizard));
        resize(300, 560);
        show();
    }
    QLabel* Label = new QLabel(QStringLiteral("Schema"), this);
    QComboBox* Schemas = new QComboBox(this);
    QTreeWidget* Tree = new QTreeWidget(this);
    QMenu* Popup = new QMenu(this);
};

// Ties the tree page, the view and the scripted dialogs together for each test. A test body starts
// with the view wired but empty and fills it by SetDBObject, after it has made its tables.
class DBObjectViewDbGuiTest : public SourcePartDbTest {
protected:
    void SetUp() override
    {
        SourcePartDbTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the fixture goes on.
        if (HasFatalFailure())
            return;
        view.TreeView = page.Tree;
        view.SchemaLabel = page.Label;
        view.SchemaCombo = page.Schemas;
        view.PopupMenu = page.Popup;
        // Records who raised the event, not only that it came: the tests tell a double click (the
        // sender is the tree) from the menu item (the sender is the action).
        view.OnViewData = [this](QObject* sender) { viewDataSenders << sender; };
    }

    QTreeWidgetItem* Root() const { return page.Tree->topLevelItem(0); }
    // Gives null both on an empty tree and when the root has no child of that text.
    QTreeWidgetItem* Branch(const QString& text) const
    {
        for (int i = 0; Root() && i < Root()->childCount(); ++i)
            if (Root()->child(i)->text(0) == text)
                return Root()->child(i);
        return nullptr;
    }
    QStringList Names(const QString& branch) const
    {
        QStringList names;
        QTreeWidgetItem* node = Branch(branch);
        for (int i = 0; node && i < node->childCount(); ++i)
            names << node->child(i)->text(0);
        return names;
    }
    // Selects the node of that name under the branch; false when it is not there.
    bool Select(const QString& branch, const QString& name)
    {
        QTreeWidgetItem* node = Branch(branch);
        for (int i = 0; node && i < node->childCount(); ++i)
            if (node->child(i)->text(0) == name) {
                page.Tree->setCurrentItem(node->child(i));
                return true;
            }
        return false;
    }
    // As a person does it: a right click on the node opens the tree's popup
    // menu, then a click on the item.
    void ChooseFromPopup(const QString& branch, const QString& name, QAction* item)
    {
        ASSERT_TRUE(Select(branch, name)) << name.toStdString();
        // Takes away the selection but not the current item, whose rectangle the next line still
        // needs; the node is then chosen by the right click, not by the Select above.
        page.Tree->clearSelection();
        const QPoint at = page.Tree->visualItemRect(page.Tree->currentItem()).center();
        QTest::mouseClick(page.Tree->viewport(), Qt::RightButton, {}, at);
        ASSERT_EQ(view.GetSelectedObject(), name);
        // QTest's click on a widget delivers only the mouse press and release, so the context menu
        // request is sent by hand, with the place in viewport and in screen coordinates.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, page.Tree->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(page.Tree->viewport(), &request);
        ASSERT_TRUE(page.Popup->isVisible());
        QTest::mouseClick(page.Popup, Qt::LeftButton, {}, page.Popup->actionGeometry(item).center());
        EXPECT_FALSE(page.Popup->isVisible());
    }
    QStringList MenuTexts() const
    {
        QStringList texts;
        for (const QAction* item : page.Popup->actions())
            texts << item->text();
        return texts;
    }
    // Asks the catalogue, not the tree, and only in schema LVX. The name stands in a string
    // literal, so single quotes are doubled: A'B is sent as 'A''B', while double quotes stay as
    // they are.
    bool TableExists(const QString& table)
    {
        return !FirstColumn(
                    QStringLiteral("select TABNAME from syscat.TABLES where TABSCHEMA = 'LVX' and TABNAME = '") +
                    QString(table).replace(u'\'', QStringLiteral("''")) + u'\'')
                    .isEmpty();
    }
    TDBDictionary& SourceDictionary() const { return *sides->Source->GetDictionary(); }
    // Creates a table of a name CreateTable would not give (one with a blank
    // or in lower case), dropped again after the test.
    void CreateOwnTable(const QString& name, const QString& columns)
    {
        // Noted before the create, so TearDown tries the drop even when the create fails; "if
        // exists" then makes it do nothing.
        ownTables << name;
        ExecSql(QStringLiteral("create table ") + Quoted(name) + QStringLiteral(" (") + columns + u')');
    }
    void TearDown() override
    {
        for (const QString& table : ownTables)
            ExecSql(QStringLiteral("drop table if exists ") + Quoted(table));
        SourcePartDbTest::TearDown();
    }
    // The split button's own part (not its arrow) switches between the
    // form and the SQL.
    static void ClickChangeView(TCreateTableDlg& dlg)
    {
        // Six pixels from the left edge lies on the button's own part; the arrow of a split tool
        // button is at its right end.
        QTest::mouseClick(dlg.btnChangeView, Qt::LeftButton, {}, QPoint(6, dlg.btnChangeView->height() / 2));
    }
    static QStringList GridColumnNames(const TCreateTableDlg& dlg)
    {
        QStringList names;
        for (int row = 0; row < dlg.grdColumns->rowCount(); ++row)
            names << dlg.grdColumns->item(row, TCreateTableDlg::colFieldName)->text();
        return names;
    }

    QStringList ownTables;
    TestDialogs dialogs;
    TTreePage page;
    // Declared after the page it points into, so it is destroyed before the widgets; with the
    // order turned round it would outlive them.
    TDBObjectView view;
    QList<QObject*> viewDataSenders;
};

TEST_F(DBObjectViewDbGuiTest, TheTreeListsTheSchemasTablesAndViewsWithItsFiveItemsAtTheTopOfThePopup)
{
    const QString table = CreateTable(QStringLiteral("TREE"), QStringLiteral("ID integer"));
    const QString viewName = UniqueName(QStringLiteral("TREE_VIEW"));
    ExecSql(QStringLiteral("create view ") + Quoted(viewName) + QStringLiteral(" as select * from ") + Quoted(table));

    // The table and the view are made before this call because it fills the tree with what exists
    // now; later objects show only after a refresh.
    view.SetDBObject(sides->Source.get());
    EXPECT_TRUE(page.Schemas->isEnabled());
    EXPECT_TRUE(page.Label->isVisible());
    EXPECT_TRUE(page.Schemas->findText(QStringLiteral("SYSCAT")) >= 0);
    EXPECT_EQ(view.GetSchema(), QStringLiteral("LVX"));
    EXPECT_EQ(SourceDictionary().SelectedSchema, QStringLiteral("LVX"));
    ASSERT_EQ(page.Tree->topLevelItemCount(), 1);
    EXPECT_EQ(Root()->text(0), TestDatabaseConfig::Get().SourceDsn);
    ASSERT_EQ(Root()->childCount(), 2);
    EXPECT_EQ(Root()->child(0)->text(0), QStringLiteral("Tables"));
    EXPECT_EQ(Root()->child(1)->text(0), QStringLiteral("Views"));
    EXPECT_TRUE(Names(QStringLiteral("Tables")).contains(table));
    EXPECT_FALSE(Names(QStringLiteral("Tables")).contains(viewName));
    EXPECT_TRUE(Names(QStringLiteral("Views")).contains(viewName));
    EXPECT_TRUE(Branch(QStringLiteral("Views"))->isExpanded());

    const QStringList items = {"Refresh",
                               "Create Table",
                               "Drop Table",
                               "View Table Struct",
                               "View Table Data",
                               "Table To Table Copy",
                               "Query To Table Copy",
                               "Tables To Tables Copy",
                               "Similar Tables To 1 Table Copy"};
    EXPECT_EQ(MenuTexts(), items);
    EXPECT_EQ(view.mniRefresh->toolTip(), QStringLiteral("Refresh Object Tree"));
    EXPECT_EQ(view.mniCreateTable->toolTip(), QStringLiteral("Create New Table"));
    // Right after the logon every item works; with no table the two table items say so.
    EXPECT_TRUE(view.mniDropTable->isEnabled());
    // Both handlers are called directly while no table is chosen, and each must end in its own
    // message instead of working on an empty name.
    view.DropTableClick();
    view.ViewTableStructClick();
    EXPECT_EQ(dialogs.Messages, (QStringList{"Please select a table.", "Please select a table."}));

    // A view: no table items, but its data and a double click.
    ASSERT_TRUE(Select(QStringLiteral("Views"), viewName));
    EXPECT_EQ(view.GetSelectedObject(), viewName);
    EXPECT_EQ(view.GetSelectedTable(), QString());
    EXPECT_FALSE(view.mniDropTable->isEnabled());
    EXPECT_FALSE(view.mniViewTableStruct->isEnabled());
    const QTreeWidgetItem* viewNode = page.Tree->currentItem();
    QTest::mouseDClick(page.Tree->viewport(), Qt::LeftButton, {}, page.Tree->visualItemRect(viewNode).center());
    view.mniViewTableData->trigger();
    EXPECT_EQ(viewDataSenders, (QList<QObject*>{page.Tree, view.mniViewTableData}));

    ASSERT_TRUE(Select(QStringLiteral("Tables"), table));
    EXPECT_EQ(view.GetSelectedTable(), table);
    EXPECT_EQ(SourceDictionary().SelectedTable, table);
    EXPECT_TRUE(view.mniViewTableStruct->isEnabled());
    // The branch node is neither table nor view: moving there must also clear the dictionary's
    // SelectedTable, or it would still name the table chosen before.
    page.Tree->setCurrentItem(Branch(QStringLiteral("Tables")));
    EXPECT_EQ(view.GetSelectedObject(), QString());
    EXPECT_EQ(SourceDictionary().SelectedTable, QString());

    // A logoff empties it all and keeps the items, disabled; the next logon adds none.
    view.Clear();
    EXPECT_EQ(page.Schemas->count(), 0);
    EXPECT_EQ(page.Tree->topLevelItemCount(), 0);
    EXPECT_EQ(MenuTexts(), items);
    // Only the first five items belong to the view; the four wizard items behind them are left out
    // of the check.
    for (const QAction* item : page.Popup->actions().mid(0, 5))
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    view.SetDBObject(sides->Source.get());
    // Compared with the same nine texts: a second SetDBObject that inserted its five items anew
    // would give fourteen.
    EXPECT_EQ(MenuTexts(), items);
    EXPECT_TRUE(view.mniViewTableData->isEnabled());
    EXPECT_TRUE(Names(QStringLiteral("Tables")).contains(table));
}

TEST_F(DBObjectViewDbGuiTest, PickingASchemaNamesTheRootAfterItAndListsItsTables)
{
    const QString schema = UniqueName(QStringLiteral("TREE_SCHEMA"));
    ExecSql(QStringLiteral("create schema ") + Quoted(schema));
    // The guard stands right after the create, so it also runs on an early return from an ASSERT;
    // cascade takes IN_SCHEMA along, as a schema that still holds a table is not dropped without
    // it.
    const auto dropSchema = qScopeGuard([&] { ExecSql(QStringLiteral("drop schema ") + Quoted(schema) + " cascade"); });
    ExecSql(QStringLiteral("create table ") + Quoted(schema) + QStringLiteral(".\"IN_SCHEMA\" (ID integer)"));

    view.SetDBObject(sides->Source.get());
    const int index = page.Schemas->findText(schema);
    ASSERT_GE(index, 0);
    page.Schemas->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt keeps for a choice by the user, so
    // the test emits it as the pick would.
    emit page.Schemas->activated(index);
    EXPECT_EQ(Root()->text(0), schema);
    EXPECT_EQ(Names(QStringLiteral("Tables")), QStringList{"IN_SCHEMA"});
    EXPECT_EQ(SourceDictionary().SelectedSchema, schema);

    // A refresh keeps the schema's name at the root; the next logon brings the database back.
    view.Refresh();
    EXPECT_EQ(Root()->text(0), schema);
    view.SetDBObject(sides->Source.get());
    EXPECT_EQ(Root()->text(0), TestDatabaseConfig::Get().SourceDsn);
    EXPECT_EQ(view.GetSchema(), QStringLiteral("LVX"));
}

TEST_F(DBObjectViewDbGuiTest, DropTableAsksAndDropsOnlyTheChosenTableWhateverItsNameHolds)
{
    const QString bystander = CreateTable(QStringLiteral("BYSTANDER"), QStringLiteral("ID integer"));
    // Split at its ";" or cut at its "--", the statement would drop the bystander.
    const QString victim =
        UniqueName(QStringLiteral("VICTIM\"; drop table ") + Quoted(bystander) + QStringLiteral("; --"));
    const auto dropVictim = qScopeGuard([&] { ExecSql(QStringLiteral("drop table if exists ") + Quoted(victim)); });
    // Quoted doubles the inner quotes, so for a bystander B the text VICTIM"; drop table "B"; --
    // becomes VICTIM""; drop table ""B""; -- inside one outer pair of quotes: one identifier, not
    // several statements.
    ExecSql(QStringLiteral("create table ") + Quoted(victim) + QStringLiteral(" (ID integer)"));

    view.SetDBObject(sides->Source.get());
    ASSERT_TRUE(Select(QStringLiteral("Tables"), victim));
    dialogs.Answers = {mrCancel};
    view.DropTableClick();
    EXPECT_EQ(dialogs.Messages, QStringList{QStringLiteral("Drop table \"LVX\".") + Quoted(victim) + u'?'});
    EXPECT_TRUE(TableExists(victim));

    dialogs.Answers = {mrOk};
    view.DropTableClick();
    EXPECT_FALSE(TableExists(victim));
    EXPECT_TRUE(TableExists(bystander));
    // The test calls no Refresh here: the drop itself has to bring the tree up to date.
    EXPECT_FALSE(Names(QStringLiteral("Tables")).contains(victim));
    EXPECT_TRUE(Names(QStringLiteral("Tables")).contains(bystander));
}

// " T" and "T" are two tables: each action works on the one chosen.
TEST_F(DBObjectViewDbGuiTest, EveryActionOnAChosenTableTakesItsExactName)
{
    const QString plain = CreateTable(QStringLiteral("EXACT"), QStringLiteral("\"PLAIN_ID\" integer"));
    const QString padded = u' ' + plain;
    const auto dropPadded = qScopeGuard([&] { ExecSql(QStringLiteral("drop table if exists ") + Quoted(padded)); });
    // The two tables share no column, so the columns read from the dialog tell which of the pair
    // was opened: PLAIN_ID would show that the blank was lost.
    ExecSql(QStringLiteral("create table ") + Quoted(padded) +
            QStringLiteral(" (\"PADDED_ID\" integer primary key, \"NAME\" varchar(10))"));
    view.SetDBObject(sides->Source.get());
    ASSERT_TRUE(Names(QStringLiteral("Tables")).contains(padded));

    QStringList columns;
    // Queued before the menu click, since the dialog opens and closes within that click; the
    // lambda plays the user, and its return value stands for the dialog's result.
    dialogs.Modals.push_back([&](QDialog& dlg) {
        auto& struct_ = static_cast<TCreateTableDlg&>(dlg);
        for (int row = 0; row < struct_.grdColumns->rowCount(); ++row)
            columns << struct_.grdColumns->item(row, TCreateTableDlg::colFieldName)->text();
        return int(QDialog::Accepted);
    });
    ChooseFromPopup(QStringLiteral("Tables"), padded, view.mniViewTableStruct);
    EXPECT_EQ(columns, (QStringList{"PADDED_ID", "NAME"}));
    EXPECT_EQ(SourceDictionary().SelectedTable, padded);

    ChooseFromPopup(QStringLiteral("Tables"), padded, view.mniViewTableData);
    EXPECT_EQ(viewDataSenders, QList<QObject*>{view.mniViewTableData});
    EXPECT_EQ(view.GetSelectedObject(), padded);

    dialogs.Answers = {mrOk};
    ChooseFromPopup(QStringLiteral("Tables"), padded, view.mniDropTable);
    EXPECT_EQ(dialogs.Messages, QStringList{QStringLiteral("Drop table \"LVX\".") + Quoted(padded) + u'?'});
    EXPECT_FALSE(TableExists(padded));
    // The plain twin is the proof: a drop that trimmed the name would have taken it and left the
    // padded one.
    EXPECT_TRUE(TableExists(plain));
    EXPECT_FALSE(Names(QStringLiteral("Tables")).contains(padded));
    EXPECT_TRUE(Names(QStringLiteral("Tables")).contains(plain));
}

// Each chosen table has a twin: "T1 " beside "T1", "tc" (columns id and
// name) beside "TC". View Table Struct shows the chosen table by its own
// names, in the form and in its SQL, also when the dialog opens again in
// the SQL view the user left it in.
TEST_F(DBObjectViewDbGuiTest, ViewTableStructShowsEachChosenTableByItsExactNamesEveryTime)
{
    const QString t1 = CreateTable(QStringLiteral("T1"), QStringLiteral("\"CODE\" smallint"));
    const QString t1Padded = t1 + u' ';
    // The twins differ in columns as well as in name: CODE alone in one, ID and NAME in the other.
    // A mix-up of names then shows in the grid and in the SQL.
    CreateOwnTable(t1Padded, QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    const QString tcUpper = CreateTable(QStringLiteral("TC"), QStringLiteral("\"CODE\" smallint"));
    const QString tcLower = tcUpper.toLower();
    CreateOwnTable(tcLower, QStringLiteral("\"id\" integer, \"name\" varchar(20)"));
    view.SetDBObject(sides->Source.get());
    for (const QString& table : {t1, t1Padded, tcUpper, tcLower})
        ASSERT_TRUE(Names(QStringLiteral("Tables")).contains(table)) << table.toStdString();

    struct TShown {
        QString Sql;
        QString Schema;
        QString Table;
        QStringList Columns;
    };
    TShown first;
    dialogs.Modals.push_back([&](QDialog& dlg) {
        auto& struct_ = static_cast<TCreateTableDlg&>(dlg);
        // The handler plays the user's part, so it shows the dialog itself before it clicks in it.
        dlg.show();
        first.Schema = struct_.cbbSchema->currentText();
        first.Table = struct_.edtTableName->text();
        first.Columns = GridColumnNames(struct_);
        // Switches to the SQL and leaves it there: the dialog is closed in this view, which is
        // what the second opening depends on.
        ClickChangeView(struct_);
        first.Sql = struct_.synSql->text();
        QTest::mouseClick(struct_.OKBtn, Qt::LeftButton);
        return dlg.result();
    });
    ChooseFromPopup(QStringLiteral("Tables"), t1Padded, view.mniViewTableStruct);
    EXPECT_EQ(first.Schema, QStringLiteral("LVX"));
    EXPECT_EQ(first.Table, t1Padded);
    EXPECT_EQ(first.Columns, (QStringList{"ID", "NAME"}));
    // The expected statement has its lines ended by CR LF and its names quoted, so the blank at
    // the end of the table name must stay inside the quotes.
    EXPECT_EQ(first.Sql,
              QStringLiteral("create table \"LVX\".\"%1\" (\r\n\"ID\" integer,\r\n\"NAME\" varchar(20)\r\n)\r\n")
                  .arg(t1Padded));

    // Opened again, in the SQL view it was left in: the second table's SQL.
    TShown second;
    dialogs.Modals.push_back([&](QDialog& dlg) {
        auto& struct_ = static_cast<TCreateTableDlg&>(dlg);
        dlg.show();
        EXPECT_FALSE(struct_.synSql->isHidden());
        // Read before any switch of the view: SQL left over from the first table would show here,
        // since no click has had a chance to rebuild it.
        second.Sql = struct_.synSql->text();
        ClickChangeView(struct_);
        second.Table = struct_.edtTableName->text();
        second.Columns = GridColumnNames(struct_);
        QTest::mouseClick(struct_.OKBtn, Qt::LeftButton);
        return dlg.result();
    });
    ChooseFromPopup(QStringLiteral("Tables"), tcLower, view.mniViewTableStruct);
    EXPECT_EQ(second.Sql,
              QStringLiteral("create table \"LVX\".\"%1\" (\r\n\"id\" integer,\r\n\"name\" varchar(20)\r\n)\r\n")
                  .arg(tcLower));
    EXPECT_EQ(second.Table, tcLower);
    EXPECT_EQ(second.Columns, (QStringList{"id", "name"}));
    EXPECT_EQ(dialogs.ModalTitles, (QStringList{"Create Table", "Create Table"}));
}

// The question names the table as the statement does: quoted, with its
// schema, so " X", "X" and another schema's "X" are told apart.
TEST_F(DBObjectViewDbGuiTest, DropTableAsksByTheQuotedNameWithItsSchema)
{
    const QString plain = CreateTable(QStringLiteral("TWIN"), QStringLiteral("\"ID\" integer"));
    const QString padded = u' ' + plain;
    CreateOwnTable(padded, QStringLiteral("\"ID\" integer"));
    const QString schema = UniqueName(QStringLiteral("TWIN_SCHEMA"));
    ExecSql(QStringLiteral("create schema ") + Quoted(schema));
    const auto dropSchema = qScopeGuard([&] { ExecSql(QStringLiteral("drop schema ") + Quoted(schema) + " cascade"); });
    ExecSql(QStringLiteral("create table ") + Quoted(schema) + u'.' + Quoted(plain) + QStringLiteral(" (ID integer)"));
    view.SetDBObject(sides->Source.get());

    dialogs.Answers = {mrCancel, mrCancel, mrCancel};
    ChooseFromPopup(QStringLiteral("Tables"), padded, view.mniDropTable);
    ChooseFromPopup(QStringLiteral("Tables"), plain, view.mniDropTable);
    wizard_driver::ClickEntry(page.Schemas, schema);
    ASSERT_EQ(view.GetSchema(), schema);
    // The same table name is asked for again, now from the other schema: only the part before the
    // dot tells this question from the one before.
    ChooseFromPopup(QStringLiteral("Tables"), plain, view.mniDropTable);
    EXPECT_EQ(dialogs.Messages,
              (QStringList{QStringLiteral("Drop table \"LVX\".") + Quoted(padded) + u'?',
                           QStringLiteral("Drop table \"LVX\".") + Quoted(plain) + u'?',
                           QStringLiteral("Drop table ") + Quoted(schema) + u'.' + Quoted(plain) + u'?'}));
    EXPECT_TRUE(TableExists(padded));
    EXPECT_TRUE(TableExists(plain));
}

// A DB2 user who owns nothing yet: the default schema is not listed, the
// combo shows none, and the tree none of another schema's tables.
TEST_F(DBObjectViewDbGuiTest, ADefaultSchemaTheListLacksShowsNoTablesOfOtherSchemas)
{
    const QString table = CreateTable(QStringLiteral("ELSEWHERE"), QStringLiteral("ID integer"));
    TUniQuery query(&sides->Source->GetConnection());
    // The path names a schema this test does not create, and is set on the source side's own
    // connection since it holds for that session only. The dictionary then finds no default
    // schema, which the ASSERT confirms.
    query.SetSQL(QStringLiteral("set search_path to ") + Quoted(UniqueName(QStringLiteral("OWNS_NOTHING"))));
    query.Execute();
    ASSERT_EQ(SourceDictionary().GetDefaultSchema(), QString());

    view.SetDBObject(sides->Source.get());
    EXPECT_EQ(page.Schemas->currentIndex(), -1);
    EXPECT_GE(page.Schemas->findText(QStringLiteral("LVX")), 0);
    EXPECT_EQ(view.GetSchema(), QString());
    // An empty schema must not be taken as no filter, or the tree would list the tables of all
    // schemas, ELSEWHERE among them.
    EXPECT_EQ(Names(QStringLiteral("Tables")), QStringList());
    EXPECT_EQ(Names(QStringLiteral("Views")), QStringList());

    // Picking the schema lists its tables.
    const int index = page.Schemas->findText(QStringLiteral("LVX"));
    page.Schemas->setCurrentIndex(index);
    emit page.Schemas->activated(index);
    EXPECT_TRUE(Names(QStringLiteral("Tables")).contains(table));
}

TEST_F(DBObjectViewDbGuiTest, AFailingDropRaisesTheDatabaseMessageAndLeavesTheTree)
{
    const QString table = CreateTable(QStringLiteral("HELD"), QStringLiteral("ID integer"));
    // The view depends on the table, so the server refuses a drop without cascade.
    ExecSql(QStringLiteral("create view ") + Quoted(UniqueName(QStringLiteral("HOLDER"))) +
            QStringLiteral(" as select * from ") + Quoted(table));
    view.SetDBObject(sides->Source.get());
    // Made after the tree was filled, so it works as a marker: it would be listed only if the
    // failed drop refreshed the tree.
    const QString later = CreateTable(QStringLiteral("LATER"), QStringLiteral("ID integer"));

    ASSERT_TRUE(Select(QStringLiteral("Tables"), table));
    dialogs.Answers = {mrOk};
    const QString error = ErrorOf([&] { view.DropTableClick(); });
    EXPECT_TRUE(error.contains(QStringLiteral("depend"))) << error.toStdString();
    EXPECT_TRUE(TableExists(table));
    // Not refreshed: the table made after the tree was filled is not listed.
    EXPECT_FALSE(Names(QStringLiteral("Tables")).contains(later));
    EXPECT_EQ(view.GetSelectedTable(), table);
}

TEST_F(DBObjectViewDbGuiTest, ViewTableStructShowsTheColumnsAndKeysViewOnly)
{
    const QString table =
        CreateTable(QStringLiteral("STRUCT"), QStringLiteral("\"ID\" integer not null primary key, \"NAME\" "
                                                             "varchar(30), \"AMOUNT\" decimal(9,2)"));
    ExecSql(QStringLiteral("create index ") + Quoted(UniqueName(QStringLiteral("BY_NAME"))) + QStringLiteral(" on ") +
            Quoted(table) + QStringLiteral(" (\"NAME\")"));
    view.SetDBObject(sides->Source.get());
    ASSERT_TRUE(Select(QStringLiteral("Tables"), table));

    QStringList columns;
    QStringList indexes;
    QString shownName;
    bool insertShown = true;
    // One handler for both openings; columns is cleared at the start of each run, so the second
    // table's are not added to the first's. A row reads as name, type and key mark, as in "ID
    // integer key".
    const auto readDialog = [&](QDialog& dlg) {
        auto& struct_ = static_cast<TCreateTableDlg&>(dlg);
        columns.clear();
        for (int row = 0; row < struct_.grdColumns->rowCount(); ++row)
            columns << struct_.grdColumns->item(row, TCreateTableDlg::colFieldName)->text() + u' ' +
                           struct_.grdColumns->item(row, TCreateTableDlg::colDataType)->text() +
                           (struct_.grdColumns->item(row, TCreateTableDlg::colPK)->checkState() == Qt::Checked
                                ? QStringLiteral(" key")
                                : QString());
        for (int row = 0; row < struct_.grdIndexes->rowCount(); ++row)
            indexes << struct_.grdIndexes->item(row, TCreateTableDlg::colColumns)->text();
        // isHidden tells whether the button itself was hidden; isVisible would also be false for a
        // button whose dialog is not on screen, and this handler does not show it.
        insertShown = !struct_.btnInsertColumn->isHidden();
        shownName = struct_.edtTableName->text();
        return int(QDialog::Accepted);
    };
    dialogs.Modals.push_back(readDialog);
    view.ViewTableStructClick();
    EXPECT_EQ(columns, (QStringList{"ID integer key", "NAME varchar(30)", "AMOUNT decimal(9,2)"}));
    EXPECT_TRUE(indexes.contains(QStringLiteral("NAME")));
    EXPECT_FALSE(insertShown);
    EXPECT_EQ(shownName, table);

    // The dialog serves the next table too.
    const QString other = CreateTable(QStringLiteral("STRUCT2"), QStringLiteral("\"CODE\" smallint"));
    // STRUCT2 was made after the tree was filled, so the tree has to be refreshed before its node
    // can be selected.
    view.Refresh();
    ASSERT_TRUE(Select(QStringLiteral("Tables"), other));
    dialogs.Modals.push_back(readDialog);
    view.ViewTableStructClick();
    EXPECT_EQ(columns, QStringList{"CODE smallint"});
    EXPECT_EQ(shownName, other);
}

TEST_F(DBObjectViewDbGuiTest, CreateTableMakesTheTableOnTheSideAndListsIt)
{
    const QString table = NewTableName(QStringLiteral("CREATED"));
    view.SetDBObject(sides->Source.get());
    dialogs.Modals.push_back([&](QDialog& dlg) {
        auto& create = static_cast<TCreateTableDlg&>(dlg);
        EXPECT_FALSE(create.ViewOnly());
        create.edtTableName->setText(table);
        create.btnInsertColumnClick();
        // The cells are written in place, so the insert must have made row 0 with an item in both
        // columns; item() gives null for a cell without one.
        create.grdColumns->item(0, TCreateTableDlg::colFieldName)->setText(QStringLiteral("ID"));
        create.grdColumns->item(0, TCreateTableDlg::colDataType)->setText(QStringLiteral("integer"));
        create.OKBtnClick();
        return create.result();
    });
    dialogs.Modals.push_back([](QDialog&) { return int(QDialog::Accepted); }); // the Sql Message window
    view.mniCreateTable->trigger();
    EXPECT_EQ(dialogs.ModalTitles.value(0), QStringLiteral("Create Table"));
    // Catalogue and tree are both asked: the first proves that the statement ran, the second that
    // the tree took the table up without a Refresh from the test.
    EXPECT_TRUE(TableExists(table));
    EXPECT_TRUE(Names(QStringLiteral("Tables")).contains(table));
}

// ---- Database Information ----------------------------------------------------------------

TEST(DBInfoDlgDbGuiTest, ShowsEachConnectedSideAndCopiesTheText)
{
    TestDialogs dialogs;
    RegisterDB2Classes();
    TBrennmox app;
    app.Initialize();
    // IsoDateTimeTextEnabled is a global that outlives the test, so the guard sets it to false on
    // each way out, the early returns of failed asserts included.
    const auto restore = qScopeGuard([] { IsoDateTimeTextEnabled = false; });
    try {
        ConnectTestFactory(*app.SourceDBFactory, TestSide::Source);
        ConnectTestFactory(*app.TargetDBFactory, TestSide::Target);
    } catch (const Exception& e) {
        GTEST_FAIL() << e.Message().toStdString();
    }
    const QString version = app.SourceDBFactory->GetConnection().ServerVersion();
    ASSERT_FALSE(version.isEmpty());

    QString shown;
    QString copied;
    // Serves both openings and overwrites shown and copied each time. The clipboard is cleared
    // before the click, so the text found afterwards can only be what the Copy button put there.
    const auto showAndCopy = [&](QDialog& dlg) {
        auto& info = static_cast<TDBInfoDlg&>(dlg);
        dlg.show();
        shown = info.memInfo->toPlainText();
        QGuiApplication::clipboard()->clear();
        info.btnCopy->click();
        copied = QGuiApplication::clipboard()->text();
        info.btnClose->click();
        EXPECT_FALSE(dlg.isVisible());
        return dlg.result();
    };
    dialogs.Modals.push_back(showAndCopy);
    TDBInfoDlg::Execute(nullptr);
    // The application gives a side's information with CR LF, but toPlainText joins the lines of
    // the edit with a bare LF, so the expected text has that.
    const QString side = QStringLiteral("DB Type: DB2\nVersion: ") + version + u'\n';
    // A blank line sets the two blocks apart: the source's text ends in LF and the target's part
    // starts with another.
    EXPECT_EQ(shown, QStringLiteral("[Source DB]\n") + side + QStringLiteral("\n[Target DB]\n") + side);
    EXPECT_EQ(copied, shown);

    app.TargetDBFactory->GetConnection().Disconnect();
    dialogs.Modals.push_back(showAndCopy);
    TDBInfoDlg::Execute(nullptr);
    // A closed side drops out whole, its heading and the blank line before it included.
    EXPECT_EQ(shown, QStringLiteral("[Source DB]\n") + side);
    EXPECT_EQ(dialogs.ModalTitles, (QStringList{"Database Information", "Database Information"}));
}

} // namespace
