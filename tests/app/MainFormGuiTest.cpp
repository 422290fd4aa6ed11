// The main window without a database: its layout, menus and actions before
// logon, the Window menu's layouts, the Help items and the window mode's
// run. The logged-on window is in MainFormDbGuiTest.
#include "app/forms/UDBConvertFormManager.h"
#include "app/forms/UMDIPager.h"
#include "app/forms/USupportAddress.h"
#include "app/mainwindow/UMainForm.h"
#include "app/mainwindow/UMdiLayouts.h"
#include "app/product/UBrennmox.h"
#include "app/product/ULantrovex.h"
#include "app/sqlwindow/USqlForm.h"
#include "conversion/wizard/wizards/UConvertSessionObjectFactory.h"
#include "core/app/UApp.h"
#include "core/settings/URegistryUtil.h"
#include "core/system/USystemUtil.h"
#include "core/ui/UFileNameEdit.h"
#include "core/ui/UHyperLink.h"
#include "core/ui/UUIUtil.h"
#include "core/web/UWebUtil.h"
#include "database/db2/UDB2Classes.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/readwrite/UDBReader.h"
#include "platform/scheduler/Crontab.h"
#include "platform/settings/Registry.h"

#include "MainFormTestKit.h"
#include "TestDialogs.h"
#include "TestUtil.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

namespace {

// The application's sides published and logged off, and the main window
// made on them; its first show's logon is cancelled unless a test answers it.
class MainFormGuiTest : public ::testing::Test {
protected:
    // Builds the state the tests start from, in order: the DB2 classes are registered, the
    // application initialised, and the main window made last. Nothing is shown here, so a test
    // that never calls Show() meets no logon dialog.
    MainFormGuiTest()
    {
        RegisterDB2Classes();
        app.Initialize();
        form = std::make_unique<TMainForm>();
    }
    // The flag is a global that outlives the fixture, so it is cleared here and the next test in
    // the same process starts with it off. This body runs before the members are destroyed.
    ~MainFormGuiTest() override { IsoDateTimeTextEnabled = false; }

    // Shows the window and lets its first show run.
    void Show()
    {
        form->show();
        // Showing only starts things. The logon dialog of the first show has run and been answered
        // by the time these events are processed, so callers can read dialogs.ModalTitles straight
        // after Show().
        QCoreApplication::processEvents();
    }
    // Looks a child up by object name and by type: without a template argument it finds actions,
    // so buttons, menus and boxes must name their class. A missing name fails the test but does
    // not stop it, and the null returned must not be dereferenced.
    template <class T = QAction>
    T* Find(const char* name) const
    {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The texts of a menu's items, separators as "-".
    static QStringList Items(const QMenu* menu)
    {
        QStringList texts;
        for (const QAction* item : menu->actions())
            texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return texts;
    }
    // Finds a menu of the bar by its exact caption. An unknown title records a failure and gives
    // null, which Items() does not check for.
    QMenu* MainMenu(const QString& title) const
    {
        for (QAction* item : form->menuBar()->actions())
            if (item->text() == title)
                return item->menu();
        ADD_FAILURE() << title.toStdString();
        return nullptr;
    }
    QStringList TabCaptions() const { return main_form_test::TabCaptions(*form); }

    // Members are destroyed in reverse order: the window first, then the application, then the
    // dialog answers. Keep this order, so that the window never outlives the application it was
    // made on and a dialog raised during teardown still finds its answers.
    TestDialogs dialogs;
    TBrennmox app;
    std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormGuiTest, CancellingTheFirstLogonLeavesOnlyLogonExitToolsWindowAndHelpWorking)
{
    // Title and size are read before the window is shown, so these are the values its construction
    // gave it.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Lantrovex"));
    EXPECT_EQ(form->size(), QSize(952, 670));
    Show();
    EXPECT_EQ(dialogs.ModalTitles, QStringList{"Logon"});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Lantrovex"));
    EXPECT_FALSE(form->LoggedOn());

    const char* working[] = {
        "actLogon",           "actExit", "DatabaseInformation1", "ScheduledTasks1", "Content1", "ShowLog1",
        "OpenExceptionFile1", "Home1",   "SupportEmail1",        "mniCheckUpdate1", "About1",   "actEditCopy"};
    // These must be off while nobody is logged on. Other tests reach some of them by calling the
    // handlers directly, because trigger() does nothing on a disabled action.
    const char* resting[] = {"actLogoff",
                             "actQuerySource",
                             "actQueryTarget",
                             "actOpenSourceSql",
                             "actOpenTargetSql",
                             "actOpenTableSession",
                             "actOpenQuerySession",
                             "actOpenAllTableSession",
                             "actOpenSimilarTableSession",
                             "actWizardTable",
                             "actWizardQuery",
                             "actWizardAllTables",
                             "actWizardSimilarTables",
                             "actCreateBatchFile"};
    for (const char* name : working)
        EXPECT_TRUE(Find(name)->isEnabled()) << name;
    for (const char* name : resting)
        EXPECT_FALSE(Find(name)->isEnabled()) << name;
    // The tool buttons are separate objects from the actions, with a state of their own, so they
    // are checked as well.
    for (const char* name : {"btnWizard", "btnQuery", "btnSession", "btnTaskList"})
        EXPECT_FALSE(Find<QToolButton>(name)->isEnabled()) << name;
    EXPECT_TRUE(Find<QToolButton>("btnLogon")->isEnabled());
    EXPECT_FALSE(Find<QToolButton>("btnLogoff")->isEnabled());
    // This is the submenu itself: with it disabled, none of the four session items below it can be
    // reached with the mouse.
    EXPECT_FALSE(form->mniOpenSession->isEnabled());
    EXPECT_FALSE(Find<QComboBox>("cbbSourceSchema")->isEnabled());
    EXPECT_FALSE(Find<QComboBox>("cbbTargetSchema")->isEnabled());
    // The check means something only because Show() ran: in a window that was never shown,
    // isVisible() is false for every child.
    EXPECT_FALSE(form->pgcChild->isVisible());
}

TEST_F(MainFormGuiTest, TheMenusToolbarAndPagesHoldTheirItemsInOrder)
{
    QStringList titles;
    for (const QAction* item : form->menuBar()->actions())
        titles << item->text();
    EXPECT_EQ(titles, (QStringList{"File", "Wizard", "Database", "Tools", "Window", "Help"}));
    // The same four captions are expected in the main menu, in the wizard button's popup and in
    // both tree popups, so renaming one means renaming it in all of them.
    const QStringList wizards = {"Table To Table Copy", "Query To Table Copy", "Tables To Tables Copy",
                                 "Similar Tables To 1 Table Copy"};
    const QStringList sessions = {"Table To Table Session", "Query To Table Session", "Tables To Tables Session",
                                  "Similar Tables To 1 Table Session"};
    EXPECT_EQ(Items(MainMenu("File")),
              (QStringList{"Source DB Sql Query", "Target DB Sql Query", "-", "Open Source DB Sql File",
                           "Open Target DB Sql File", "-", "Open Session", "-", "Exit"}));
    EXPECT_EQ(Items(form->mniOpenSession), sessions);
    EXPECT_EQ(Items(MainMenu("Wizard")), wizards);
    EXPECT_EQ(Items(MainMenu("Database")), (QStringList{"Logon", "Logoff", "-", "Database Information"}));
    EXPECT_EQ(Items(MainMenu("Tools")), (QStringList{"Create Batch File", "Scheduled Tasks"}));
    // Opening the menu would send this signal. Nothing opens it here, so it is emitted by hand to
    // let the menu prepare its items; with no child windows, just the six layout items are
    // expected.
    emit MainMenu("Window")->aboutToShow();
    EXPECT_EQ(Items(MainMenu("Window")),
              (QStringList{"Arrange", "Cascade", "Close", "Minimize All", "Tile Horizontally", "Tile Vertically"}));
    EXPECT_EQ(Items(MainMenu("Help")), (QStringList{"Content", "-", "Show Log", "Open Exception File", "-", "Homepage",
                                                    "Support Email", "-", "Check Update", "About Lantrovex"}));
    EXPECT_EQ(Items(Find<QMenu>("pmWizard")), wizards);
    EXPECT_EQ(Items(Find<QMenu>("pmSession")), sessions);
    EXPECT_EQ(Items(Find<QMenu>("pmQuery")), (QStringList{"Source DB Sql Query", "Target DB Sql Query"}));
    EXPECT_EQ(Items(Find<QMenu>("pmSourceDBTree")), QStringList{"-"} + wizards);
    EXPECT_EQ(Items(Find<QMenu>("pmTargetDBTree")), QStringList{"-"} + wizards);

    QStringList toolbar;
    for (QAction* item : form->tlbMain->actions()) {
        // A toolbar separator has a widget too, but not a QToolButton, so the cast gives null and
        // the entry reads "-".
        auto* button = qobject_cast<QToolButton*>(form->tlbMain->widgetForAction(item));
        toolbar << (button ? button->objectName() + u' ' + button->toolTip() : QStringLiteral("-"));
    }
    EXPECT_EQ(toolbar, (QStringList{"btnLogon Logon", "btnLogoff Logoff", "-", "btnWizard Wizard", "btnQuery Sql Query",
                                    "btnSession Open Session File", "btnTaskList Select Task"}));
    EXPECT_EQ(form->btnWizard->menu(), form->pmWizard);
    // With InstantPopup a press on the button opens the menu at once, with no separate arrow to
    // aim at.
    EXPECT_EQ(form->btnWizard->popupMode(), QToolButton::InstantPopup);

    EXPECT_EQ(form->pgDBs->tabText(0), QStringLiteral("Source DB"));
    EXPECT_EQ(form->pgDBs->tabText(1), QStringLiteral("Target DB"));
    EXPECT_EQ(Find<QLabel>("lblTargetSchema")->text(), QStringLiteral("Schema"));
    EXPECT_EQ(form->pnlBg->width(), 233);
    EXPECT_TRUE(form->pgDBs->widget(1)->isAncestorOf(Find<QTreeWidget>("tvTargetDB")));
}

TEST_F(MainFormGuiTest, EachSessionKindIsChosenUnderItsOwnFilterAndTheSqlFilesUnderTheirs)
{
    const struct {
        // Handlers are called through member pointers rather than by triggering their actions,
        // which are disabled before logon.
        void (TMainForm::*handler)();
        const char* suffix;
        const char* filter;
    } cases[] = {
        {&TMainForm::actOpenTableSessionExecute, "uld", "Import Table Session File (*.uld)"},
        {&TMainForm::actOpenQuerySessionExecute, "ulq", "Import Qeury Session File (*.ulq)"},
        {&TMainForm::actOpenAllTableSessionExecute, "ula", "Batch Import Tables Session File (*.ula)"},
        {&TMainForm::actOpenSimilarTableSessionExecute, "uls", "Import Similar Tables Session File (*.uls)"},
        {&TMainForm::actOpenSourceSqlExecute, "sql", "Sql File (*.sql)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        QStringList filters;
        QString suffix;
        // Queues the answer to the next modal dialog. It writes to locals of this loop pass by
        // reference, so the handler must open its dialog before the pass ends. The reference cast
        // throws if the dialog is not a file dialog.
        dialogs.Modals.push_back([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            filters = files.nameFilters();
            suffix = files.defaultSuffix();
            return int(QDialog::Rejected);
        });
        (form.get()->*c.handler)();
        EXPECT_EQ(filters, QStringList{QString::fromLatin1(c.filter)});
        // The suffix is given without a dot and matches the filter's pattern: "uld" goes with
        // "*.uld".
        EXPECT_EQ(suffix, QString::fromLatin1(c.suffix));
    }
    EXPECT_EQ(TabCaptions(), QStringList()); // every dialog cancelled
}

TEST_F(MainFormGuiTest, AnSqlFileOpensInAChildWindowOfItsSideNamedAfterTheFile)
{
    TestDir dir;
    const QString file = dir.File(QStringLiteral("cleanup.sql"));
    WriteBytes(file, "delete from t1;\n");
    dialogs.Modals.push_back([&](QDialog& dialog) {
        dynamic_cast<QFileDialog&>(dialog).selectFile(file);
        return int(QDialog::Accepted);
    });
    // Called directly because the action is off before logon. The dialog is answered inside this
    // call, so the child window is already open when it returns.
    form->actOpenTargetSqlExecute();
    // The caption is the side, then the file's name without its folder. This is an ASSERT because
    // the next line dereferences the active child window.
    ASSERT_EQ(TabCaptions(), QStringList{"Target DB2: cleanup.sql"});
    auto* sql = qobject_cast<TSqlForm*>(form->mdiArea->activeSubWindow()->widget());
    ASSERT_NE(sql, nullptr);
    // The file ends in a line break and the editor's text does not: "delete from t1;\n" is loaded
    // as "delete from t1;".
    EXPECT_EQ(sql->edtSql->text(), QStringLiteral("delete from t1;"));
    // The main window is not shown in this test, so isVisible() would be false. isVisibleTo() asks
    // whether the tabs would appear if it were.
    EXPECT_TRUE(form->pgcChild->isVisibleTo(form.get()));
}

TEST(MdiLayoutsTest, TilesShareTheAreaInStripsAndTheLastTakesWhatIsLeft)
{
    const QRect area(0, 0, 300, 200);
    // Horizontal tiles are full-width strips stacked downwards. 200 / 3 gives 66, so they start at
    // 0, 66 and 132, and the last takes the remaining 68 instead of leaving 2 pixels bare.
    EXPECT_EQ(TileRects(area, 3, Qt::Horizontal), (QList<QRect>{{0, 0, 300, 66}, {0, 66, 300, 66}, {0, 132, 300, 68}}));
    // Vertical tiles stand side by side at full height: 300 / 2 gives two of 150.
    EXPECT_EQ(TileRects(area, 2, Qt::Vertical), (QList<QRect>{{0, 0, 150, 200}, {150, 0, 150, 200}}));
    // The area's own origin is kept: a single tile is the whole area, still starting at 10, 20.
    EXPECT_EQ(TileRects(QRect(10, 20, 100, 50), 1, Qt::Vertical), QList<QRect>{QRect(10, 20, 100, 50)});
    // No children is a valid case and gives an empty list rather than a division by zero.
    EXPECT_TRUE(TileRects(area, 0, Qt::Horizontal).isEmpty());
}

TEST_F(MainFormGuiTest, TheWindowMenuLaysOutTheChildrenListsThemAndClosesTheActiveOne)
{
    Show();
    for (int i = 0; i < 3; ++i)
        form->actQuerySourceExecute();
    // Creation order keeps the indexes below fixed, whichever child is activated or raised later.
    const QList<QMdiSubWindow*> children = form->mdiArea->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(children.size(), 3);
    const QRect space = form->mdiArea->viewport()->rect();

    form->actWindowTileHorizontal->trigger();
    for (int i = 0; i < 3; ++i) {
        // A maximised child fills the area, so tiling has to bring it back to the normal state
        // before it can take its strip.
        EXPECT_FALSE(children[i]->isMaximized());
        EXPECT_EQ(children[i]->geometry(), TileRects(space, 3, Qt::Horizontal)[i]);
    }
    form->actWindowTileVertical->trigger();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(children[i]->geometry(), TileRects(space, 3, Qt::Vertical)[i]);
    form->actWindowCascade->trigger();
    // The step between cascaded windows is left open; the test asks only that the third child sits
    // lower than the first.
    EXPECT_LT(children[0]->geometry().top(), children[2]->geometry().top());

    form->actWindowMinimizeAll->trigger();
    for (QMdiSubWindow* child : children)
        EXPECT_TRUE(child->isMinimized());
    // Pulls one minimised child out of place, so that Arrange has something to put back.
    children[0]->move(40, 40);
    form->actWindowArrange->trigger();
    // The running left edge: the minimised children must stand in creation order along the bottom,
    // each starting where the one before it ends.
    int x = 0;
    for (QMdiSubWindow* child : children) {
        EXPECT_EQ(child->geometry().bottom(), space.bottom());
        EXPECT_EQ(child->x(), x);
        x += child->width();
    }

    // The Window menu names the children as their tabs do, the active one checked.
    form->FormManager->ActivatePage(2);
    // The area is told directly, so the active child (index 1) and the selected tab (index 2) now
    // differ. The check mark in the menu must follow the active child.
    form->mdiArea->setActiveSubWindow(children[1]);
    emit form->mniWindow->aboutToShow();
    QStringList listed;
    QAction* second = nullptr;
    // The first seven entries come before the children: the six layout items and one more. Child i
    // is therefore at index 7 + i.
    for (QAction* item : form->mniWindow->actions().mid(7)) {
        listed << item->text() + (item->isChecked() ? QStringLiteral(" *") : QString());
        if (item->text() == QStringLiteral("Source DB2: Query") && !second)
            second = item;
    }
    EXPECT_EQ(listed, (QStringList{"Source DB2: Query", "Source DB2: Query *", "Source DB2: Query"}));
    form->mdiArea->setActiveSubWindow(children[0]);
    // Index 8 is the second child. Another child was made active just before, so the assertion
    // below can hold only if the menu item really switches.
    form->mniWindow->actions().at(8)->trigger();
    EXPECT_EQ(form->mdiArea->activeSubWindow(), children[1]);
    EXPECT_EQ(form->pgcChild->currentIndex(), 2); // choosing from the menu leaves the tab

    // A QPointer becomes null when its object is destroyed, which shows that Close deletes the
    // child and does not merely hide it.
    QPointer<QMdiSubWindow> active = form->mdiArea->activeSubWindow();
    form->actWindowClose->trigger();
    // Objects released with deleteLater() wait for a deferred-delete event, which processEvents()
    // would not deliver from here, so it is asked for by type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(active.isNull());
    EXPECT_EQ(form->FormManager->GetPageCount(), 2);
}

TEST_F(MainFormGuiTest, TheEditActionsWorkOnTheFocusedEditor)
{
    Show();
    // A widget gets the application's focus only in an active window, and the edit actions work on
    // whatever has the focus.
    form->activateWindow();
    form->actQuerySourceExecute();
    auto* sql = qobject_cast<TSqlForm*>(form->mdiArea->activeSubWindow()->widget());
    ASSERT_NE(sql, nullptr);
    sql->edtSql->setText(QStringLiteral("select 1"));
    sql->edtSql->setFocus();
    // Stops here if the focus was not granted; otherwise the failures below would look like faults
    // of the edit actions.
    ASSERT_EQ(QApplication::focusWidget(), sql->edtSql.data());
    form->actEditSelectAll->trigger();
    form->actEditCut->trigger();
    EXPECT_EQ(sql->edtSql->text(), QString());
    // Cut left the text on the clipboard and pasting does not use it up, so two pastes give it
    // twice. The one undo below then takes back just the second paste.
    form->actEditPaste->trigger();
    form->actEditPaste->trigger();
    EXPECT_EQ(sql->edtSql->text(), QStringLiteral("select 1select 1"));
    form->actEditUndo->trigger();
    EXPECT_EQ(sql->edtSql->text(), QStringLiteral("select 1"));
    form->actEditSelectAll->trigger();
    form->actEditDelete->trigger();
    EXPECT_EQ(sql->edtSql->text(), QString());
}

TEST_F(MainFormGuiTest, TheHelpItemsOpenTheirPagesAddressesAndDialogs)
{
    QList<QUrl> opened;
    bool noBrowser = false;
    // Takes the place of the real opener, so no browser or mail program starts. Addresses are
    // recorded, and the result stands for whether something could open them, as set by noBrowser.
    const auto previous = THyperLink::SetUrlOpener([&](const QUrl& url) {
        opened << url;
        return !noBrowser;
    });
    // The opener and the registry values outlive the test, so the guard puts them back on every
    // way out, including the return made by a failed ASSERT. Declared after the locals the opener
    // captures, it runs before they are gone.
    const auto restore = qScopeGuard([&] {
        THyperLink::SetUrlOpener(previous);
        Registry::DeleteValue(ProductRegistryKey(), WebServiceSettingName(TWebService::ProductPage));
        Registry::DeleteValue(ProductRegistryKey(), QString::fromUtf16(SupportEmailValueName));
    });

    // Without addresses the items say which setting to fill in.
    form->Home1->trigger();
    form->SupportEmail1->trigger();
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_TRUE(dialogs.Messages[0].contains(QStringLiteral("ProductPageUrl"))) << dialogs.Messages[0].toStdString();
    EXPECT_TRUE(dialogs.Messages[1].contains(QStringLiteral("SupportEmail"))) << dialogs.Messages[1].toStdString();
    EXPECT_TRUE(opened.isEmpty());
    // The same window is used before and after the values are written, so the items must look
    // their addresses up when triggered, not when the window is made.
    WriteRegistryString(ProductRegistryKey(), WebServiceSettingName(TWebService::ProductPage),
                        QStringLiteral("https://www.example.com/lantrovex/"));
    WriteRegistryString(ProductRegistryKey(), QString::fromUtf16(SupportEmailValueName),
                        QStringLiteral("help@example.com"));
    form->Home1->trigger();
    form->SupportEmail1->trigger();
    // The home page is opened as stored, while the support address gets "mailto:" put in front.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://www.example.com/lantrovex/")),
                                   QUrl(QStringLiteral("mailto:help@example.com"))}));

    // The exception file the window mode's error log writes; its folder is made.
    const QString log = GetExceptionLogPath(app.AppName);
    // An earlier run may have left the file behind, and the next step needs it missing to get the
    // message.
    QFile::remove(log);
    form->OpenExceptionFile1->trigger();
    EXPECT_EQ(dialogs.Messages.last(), "The specified file was not found.\n" + log);
    WriteBytes(log, "an error\n");
    form->OpenExceptionFile1->trigger();
    EXPECT_EQ(opened.last(), QUrl::fromLocalFile(log));

    // The help index beside the program.
    TestDir help;
    const QString previousHelp = HelpFolder();
    SetHelpFolder(help.Path());
    // Declared after the temporary folder, so the previous help folder is set again before that
    // folder goes away.
    const auto restoreHelp = qScopeGuard([&] { SetHelpFolder(previousHelp); });
    const QString index = help.File(QStringLiteral("index.html"));
    form->Content1->trigger();
    EXPECT_EQ(dialogs.Messages.last(), "The specified file was not found.\n" + index);
    WriteBytes(index, "<html></html>");
    form->Content1->trigger();
    EXPECT_EQ(opened.last(), QUrl::fromLocalFile(index));

    // Without a browser each says so and names its file, which the user can
    // then open by hand.
    noBrowser = true;
    // Drops the messages of the earlier steps, so that the list below can be compared as a whole.
    dialogs.Messages.clear();
    form->Content1->trigger();
    form->OpenExceptionFile1->trigger();
    const QString noApplication =
        QStringLiteral("There is no application associated with the given filename extension.");
    EXPECT_EQ(dialogs.Messages, (QStringList{noApplication + u'\n' + index, noApplication + u'\n' + log}));
    noBrowser = false;

    form->About1->trigger();
    form->btnTaskList->click(); // disabled: nothing
    // The handler is called past the disabled button and opens its dialog even when logged off.
    // That gives the single "Start a task" entry in the titles below; the click added none.
    form->btnTaskListClick();
    form->ShowLog1->trigger();
    form->DatabaseInformation1->trigger();
    // There is no "Logon" among the titles because this test never shows the main window.
    EXPECT_EQ(dialogs.ModalTitles, (QStringList{"About", "Start a task - Lantrovex", "Log", "Database Information"}));
}

TEST_F(MainFormGuiTest, TheToolsItemsOpenTheBatchFileDialogAndTheScheduledTasks)
{
    TestDir dir;
    const QString crontab = dir.File(QStringLiteral("crontab"));
    WriteBytes(crontab, "#!/bin/sh\nexit 0\n");
    // Without the execute permission the script could not be started as a program.
    QFile::setPermissions(crontab, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    Crontab::SetDefaultProgram(crontab);
    // The program name is a global setting. The guard is declared after the folder, so the name is
    // restored before the script it points to is removed.
    const auto restore = qScopeGuard([] { Crontab::SetDefaultProgram(QStringLiteral("crontab")); });
    form->actCreateBatchFileExecute();
    form->ScheduledTasks1->trigger();
    EXPECT_EQ(dialogs.ModalTitles, (QStringList{"Create Batch File", "Task Scheduler"}));
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
}

// Tools > Create Batch File: the session box's "..." looks where Open
// Session looks, for a session that exists, under the sessions' filters.
TEST_F(MainFormGuiTest, TheBatchDialogsSessionButtonLooksForASessionInTheSessionsFolder)
{
    QString folder;
    QStringList filters;
    bool open = false;
    dialogs.Modals.push_back([&](QDialog& batch) {
        // The file dialog opens while the batch dialog is still being answered, so its answer is
        // put at the front of the queue, to be the next one taken.
        dialogs.Modals.push_front([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            folder = files.directory().absolutePath();
            filters = files.nameFilters();
            open = files.acceptMode() == QFileDialog::AcceptOpen && files.fileMode() == QFileDialog::ExistingFile;
            return int(QDialog::Rejected);
        });
        // The click returns only after the file dialog has been answered, so folder, filters and
        // open are filled in before the batch dialog is rejected.
        QTest::mouseClick(batch.findChild<TFileNameEdit*>(QStringLiteral("edtSessionFile"))->BrowseButton(),
                          Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    form->actCreateBatchFileExecute();
    // Both sides go through absolutePath(), so a difference in how the path is written does not
    // count.
    EXPECT_EQ(folder, QDir(GetProductDocumentsDir()).absolutePath());
    EXPECT_EQ(filters.size(), 5);
    // value() gives an empty string for an index that is not there, so a list that is too short
    // fails the comparison instead of crashing.
    EXPECT_EQ(filters.value(0), QStringLiteral("All Session Files (*.uld *.ulq *.uls *.ula)"));
    EXPECT_EQ(filters.value(2), QStringLiteral("Import From Query Session(*.ulq)"));
    EXPECT_TRUE(open);
}

// Stands outside the fixture because the program object makes its own application and main window,
// and Run() ends them.
TEST(ProgramWindowGuiTest, WithoutArgumentsTheProgramRunsTheMainWindowUntilItIsClosed)
{
    TestDialogs dialogs;
    RegisterDB2Classes();
    TApp* app = TLantrovex::Instance();
    EXPECT_EQ(TLantrovex::Instance(), app);
    EXPECT_EQ(app->ClassName(), QStringLiteral("TLantrovex"));
    // An ASSERT, because the factory is dereferenced below.
    ASSERT_NE(SourceDBObjectFactory, nullptr);
    // Source and target are two objects even though both are DB2.
    EXPECT_NE(SourceDBObjectFactory, TargetDBObjectFactory);
    EXPECT_EQ(SourceDBObjectFactory->GetDBType(), QStringLiteral("DB2"));
    EXPECT_EQ(TargetDBObjectFactory->GetDBType(), QStringLiteral("DB2"));
    EXPECT_TRUE(IsoDateTimeTextEnabled);
    EXPECT_EQ(SessionObjectFactory->ClassName(), QStringLiteral("TBrennmoxSessionObjectFactory"));

    // Once the logon of its first show is cancelled, the user closes it.
    QString title;
    // Run() does not return until the window is closed, so the closing has to come from inside its
    // event loop. The timer repeats until a main window exists and the logon dialog has been seen.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* mainForm = qobject_cast<TMainForm*>(window); mainForm && !dialogs.ModalTitles.isEmpty()) {
                // Kept now, because no main window is left to ask once Run() has returned.
                title = mainForm->windowTitle();
                mainForm->close();
            }
    });
    closer.start(10);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(title, QStringLiteral("Lantrovex"));
    EXPECT_EQ(dialogs.ModalTitles, QStringList{"Logon"});
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Lantrovex"));
    // After Run() neither a main window nor the program's globals may remain, so app is not used
    // past this point.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TMainForm*>(window), nullptr);
    EXPECT_EQ(AppInstance, nullptr);
    EXPECT_EQ(SourceDBObjectFactory, nullptr);
    // No fixture destructor runs for this test, so the flag that was on since Instance() is
    // cleared by hand.
    IsoDateTimeTextEnabled = false;
}

} // namespace
