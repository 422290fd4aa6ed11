// The main window logged on to both sides of the test database: trees,
// SQL windows, table data, logoff and exit, the openers it installs, and
// its "View Data" window.
#include "app/datagrid/UDBNavigator.h"
#include "app/datagrid/UPanDBGrid.h"
#include "app/datagrid/UStatementRun.h"
#include "app/forms/UDBConvertFormManager.h"
#include "app/forms/UMDIPager.h"
#include "app/mainwindow/UMainForm.h"
#include "app/objecttree/UDBObjectView.h"
#include "app/objecttree/UViewDataForm.h"
#include "app/product/UBrennmox.h"
#include "app/sides/USourceSqlWindow.h"
#include "app/sides/UTargetSqlWindow.h"
#include "app/sides/UViewDataOpener.h"
#include "app/sqlwindow/USqlForm.h"
#include "conversion/session/UConvertSession.h"
#include "conversion/wizard/pages/UWizardDlg.h"
#include "conversion/wizard/pages/UWizardWindow.h"
#include "conversion/wizard/wizards/UConvertWizard.h"
#include "core/log/UDebugHelper.h"
#include "core/protocols/UConvertTypeOptions.h"
#include "core/settings/UIniFile.h"
#include "core/settings/URegistryUtil.h"
#include "core/system/USystemUtil.h"
#include "core/ui/UHyperLink.h"
#include "database/db2/UDB2Classes.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/readwrite/UDBReader.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"
#include "platform/settings/MruList.h"

#include "MainFormTestKit.h"
#include "TestDatabase.h"
#include "TestDialogs.h"
#include "TestUtil.h"
#include "WizardDriver.h"
#include "WorkerRunKit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Counts the events of one type a widget gets while a condition holds.
class TEventCounter : public QObject {
public:
    // The counter has no parent and is meant to live on the stack of a test. Qt takes a destroyed
    // filter object off the watched one by itself, so the counter may end before the widget does
    // and needs no removeEventFilter.
    TEventCounter(QObject* watched, QEvent::Type type, std::function<bool()> when)
        : m_type(type), m_when(std::move(when))
    {
        watched->installEventFilter(this);
    }
    int Count = 0;

protected:
    // Looks at events on their way to the widget and passes them on: returning false lets the
    // widget handle the event as if no filter were there, so counting paints does not stop the
    // painting.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The condition is asked at the moment an event of the type arrives, not once at the
        // start. An event of another type does not reach m_when at all, because the type is
        // compared first.
        if (event->type() == m_type && m_when())
            ++Count;
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<bool()> m_when;
};

// The application's sides published and logged off; the main window shown
// and logged on through its logon dialog, as at the program's start.
class MainFormDbGuiTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // An ASSERT that fails in DbTest::SetUp returns from that function alone, so the failure
        // has to be asked for here. TearDown still runs after such an early return: form is then
        // null and targetTables empty, and both are handled without a special case.
        if (HasFatalFailure())
            return;
        RegisterDB2Classes();
        app.Initialize();
        // As the window mode runs: the name the window system adds to every title.
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Lantrovex"));
        // Made but not shown: nothing logs on until a test shows the window. The View Data tests
        // leave it hidden and connect the source factory themselves.
        form = std::make_unique<TMainForm>();
    }
    void TearDown() override
    {
        // The window goes before the tables do. DROP TABLE needs the table to itself and would
        // wait for a transaction still reading it. A test that has already destroyed the window
        // leaves null here, for which reset does nothing.
        form.reset();
        IsoDateTimeTextEnabled = false;
        for (const QString& table : targetTables)
            ExecTarget(QStringLiteral("drop table if exists \"%1\"").arg(table));
        DbTest::TearDown();
    }
    // Runs one statement on a connection of its own, apart from the one TargetDBObjectFactory
    // holds, so it works before a logon and after the window is gone. The query is declared after
    // the connection and is therefore destroyed before it.
    static void ExecTarget(const QString& sql)
    {
        const auto target = ConnectTestDatabase(TestSide::Target);
        TUniQuery query(target.get());
        query.SetSQL(sql);
        query.Execute();
    }
    // A table of the test on the target side, dropped after it.
    QString CreateTargetTable()
    {
        const QString table = UniqueName(QStringLiteral("MAIN_TARGET"));
        // Clears a table an interrupted run may have left under this name; without it the create
        // below would fail. The name is noted for TearDown after the create has succeeded.
        ExecTarget(QStringLiteral("drop table if exists \"%1\"").arg(table));
        ExecTarget(QStringLiteral("create table \"%1\" (\"ID\" integer primary key, \"NAME\" varchar(20))").arg(table));
        targetTables << table;
        return table;
    }

    // The logon dialog's Ok with both sides connected.
    void AnswerLogon()
    {
        // Entries in dialogs.Modals answer the modal dialogs in the order pushed, one each. This
        // one connects both factories itself instead of typing into the logon fields, then returns
        // Accepted as the dialog's result, so the main window goes on as after a click on Ok.
        dialogs.Modals.push_back([](QDialog&) {
            ConnectTestFactory(*SourceDBObjectFactory, TestSide::Source);
            ConnectTestFactory(*TargetDBObjectFactory, TestSide::Target);
            return int(QDialog::Accepted);
        });
    }
    // Shows the window; its first show logs on and offers the start dialog.
    void ShowLoggedOn()
    {
        // The answer has to be queued before show(), as the first show opens the logon dialog. The
        // start dialog that follows gets no entry here, so a test that wants to act in it queues
        // its own, as TheStartDialogOfTheFirstShow... does.
        AnswerLogon();
        form->show();
        QCoreApplication::processEvents();
        // An ASSERT leaves this helper but not the test that called it. A caller that cannot go on
        // without a logon wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(form->LoggedOn());
    }
    // Makes the named entry under the named branch the tree's current item, without a click, so it
    // works on a disabled tree too. Names are compared exactly: " T" does not match "T". False
    // comes back for an empty tree, an unknown branch or an unknown name, and the current item
    // then stays as it was.
    static bool Select(QTreeWidget* tree, const QString& branch, const QString& name)
    {
        QTreeWidgetItem* root = tree->topLevelItem(0);
        // The null test on root covers a tree that is empty, as both are after a logoff. The inner
        // loop has the branch name in its condition, so a branch of another name is left after
        // zero rounds.
        for (int i = 0; root && i < root->childCount(); ++i)
            for (int j = 0; root->child(i)->text(0) == branch && j < root->child(i)->childCount(); ++j)
                if (root->child(i)->child(j)->text(0) == name) {
                    tree->setCurrentItem(root->child(i)->child(j));
                    return true;
                }
        return false;
    }
    // Lists the entries of one branch in the tree's own order. An empty tree or a missing branch
    // gives an empty list, so a test that expects a name to be absent should also show that the
    // tree was filled.
    static QStringList Names(QTreeWidget* tree, const QString& branch)
    {
        QStringList names;
        QTreeWidgetItem* root = tree->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            for (int j = 0; root->child(i)->text(0) == branch && j < root->child(i)->childCount(); ++j)
                names << root->child(i)->child(j)->text(0);
        return names;
    }
    QStringList TabCaptions() const { return main_form_test::TabCaptions(*form); }
    // Null when no child window is active or when the active one holds something other than a
    // TSqlForm. The result follows the activation: after two windows are opened it is the later
    // one, which the tests rely on to tell them apart.
    TSqlForm* ActiveSqlForm() const
    {
        QMdiSubWindow* child = form->mdiArea->activeSubWindow();
        return child ? qobject_cast<TSqlForm*>(child->widget()) : nullptr;
    }
    // Logged on, the window active, a source SQL window holding the text
    // with the focus in its editor.
    TSqlForm* SourceSqlWindowWith(const QString& text)
    {
        // This function returns a value, so gtest's ASSERT macros cannot be used in it. It reports
        // with EXPECT and returns null instead, and its callers test both for a fatal failure and
        // for null before they touch the window.
        ShowLoggedOn();
        form->activateWindow();
        // Keyboard focus and window shortcuts such as F8 work in the active window. Without this
        // wait a key sent right after show() could arrive while the window system has not
        // activated the window yet.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->actQuerySource->trigger();
        TSqlForm* sql = ActiveSqlForm();
        if (!sql)
            return nullptr;
        sql->edtSql->setText(text);
        sql->edtSql->setFocus();
        return sql;
    }
    // A source table with the rows (1, 'name 1'), (2, 'name 2') and so on up to the number given.
    // The second placeholder stands twice in the insert and both are filled by one arg(i): for i =
    // 2 the values are (2, 'name 2'). Tests create it before the logon, because the trees are
    // filled then.
    QString KeyedTable(int rows)
    {
        const QString table = CreateTable(QStringLiteral("MAIN"), QStringLiteral("\"ID\" integer primary key, "
                                                                                 "\"NAME\" varchar(20)"));
        for (int i = 1; i <= rows; ++i)
            ExecSql(QStringLiteral("insert into \"%1\" values (%2, 'name %2')").arg(table).arg(i));
        return table;
    }

    // Declared ahead of app and form, so it is constructed before them and destroyed after them: a
    // dialog opened in either's lifetime still finds it.
    TestDialogs dialogs;
    TBrennmox app;
    // Held by pointer so that it can be made after app.Initialize() and destroyed in the middle of
    // a test, as the test of the openers does.
    std::unique_ptr<TMainForm> form;
    // Plain names without quotes or schema; TearDown adds the quotes.
    QStringList targetTables;
};

TEST_F(MainFormDbGuiTest, LogonEnablesTheActionsNamesBothConnectionsFillsBothTreesAndOffersTheStartDialogOnce)
{
    const QString table = KeyedTable(1);
    ShowLoggedOn();
    // The exact list shows that these two dialogs came, in this order, and no third. The start
    // dialog carries the program's name in its own title, which is why the shown title is counted
    // below: the name must not appear twice.
    EXPECT_EQ(dialogs.ModalTitles, (QStringList{"Logon", "Start a task - Lantrovex"}));
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral("Source DB2: ") + SourceDBObjectFactory->GetDictionary()->GetConnectionText() +
                  QStringLiteral("  Target DB2: ") + TargetDBObjectFactory->GetDictionary()->GetConnectionText());
    // The window system adds the program's name: every title shows it once.
    for (const QString& title : dialogs.ModalTitles + QStringList{form->windowTitle()})
        EXPECT_EQ(main_form_test::ShownTitle(title).count(QStringLiteral("Lantrovex")), 1) << title.toStdString();
    EXPECT_TRUE(form->windowTitle().contains(TestDatabaseConfig::Get().TargetDsn));
    // Compares the dictionaries themselves, not their contents: the window works with the one the
    // factory holds and has no second one of its own.
    EXPECT_EQ(form->SourceDictionary, SourceDBObjectFactory->GetDictionary());

    // The actions are found by object name, so an entry here must be spelled as the form names its
    // action. They need a connection and are therefore on after the logon.
    for (const char* name :
         {"actLogoff", "actQuerySource", "actQueryTarget", "actOpenSourceSql", "actOpenTargetSql",
          "actOpenTableSession", "actOpenQuerySession", "actOpenAllTableSession", "actOpenSimilarTableSession",
          "actWizardTable", "actWizardQuery", "actWizardAllTables", "actWizardSimilarTables", "actCreateBatchFile"})
        EXPECT_TRUE(form->findChild<QAction*>(QString::fromLatin1(name))->isEnabled()) << name;
    // Logon and Logoff are never on together: after a logon Logoff is enabled and Logon is not,
    // and the logoff test finds the reverse.
    EXPECT_FALSE(form->actLogon->isEnabled());
    for (const QToolButton* button : {form->btnWizard, form->btnQuery, form->btnSession, form->btnTaskList})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_TRUE(form->mniOpenSession->isEnabled());

    // The table exists on the source side alone. Finding it in one tree and not in the other shows
    // that each tree reads its own connection rather than both reading the same.
    EXPECT_TRUE(Names(form->tvSourceDB, QStringLiteral("Tables")).contains(table));
    EXPECT_FALSE(Names(form->tvTargetDB, QStringLiteral("Tables")).contains(table));
    EXPECT_EQ(form->tvTargetDB->topLevelItem(0)->text(0), TestDatabaseConfig::Get().TargetDsn);
    EXPECT_EQ(form->cbbSourceSchema->currentText(), QStringLiteral("LVX"));
    EXPECT_TRUE(form->cbbTargetSchema->isEnabled());

    // Shown again in the same run: no logon (both are connected) and no second start dialog.
    form->hide();
    form->show();
    QCoreApplication::processEvents();
    // Still the two titles from the first show: a second show opens no dialog.
    EXPECT_EQ(dialogs.ModalTitles.size(), 2);
}

TEST_F(MainFormDbGuiTest, ViewTableDataOpensTheChosenTableOrViewInAChildWindowOfItsSideWithItsRows)
{
    const QString table = KeyedTable(3);
    const QString view = NewTableName(QStringLiteral("MAIN_VIEW"));
    // The view leaves out ID 1, so it has two rows where its table has three. The row count
    // further down thus tells which of the two the active window shows.
    ExecSql(QStringLiteral("create view \"%1\" as select * from \"%2\" where \"ID\" > 1").arg(view, table));
    ShowLoggedOn();

    // Nothing chosen yet, or a branch: each side says so.
    form->actSourceViewTableDataExecute();
    // The root of the tree is a current item, but neither a table nor a view. The source side has
    // no current item chosen by the test at all, so the two calls cover both ways of having
    // nothing to show.
    form->tvTargetDB->setCurrentItem(form->tvTargetDB->topLevelItem(0));
    form->actTargetViewTableDataExecute();
    EXPECT_EQ(dialogs.Messages,
              (QStringList{"Please select a source table or view.", "Please select a target table or view."}));
    // A refused request must not leave an empty child window behind.
    EXPECT_EQ(form->FormManager->GetPageCount(), 0);

    ASSERT_TRUE(Select(form->tvSourceDB, QStringLiteral("Tables"), table));
    form->actSourceViewTableData->trigger();
    ASSERT_TRUE(Select(form->tvSourceDB, QStringLiteral("Views"), view));
    // The table was opened through the main window's action, the view goes through the entry of
    // the tree's popup. Both end in a child window of the same kind, with the schema and the name
    // quoted in its caption.
    form->SourceObjectView->mniViewTableData->trigger();
    EXPECT_EQ(TabCaptions(), (QStringList{QStringLiteral("Source DB2: select * from \"LVX\".\"%1\"").arg(table),
                                          QStringLiteral("Source DB2: select * from \"LVX\".\"%1\"").arg(view)}));
    ASSERT_NE(ActiveSqlForm(), nullptr);
    // Two rows, not three: the active window is the one opened last and holds the view.
    EXPECT_EQ(ActiveSqlForm()->SqlGrid->DataModel()->rowCount(), 2);
    EXPECT_TRUE(form->mdiArea->activeSubWindow()->isMaximized());
    EXPECT_TRUE(form->actWindowClose->isEnabled());
}

// " T" and "T" are two tables: the rows shown are the chosen one's.
TEST_F(MainFormDbGuiTest, ViewTableDataShowsTheRowsOfTheTableOfTheExactNameChosen)
{
    const QString plain = KeyedTable(3);
    const QString padded = u' ' + plain;
    // CreateTable does not know of this table, so the test drops it itself. The guard is set
    // before the create, so it also runs when an ASSERT ends the test early, and "if exists"
    // covers the case that the create never happened.
    const auto dropPadded = qScopeGuard([&] { ExecSql(QStringLiteral("drop table if exists \"%1\"").arg(padded)); });
    ExecSql(QStringLiteral("create table \"%1\" (\"ID\" integer primary key, \"NAME\" varchar(20))").arg(padded));
    // One row with a text of its own against three rows in the table without the blank. Were the
    // leading blank lost on the way to the query, three rows would show instead of this one.
    ExecSql(QStringLiteral("insert into \"%1\" values (7, 'padded')").arg(padded));
    ShowLoggedOn();

    // A right click on the table, then View Table Data in its popup.
    ASSERT_TRUE(Select(form->tvSourceDB, QStringLiteral("Tables"), padded));
    const QPoint at = form->tvSourceDB->visualItemRect(form->tvSourceDB->currentItem()).center();
    // QTest's right click sends a press and a release but no context menu request, which on a real
    // desktop comes from the platform. The request is therefore sent by hand below, with the same
    // point in viewport and in screen coordinates.
    QTest::mouseClick(form->tvSourceDB->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, form->tvSourceDB->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(form->tvSourceDB->viewport(), &request);
    ASSERT_TRUE(form->pmSourceDBTree->isVisible());
    // Clicks where the popup has drawn the entry, so the entry has to be in the menu and enabled;
    // triggering the action in code would not show that.
    QTest::mouseClick(form->pmSourceDBTree, Qt::LeftButton, {},
                      form->pmSourceDBTree->actionGeometry(form->SourceObjectView->mniViewTableData).center());

    EXPECT_EQ(TabCaptions(), QStringList{QStringLiteral("Source DB2: select * from \"LVX\".\"%1\"").arg(padded)});
    ASSERT_NE(ActiveSqlForm(), nullptr);
    const QAbstractItemModel* rows = ActiveSqlForm()->SqlGrid->DataModel();
    // Stops the test when the row is missing, since the next line reads row 0. Column 1 is NAME.
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->index(0, 1).data().toString(), QStringLiteral("padded"));
}

TEST_F(MainFormDbGuiTest, SqlWindowsOfEitherSideOpenAsChildrenAndTheirRunsHoldOffLogoffAndExit)
{
    const QString table = CreateTable(QStringLiteral("RUN"), QStringLiteral("\"ID\" integer"));
    ShowLoggedOn();
    // The target window is opened first, so the source window is the active one when the script is
    // run, and the captions come in the order of opening.
    form->actQueryTarget->trigger();
    form->actQuerySource->trigger();
    EXPECT_EQ(TabCaptions(), (QStringList{"Target DB2: Query", "Source DB2: Query"}));
    TSqlForm* sql = ActiveSqlForm();
    ASSERT_NE(sql, nullptr);

    // Halfway through a script (its progress shown): the main window can
    // neither log off nor close then, and says why.
    struct TMidRun {
        // LogoffEnabled and ExitEnabled start at the very values expected of them, so by
        // themselves they would pass even if nothing had looked. Seen is what proves that the
        // handler ran and filled them.
        bool Seen = false, LogoffEnabled = true, ExitEnabled = true, Closed = true;
    } mid;
    QObject::connect(sql->memInfo, &QPlainTextEdit::textChanged, sql, [&] {
        // The pane changes its text several times in a run. The progress line is the one that
        // marks the middle of the script, and other changes, such as the final result, are passed
        // over.
        if (!sql->memInfo->toPlainText().startsWith(QStringLiteral("Executing... ")))
            return;
        mid.Seen = true;
        mid.LogoffEnabled = form->actLogoff->isEnabled();
        mid.ExitEnabled = form->actExit->isEnabled();
        // The logoff and the close are tried from inside the run, on the stack of RunSql itself.
        // If either went through, the window whose script is running would be closed under it.
        // Each refusal gives one message, which makes the two expected below.
        form->actLogoffExecute();
        mid.Closed = form->close();
    });
    sql->edtSql->setText(QStringLiteral("insert into \"%1\" select generate_series(1, 1000)").arg(table));
    // Returns when the script is over, so the values the handler took can be read straight after.
    sql->RunSql();
    EXPECT_TRUE(mid.Seen);
    EXPECT_TRUE(mid.LogoffEnabled);
    EXPECT_TRUE(mid.ExitEnabled);
    EXPECT_FALSE(mid.Closed);
    EXPECT_EQ(dialogs.Messages, QStringList(2, TStatementRun::RunningNotice()));
    EXPECT_TRUE(form->LoggedOn());
    // The full thousand rows show that the refused logoff and close did not cut the statement
    // short.
    EXPECT_EQ(FirstColumn(QStringLiteral("select count(*) from \"%1\"").arg(table)), QStringList{"1000"});
    EXPECT_TRUE(form->actLogoff->isEnabled());
    EXPECT_TRUE(form->actExit->isEnabled());
    EXPECT_EQ(form->FormManager->GetPageCount(), 2);
}

TEST_F(MainFormDbGuiTest, ALongStatementLeavesTheProgramPaintedAndRefusesWhatIsClickedOrTypedMeanwhile)
{
    const QString text = QStringLiteral("select pg_sleep(2)");
    TSqlForm* sql = nullptr;
    // The window is assigned inside the macro, so it has to be declared before it. The macro
    // catches a fatal failure in ShowLoggedOn, the line after it a window that did not open.
    ASSERT_NO_FATAL_FAILURE(sql = SourceSqlWindowWith(text));
    ASSERT_NE(sql, nullptr);

    // While the statement runs: the event loop turns (a timer ticks), the
    // messages pane paints when asked, and typing into the editor and F8
    // are given, also as input still queued; a click on Logoff, also one
    // still queued, says that a statement is running and Stop ends it.
    struct TDuringRun {
        // Counts the timer's ticks while the statement runs. A blocked event loop would give none.
        int Ticks = 0;
        int Paints = 0;
        bool LogoffEnabled = true;
        bool StopEnabled = true;
    } during;
    // Paints before or after the run do not count, as the condition asks sql->Running() at each
    // paint event.
    TEventCounter paints(sql->memInfo->viewport(), QEvent::Paint, [&] { return sql->Running(); });
    QTimer ticker;
    ticker.setInterval(50);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!sql->Running())
            return;
        // The first tick of the run does the clicking and typing, later ones are just counted. The
        // counter goes up before the work starts, so a tick that arrives while the clicks are
        // handled does not repeat them.
        if (++during.Ticks > 1)
            return;
        during.LogoffEnabled = form->actLogoff->isEnabled();
        during.StopEnabled = sql->actPause->isEnabled();
        // Asks for a repaint, which Qt delivers from the event loop later on. It can be counted
        // only if the loop turns again before the statement ends.
        sql->memInfo->viewport()->update();
        // Delivered directly to the widget, within this call. The pair posted below waits in the
        // event queue instead, as input does that the user gives faster than the program takes it.
        // Each of the two clicks on Logoff gives one notice.
        QTest::mouseClick(form->btnLogoff, Qt::LeftButton);
        QTest::keyClicks(sql->edtSql, QStringLiteral("typed"));
        QTest::keyClick(sql->edtSql, Qt::Key_F8);
        const QPoint centre = form->btnLogoff->rect().center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(form->btnLogoff,
                                        new QMouseEvent(type, centre, form->btnLogoff->mapToGlobal(centre),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        // A queued letter besides the directly typed text: it would show up in the editor after
        // the run if waiting input were merely put off and not dropped.
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(sql->edtSql,
                                        new QKeyEvent(type, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q")));
    });
    ticker.start();
    // The run happens inside the handling of this key, with the event loop turning meanwhile. The
    // call comes back after about two seconds, and Running() is asked at once to show that nothing
    // goes on after it.
    QTest::keyClick(sql->edtSql, Qt::Key_F8);
    const bool endedWithTheKey = !sql->Running();
    ticker.stop();
    // Two rounds: the first delivers what is still queued from the run, the second what that
    // delivery may have posted in turn. Without them late input could take effect after the checks
    // below and go unseen.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    EXPECT_TRUE(endedWithTheKey);
    // Two seconds at 50 ms give about 40 ticks. Asking for more than five leaves room for a slow
    // machine and still rules out a loop that turned just at the start or the end.
    EXPECT_GT(during.Ticks, 5);
    EXPECT_GT(paints.Count, 0);
    EXPECT_TRUE(during.LogoffEnabled);
    EXPECT_TRUE(during.StopEnabled);
    // One notice for the direct click on Logoff and one for the queued click. The typed text, the
    // F8 and the queued letter are dropped without a message.
    EXPECT_EQ(dialogs.Messages, QStringList(2, TStatementRun::RunningNotice()));
    // Nothing given meanwhile took effect, then or afterwards.
    EXPECT_TRUE(form->LoggedOn());
    EXPECT_EQ(form->FormManager->GetPageCount(), 1);
    EXPECT_EQ(sql->edtSql->text(), text);
    // The run itself ended as ever: one row, the status, the controls back on.
    EXPECT_EQ(sql->SqlGrid->DataModel()->rowCount(), 1);
    EXPECT_TRUE(sql->StatusPanel->text().endsWith(QStringLiteral(" second(s)")));
    EXPECT_TRUE(sql->actRunSql->isEnabled());
    EXPECT_TRUE(form->actLogoff->isEnabled());

    // Input after the run counts again.
    QTest::keyClicks(sql->edtSql, QStringLiteral("-- "));
    // The editor takes keys again, so the refusal ended with the run. The same click on Logoff
    // that was refused before now logs off.
    EXPECT_NE(sql->edtSql->text(), text);
    QTest::mouseClick(form->btnLogoff, Qt::LeftButton);
    EXPECT_FALSE(form->LoggedOn());
}

TEST_F(MainFormDbGuiTest, DuringARunLogoffFromTheMenuSaysThatStopEndsItAndStopEndsTheStatement)
{
    TSqlForm* sql = nullptr;
    // Fifteen seconds is far longer than the test needs, so the statement cannot end by itself
    // before Stop is clicked.
    ASSERT_NO_FATAL_FAILURE(sql = SourceSqlWindowWith(QStringLiteral("select pg_sleep(15)")));
    ASSERT_NE(sql, nullptr);

    // Database > Logoff as the mouse chooses it, then the window's Stop.
    int ticks = 0;
    bool menuOpened = false;
    QTimer ticker;
    ticker.setInterval(20);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Ticks before the run are not counted. The first one within it does the work, later ones
        // return here.
        if (!sql->Running() || ++ticks > 1)
            return;
        QMenuBar* bar = form->menuBar();
        QAction* database = nullptr;
        for (QAction* action : bar->actions())
            if (action->text() == QStringLiteral("Database"))
                database = action;
        ASSERT_NE(database, nullptr);
        // A click on the bar opens the menu without waiting for a choice, so the code goes on and
        // finds the menu as the active popup. The position of Logoff within it is then taken from
        // the menu's own layout.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(database).center());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        menuOpened = menu != nullptr;
        if (menu)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(form->actLogoff).center());
        // Clicked after the Logoff entry, within the same tick: the refusal must leave Stop
        // usable, and this click is what lets the key press below return long before the fifteen
        // seconds.
        QTest::mouseClick(sql->tbBreak, Qt::LeftButton);
    });
    ticker.start();
    QTest::keyClick(sql->edtSql, Qt::Key_F8);
    ticker.stop();

    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(menuOpened);
    // The refused Logoff alone gives a message. The stopped statement reports its end in the
    // messages pane instead, in the server's words.
    EXPECT_EQ(dialogs.Messages, QStringList{TStatementRun::RunningNotice()});
    EXPECT_TRUE(form->LoggedOn());
    EXPECT_FALSE(sql->Running());
    EXPECT_TRUE(sql->memInfo->toPlainText().contains(QStringLiteral("canceling statement due to user request")))
        << sql->memInfo->toPlainText().toStdString();
    // The connection goes on: the next statement runs.
    sql->edtSql->setText(QStringLiteral("select 1"));
    // A cancelled statement must not leave the connection in a state where it refuses the next
    // one.
    sql->RunSql();
    EXPECT_EQ(sql->SqlGrid->DataModel()->rowCount(), 1);
}

TEST_F(MainFormDbGuiTest, LogoffClosesTheSqlWindowsWhileStillConnectedAndAWindowThatRefusesStopsIt)
{
    const QString table = KeyedTable(2);
    ShowLoggedOn();
    // Two windows, one on each side, so the test can see that both stay after a Cancel and both
    // close after a No. The table's window is opened second and is the active one.
    form->actQueryTarget->trigger();
    ASSERT_TRUE(Select(form->tvSourceDB, QStringLiteral("Tables"), table));
    form->actSourceViewTableDataExecute();
    TSqlForm* edited = ActiveSqlForm();
    ASSERT_NE(edited, nullptr);
    TDataSetModel& grid = *edited->SqlGrid->DataModel();
    // Changes NAME in the first row of the grid without leaving the row, so the edit is held in
    // the grid and is not yet in the table. That is what makes the window ask before it closes.
    ASSERT_TRUE(grid.setData(grid.index(0, 1), QStringLiteral("changed")));

    // Cancel at the question about the unwritten edit: nothing closes, nothing disconnects.
    dialogs.Answers.push_back(mrCancel);
    // One refusing window stops the whole logoff: the other window, which has nothing to ask,
    // stays too, and both connections remain open.
    form->actLogoff->trigger();
    EXPECT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(form->LoggedOn());
    EXPECT_TRUE(SourceDBObjectFactory->GetConnection().Connected());
    EXPECT_EQ(form->FormManager->GetPageCount(), 2);
    EXPECT_TRUE(form->actLogoff->isEnabled());

    // No drops the edit: the windows close first, while the connections are open.
    QList<bool> connectedAtClose;
    // Each child dialog reports through finished() whether the target connection is open at that
    // moment. A logoff that disconnected first would put false into the list, and a window that
    // was not closed would leave it shorter than two.
    for (QMdiSubWindow* child : form->mdiArea->subWindowList())
        QObject::connect(qobject_cast<QDialog*>(child->widget()), &QDialog::finished,
                         [&] { connectedAtClose << TargetDBObjectFactory->GetConnection().Connected(); });
    dialogs.Answers.push_back(mrNo);
    form->actLogoff->trigger();
    // Runs the pending deleteLater() calls. processEvents() would not do this from the level of a
    // test, and a window waiting for its deletion could still be found in the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(connectedAtClose, (QList<bool>{true, true}));
    EXPECT_FALSE(form->LoggedOn());
    EXPECT_EQ(main_form_test::ShownTitle(form->windowTitle()), QStringLiteral("Not Logged On \u2014 Lantrovex"));
    // After the logoff everything read from the connections is gone as well: pages, both trees and
    // the list of schemas.
    EXPECT_FALSE(SourceDBObjectFactory->GetConnection().Connected());
    EXPECT_FALSE(TargetDBObjectFactory->GetConnection().Connected());
    EXPECT_EQ(form->FormManager->GetPageCount(), 0);
    EXPECT_EQ(form->tvSourceDB->topLevelItemCount(), 0);
    EXPECT_EQ(form->tvTargetDB->topLevelItemCount(), 0);
    EXPECT_EQ(form->cbbSourceSchema->count(), 0);
    EXPECT_TRUE(form->actLogon->isEnabled());
    EXPECT_FALSE(form->actQuerySource->isEnabled());
    EXPECT_FALSE(form->btnWizard->isEnabled());
    // Both names are as inserted, so the answer No really dropped the edit instead of writing it
    // on the way out.
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"NAME\" from \"%1\" order by 1").arg(table)),
              (QStringList{"name 1", "name 2"}));

    // Logging on again fills the trees anew.
    AnswerLogon();
    // The logon dialog comes up within this trigger, so its answer is queued beforehand, as for
    // the first show.
    form->actLogon->trigger();
    EXPECT_TRUE(form->LoggedOn());
    EXPECT_TRUE(Names(form->tvSourceDB, QStringLiteral("Tables")).contains(table));
}

TEST_F(MainFormDbGuiTest, ExitClosesTheChildWindowsFirstAndAWindowThatRefusesKeepsTheProgramOpen)
{
    const QString table = KeyedTable(1);
    ShowLoggedOn();
    ASSERT_TRUE(Select(form->tvSourceDB, QStringLiteral("Tables"), table));
    form->actSourceViewTableDataExecute();
    TDataSetModel& grid = *ActiveSqlForm()->SqlGrid->DataModel();
    // An edit not yet written, as in the logoff test; here it stands in the way of the program's
    // end.
    ASSERT_TRUE(grid.setData(grid.index(0, 1), QStringLiteral("changed")));
    int closed = 0;
    // Counts the window's own signal, so the test sees whether the close went through and that it
    // was reported once, not once per attempt.
    QObject::connect(form.get(), &TMainForm::Closed, [&] { ++closed; });

    dialogs.Answers.push_back(mrCancel);
    // The Cancel is given to the child window's question, yet it stops the main window: no Closed
    // signal, the window still visible and the page still there.
    form->actExit->trigger();
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->FormManager->GetPageCount(), 1);

    dialogs.Answers.push_back(mrYes); // the edit is written, then the window closes
    form->actExit->trigger();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(form->isVisible());
    // Read from the database after the window has closed, so Yes wrote the edit before the
    // connection went.
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"NAME\" from \"%1\"").arg(table)), QStringList{"changed"});
}

TEST_F(MainFormDbGuiTest, TheWizardPagesSqlWindowsOpenAsItsChildrenAndTheConvertPagesViewModally)
{
    const QString table = KeyedTable(2);
    ShowLoggedOn();
    OpenSourceSqlWindow(QStringLiteral("select * from \"%1\"").arg(table));
    // A count gives one row while the source table has two, so the row check below shows that the
    // active window is the target one.
    OpenTargetSqlWindow(QStringLiteral("select count(*) from sysibm.sysdummy1"), TTargetSqlWindowMode::MainWindow);
    EXPECT_EQ(TabCaptions(), (QStringList{QStringLiteral("Source DB2: select * from \"%1\"").arg(table),
                                          "Target DB2: select count(*) from sysibm.sysdummy1"}));
    ASSERT_NE(ActiveSqlForm(), nullptr);
    EXPECT_EQ(ActiveSqlForm()->SqlGrid->DataModel()->rowCount(), 1);

    // A value no row count can have, so it also shows whether the dialog came up at all. The cast
    // to a reference throws if another kind of dialog takes this answer.
    int modalRows = -1;
    dialogs.Modals.push_back([&](QDialog& dialog) {
        modalRows = dynamic_cast<TSqlForm&>(dialog).SqlGrid->DataModel()->rowCount();
        return int(QDialog::Accepted);
    });
    OpenTargetSqlWindow(QStringLiteral("select * from sysibm.sysdummy1"), TTargetSqlWindowMode::Modal);
    EXPECT_EQ(modalRows, 1);
    // Still the two windows from before: the modal one does not become a page of the main window.
    EXPECT_EQ(form->FormManager->GetPageCount(), 2);

    // Once the window is gone the openers it installed go with it.
    form.reset();
    // There is nothing to compare here. The call has to come back without reaching into the
    // destroyed window, which it would if the opener were still installed.
    OpenSourceSqlWindow(QStringLiteral("select 1 from sysibm.sysdummy1"));
}

TEST_F(MainFormDbGuiTest, EachWizardActionOpensTheWizardOfItsTypeAndEachSessionActionLoadsTheChosenFile)
{
    // Set up before the logon so that the log is there to be searched for the loaded file's name
    // at the end of each round.
    TDebugHelper::Initialize();
    const QString source = KeyedTable(2);
    const QString target = CreateTargetTable();
    ShowLoggedOn();
    struct TShown {
        QString FirstPage;
        bool ItemMap = false;
    };
    // Queues an answer that notes what the next wizard window shows and then rejects it, so no
    // conversion runs. It keeps a reference to the TShown given, which has to live until the
    // dialog has been answered.
    const auto look = [&](TShown& shown) {
        dialogs.Modals.push_back([&shown](QDialog& dialog) {
            auto& window = dynamic_cast<TWizardWindow&>(dialog);
            shown.FirstPage = window.CurrentPage()->objectName();
            // The item map is looked for as a child of the window, not as its current page, so it
            // is found whichever page is in front.
            shown.ItemMap = window.findChild<QWidget*>(QStringLiteral("ItemMapDlg")) != nullptr;
            return int(QDialog::Rejected);
        });
    };
    // Each row joins the wizard action and the session action of one conversion type with what
    // both should lead to. The window is expected to hold an item map for TableSetToTableSet and
    // for no other type.
    const struct {
        QAction* wizard;
        QAction* session;
        const char* convertType;
        const char* firstPage;
        bool itemMap;
        const char* filter;
    } cases[] = {
        {form->actWizardTable, form->actOpenTableSession, "TableToTable", "OpenTableDlg", false,
         "Import Table Session File (*.uld)"},
        {form->actWizardQuery, form->actOpenQuerySession, "QueryToTable", "OpenQueryDlg", false,
         "Import Qeury Session File (*.ulq)"},
        {form->actWizardAllTables, form->actOpenAllTableSession, "TableSetToTableSet", "SelectSourceDBSchemaDlg", true,
         "Batch Import Tables Session File (*.ula)"},
        {form->actWizardSimilarTables, form->actOpenSimilarTableSession, "TableSetToTable", "SelectSourceDBSchemaDlg",
         false, "Import Similar Tables Session File (*.uls)"},
    };
    TestDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.convertType);
        TShown shown;
        look(shown);
        c.wizard->trigger();
        EXPECT_EQ(shown.FirstPage, QString::fromLatin1(c.firstPage));
        EXPECT_EQ(shown.ItemMap, c.itemMap);

        // A saved session of the kind, chosen under its filter, opens on the summary page.
        const QString type = QString::fromLatin1(c.convertType);
        const QString file = dir.File(type + u'.' + QString::fromUtf16(FindSessionKind(type)->DefaultExt));
        // Saving an untouched wizard gives a well-formed file of the kind; the keys written below
        // then point it at this test's tables. One set of keys is written for all four types.
        NewConvertWizard(TConvertTypeOptions::CreateFromConvertType(type))->Session->SaveAs(file);
        TIniFile session(file);
        for (const auto& [key, value] :
             {std::pair{"SourceTable", source}, std::pair{"DestTable", target},
              std::pair{"SourceSchema", QStringLiteral("LVX")}, std::pair{"DestSchema", QStringLiteral("LVX")},
              std::pair{"SelectedItems", source}, std::pair{"Sql", QStringLiteral("select * from \"") + source + u'"'}})
            session.WriteString(QStringLiteral("Load"), QString::fromLatin1(key), value);
        QStringList filters;
        // Two dialogs follow the trigger, first the file dialog and then the wizard, so this
        // answer is queued before look() adds its own.
        dialogs.Modals.push_back([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            filters = files.nameFilters();
            files.selectFile(file);
            return int(QDialog::Accepted);
        });
        look(shown);
        c.session->trigger();
        EXPECT_EQ(filters, QStringList{QString::fromLatin1(c.filter)});
        // A loaded session skips the pages of choices. The type with the item map arrives at
        // another summary page than the three without it.
        EXPECT_EQ(shown.FirstPage, QString::fromLatin1(c.itemMap ? "SimpleSummaryDlg" : "PreviewSummaryDlg"));
        EXPECT_EQ(shown.ItemMap, c.itemMap);
        EXPECT_TRUE(TDebugHelper::GetLogText().contains(QStringLiteral("Load session file: ") + file));
    }
    // Rejecting a wizard and loading a session must not raise an exception that the program would
    // have to report.
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
}

// A file that cannot be a session is refused before any page shows, from
// File > Open Session and from the start dialog's recent entries alike: the
// message names the file and why, and the recent list keeps its order. A
// session that cannot load for another reason says that reason.
TEST_F(MainFormDbGuiTest, ASessionFileThatCannotOpenIsRefusedWithItsReasonBeforeAnyPageAndKeepsTheRecentList)
{
    const QString source = KeyedTable(2);
    ShowLoggedOn();
    TestDir dir;
    const QString missing = dir.File(QStringLiteral("gone.uld"));
    const QString folder = dir.File(QStringLiteral("folder.uld"));
    // A folder with the extension of a session file: its name alone would pass for a session.
    QDir(dir.Path()).mkdir(QStringLiteral("folder.uld"));
    const QString notes = dir.File(QStringLiteral("notes.uld"));
    WriteBytes(notes, "copy the orders first\n");
    const QString logonsOnly = dir.File(QStringLiteral("logons.uld"));
    // Well-formed and with sections, but without [Load]. It shows that the section itself is
    // looked for, and not just whether the file can be read as settings.
    WriteBytes(logonsOnly, "[SourceDB]\r\nDatabase=SAMPLE\r\n[TargetDB]\r\nDatabase=SAMPLE\r\n");
    const QString goneTarget = dir.File(QStringLiteral("gone_target.uld"));
    NewConvertWizard(TConvertTypeOptions::CreateFromConvertType(QStringLiteral("TableToTable")))
        ->Session->SaveAs(goneTarget);
    TIniFile session(goneTarget);
    // Unlike the two files before it, this one has a complete [Load] section. The load fails
    // later, when the target table is looked up in the database.
    for (const auto& [key, value] :
         {std::pair{"SourceSchema", QStringLiteral("LVX")}, std::pair{"SourceTable", source},
          std::pair{"DestSchema", QStringLiteral("LVX")}, std::pair{"DestTable", QStringLiteral("NO_SUCH_TARGET")}})
        session.WriteString(QStringLiteral("Load"), QString::fromLatin1(key), value);

    // The product's own list of recent table sessions, under the same key, so what the test adds
    // here appears in the start dialog's menu.
    TMruList recent(ProductRegistryKey() + QStringLiteral("\\TableSessions"));
    const struct {
        const char* name;
        QString file;
        QString message;
        // False for the missing file and the folder, which the open dialog would not return as a
        // chosen file. These two are tried through the recent entry alone.
        bool inDialog; // a file the open dialog can choose
    } cases[] = {
        {"missing", missing, "session file: " + missing + " not exists.", false},
        {"a folder", folder, "session file: " + folder + " is a folder, not a session file.", false},
        {"a text", notes, "session file: " + notes + " is not a session file: it has no section [Load].", true},
        {"logons only", logonsOnly, "session file: " + logonsOnly + " is not a session file: it has no section [Load].",
         true},
        // The database's own words follow: they say the table is not there.
        {"its target gone", goneTarget, "Can not load session file " + goneTarget + ": ", true},
    };
    // A session whose target is gone is still a session: opening it put it
    // first, as any opened session, to open again once the table is back.
    const auto expect = [&](const auto& c, const QStringList& before) {
        // A fatal failure ends this lambda and not the loop around it. The check still guards the
        // lines below, which read the first message.
        ASSERT_EQ(dialogs.Messages.size(), 1);
        if (c.file == goneTarget) {
            EXPECT_TRUE(dialogs.Messages[0].startsWith(c.message)) << dialogs.Messages[0].toStdString();
            EXPECT_TRUE(dialogs.Messages[0].contains(QStringLiteral("NO_SUCH_TARGET")));
            return;
        }
        EXPECT_EQ(dialogs.Messages[0], c.message);
        EXPECT_EQ(recent.Items(), before);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is added first and another entry after it, so it is not at the head of the
        // list. If a refused open moved it to the front, the list would differ from the copy taken
        // here.
        recent.AddString(c.file);
        recent.AddString(QStringLiteral("/jobs/last.uld"));
        const QStringList before = recent.Items();

        // The start dialog's recent entry, from the Select Task button.
        dialogs.Messages.clear();
        dialogs.ModalTitles.clear();
        // Picks the entry by its full path from the start dialog's menu, as a click would. The
        // dialog's own result is handed back, so the code under test sees what the entry itself
        // set.
        dialogs.Modals.push_back([&](QDialog& dialog) {
            for (QAction* item : dialog.findChild<QMenu*>(QStringLiteral("pmTableSessions"))->actions())
                if (item->text() == c.file)
                    item->trigger();
            return dialog.result();
        });
        form->btnTaskList->click();
        EXPECT_EQ(dialogs.ModalTitles, QStringList{"Start a task - Lantrovex"}); // no page of a wizard
        expect(c, before);

        // File > Open Session > Table To Table Session.
        if (!c.inDialog)
            continue;
        // The second way to the same file starts with empty records, so the one message and the
        // one title counted below belong to this attempt. The recent list is still compared with
        // the copy made before the first one.
        dialogs.Messages.clear();
        dialogs.ModalTitles.clear();
        dialogs.Modals.push_back([&](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(c.file);
            return int(QDialog::Accepted);
        });
        form->actOpenTableSession->trigger();
        EXPECT_EQ(dialogs.ModalTitles.size(), 1); // the open dialog, no page of a wizard
        expect(c, before);
    }
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
}

// Each Open Session dialog opens in the sessions folder, under the filter
// of its kind and with an empty name, whatever the dialog before it was
// left showing (another place, a name typed, then Cancel).
TEST_F(MainFormDbGuiTest, EachOpenSessionDialogOpensInTheSessionsFolderUnderItsKindWithNoNameLeftOver)
{
    ShowLoggedOn();
    // Brought into the same form as the directory read from the dialog, so that a different
    // spelling of one path does not count as a difference.
    const QString sessions = QDir(GetProductDocumentsDir()).absolutePath();
    const struct {
        QAction* action;
        const char* filter;
    } kinds[] = {
        {form->actOpenTableSession, "Import Table Session File (*.uld)"},
        {form->actOpenAllTableSession, "Batch Import Tables Session File (*.ula)"},
        {form->actOpenQuerySession, "Import Qeury Session File (*.ulq)"},
        {form->actOpenSimilarTableSession, "Import Similar Tables Session File (*.uls)"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.filter);
        QString folder;
        // Starts with a text that is not empty. The name is expected to be empty, so a handler
        // that never ran would otherwise pass unnoticed.
        QString name = QStringLiteral("(none)");
        QStringList filters;
        dialogs.Modals.push_back([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            folder = files.directory().absolutePath();
            // The object name Qt gives the name box of its own file dialog. A platform's native
            // dialog has no such child, and the text set in that case makes the check fail with a
            // reason.
            auto* edit = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name = edit ? edit->text() : QStringLiteral("(no name box)");
            filters = files.nameFilters();
            // What the user leaves behind: the computer's drives shown, a name typed.
            files.setDirectory(QString());
            if (edit)
                QTest::keyClicks(edit, QStringLiteral("orders.uld"));
            // Clicks the real Cancel button instead of just returning Rejected, so the dialog
            // closes as it does for a user and keeps or drops what was typed in the same way.
            files.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
            return files.result();
        });
        kind.action->trigger();
        EXPECT_EQ(folder, sessions);
        EXPECT_EQ(name, QString());
        EXPECT_EQ(filters, QStringList{QString::fromLatin1(kind.filter)});
    }
    // Four cancelled dialogs and no message: a Cancel is not treated as a file that could not be
    // opened.
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
}

TEST_F(MainFormDbGuiTest, TheStartDialogOfTheFirstShowStartsAWizardAndARecentSession)
{
    // The first show's start dialog: its Query To Table link.
    dialogs.Modals.push_back([](QDialog&) {
        ConnectTestFactory(*SourceDBObjectFactory, TestSide::Source);
        ConnectTestFactory(*TargetDBObjectFactory, TestSide::Target);
        return int(QDialog::Accepted);
    });
    // Second in the queue, so it answers the start dialog. It sends the link's signal directly and
    // returns the result the dialog has set by then.
    dialogs.Modals.push_back([](QDialog& dialog) {
        emit dialog.findChild<THyperLink*>(QStringLiteral("lblWizardQuery"))->Clicked();
        return dialog.result();
    });
    QString firstPage;
    dialogs.Modals.push_back([&](QDialog& dialog) {
        firstPage = dynamic_cast<TWizardWindow&>(dialog).CurrentPage()->objectName();
        // Rejects the wizard the link has opened; it has done its part once its first page is
        // known.
        return int(QDialog::Rejected);
    });
    form->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.ModalTitles.mid(0, 2), (QStringList{"Logon", "Start a task - Lantrovex"}));
    EXPECT_EQ(firstPage, QStringLiteral("OpenQueryDlg"));
    // Logon, start dialog and wizard. The start dialog does not come back after the wizard is
    // cancelled.
    EXPECT_EQ(dialogs.ModalTitles.size(), 3);
}

// ---- View Data -------------------------------------------------------------------------------

TEST_F(MainFormDbGuiTest, ViewDataShowsTheRowsReadOnlyWithTheirCountAndAFailingCountLeavesItEmpty)
{
    // View Data needs the source connection and not the main window, so the test connects the
    // factory directly and never shows the form.
    ConnectTestFactory(*SourceDBObjectFactory, TestSide::Source);
    const QString table =
        CreateTable(QStringLiteral("VIEWDATA"), QStringLiteral("\"ID\" integer, \"TEXT\" varchar(400)"));
    // Each text is ten characters repeated thirty times, 300 in all. Left to its natural width
    // such a column would go well beyond the 200 pixels allowed below.
    ExecSql(QStringLiteral("insert into \"%1\" select i, repeat('wide text ', 30) from generate_series(1, 120) i")
                .arg(table));
    const struct {
        const char* name;
        QString sql;
        QString count;
    } cases[] = {
        {"a table", QStringLiteral("select * from \"%1\"").arg(table), QStringLiteral("120 Records")},
        // Its first rows read well (the driver fetches 1000 at a time);
        // counting them all divides by zero.
        {"a count that fails",
         QStringLiteral("select i from generate_series(1, 10000) i where 1 / (5000 - i) is not null"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, because a failed count switches QueryRecCount off and that
        // must not carry over.
        TViewDataForm viewData;
        viewData.SetDBObject(SourceDBObjectFactory);
        struct {
            QString Title, Count;
            int Rows = 0, WidestColumn = 0;
            bool Editable = true;
            QStringList Buttons;
        } shown;
        // Runs while the window is up, the one time at which the query is open. What it sees is
        // copied into shown and compared after the window has closed.
        dialogs.Modals.push_back([&](QDialog& dialog) {
            auto& data = dynamic_cast<TViewDataForm&>(dialog);
            shown.Title = data.windowTitle();
            shown.Count = data.txtCount->text();
            shown.Rows = data.grdData->DataModel()->rowCount();
            for (int column = 0; column < data.grdData->DataModel()->columnCount(); ++column)
                shown.WidestColumn = std::max(shown.WidestColumn, data.grdData->columnWidth(column));
            shown.Editable =
                data.grdData->DataModel()->flags(data.grdData->DataModel()->index(0, 0)) & Qt::ItemIsEditable;
            // isHidden() tells whether a button was hidden on purpose, whatever the state of its
            // parents. The loop covers the buttons from First to Refresh, so one for inserting or
            // deleting that was left on would appear in the list.
            for (int button = nbFirst; button <= nbRefresh; ++button)
                if (!data.dbnvgr1->Button(TNavigateBtn(button))->isHidden())
                    shown.Buttons << data.dbnvgr1->Button(TNavigateBtn(button))->objectName();
            EXPECT_TRUE(data.qrySql().Active());
            data.btnClose->click();
            return data.result();
        });
        // True in both cases: a count that fails leaves the label empty but does not keep the rows
        // from being shown.
        EXPECT_TRUE(viewData.ShowData(c.sql));
        EXPECT_EQ(shown.Title, QStringLiteral("View Data"));
        EXPECT_EQ(shown.Count, c.count);
        EXPECT_GT(shown.Rows, 0);
        EXPECT_LE(shown.WidestColumn, 200);
        EXPECT_FALSE(shown.Editable);
        EXPECT_EQ(shown.Buttons, (QStringList{"nbFirst", "nbPrior", "nbNext", "nbLast"}));
        EXPECT_EQ(viewData.qrySql().QueryRecCount(), !c.count.isEmpty()); // off once it failed
        // Closing the window has closed the query, which was active inside the handler.
        EXPECT_FALSE(viewData.qrySql().Active());
        EXPECT_EQ(viewData.qrySql().FetchRows(), 50);
        EXPECT_FALSE(viewData.qrySql().TrimFixedChar());
    }
}

TEST_F(MainFormDbGuiTest, ViewDataReadsItsRowsAsEveryDataWindowDoesWhileTheProgramStaysPainted)
{
    ConnectTestFactory(*SourceDBObjectFactory, TestSide::Source);
    const QString table = CreateTable(QStringLiteral("VIEWSLOW"), QStringLiteral("\"ID\" integer"));
    // More rows than the block of 1000 the driver fetches at once, so 300 are left for the Last
    // button to read.
    ExecSql(QStringLiteral("insert into \"%1\" select generate_series(1, 1300)").arg(table));
    TViewDataForm viewData;
    viewData.SetDBObject(SourceDBObjectFactory);
    // The select waits at its start, its rows after the first thousand come slowly.
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(20);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // The runner is asked at each tick, so the ticks counted are those that fell within a
        // read. Time spent with the window idle adds nothing.
        if (viewData.grdData->DataModel()->Runner().Running())
            ++ticks;
    });
    ticker.start();
    // Minus one means that the dialog never came up. Its handler takes the ticks so far before it
    // clicks Last, which splits the count into the opening read and the rest.
    int openTicks = -1;
    int rows = 0;
    dialogs.Modals.push_back([&](QDialog& dialog) {
        auto& data = dynamic_cast<TViewDataForm&>(dialog);
        openTicks = ticks;
        data.dbnvgr1->Button(nbLast)->click();
        rows = data.grdData->DataModel()->rowCount();
        return int(QDialog::Accepted);
    });
    // The join with pg_sleep(0.3) delays the start. The 300 rows beyond ID 1000 at 0.001 seconds
    // each add at least another 0.3 seconds, or some 15 ticks of 20 ms, so both reads are long
    // enough for the timer to be seen.
    EXPECT_TRUE(
        viewData.ShowData(QStringLiteral("select \"ID\", pg_sleep(case when \"ID\" > 1000 then 0.001 else 0 end)"
                                         " from \"%1\", pg_sleep(0.3) order by 1")
                              .arg(table)));
    EXPECT_GT(openTicks, 0);     // the select and its count
    EXPECT_GT(ticks, openTicks); // the rest, read by Last
    // Last came back with the whole table in the grid, so the click waits for the read although
    // the event loop turns meanwhile.
    EXPECT_EQ(rows, 1300);
}

// A read that takes long is ended with the window's Stop, as in the SQL
// window: the window then shows the rows read and that it was stopped,
// and no error, while a click elsewhere meanwhile is refused.
TEST_F(MainFormDbGuiTest, ViewDataShowsItsReadWithAStopThatEndsItWithoutAnError)
{
    ConnectTestFactory(*SourceDBObjectFactory, TestSide::Source);
    const QString table = CreateTable(QStringLiteral("VIEWSTOP"), QStringLiteral("\"ID\" integer"));
    ExecSql(QStringLiteral("insert into \"%1\" select generate_series(1, 3000)").arg(table));
    const struct {
        const char* name;
        QString sql;
        QString shown;
        int rows;
    } cases[] = {
        {"stopped while the select waits", QStringLiteral("select * from \"%1\", pg_sleep(30)").arg(table),
         QStringLiteral("Stopped: 0 Records read"), 0},
        // The first rows come at once; counting them all takes long.
        {"stopped while the rows are counted",
         QStringLiteral("select \"ID\" from \"%1\" where \"ID\" <= 1000 or pg_sleep(0.01) is not null").arg(table),
         QStringLiteral("Stopped: 1 Records read"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.Messages.clear();
        struct {
            bool Visible = false, StopEnabledBefore = true, Closed = false;
            QString Reading, Shown;
            int Rows = -1;
            bool Active = true, MoreToRead = true;
        } seen;
        // Once the read has run a while: Close (refused), then Stop.
        QTimer clicker;
        // Long enough for the window to be up and the read under way at the first tick, and short
        // against reads of 20 and 30 seconds.
        clicker.setInterval(400);
        QObject::connect(&clicker, &QTimer::timeout, [&] {
            auto* window = qobject_cast<TViewDataForm*>(QApplication::activeModalWidget());
            // Ticks that come too early are passed over, and the timer simply tries again 400 ms
            // later.
            if (!window || !window->grdData->DataModel()->Runner().Running())
                return;
            // Stopped before the clicks, because handling them can let the event loop turn, and
            // another tick would then click a second time.
            clicker.stop();
            seen.Visible = window->isVisible();
            seen.Reading = window->txtCount->text();
            QTest::mouseClick(window->btnClose, Qt::LeftButton);
            // Read between the two clicks: a Close that was carried out would show here, before
            // Stop ends the read and makes closing allowed.
            seen.Closed = !window->isVisible();
            QTest::mouseClick(window->btnStop, Qt::LeftButton);
        });
        clicker.start();
        // Answers the window after its read has ended, so the texts and rows seen here are the
        // final ones. Those seen by the timer belong to the time of the read.
        dialogs.Modals.push_back([&](QDialog& dialog) {
            auto& data = dynamic_cast<TViewDataForm&>(dialog);
            seen.Shown = data.txtCount->text();
            seen.Rows = data.grdData->DataModel()->rowCount();
            seen.Active = data.qrySql().Active();
            seen.MoreToRead = data.grdData->DataModel()->canFetchMore(QModelIndex());
            data.btnClose->click();
            return data.result();
        });
        OpenViewData(*SourceDBObjectFactory, c.sql);
        EXPECT_TRUE(seen.Visible);
        EXPECT_EQ(seen.Reading, QStringLiteral("Reading... Stop ends it."));
        EXPECT_FALSE(seen.Closed);
        EXPECT_EQ(seen.Shown, c.shown);
        EXPECT_EQ(seen.Rows, c.rows);
        // The grid must not take up the rest of the rows on its own after a stop, for example when
        // it is scrolled.
        EXPECT_FALSE(seen.MoreToRead); // the rows read are the result
        EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
        // Stopping is the user's wish and no error, so no message appears and View Data remains
        // the single dialog. The titles are cleared afterwards for the next round's count.
        EXPECT_EQ(dialogs.ModalTitles.size(), 1);
        dialogs.ModalTitles.clear();
    }
    // The connection reads on after a stop.
    QString count;
    dialogs.Modals.push_back([&](QDialog& dialog) {
        count = dynamic_cast<TViewDataForm&>(dialog).txtCount->text();
        return int(QDialog::Accepted);
    });
    OpenViewData(*SourceDBObjectFactory, QStringLiteral("select * from \"%1\"").arg(table));
    // A full count on the same connection after two cancelled statements, with nothing left over
    // from either.
    EXPECT_EQ(count, QStringLiteral("3000 Records"));
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
}

TEST_F(MainFormDbGuiTest, ViewDataStoppedDuringLastKeepsTheRowsReadAndSaysSo)
{
    ConnectTestFactory(*SourceDBObjectFactory, TestSide::Source);
    const QString table = CreateTable(QStringLiteral("VIEWLAST"), QStringLiteral("\"ID\" integer"));
    ExecSql(QStringLiteral("insert into \"%1\" select generate_series(1, 1300)").arg(table));
    // The rows after the driver's first block come slowly.
    const QString sql =
        QStringLiteral("select \"ID\", pg_sleep(case when \"ID\" > 1000 then 0.005 else 0 end) as \"W\" from \"%1\"")
            .arg(table);
    struct {
        QString Count;
        int Rows = -1;
        bool MoreToRead = true;
    } seen;
    dialogs.Modals.push_back([&](QDialog& dialog) {
        auto& data = dynamic_cast<TViewDataForm&>(dialog);
        // Stop while Last reads.
        QTimer clicker;
        // The timer lives inside the handler and starts just before the click on Last, so the
        // opening read, which is over by then, cannot be the one it stops.
        clicker.setInterval(50);
        QObject::connect(&clicker, &QTimer::timeout, [&] {
            if (!data.grdData->DataModel()->Runner().Running())
                return;
            clicker.stop();
            QTest::mouseClick(data.btnStop, Qt::LeftButton);
        });
        clicker.start();
        // Returns when the read has been stopped. The events still waiting are then handled, so
        // that the label is up to date when it is read.
        QTest::mouseClick(data.dbnvgr1->Button(nbLast), Qt::LeftButton);
        QCoreApplication::processEvents();
        seen.Count = data.txtCount->text();
        seen.Rows = data.grdData->DataModel()->rowCount();
        seen.MoreToRead = data.grdData->DataModel()->canFetchMore(QModelIndex());
        data.btnClose->click();
        return data.result();
    });
    OpenViewData(*SourceDBObjectFactory, sql);
    // How far the read gets depends on the machine, so the rows are bounded and not fixed. The
    // label is compared with the number actually in the grid, which has to agree whatever it is.
    EXPECT_GE(seen.Rows, 100);
    EXPECT_LT(seen.Rows, 1300);
    EXPECT_EQ(seen.Count, QStringLiteral("Stopped: %1 Records read").arg(seen.Rows));
    EXPECT_FALSE(seen.MoreToRead); // nothing reads on by itself
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
}

TEST_F(MainFormDbGuiTest, TheItemMapsTableDataOpensInViewDataAndAnErrorIsShown)
{
    const QString table = KeyedTable(3);
    ConnectTestFactory(*SourceDBObjectFactory, TestSide::Source);
    QString count;
    dialogs.Modals.push_back([&](QDialog& dialog) {
        count = dynamic_cast<TViewDataForm&>(dialog).txtCount->text();
        return int(QDialog::Accepted);
    });
    // Goes through the function other parts of the program call, not through a TViewDataForm made
    // by the test.
    OpenViewData(*SourceDBObjectFactory, QStringLiteral("select * from \"%1\"").arg(table));
    EXPECT_EQ(dialogs.ModalTitles, QStringList{"View Data"});
    EXPECT_EQ(count, QStringLiteral("3 Records"));

    // No answer is queued for this call. The failure gives a message naming the table, and the
    // titles stay at one because no window is shown for it.
    OpenViewData(*SourceDBObjectFactory, QStringLiteral("select * from \"NO_SUCH_TABLE_X\""));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].contains(QStringLiteral("NO_SUCH_TABLE_X"))) << dialogs.Messages[0].toStdString();
    EXPECT_EQ(dialogs.ModalTitles.size(), 1);
}

// While a session's opening read runs on the worker (its query takes two
// seconds) nothing may reach a connection: what would start other work is
// off and a person's clicks on it do nothing; Logoff (menu and button),
// Window > Close of an idle SQL window and the close button its maximised
// window puts on the menu bar, Exit and the close box say that a
// statement is running and wait. Nothing of it happens then or after, and
// the session opens on its summary.
TEST_F(MainFormDbGuiTest, WhileASessionsOpeningReadRunsNothingThatReachesAConnectionIsDone)
{
    using main_form_test::ClickMenuPath;
    // A row to select in the source tree during the read, and below it a target for the session to
    // load into.
    const QString source = KeyedTable(1);
    const QString target = CreateTargetTable();
    ShowLoggedOn();
    TestDir dir;
    const QString file = dir.File(QStringLiteral("slow.ulq"));
    NewConvertWizard(TConvertTypeOptions::CreateFromConvertType(QStringLiteral("QueryToTable")))->Session->SaveAs(file);
    TIniFile session(file);
    // The query yields the columns ID and NAME like the target table. pg_sleep(2) makes its one
    // row take two seconds, and the cast to text gives it a type that suits NAME.
    for (const auto& [key, value] :
         {std::pair{"DestSchema", QStringLiteral("LVX")}, std::pair{"DestTable", target},
          std::pair{"Sql", QStringLiteral("select 1 as \"ID\", pg_sleep(2)::text as \"NAME\"")}})
        session.WriteString(QStringLiteral("Load"), QString::fromLatin1(key), value);
    ASSERT_TRUE(ClickMenuPath(*form->menuBar(), {"File", "Source DB Sql Query"}));
    // This window runs nothing itself, so a refusal to close it below can come only from the
    // session's read.
    ASSERT_EQ(form->FormManager->GetPageCount(), 1); // idle, on the source connection

    QMenuBar& bar = *form->menuBar();
    struct {
        // Names are collected instead of counted, so a failing test tells which command was still
        // on or could still be clicked.
        QStringList On;
        QStringList Clickable;
        bool Closed = true;
        bool ChildCloseButton = false;
    } during;
    // The lambda is kept until a worker run is under way and is then carried out while that run
    // goes on. It has to be set up before the menu click further down that starts the read.
    DuringWorkerRun meanwhile([&] {
        for (QAction* action :
             {form->actLogon, form->actQuerySource, form->actQueryTarget, form->actOpenSourceSql,
              form->actOpenTargetSql, form->actOpenTableSession, form->actOpenQuerySession,
              form->actOpenAllTableSession, form->actOpenSimilarTableSession, form->actWizardTable,
              form->actWizardQuery, form->actWizardAllTables, form->actWizardSimilarTables, form->actCreateBatchFile,
              form->actSourceViewTableData, form->actTargetViewTableData, form->DatabaseInformation1})
            if (action->isEnabled())
                during.On << action->objectName();
        for (QToolButton* button : {form->btnWizard, form->btnQuery, form->btnSession, form->btnTaskList})
            if (button->isEnabled())
                during.On << button->objectName();
        // A person's clicks on them, the tree's double click and its popup.
        for (const QStringList& path : {QStringList{"File", "Source DB Sql Query"},
                                        {"Wizard", "Table To Table Copy"},
                                        {"Database", "Database Information"},
                                        {"Tools", "Create Batch File"}})
            if (ClickMenuPath(bar, path))
                during.Clickable << path.join(u'>');
        // The clicks are made on disabled controls on purpose. A handler that ignored the disabled
        // state would open a dialog, which the count of titles at the end would show.
        QTest::mouseClick(form->btnTaskList, Qt::LeftButton);
        if (Select(form->tvSourceDB, QStringLiteral("Tables"), source)) {
            const QPoint at = form->tvSourceDB->visualItemRect(form->tvSourceDB->currentItem()).center();
            // A double click and a right click on the selected table. The first would open its
            // data in a new window, the second its popup; the captions and the popup's visibility
            // are checked after the read.
            QTest::mouseDClick(form->tvSourceDB->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseClick(form->tvSourceDB->viewport(), Qt::RightButton, {}, at);
        }
        // Those that answer why they wait.
        ClickMenuPath(bar, {"Database", "Logoff"});
        // Six attempts are answered with the notice: Logoff in the menu and on the button, Window
        // > Close, the close button of the maximised child, Exit and the close box. The messages
        // are compared with exactly six copies, so a silent refusal or a doubled one fails.
        QTest::mouseClick(form->btnLogoff, Qt::LeftButton);
        ClickMenuPath(bar, {"Window", "Close"});
        during.ChildCloseButton = main_form_test::ClickMaximizedChildCloseButton(bar);
        ClickMenuPath(bar, {"File", "Exit"});
        // The close box is tried last, since a main window that did close would make the other
        // clicks meaningless.
        during.Closed = CloseBox(*form);
    });
    dialogs.Modals.push_back([&](QDialog& dialog) {
        dynamic_cast<QFileDialog&>(dialog).selectFile(file);
        return int(QDialog::Accepted);
    });
    QString shownPage;
    dialogs.Modals.push_back([&](QDialog& dialog) {
        // Another dialog in this place leaves shownPage empty and fails the check on the page's
        // name, where a cast to a reference would throw out of the handler.
        if (auto* window = qobject_cast<TWizardWindow*>(&dialog))
            shownPage = window->CurrentPage()->objectName();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(ClickMenuPath(bar, {"File", "Open Session", "Query To Table Session"}));

    // Without this the checks below could pass with their starting values in a run where the
    // clicks were never made.
    EXPECT_TRUE(meanwhile.Done());
    EXPECT_EQ(during.On, QStringList{});
    EXPECT_EQ(during.Clickable, QStringList{});
    EXPECT_FALSE(during.Closed);
    EXPECT_TRUE(during.ChildCloseButton);
    // No Stop ends a session's read: the words do not send one looking for it.
    EXPECT_EQ(dialogs.Messages, QStringList(6, TWorkerRuns::RunningNotice(false)));
    // The first two titles are the logon and the start dialog. The two after them are the file
    // dialog and the wizard, so none of the clicks during the read opened another one.
    EXPECT_EQ(dialogs.ModalTitles.mid(2).size(), 2) << dialogs.ModalTitles.join(u'|').toStdString();
    EXPECT_EQ(shownPage, QStringLiteral("PreviewSummaryDlg"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->LoggedOn());
    EXPECT_TRUE(SourceDBObjectFactory->GetConnection().Connected());
    EXPECT_TRUE(TargetDBObjectFactory->GetConnection().Connected());
    // The SQL window is still there after the read: the refused close was not kept and carried out
    // later. The same goes for the two connections checked above.
    EXPECT_EQ(TabCaptions(), QStringList{"Source DB2: Query"});
    EXPECT_FALSE(form->pmSourceDBTree->isVisible());
    // Once the read is over the actions are back.
    EXPECT_TRUE(form->actQuerySource->isEnabled());
    EXPECT_TRUE(form->btnWizard->isEnabled());
    EXPECT_TRUE(form->DatabaseInformation1->isEnabled());
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
}

// The convert page's View while another connection holds a lock on the
// copied table: View Data shows itself at once, says that it reads and
// takes Stop, which ends the read without an error; its close box waits
// for the read; a View whose lock is let go meanwhile shows the rows.
TEST_F(MainFormDbGuiTest, TheConvertPagesViewOfALockedTargetShowsItsReadAtOnceWithItsStop)
{
    using namespace wizard_driver;
    const QString source = KeyedTable(3);
    const QString target = CreateTargetTable();
    ShowLoggedOn();
    // A third connection, apart from the two the program holds, so that its lock really makes the
    // program's read wait.
    const auto locker = ConnectTestDatabase(TestSide::Target);
    struct TSeen {
        // The starting values are the opposite of what is expected, so a case that never ran fails
        // each of them.
        bool Visible = false, StopOn = false, Waited = false, Closed = true, ActionsBack = false;
        QString Reading, CloseSaid, Shown, Title;
        int Rows = -1;
    };
    const struct {
        const char* name;
        bool stop;
        const char* shown;
        int rows;
    } cases[] = {
        {"Stop clicked", true, "Stopped: 0 Records read", 0},
        {"the lock let go", false, "3 Records", 3},
    };
    QString output;
    // Sized before the wizard runs. The handlers keep references to its elements, and a vector
    // that grew meanwhile would leave them dangling.
    std::vector<TSeen> seen(std::size(cases));
    dialogs.Modals.push_back(Driver([&](TWizardWindow& window) {
        // Walks the wizard from the source table over the target table to the page that converts.
        // The output is kept to show later that the copy had ended before the View was tried.
        Pick(Control<QComboBox>(window, "cbbSourceTable"), source);
        Click(window, "btnNext");
        Pick(Control<QComboBox>(window, "cbbDestTable"), target);
        Click(window, "btnNext");
        Click(window, "btnNext");
        output = Control<QPlainTextEdit>(window, "memOutput")->toPlainText();
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const auto& c = cases[i];
            TSeen& s = seen[i];
            // A lock lasts until its transaction ends, so it has to be taken inside one. Access
            // exclusive is the one mode that holds up a plain select too, which is what View Data
            // runs.
            locker->StartTransaction();
            ExecOn(*locker, QStringLiteral("lock table \"LVX\".\"%1\" in access exclusive mode").arg(target));
            // Once the read waits for the lock (a Stop before the statement
            // reaches the server is another matter).
            const auto waitsForTheLock = [&] { return SomeSessionWaitsToLock(*locker, QStringLiteral("LVX"), target); };
            // Set up before btnView is clicked, as that click starts the read and does not come
            // back until the window has been answered.
            DuringWorkerRun meanwhile([&] {
                auto* data = qobject_cast<TViewDataForm*>(QApplication::activeModalWidget());
                s.Visible = data && data->isVisible();
                s.Reading = data ? data->txtCount->text() : QString();
                s.StopOn = data && data->btnStop->isEnabled();
                // Polls the server until the program's session is seen waiting for the lock, for
                // up to a minute. The event loop turns meanwhile, so the window goes on painting.
                s.Waited = QTest::qWaitFor(waitsForTheLock, 60000);
                // Its close box waits for the read, as Close does.
                if (data) {
                    CloseBox(*data);
                    s.Closed = !data->isVisible();
                    // The refusal stands in the window's own label in place of "Reading...", not
                    // in a message box. That is why the list of messages is expected to be empty
                    // at the end.
                    s.CloseSaid = data->txtCount->text();
                }
                // With Stop the lock stays in place, so nothing but the click can have ended the
                // read. In the other case the commit frees the table and the read goes on to its
                // three rows.
                if (c.stop && data)
                    QTest::mouseClick(data->btnStop, Qt::LeftButton);
                else
                    locker->Commit();
            });
            // Answers View Data once its read is over. It is queued while the wizard's own handler
            // is still running, and is there for the nested dialog that the click on btnView
            // opens.
            dialogs.Modals.push_back([&](QDialog& dialog) {
                s.Title = dialog.windowTitle();
                // The read is over: the main window's commands are back.
                s.ActionsBack = form->actQuerySource->isEnabled() && form->btnWizard->isEnabled();
                if (auto* data = qobject_cast<TViewDataForm*>(&dialog)) {
                    s.Shown = data->txtCount->text();
                    s.Rows = data->grdData->DataModel()->rowCount();
                }
                return int(QDialog::Accepted);
            });
            QTest::mouseClick(Control<QPushButton>(window, "btnView"), Qt::LeftButton);
            EXPECT_TRUE(meanwhile.Done()) << c.name;
            // After the Stop case the lock is still held. It has to go before the next round,
            // which starts a new transaction on the same connection.
            if (locker->InTransaction())
                locker->Commit();
        }
    }));
    // The wizard, both Views and their clicks all happen within this one call. What they recorded
    // is checked afterwards.
    ASSERT_TRUE(main_form_test::ClickMenuPath(*form->menuBar(), {"Wizard", "Table To Table Copy"}));

    ASSERT_TRUE(output.contains(QStringLiteral("End Convert"))) << output.toStdString();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(seen[i].Visible);
        EXPECT_EQ(seen[i].Reading, QStringLiteral("Reading... Stop ends it."));
        EXPECT_TRUE(seen[i].StopOn);
        EXPECT_TRUE(seen[i].Waited);
        EXPECT_FALSE(seen[i].Closed);
        EXPECT_EQ(seen[i].CloseSaid, TStatementRun::RunningNotice());
        EXPECT_EQ(seen[i].Title, QStringLiteral("View Data"));
        // Three rows when the lock is let go, the number copied from the source; none when the
        // read was stopped while it still waited.
        EXPECT_EQ(seen[i].Shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(seen[i].Rows, c.rows);
        EXPECT_TRUE(seen[i].ActionsBack);
    }
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
}

} // namespace
