#pragma once

#include "app/mainwindow/UDBFacade.h"
#include "app/sides/USourceSqlWindow.h"
#include "app/sides/UTargetSqlWindow.h"
#include "app/sides/UViewDataOpener.h"
#include "app/startup/UStartTaskActions.h"
#include "core/rtti/UObject.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QTabBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TDBConvertFormManager;
class TDBDictionary;
class TDBObjectFactory;
class TDBObjectView;
class TDBToDBLogonForm;
class TDialogFactory;

// The main window of the window mode. It logs on to both databases, shows
// each side's object tree, opens SQL windows and table data as child
// windows with a tab each, starts the four copy wizards on a new or a saved
// session, and leads to batch files, scheduled tasks, the log, the
// exception file, help, the update check and the about box. Until both
// sides are logged on only Logon, Exit, Database Information, Scheduled
// Tasks and the Window and Help items work.
//
// While it lives the SQL windows the wizards' pages ask for open as its
// children, and table data from the item map in its "View Data" window.
//
// While anything runs on the worker (a data window's statement, a wizard
// page's read, a session's opening read, View Data), the menus and the tool
// bar still take clicks (the rest of the program refuses input): what would
// start other work is off, and Logoff, Exit, Window > Close and the close
// box say that a statement is running and how it ends.
class TMainForm : public QMainWindow, public TObject, public IStartTaskActions {
    Q_OBJECT
    LVX_CLASS(TMainForm)
public:
    // Builds the window and its owned objects, in their order (FormCreate);
    // the application's sides must be published.
    explicit TMainForm(QWidget* parent = nullptr);
    // Frees the object views, the dialog factory, the form manager and the
    // facades, in that order, before the child windows go (FormDestroy).
    ~TMainForm() override;

    // ---- Owned ----------------------------------------------------------------
    QPointer<TDBToDBLogonForm> LogonForm; // a child of the window
    std::unique_ptr<TDialogFactory> DialogFactory;
    std::unique_ptr<TDBConvertFormManager> FormManager;
    std::unique_ptr<TDBFacade> SourceFacade;
    std::unique_ptr<TDBFacade> TargetFacade;
    std::unique_ptr<TDBObjectView> SourceObjectView;
    std::unique_ptr<TDBObjectView> TargetObjectView;
    // ---- Not owned ------------------------------------------------------------
    TDBObjectFactory* SourceDBFactory = nullptr;
    TDBObjectFactory* TargetDBFactory = nullptr;
    // Each side's dictionary, taken at every logon.
    TDBDictionary* SourceDictionary = nullptr;
    TDBDictionary* TargetDictionary = nullptr;

    // ---- Controls -------------------------------------------------------------
    QPointer<QToolBar> tlbMain;
    QPointer<QToolButton> btnLogon;
    QPointer<QToolButton> btnLogoff;
    QPointer<QToolButton> btnWizard;
    QPointer<QToolButton> btnQuery;
    QPointer<QToolButton> btnSession;
    QPointer<QToolButton> btnTaskList;
    QPointer<QWidget> pnlBg;
    QPointer<QTabWidget> pgDBs;
    QPointer<QLabel> lblSourceSchema;
    QPointer<QComboBox> cbbSourceSchema;
    QPointer<QTreeWidget> tvSourceDB;
    QPointer<QLabel> lblTargetSchema;
    QPointer<QComboBox> cbbTargetSchema;
    QPointer<QTreeWidget> tvTargetDB;
    QPointer<QTabBar> pgcChild;
    QPointer<QMdiArea> mdiArea;

    QPointer<QMenu> pmWizard;
    QPointer<QMenu> pmSession;
    QPointer<QMenu> pmQuery;
    QPointer<QMenu> pmSourceDBTree;
    QPointer<QMenu> pmTargetDBTree;
    QPointer<QMenu> mniOpenSession;
    QPointer<QMenu> mniWindow;

    // ---- Actions --------------------------------------------------------------
    QPointer<QAction> actLogon;
    QPointer<QAction> actLogoff;
    QPointer<QAction> actExit;
    QPointer<QAction> actQuerySource;
    QPointer<QAction> actQueryTarget;
    QPointer<QAction> actOpenSourceSql;
    QPointer<QAction> actOpenTargetSql;
    QPointer<QAction> actOpenTableSession;
    QPointer<QAction> actOpenQuerySession;
    QPointer<QAction> actOpenAllTableSession;
    QPointer<QAction> actOpenSimilarTableSession;
    QPointer<QAction> actWizardTable;
    QPointer<QAction> actWizardQuery;
    QPointer<QAction> actWizardAllTables;
    QPointer<QAction> actWizardSimilarTables;
    QPointer<QAction> actCreateBatchFile;
    QPointer<QAction> actSourceViewTableData;
    QPointer<QAction> actTargetViewTableData;
    // Edit actions, on the focused control.
    QPointer<QAction> actEditCut;
    QPointer<QAction> actEditCopy;
    QPointer<QAction> actEditPaste;
    QPointer<QAction> actEditSelectAll;
    QPointer<QAction> actEditUndo;
    QPointer<QAction> actEditDelete;
    // Window actions, on the child windows.
    QPointer<QAction> actWindowArrange;
    QPointer<QAction> actWindowCascade;
    QPointer<QAction> actWindowClose;
    QPointer<QAction> actWindowMinimizeAll;
    QPointer<QAction> actWindowTileHorizontal;
    QPointer<QAction> actWindowTileVertical;
    // Menu items without an action of their own.
    QPointer<QAction> DatabaseInformation1;
    QPointer<QAction> ScheduledTasks1;
    QPointer<QAction> Content1;
    QPointer<QAction> ShowLog1;
    QPointer<QAction> OpenExceptionFile1;
    QPointer<QAction> Home1;
    QPointer<QAction> SupportEmail1;
    QPointer<QAction> mniCheckUpdate1;
    QPointer<QAction> About1;

    // ---- Operations other parts call ---------------------------------------------
    // A saved session opened in the wizard of its kind, on its summary page.
    void OpenTableSession(const QString& fileName);
    void OpenQuerySession(const QString& fileName);
    void OpenAllTablesSession(const QString& fileName);
    void OpenSimilarTablesSession(const QString& fileName);
    // A new SQL window of the side that loads and runs the text.
    void ShowSourceTableData(const QString& sql);
    void ShowTargetTableData(const QString& sql);
    // A new SQL window of the side loaded with the file.
    void OpenSourceSqlFile(const QString& fileName);
    void OpenTargetSqlFile(const QString& fileName);
    QString GetSourceProviderName() const;
    QString GetTargetProviderName() const;
    void EnableLoggedOnActions();
    void DisableLoggedOnActions();
    bool LoggedOn() const { return m_loggedOn; }

    // ---- The start-task dialog's choices -------------------------------------------
    void StartWizard(const QString& convertType) override;
    void ChooseSession(const QString& convertType) override;
    void OpenSession(const QString& convertType, const QString& fileName) override;

    // ---- Handlers ------------------------------------------------------------------
    // At every show: log on when a side is not connected, then, with both
    // connected, the start-task dialog (once a run).
    void FormShow();
    void actLogonExecute();
    // Closes the child windows first; when one refuses nothing is logged off.
    void actLogoffExecute();
    void actExitExecute();
    void actQuerySourceExecute();
    void actQueryTargetExecute();
    void actSourceViewTableDataExecute();
    void actTargetViewTableDataExecute();
    void actOpenSourceSqlExecute();
    void actOpenTargetSqlExecute();
    void actOpenTableSessionExecute();
    void actOpenQuerySessionExecute();
    void actOpenAllTableSessionExecute();
    void actOpenSimilarTableSessionExecute();
    void actWizardTableExecute();
    void actWizardQueryExecute();
    void actWizardAllTablesExecute();
    void actWizardSimilarTablesExecute();
    void actCreateBatchFileExecute();
    void DatabaseInformation1Click();
    void About1Click();
    void ScheduledTasks1Click();
    void ShowLog1Click();
    void mniCheckUpdate1Click();
    void Content1Click();
    void OpenExceptionFile1Click();
    void Home1Click();
    void SupportEmail1Click();
    void btnTaskListClick();

    // Whether the window may close: nothing runs on the worker (else the
    // user is told so) and every child window agreed to close.
    bool CloseQuery();
    // The enabled state of every action and button, from whether both sides
    // are logged on, which child window is active and whether anything runs
    // on the worker: the only place that reads them, called as they change.
    void UpdateActions();

signals:
    // The window was closed (Exit or its close box) and the children with it.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    QWidget* NewTreePage(QPointer<QLabel>& label, QPointer<QComboBox>& combo, QPointer<QTreeWidget>& tree,
                         QPointer<QMenu>& popup, const char* side);
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void FormCreate();
    QWidget* NewSqlForm();
    void InstallOpeners();
    void FillWindowMenu();
    // The table or view chosen in the side's tree as a select, shown in a
    // new SQL window; a message when none is chosen.
    void ViewTableData(const TDBObjectView& view, TDBDictionary* dictionary, const QString& side,
                       void (TMainForm::*show)(const QString&));
    // The chosen file of an open dialog with that filter, opening in the
    // folder (or the nearest one that exists) with no name; empty when cancelled.
    QString ChooseFile(const QString& defaultExt, const QString& filter, const QString& folder);
    // An SQL file, from the folder of the last one chosen.
    QString ChooseSqlFile();
    // The copy wizard of the type: a new job, or the session file from its
    // summary page; then the window comes to the front.
    void RunWizard(const QString& convertType, const QString& sessionFile = QString());
    // Whether anything runs on the worker: the one question before a command
    // that may reach a connection.
    bool AnyRunOnTheWorker() const;
    // During such a run: says that a statement is running and how it ends;
    // true then, and the command asked for does not run.
    bool RefusedWhileRunning();
    void SetLoggedOnCaption();

    bool m_loggedOn = false;
    // Where the last SQL file was chosen; empty before the first.
    QString m_sqlFolder;
    TSourceSqlWindowOpener m_previousSourceOpener;
    TTargetSqlWindowOpener m_previousTargetOpener;
    TViewDataOpener m_previousViewDataOpener;
};

// The session kinds the main window opens: per convert type its open
// action's default extension and filter.
struct TSessionKind {
    const char16_t* ConvertType;
    const char16_t* DefaultExt;
    const char16_t* Filter;
};
// The four kinds, in the order of the menus; none for another type.
const TSessionKind* FindSessionKind(const QString& convertType);
