/*
 * Drives the target page of a table destination against live databases: it binds options, UI
 * package and controller to a bare page of named controls, acts on those controls as a user does,
 * and checks the options, the texts shown and the SQL asked for. A test that works through the
 * controller calls Bind first. A pick or click travels from the widget through the controller into
 * the destination options, and OnChange counts the notices on the way. Modal dialogs are answered
 * from a queue, so the answers must be pushed before the click that opens them.
 */
#include "app/dest/UDestTableView.h"
#include "app/dest/UTableDestController.h"
#include "app/dest/UTableDestUIPackage.h"
#include "app/sides/UTargetSqlWindow.h"
#include "app/sides/UViewDataOpener.h"
#include "app/source/UQuerySourceOptions.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/dictionary/UTableInfo.h"
#include "database/ui/UCreateTableDlg.h"
#include "platform/Exception.h"

#include "DestTestKit.h"
#include "TestDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace app_test;

namespace {

// A target page with every control of a table destination.
class TDestPage : public QWidget {
public:
    // The member initialisers create the controls without a parent before this body runs; Name
    // then hands each one to the page, which deletes it along with itself.
    TDestPage()
    {
        // The page's own name matters too: it is the second name in the error for an absent
        // control, 'DestDlg'.
        setObjectName(QStringLiteral("DestDlg"));
        Name(SchemaLabel, "lblDestSchema");
        Name(Schemas, "cbbDestSchema");
        Name(Grid, "grdTableList");
        Name(Tables, "cbbDestTable");
        Name(NewTable, "btnNewTable");
        Name(Refresh, "btnRefreshTables");
        Name(LoadTypes, "cbbLoadType");
        Name(KeyLabel, "lblUpdateKey");
        Name(Keys, "cbbUpdateKey");
        Name(ShowData, "btnShowTableData");
        Name(ShowCount, "btnShowTableCount");
        // Shown only after the controls have become its children, so they appear with the page and
        // isHidden() on one of them later tells whether it was hidden on purpose.
        show();
    }
    // The name must be the one the UI package looks for. setParent also hides a widget, so a
    // control named after show() would need a show() of its own.
    void Name(QWidget* w, const char* name)
    {
        w->setParent(this);
        w->setObjectName(QString::fromLatin1(name));
    }
    // As the user picks an entry.
    static void Pick(QComboBox* combo, const QString& text)
    {
        // Setting the index from code does not emit textActivated, which Qt keeps for a user's
        // choice, so the signal is emitted by hand. A text not in the list gives index -1 and
        // clears the choice, while the signal still carries that text.
        combo->setCurrentIndex(combo->findText(text));
        emit combo->textActivated(text);
    }

    QLabel* SchemaLabel = new QLabel;
    QComboBox* Schemas = new QComboBox;
    QTableWidget* Grid = new QTableWidget;
    QComboBox* Tables = new QComboBox;
    QToolButton* NewTable = new QToolButton;
    QToolButton* Refresh = new QToolButton;
    QComboBox* LoadTypes = new QComboBox;
    QLabel* KeyLabel = new QLabel;
    QComboBox* Keys = new QComboBox;
    QToolButton* ShowData = new QToolButton;
    QToolButton* ShowCount = new QToolButton;
};

// Swaps the two functions that open SQL windows for recorders, so a test reads the statements from
// opened instead of meeting a window.
class DestPagesDbGuiTest : public TableCopyDbTest {
protected:
    void SetUp() override
    {
        TableCopyDbTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so its failure has to be
        // asked for before going on.
        if (HasFatalFailure())
            return;
        // The earlier opener is kept because the new one captures this and must not stay in place
        // once the fixture is gone. A modal request gets the prefix "modal ", so an entry that
        // starts with "select" also proves the window was not modal.
        previousOpener = SetTargetSqlWindowOpener([this](const QString& sql, TTargetSqlWindowMode mode) {
            opened << (mode == TTargetSqlWindowMode::Modal ? QStringLiteral("modal ") : QString()) + sql;
        });
        // The side is told by its address: a request for the process's target factory is recorded
        // as "target data ", one for another factory as "data ".
        previousViewData = SetViewDataOpener([this](const QString& sql, TDBObjectFactory& side) {
            opened << (&side == TargetDBObjectFactory ? QStringLiteral("target data ") : QStringLiteral("data ")) + sql;
        });
    }
    void TearDown() override
    {
        // Both recorders are taken out before the base class tears down its part.
        SetTargetSqlWindowOpener(previousOpener);
        SetViewDataOpener(previousViewData);
        TableCopyDbTest::TearDown();
    }
    // Creates the three parts by class name and connects them to the page. The controller gets raw
    // pointers, so dest and package must stay alive as long as it does.
    void Bind(TDestPage& page)
    {
        dest = NewByName<TTableDestOptions>(QStringLiteral("TTableDestOptions"));
        package = NewByName<TTableDestUIPackage>(QStringLiteral("TTableDestUIPackage"));
        package->InitByForm(&page);
        controller = NewByName<TTableDestController>(QStringLiteral("TTableDestController"));
        controller->SetModel(dest.get());
        controller->SetUIPackage(package.get());
        // Attached last, so notices raised while the parts are being connected are not counted and
        // changes is still 0 when the test starts to act.
        controller->OnChange = [this](QObject*) { ++changes; };
    }

    TestDialogs dialogs;
    // The statements of both openers in the order they were asked for, each with the prefix its
    // recorder gave it.
    QStringList opened;
    int changes = 0;
    TTargetSqlWindowOpener previousOpener;
    TViewDataOpener previousViewData;
    std::unique_ptr<TTableDestOptions> dest;
    std::unique_ptr<TTableDestUIPackage> package;
    // Declared after dest and package and so destroyed before them, while the pointers it was
    // given still hold.
    std::unique_ptr<TTableDestController> controller;
};

// NAME is declared first but is the one column without a unique constraint, so a list in plain
// table order would fail here.
TEST_F(DestPagesDbGuiTest, ChoosingATableOffersItsUniqueColumnsFirstAndRefreshesTheStructure)
{
    const QString table =
        CreateTargetTable(QStringLiteral("keys"), QStringLiteral("\"NAME\" varchar(10), \"CODE\" "
                                                                 "varchar(10) not null unique, "
                                                                 "\"ID\" integer not null primary key"));
    TDestPage page;
    Bind(page);
    EXPECT_EQ(page.Schemas->currentText(), QStringLiteral("LVX"));
    EXPECT_GE(page.Tables->findText(table), 0);
    // The tables are offered twice, in the combo box and in column 0 of the grid, and the new
    // table must stand in both.
    QStringList gridTables;
    for (int row = 0; row < page.Grid->rowCount(); ++row)
        gridTables << page.Grid->item(row, 0)->text();
    EXPECT_TRUE(gridTables.contains(table));
    EXPECT_EQ(page.LoadTypes->count(), 4);

    TDestPage::Pick(page.Tables, table);
    QStringList keys;
    for (int i = 0; i < page.Keys->count(); ++i)
        keys << page.Keys->itemText(i);
    // Fatal on a wrong count, because keys[2] is read below.
    ASSERT_EQ(keys.size(), 3);
    // The order of the two unique columns between themselves is left open, so they are sorted
    // before the comparison; only NAME's place at the end is fixed.
    QStringList unique = keys.mid(0, 2);
    unique.sort();
    EXPECT_EQ(unique, (QStringList{"CODE", "ID"}));
    EXPECT_EQ(keys[2], QStringLiteral("NAME"));
    EXPECT_EQ(dest->GetTableName(), table);
    // The structure keeps the order of the table, NAME, CODE, ID, unlike the key list, which is
    // regrouped.
    EXPECT_EQ(dest->GetStructFieldNames().Items(), (QStringList{"NAME", "CODE", "ID"}));
    // One pick gives exactly one notice, although it changes the table name, the key list and the
    // structure.
    EXPECT_EQ(changes, 1);

    // The two buttons go through the SQL window opener and ShowDestData through the view data
    // opener, which is why only the third entry has the prefix "target data ".
    page.ShowData->click();
    page.ShowCount->click();
    controller->ShowDestData();
    EXPECT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("select * from ")));
    EXPECT_TRUE(opened[1].startsWith(QStringLiteral("select count(1) from ")));
    EXPECT_TRUE(opened[2].startsWith(QStringLiteral("target data select * from "))) << opened[2].toStdString();
}

TEST_F(DestPagesDbGuiTest, TheKeyShowsForUpdateAndUpsertAndValidationAsksInOrder)
{
    const QString table = CreateTargetTable(QStringLiteral("check"), QStringLiteral("\"ID\" integer"));
    TDestPage page;
    Bind(page);
    // A stored table that does not exist leaves the box without a choice, and loading does not
    // count as a change.
    dest->SetTableName(QStringLiteral("NOT_THERE"));
    controller->LoadSessionOptions();
    EXPECT_EQ(page.Tables->currentIndex(), -1);
    EXPECT_EQ(changes, 0);

    // Validation stops at the first thing that is absent, so each failing call adds one message:
    // no table, then no load type, then no key for Upsert. Replace needs no key, so that call
    // passes and adds nothing, and three messages remain for four calls.
    EXPECT_FALSE(controller->Validate());
    TDestPage::Pick(page.Tables, table);
    EXPECT_FALSE(controller->Validate());
    TDestPage::Pick(page.LoadTypes, QStringLiteral("Replace"));
    EXPECT_TRUE(page.Keys->isHidden());
    EXPECT_TRUE(page.KeyLabel->isHidden());
    EXPECT_TRUE(controller->Validate());
    TDestPage::Pick(page.LoadTypes, QStringLiteral("Upsert"));
    EXPECT_FALSE(page.Keys->isHidden());
    EXPECT_FALSE(controller->Validate());
    EXPECT_EQ(dialogs.Messages, (QStringList{"select table name", "select load type", "select update key"}));

    // A typed key counts.
    page.Keys->setEditText(QStringLiteral("ID"));
    // ID was only typed into the edit field, not picked, and still satisfies the check that failed
    // just before.
    EXPECT_TRUE(controller->Validate());
    controller->SaveSessionOptions();
    EXPECT_EQ(dest->GetLoadType(), QStringLiteral("Upsert"));
    EXPECT_EQ(dest->GetUpdateKey(), QStringLiteral("ID"));

    // The source's name chooses the target of the same name, or none.
    auto source = NewByName<TTableSourceOptions>(QStringLiteral("TTableSourceOptions"));
    // In lower case on purpose: the table is still found, and the box shows the table's own
    // spelling.
    source->BaseName = table.toLower();
    controller->SetSourceOptions(source.get());
    controller->TableController->SetSourceOptions(source.get());
    // The picks above have already raised the counter, so the test compares with its value at this
    // point instead of a fixed number.
    const int before = changes;
    controller->SourceChanged();
    EXPECT_EQ(page.Tables->currentText(), table);
    EXPECT_EQ(changes, before + 1);
    source->BaseName = QStringLiteral("NONE_SUCH");
    controller->SourceChanged();
    EXPECT_EQ(page.Tables->currentIndex(), -1);
}

// ID and id are two columns: both are offered as keys; a stored key chooses
// the column of its very name, and a key typed and left (Enter or Tab) takes
// the entry of its exact name before one equal without regard to case. A
// key both equal without regard to case (Id) is neither: stored or typed,
// no entry is chosen and the key stays as it was written.
TEST_F(DestPagesDbGuiTest, KeysDifferingOnlyInCaseAreBothOfferedAndAStoredOrTypedKeyKeepsItsExactColumn)
{
    const QString table =
        CreateTargetTable(QStringLiteral("twinkeys"),
                          QStringLiteral("\"ID\" integer not null primary key, \"id\" integer, \"NAME\" varchar(10)"));
    TDestPage page;
    Bind(page);
    dest->SetTableName(table);
    dest->SetLoadType(QStringLiteral("Update"));
    // Each pair is the stored key and the text then shown. "name" becomes "NAME" because only one
    // column equals it without regard to case, while "Id" equals two and stays as stored.
    for (const auto& [key, shown] :
         {std::pair{"id", "id"}, std::pair{"ID", "ID"}, std::pair{"Id", "Id"}, std::pair{"name", "NAME"}}) {
        SCOPED_TRACE(key);
        dest->SetUpdateKey(QString::fromLatin1(key));
        controller->LoadSessionOptions();
        EXPECT_EQ(page.Keys->currentText(), QString::fromLatin1(shown));
    }
    QStringList keys;
    for (int i = 0; i < page.Keys->count(); ++i)
        keys << page.Keys->itemText(i);
    EXPECT_EQ(keys, (QStringList{"ID", "id", "NAME"}));

    // Keyboard focus works only in the active window, and without it the box would not take part
    // in the typing below as it does for a user.
    QApplication::setActiveWindow(&page);
    const struct {
        const char* typed;
        Qt::Key leave;
        const char* kept;
    } cases[] = {
        {"id", Qt::Key_Return, "id"},  {"ID", Qt::Key_Return, "ID"}, {"id", Qt::Key_Tab, "id"},
        {"name", Qt::Key_Tab, "NAME"}, {"Id", Qt::Key_Return, "Id"}, {"OTHER", Qt::Key_Return, "OTHER"},
        {"Id", Qt::Key_Tab, "Id"},     {"na", Qt::Key_Tab, "NAME"}, // the completion shown, taken
    };
    // The cases share one box, so each starts from the text the one before it left; the key must
    // come out right whatever was chosen earlier.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.leave == Qt::Key_Tab ? ", Tab" : ", Enter"));
        page.Keys->setFocus();
        // Ctrl+A selects the old text so that the typing replaces it instead of adding to it.
        QTest::keyClick(page.Keys, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(page.Keys, QString::fromLatin1(c.typed));
        QTest::keyClick(page.Keys, c.leave);
        EXPECT_EQ(page.Keys->currentText(), QString::fromLatin1(c.kept));
        // Saving after each case shows that the options receive the same spelling as the box, not
        // just that the display is right.
        controller->SaveSessionOptions();
        EXPECT_EQ(dest->GetUpdateKey(), QString::fromLatin1(c.kept));
    }
    EXPECT_EQ(page.Keys->count(), 3); // a key of his own is not added to the list
}

TEST_F(DestPagesDbGuiTest, APageWithoutARequiredControlIsRefusedByName)
{
    TDestPage page;
    // Deleting a child widget also takes it off its parent, so the page no longer has a control of
    // that name. The member still holds the old address and must not be used after this.
    delete page.Keys;
    auto incomplete = NewByName<TTableDestUIPackage>(QStringLiteral("TTableDestUIPackage"));
    try {
        incomplete->InitByForm(&page);
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below does not catch it.
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(ExceptionMessage(e), QStringLiteral("Can not find 'cbbUpdateKey' in 'DestDlg'"));
    }
}

// The New Table button: the Create Table dialog prefilled from the source,
// in the page's schema; on OK the new table is chosen and a copy fills it.
TEST_F(DestPagesDbGuiTest, NewTableProposesTheSourceTableAndTheCopyFillsTheNewOne)
{
    const QString orders =
        CreateTable(QStringLiteral("orders"), QStringLiteral("\"ID\" integer not null primary key, \"NAME\" "
                                                             "varchar(20) default 'none', \"AMOUNT\" decimal(9,2), "
                                                             "\"AT\" timestamp"));
    // The second row is NULL in all columns but the key, so the copy also has to carry empty
    // values.
    ExecSql(QStringLiteral("insert into ") + Quoted(orders) +
            QStringLiteral(" values (1, 'a', 1.5, '2024-01-02 03:04:05'), (2, NULL, NULL, NULL)"));
    const QString created = UniqueName(QStringLiteral("orders_new"));
    // The dialog creates this table, not CreateTargetTable, so its name is entered in the list by
    // hand, before the table exists.
    targetTables << created;
    TDestPage page;
    Bind(page);
    auto source = NewByName<TTableSourceOptions>(QStringLiteral("TTableSourceOptions"));
    source->SetTableName(orders);
    source->BaseName = orders;
    // The page's controller and its table controller each hold a source of their own, so both are
    // told.
    controller->SetSourceOptions(source.get());
    controller->TableController->SetSourceOptions(source.get());

    QStringList proposed;
    dialogs.Modals.push_back([&](QDialog& window) {
        auto* dlg = dynamic_cast<TCreateTableDlg*>(&window);
        // Should another window come up, it is rejected and proposed stays empty, so the
        // comparison below fails instead of the test reading a wrong dialog.
        if (!dlg)
            return int(QDialog::Rejected);
        proposed << dlg->cbbSchema->currentText() << dlg->edtTableName->text();
        for (int row = 0; row < dlg->grdColumns->rowCount(); ++row)
            proposed << dlg->grdColumns->item(row, 0)->text();
        dlg->edtTableName->setText(created);
        dlg->OKBtnClick();
        return dlg->result();
    });
    // Queued before the click, because the click returns only after both windows have been
    // answered, the Create Table dialog first.
    dialogs.Modals.push_back([](QDialog&) { return int(QDialog::Accepted); }); // the Sql Message window
    page.NewTable->click();
    EXPECT_EQ(proposed, (QStringList{"LVX", orders, "ID", "NAME", "AMOUNT", "AT"}));
    EXPECT_EQ(page.Tables->currentText(), created);
    EXPECT_EQ(dest->GetTableName(), created);
    TDBDictionary& target = *sides->Target->GetDictionary();
    const auto original = sides->Source->GetDictionary()->GetTableInfo(QStringLiteral("LVX"), orders);
    const auto copy = target.GetTableInfo(QStringLiteral("LVX"), created);
    // The new table is compared with the source through the dictionaries: the same field types,
    // and the primary key carried over as the one unique column.
    EXPECT_EQ(copy->FieldTypes.Items(), original->FieldTypes.Items());
    EXPECT_EQ(target.GetUniqueColumns(QStringLiteral("LVX"), created).Items(), QStringList{"ID"});

    // A session into the new table shows that it can really be filled: both source rows must
    // arrive.
    auto session = NewSession(orders, created, QStringLiteral("Append"));
    Run(*session);
    EXPECT_EQ(TargetColumn(QStringLiteral("select count(*) from ") + Quoted(created)), QStringList{"2"});

    // Cancelled: nothing changes.
    dialogs.Modals.push_back(TestDialogs::Click(QStringLiteral("CancelBtn")));
    page.NewTable->click();
    EXPECT_EQ(page.Tables->currentText(), created);
}

TEST_F(DestPagesDbGuiTest, NewTableForAQueryProposesDataWithMappedTypes)
{
    TDestPage page;
    Bind(page);
    auto query = NewByName<TQuerySourceOptions>(QStringLiteral("TQuerySourceOptions"));
    // A query has no table definition to copy, so the column types must come from its result:
    // integer for the literal 1 and timestamp for the cast NULL.
    query->QueryOptions->Sql = QStringLiteral("select 1 as \"ID\", cast(NULL as timestamp) as \"AT\", 'x' as \"T\"");
    query->BaseName = QStringLiteral("Data");
    // The New Table button takes its source from the table controller, so setting it there is
    // enough.
    controller->TableController->SetSourceOptions(query.get());
    QStringList proposed;
    dialogs.Modals.push_back([&](QDialog& window) {
        auto* dlg = dynamic_cast<TCreateTableDlg*>(&window);
        if (!dlg)
            return int(QDialog::Rejected);
        proposed << dlg->edtTableName->text();
        for (int row = 0; row < dlg->grdColumns->rowCount(); ++row)
            proposed << dlg->grdColumns->item(row, 0)->text() + u'=' + dlg->grdColumns->item(row, 1)->text();
        dlg->CancelBtnClick();
        return dlg->result();
    });
    page.NewTable->click();
    // One table name and three columns make four entries. The name "Data" is proposed as "DATA";
    // the type of the text column is left open.
    ASSERT_EQ(proposed.size(), 4);
    EXPECT_EQ(proposed[0], QStringLiteral("DATA"));
    EXPECT_EQ(proposed[1], QStringLiteral("ID=integer"));
    EXPECT_EQ(proposed[2], QStringLiteral("AT=timestamp"));
    // The dialog was cancelled, so no table is chosen.
    EXPECT_EQ(page.Tables->currentIndex(), -1);
}

// The table is made, and then chosen, under the name typed without the
// blanks at its ends.
TEST_F(DestPagesDbGuiTest, NewTableForAQueryIsMadeInThePagesSchemaAndChosen)
{
    // A schema of the target that is not the logon's default one.
    const QString schema = UniqueName(QStringLiteral("QSCHEMA"));
    const QString created = UniqueName(QStringLiteral("QNEW"));
    ExecTarget(QStringLiteral("create schema ") + Quoted(schema));
    // Drops the schema even when an assertion leaves the test early. Cascade is needed because the
    // schema then holds the new table.
    const auto dropSchema =
        qScopeGuard([&] { ExecTarget(QStringLiteral("drop schema ") + Quoted(schema) + QStringLiteral(" cascade")); });
    TDestPage page;
    Bind(page);
    TDestPage::Pick(page.Schemas, schema);
    ASSERT_EQ(page.Schemas->currentText(), schema);
    auto query = NewByName<TQuerySourceOptions>(QStringLiteral("TQuerySourceOptions"));
    query->QueryOptions->Sql = QStringLiteral("select 1 as \"ID\"");
    query->BaseName = QStringLiteral("Data");
    controller->TableController->SetSourceOptions(query.get());
    QString proposedSchema;
    dialogs.Modals.push_back([&](QDialog& window) {
        auto* dlg = dynamic_cast<TCreateTableDlg*>(&window);
        if (!dlg)
            return int(QDialog::Rejected);
        proposedSchema = dlg->cbbSchema->currentText();
        // Typed with a stray blank at each end, which is no part of the name.
        dlg->edtTableName->clear();
        // Typed and clicked as by a user, so the dialog's own input handling is what removes the
        // blanks.
        QTest::keyClicks(dlg->edtTableName, u' ' + created + u' ');
        QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
        return dlg->result();
    });
    dialogs.Modals.push_back([](QDialog&) { return int(QDialog::Accepted); }); // the Sql Message window
    page.NewTable->click();

    EXPECT_EQ(proposedSchema, schema);
    // The query names schema and table exactly, so it succeeds only if the table was made there
    // without the blanks; "0" then says it is empty.
    EXPECT_EQ(TargetColumn(QStringLiteral("select count(*) from ") + Quoted(schema) + u'.' + Quoted(created)),
              QStringList{"0"});
    EXPECT_EQ(page.Tables->currentText(), created);
    EXPECT_EQ(dest->GetSchemaName(), schema);
    EXPECT_EQ(dest->GetTableName(), created);
}

} // namespace
