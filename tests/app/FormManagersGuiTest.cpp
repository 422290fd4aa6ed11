/*
 * Drives the form manager and its pager over a real tab bar and MDI area, and checks that tabs,
 * child windows and captions stay in step while children are opened, activated, renamed and
 * closed. Tests make children through NewChild or through the manager's SQL window calls, which
 * use the creator set in createSqlForm. Modal dialogs are answered by handlers that must be queued
 * in dialogs before the action that opens them, and message texts are collected there for
 * checking. Global settings a test changes, such as the object factories, the support address and
 * the crontab program, are put back by scope guards.
 */
#include "app/forms/UDBConvertFormManager.h"
#include "app/forms/ULogViewerForm.h"
#include "app/forms/UMDIPager.h"
#include "app/forms/USqlChildForm.h"
#include "app/forms/USupportAddress.h"
#include "app/forms/UTabRenameDlg.h"
#include "conversion/batch/UTaskListForm.h"
#include "core/log/UDebugHelper.h"
#include "core/log/ULog.h"
#include "core/settings/URegistryUtil.h"
#include "database/db2/UDB2Classes.h"
#include "database/logon/UDBObjectFactory.h"
#include "platform/scheduler/Crontab.h"
#include "platform/settings/Registry.h"

#include "TestDialogs.h"
#include "TestUtil.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A child window that may refuse to close, as an SQL window does while it runs.
class TChildForm : public QWidget {
public:
    // May be changed while the child is open, as it is read at the moment of closing.
    bool Refuse = false;

protected:
    // Closing an MDI subwindow first asks the widget inside it, so ignoring the event here keeps
    // the subwindow open as well.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!Refuse); }
};

// An SQL window that notes what it is asked.
class TFakeSqlForm : public QWidget, public ISqlChildForm {
public:
    // Keeps a reference to the caller's list, which therefore has to exist for as long as the
    // manager calls this form. Several forms may write to the same list.
    explicit TFakeSqlForm(QStringList& calls) : m_calls(calls) {}
    void SetDBObject(TDBObjectFactory* factory) override
    {
        Factory = factory;
        m_calls << QStringLiteral("SetDBObject");
    }
    void LoadSqlFile(const QString& fileName) override { m_calls << QStringLiteral("LoadSqlFile ") + fileName; }
    void LoadTableSelect(const QString& sql) override { m_calls << QStringLiteral("LoadTableSelect ") + sql; }
    void RunSql() override { m_calls << QStringLiteral("RunSql"); }

    TDBObjectFactory* Factory = nullptr;

private:
    QStringList& m_calls;
};

// A main window's MDI area below its tab strip, with the form manager over both.
class FormManagersGuiTest : public ::testing::Test {
protected:
    FormManagersGuiTest()
    {
        window.resize(800, 500);
        // The layout makes the window the parent of the strip and the area, which is why both are
        // created with new and not deleted here.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(tabs);
        layout->addWidget(area, 1);
        tabs->setObjectName(QStringLiteral("pgcChild"));
        // A child widget counts as visible only when its window is shown, so the tests on the
        // strip's visibility depend on this.
        window.show();
    }

    TChildForm* NewChild(const QString& caption)
    {
        // The unchecked cast holds because the creator passed along makes a TChildForm.
        return static_cast<TChildForm*>(Pager().CreateChild([] { return new TChildForm; }, caption));
    }
    TMDIPager& Pager() { return manager.Pager(); }
    QStringList Captions()
    {
        QStringList captions;
        // Asks the pager and not the tab bar, whose text has each & doubled.
        for (int i = 0; i < tabs->count(); ++i)
            captions << Pager().TabCaption(i);
        return captions;
    }
    QWidget* ActiveForm() const { return area->activeSubWindow() ? area->activeSubWindow()->widget() : nullptr; }
    // The MDI area wraps a form in a subwindow that becomes its parent; a form without such a
    // parent gives null.
    static QMdiSubWindow* SubOf(QWidget* form) { return qobject_cast<QMdiSubWindow*>(form->parentWidget()); }
    // The popup menu's item of that caption, after a right click at the position.
    QAction* PopupItem(const QPoint& pos, const QString& caption)
    {
        // The popup has to be opened first, since its items act on the tab found under this
        // position, given in the strip's coordinates. A caption that is not in the menu is
        // recorded as a test failure and gives null.
        Pager().PageControlContextPopup(pos);
        for (QAction* item : Pager().PopupMenu()->actions())
            if (item->text() == caption)
                return item;
        ADD_FAILURE() << caption.toStdString();
        return nullptr;
    }
    // Lies to the right of the tabs only while they leave part of the strip free, so a test using
    // it should check that first.
    QPoint EmptyPartOfStrip() const { return {tabs->width() - 4, tabs->height() / 2}; }

    TestDialogs dialogs;
    QWidget window;
    QTabBar* tabs = new QTabBar;
    QMdiArea* area = new QMdiArea;
    // How the manager makes its SQL windows; none until a test says.
    std::function<QWidget*()> createSqlForm;
    // Declared last because it takes the strip and the area, which must be initialized before it;
    // it is also destroyed before the window that owns them. The creator looks at createSqlForm at
    // each call, so a test can set or replace it after the manager is built.
    TDBConvertFormManager manager{area, tabs, [this] { return createSqlForm ? createSqlForm() : nullptr; }};
};

// The next tab follows from the position of the one closed: from position 1 on it is the tab
// before, and for position 0 it is the last of those left.
TEST_F(FormManagersGuiTest, ClosingAChildActivatesTheTabBeforeItOrTheLastOneAndTheStripHidesWhenEmpty)
{
    EXPECT_FALSE(tabs->isVisible());
    TChildForm* a = NewChild(QStringLiteral("A"));
    NewChild(QStringLiteral("B"));
    TChildForm* c = NewChild(QStringLiteral("C"));
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_EQ(manager.GetPageCount(), 3);
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(ActiveForm(), c);
    EXPECT_TRUE(SubOf(c)->isMaximized());

    // Picking a tab brings its child to the front; activating a child elsewhere leaves the tab.
    tabs->setCurrentIndex(0);
    EXPECT_EQ(ActiveForm(), a);
    area->setActiveSubWindow(SubOf(c));
    EXPECT_EQ(tabs->currentIndex(), 0);

    // The first of three: the (new) last tab.
    SubOf(a)->close();
    // Tab 0 was current while C's window was in front. Closing A leaves two tabs, so the last is
    // index 1, and strip and window agree on C again.
    EXPECT_EQ(Captions(), (QStringList{"B", "C"}));
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(ActiveForm(), c);

    // The second: the first.
    NewChild(QStringLiteral("D"));
    SubOf(c)->close();
    // D had just been opened when C, at index 1, was closed, yet B at index 0 is chosen and not D.
    EXPECT_EQ(Captions(), (QStringList{"B", "D"}));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(Pager().TabCaption(tabs->currentIndex()), QStringLiteral("B"));
    // B's pointer was not kept, so its form is reached through the pager.
    EXPECT_EQ(ActiveForm(), Pager().ChildOfTab(0)->widget());

    // The tab's Close; the last child hides the strip, and the next shows it again.
    PopupItem(tabs->tabRect(1).center(), QStringLiteral("Close"))->trigger();
    EXPECT_EQ(Captions(), QStringList{"B"});
    manager.ActivatePage(0);
    Pager().ChildOfTab(0)->close();
    EXPECT_EQ(manager.GetPageCount(), 0);
    EXPECT_FALSE(tabs->isVisible());
    NewChild(QStringLiteral("E"));
    EXPECT_TRUE(tabs->isVisible());
}

TEST_F(FormManagersGuiTest, AChildThatClosesItselfTakesItsTabAndWindowWithIt)
{
    NewChild(QStringLiteral("A"));
    TChildForm* b = NewChild(QStringLiteral("B"));
    // Closes the form itself, not the subwindow around it as the test above does, so the pager has
    // to notice it from inside.
    b->close();
    // Lets queued events run before the counts, so the checks hold whether the tab and window go
    // at once or from the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(Captions(), QStringList{"A"});
    EXPECT_EQ(area->subWindowList().size(), 1);
}

TEST_F(FormManagersGuiTest, CloseAllStopsAtAChildThatRefusesAndKeepsIt)
{
    NewChild(QStringLiteral("A"));
    TChildForm* b = NewChild(QStringLiteral("B"));
    NewChild(QStringLiteral("C"));
    b->Refuse = true;
    EXPECT_FALSE(manager.CloseAll());
    // Closing runs from the last tab to the first: C is gone, B refuses, and A is not reached.
    // Starting from the front would have lost A and left B and C.
    EXPECT_EQ(Captions(), (QStringList{"A", "B"}));
    EXPECT_EQ(area->subWindowList().size(), 2);

    b->Refuse = false;
    EXPECT_TRUE(manager.CloseAll());
    EXPECT_EQ(manager.GetPageCount(), 0);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_FALSE(tabs->isVisible());
    // With no children left there is nobody to refuse, so the answer is still true.
    EXPECT_TRUE(manager.CloseAll());
}

TEST_F(FormManagersGuiTest, RenameChangesTabAndChildOnlyForAConfirmedNameThatIsNotBlank)
{
    struct Case {
        const char* entered;
        const char* button;
        const char* expected;
    };
    // A name of blanks alone is turned down and Cancel changes nothing. The blanks around Orders
    // are kept, so the test for a blank name must not trim what is stored.
    const Case cases[] = {
        {"   ", "OKBtn", "Query"},
        {"Orders", "CancelBtn", "Query"},
        {" Orders ", "OKBtn", " Orders "},
        {"A & B", "OKBtn", "A & B"},
    };
    for (const Case& c : cases) {
        // Children of earlier passes stay open, so the passes work on tabs 0 to 3 and the name
        // with & ends up on tab 3.
        QWidget* form = NewChild(QStringLiteral("Query"));
        // Gives the form a title of its own, so the cases that are turned down have an old value
        // to keep.
        form->setWindowTitle(QStringLiteral("Query"));
        const int tab = tabs->currentIndex();
        QString shown;
        // Must be queued before the item is triggered, because triggering runs the dialog and
        // returns after it has closed. The cast is unchecked, so the next modal dialog has to be
        // the rename dialog.
        dialogs.Modals.push_back([&](QDialog& dlg) {
            auto& rename = static_cast<TTabRenameDlg&>(dlg);
            shown = rename.lblCurrentName->text() + u'|' + rename.edtNewName->text();
            rename.edtNewName->setText(QString::fromUtf8(c.entered));
            return TestDialogs::Click(QString::fromLatin1(c.button))(dlg);
        });
        PopupItem(tabs->tabRect(tab).center(), QStringLiteral("Rename"))->trigger();
        // Both the label and the edit start with the current caption; this is read before the
        // handler types the new name.
        EXPECT_EQ(shown, QStringLiteral("Query|Query")) << c.entered;
        EXPECT_EQ(Pager().TabCaption(tab), QString::fromUtf8(c.expected)) << c.entered;
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.expected)) << c.entered;
        EXPECT_EQ(SubOf(form)->windowTitle(), QString::fromUtf8(c.expected)) << c.entered;
    }
    EXPECT_EQ(dialogs.ModalTitles.value(0), QStringLiteral("Rename Tab Name"));
    // "&" is shown as itself, not as a mnemonic.
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("A && B"));
}

TEST_F(FormManagersGuiTest, TheStripsPopupOffTheTabsDoesNothing)
{
    NewChild(QStringLiteral("A"));
    NewChild(QStringLiteral("B"));
    // Stops the test if the tabs reach the point clicked below, as the click would then hit B and
    // prove nothing.
    ASSERT_LT(tabs->tabRect(1).right(), EmptyPartOfStrip().x());
    PopupItem(EmptyPartOfStrip(), QStringLiteral("Close"))->trigger();
    // -1 stands for no tab under the click; Close and Rename must both leave the tabs alone then.
    EXPECT_EQ(Pager().PopupIndex, -1);
    PopupItem(EmptyPartOfStrip(), QStringLiteral("Rename"))->trigger();
    EXPECT_EQ(Captions(), (QStringList{"A", "B"}));
    EXPECT_TRUE(dialogs.ModalTitles.isEmpty());
}

TEST_F(FormManagersGuiTest, AChildThatCannotBeMadeIsReportedWithTheSupportAddressAndAddsNoTab)
{
    const QString key = ProductRegistryKey();
    const QString name = QString::fromUtf16(SupportEmailValueName);
    // Set up before the first attempt, because that attempt already creates the value; a leftover
    // address would change the messages other tests see.
    const auto restore = qScopeGuard([&] { Registry::DeleteValue(key, name); });
    // The return type has to be written out: a lambda that only throws would otherwise be taken to
    // return void.
    const TMDIPager::TChildCreator failing = []() -> QWidget* { throw Exception(QStringLiteral("no memory")); };

    // No address set: the reason; the setting is then there to be filled in.
    EXPECT_EQ(Pager().CreateChild(failing, QStringLiteral("A")), nullptr);
    // The failed creation itself has added the setting, since the test has not written it yet.
    EXPECT_TRUE(Registry::ValueExists(key, name));
    // The blanks around the address must be gone from the message expected below.
    Registry::WriteString(key, name, QStringLiteral(" help@example.org "));
    EXPECT_EQ(Pager().CreateChild(failing, QStringLiteral("B")), nullptr);
    // A creator that returns null counts as a failure just like one that throws.
    EXPECT_EQ(Pager().CreateChild([] { return nullptr; }, QStringLiteral("C")), nullptr);

    const QString mail = QStringLiteral("Form create error, please send mail to help@example.org!");
    // Without an address the reason is shown; once one is set, the request to write to it takes
    // its place, so "no memory" appears in the first message alone.
    EXPECT_EQ(dialogs.Messages, (QStringList{QStringLiteral("Form create error: no memory"), mail, mail}));
    EXPECT_EQ(manager.GetPageCount(), 0);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_FALSE(tabs->isVisible());
}

TEST_F(FormManagersGuiTest, SqlWindowsOfEachSideGetTheirCaptionsSideAndText)
{
    RegisterDB2Classes();
    TDBObjectFactory source(QStringLiteral("DB2"));
    TDBObjectFactory target(QStringLiteral("DB2"));
    // Copies the old pointers before they are replaced. Being declared after the two local
    // factories, the guard runs before they are destroyed, so the globals are not left pointing at
    // them.
    const auto restore = qScopeGuard([previous = std::pair{SourceDBObjectFactory, TargetDBObjectFactory}] {
        std::tie(SourceDBObjectFactory, TargetDBObjectFactory) = previous;
    });
    SourceDBObjectFactory = &source;
    TargetDBObjectFactory = &target;
    QStringList calls;
    createSqlForm = [&] { return new TFakeSqlForm(calls); };
    // The directories and the blank matter: the caption shows just the file name, while
    // LoadSqlFile must get the full path unchanged.
    const QString file = QStringLiteral("/jobs/daily/clean up.sql");
    const QString select = QStringLiteral("select * from \"LVX\".\"ORDERS\"");

    struct Case {
        std::function<ISqlChildForm*()> open;
        QString caption;
        TDBObjectFactory* side;
        // The exact calls in order. The factory comes before any text is loaded, and only the
        // table views go on to run their SQL.
        QStringList calls;
    };
    const Case cases[] = {
        {[&] { return manager.NewSourceQuery(QStringLiteral("Source DB2:")); },
         QStringLiteral("Source DB2: Query"),
         &source,
         {"SetDBObject"}},
        {[&] { return manager.NewTargetQuery(QStringLiteral("Target DB2:")); },
         QStringLiteral("Target DB2: Query"),
         &target,
         {"SetDBObject"}},
        {[&] { return manager.OpenSourceSqlFile(file, QStringLiteral("Source DB2:")); },
         QStringLiteral("Source DB2: clean up.sql"),
         &source,
         {"SetDBObject", "LoadSqlFile " + file}},
        {[&] { return manager.OpenTargetSqlFile(file, QStringLiteral("Target DB2:")); },
         QStringLiteral("Target DB2: clean up.sql"),
         &target,
         {"SetDBObject", "LoadSqlFile " + file}},
        {[&] { return manager.ViewSourceTableData(select, QStringLiteral("Source DB2:")); },
         QStringLiteral("Source DB2: ") + select,
         &source,
         {"SetDBObject", "LoadTableSelect " + select, "RunSql"}},
        {[&] { return manager.ViewTargetTableData(select, QStringLiteral("Target DB2:")); },
         QStringLiteral("Target DB2: ") + select,
         &target,
         {"SetDBObject", "LoadTableSelect " + select, "RunSql"}},
    };
    for (const Case& c : cases) {
        // One list serves all the forms, so what the previous case wrote has to go first.
        calls.clear();
        // Gives null both when no window was opened and when it is of another type, so the
        // assertion below covers the two.
        auto* form = dynamic_cast<TFakeSqlForm*>(c.open());
        ASSERT_NE(form, nullptr) << c.caption.toStdString();
        EXPECT_EQ(Pager().TabCaption(tabs->currentIndex()), c.caption);
        EXPECT_EQ(tabs->tabToolTip(tabs->currentIndex()), c.caption);
        EXPECT_EQ(ActiveForm(), form) << c.caption.toStdString();
        EXPECT_EQ(form->Factory, c.side) << c.caption.toStdString();
        EXPECT_EQ(calls, c.calls) << c.caption.toStdString();
    }

    // A creator that makes no SQL window: the creation error, and nothing is opened.
    createSqlForm = [] { return new QWidget; };
    EXPECT_EQ(manager.NewSourceQuery(QStringLiteral("Source DB2:")), nullptr);
    // Being the first message, it also shows that the six windows above opened without an error.
    EXPECT_TRUE(dialogs.Messages.value(0).startsWith(QStringLiteral("Form create error")));
    // The six windows of the cases are still there and the plain widget has added none.
    EXPECT_EQ(area->subWindowList().size(), 6);
}

TEST_F(FormManagersGuiTest, TheLogShowsTheDebugLog)
{
    // Has to come before the line is logged, so that the debug log is there to take it.
    TDebugHelper::Initialize();
    LogInfo(QStringLiteral("a line for the log viewer"));
    QString shown;
    // Reads the text while the dialog is open, since ShowLog returns after it has closed.
    dialogs.Modals.push_back([&](QDialog& dlg) {
        shown = dlg.findChild<QPlainTextEdit*>(QStringLiteral("memLog"))->toPlainText();
        return int(QDialog::Accepted);
    });
    manager.ShowLog();
    EXPECT_EQ(dialogs.ModalTitles, QStringList{"Log"});
    // The edit gives its text back with plain \n line ends, so the log's \r\n has to be changed
    // before comparing.
    EXPECT_EQ(shown, TDebugHelper::GetLogText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The comparison above would also pass with two empty texts; this one proves that the line
    // arrived.
    EXPECT_TRUE(shown.contains(QStringLiteral("[info]\ta line for the log viewer")));
}

TEST_F(FormManagersGuiTest, TheTaskListShowsTheProgramsTasksInTheCrontab)
{
    TestDir dir;
    const QString crontab = dir.File(QStringLiteral("crontab"));
    // Stands in for the crontab program: whatever its arguments, it prints the file named table
    // from its own directory. The quotes keep a path with blanks in one piece.
    WriteBytes(crontab, "#!/bin/sh\ncat \"$(dirname \"$0\")/table\"\n");
    // Without the owner's execute right the script could not be started as a program.
    QFile::setPermissions(crontab, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Holds one entry under the program's own marker comment and one foreign entry without it, so
    // a list of two rows would mean that the marker was ignored.
    WriteBytes(dir.File(QStringLiteral("table")),
               "# Lantrovex task: nightly\n@daily '/jobs/nightly.sh'\n0 1 * * * other\n");
    Crontab::SetDefaultProgram(crontab);
    // Declared after the directory, so the program is set back before the script is removed.
    const auto restore = qScopeGuard([] { Crontab::SetDefaultProgram(QStringLiteral("crontab")); });

    // No row count can be -1, so a dialog that did not open is told apart from an empty list.
    int rows = -1;
    dialogs.Modals.push_back([&](QDialog& dlg) {
        rows = static_cast<TTaskListForm&>(dlg).TaskList()->topLevelItemCount();
        return int(QDialog::Accepted);
    });
    manager.ShowTaskList();
    EXPECT_EQ(dialogs.ModalTitles, QStringList{"Task Scheduler"});
    EXPECT_EQ(rows, 1);
}

} // namespace
