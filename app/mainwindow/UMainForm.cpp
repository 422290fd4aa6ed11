#include "app/mainwindow/UMainForm.h"

#include "app/forms/UDBConvertFormManager.h"
#include "app/forms/UMDIPager.h"
#include "app/forms/USupportAddress.h"
#include "app/logon/UDBToDBLogonForm.h"
#include "app/mainwindow/UMdiLayouts.h"
#include "app/objecttree/UDBInfoDlg.h"
#include "app/objecttree/UDBObjectView.h"
#include "app/objecttree/UViewDataForm.h"
#include "app/sqlwindow/USqlForm.h"
#include "app/sqlwindow/USqlWindows.h"
#include "app/startup/UDialogFactory.h"
#include "conversion/batch/UBatchFileCreator.h"
#include "conversion/batch/ULogonBatchFileCreator.h"
#include "conversion/cmdline/UDBConvertApp.h"
#include "conversion/wizard/wizards/UConvertWizard.h"
#include "core/app/UApp.h"
#include "core/dialogs/UDialogs.h"
#include "core/protocols/UConvertTypeOptions.h"
#include "core/settings/URegistryUtil.h"
#include "core/system/USystemUtil.h"
#include "core/ui/UBackgroundRun.h"
#include "core/ui/UFileNameEdit.h"
#include "core/ui/UHyperLink.h"
#include "core/ui/UUIUtil.h"
#include "core/web/UWebUtil.h"
#include "database/dictionary/UDBDictionary.h"
#include "database/logon/UDBObjectFactory.h"
#include "platform/Exception.h"
#include "platform/settings/Registry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace {

const QString ProductName = QStringLiteral(LVX_PRODUCT_NAME);
const QString SqlFilter = QStringLiteral("Sql File (*.sql)|*.sql");

const TSessionKind SessionKinds[] = {
    {u"TableToTable", u"uld", u"Import Table Session File (*.uld)|*.uld"},
    {u"QueryToTable", u"ulq", u"Import Qeury Session File (*.ulq)|*.ulq"},
    {u"TableSetToTableSet", u"ula", u"Batch Import Tables Session File (*.ula)|*.ula"},
    {u"TableSetToTable", u"uls", u"Import Similar Tables Session File (*.uls)|*.uls"},
};

// The edit actions work on the focused text control, whatever its class:
// each of them has these slots ("cut", "copy", "paste", "selectAll",
// "undo"); deleting the selection has a name of its own in each.
void EditFocused(const char* method)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return;
    if (qstrcmp(method, "delete") == 0) {
        if (auto* text = qobject_cast<QPlainTextEdit*>(focused)) {
            text->textCursor().removeSelectedText();
            return;
        }
        if (auto* rich = qobject_cast<QTextEdit*>(focused)) {
            rich->textCursor().removeSelectedText();
            return;
        }
        method = qobject_cast<QLineEdit*>(focused) ? "del" : "removeSelectedText";
    }
    if (focused->metaObject()->indexOfMethod(QByteArray(method) + "()") >= 0)
        QMetaObject::invokeMethod(focused, method);
}

void BringToFront(QWidget& window)
{
    window.raise();
    window.activateWindow();
}

} // namespace

const TSessionKind* FindSessionKind(const QString& convertType)
{
    for (const TSessionKind& kind : SessionKinds)
        if (convertType == QStringView(kind.ConvertType))
            return &kind;
    return nullptr;
}

// ---- Creation ---------------------------------------------------------------------------

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    CreateActions();
    BuildControls();
    CreateMenus();
    CreateToolBar();
    FormCreate();
    InstallOpeners();
    // While anything runs on the worker the menus and the tool bar still
    // take clicks: what would start other work is off then, and Logoff,
    // Exit and Window > Close say why they wait.
    TInputRefusal::AdmitDuringRuns(menuBar());
    TInputRefusal::AdmitDuringRuns(tlbMain);
    connect(&TWorkerRuns::Instance(), &TWorkerRuns::RunningChanged, this, &TMainForm::UpdateActions);
    UpdateActions();
}

void TMainForm::FormCreate()
{
    LogonForm = new TDBToDBLogonForm(this);
    DialogFactory = std::make_unique<TDialogFactory>(*this, this);
    SourceDBFactory = SourceDBObjectFactory;
    TargetDBFactory = TargetDBObjectFactory;
    SourceFacade = std::make_unique<TDBFacade>();
    SourceFacade->SetDBObject(SourceDBFactory);
    TargetFacade = std::make_unique<TDBFacade>();
    TargetFacade->SetDBObject(TargetDBFactory);
    FormManager = std::make_unique<TDBConvertFormManager>(mdiArea, pgcChild, [this] { return NewSqlForm(); });
    const auto bindView = [](TDBObjectView& view, QTreeWidget* tree, QLabel* label, QComboBox* combo, QMenu* popup,
                             std::function<void(QObject*)> viewData) {
        view.TreeView = tree;
        view.SchemaLabel = label;
        view.SchemaCombo = combo;
        view.PopupMenu = popup;
        view.OnViewData = std::move(viewData);
    };
    SourceObjectView = std::make_unique<TDBObjectView>();
    bindView(*SourceObjectView, tvSourceDB, lblSourceSchema, cbbSourceSchema, pmSourceDBTree,
             [this](QObject*) { actSourceViewTableDataExecute(); });
    TargetObjectView = std::make_unique<TDBObjectView>();
    bindView(*TargetObjectView, tvTargetDB, lblTargetSchema, cbbTargetSchema, pmTargetDBTree,
             [this](QObject*) { actTargetViewTableDataExecute(); });
    About1->setText(QStringLiteral("About ") + ProductName);
    setWindowTitle(ProductName);
}

TMainForm::~TMainForm()
{
    // The child windows go with the area after this body: nothing of theirs reaches a window half gone.
    disconnect(mdiArea, nullptr, this, nullptr);
    SetSourceSqlWindowOpener(std::move(m_previousSourceOpener));
    SetTargetSqlWindowOpener(std::move(m_previousTargetOpener));
    SetViewDataOpener(std::move(m_previousViewDataOpener));
    SourceObjectView.reset();
    TargetObjectView.reset();
    DialogFactory.reset();
    FormManager.reset();
    SourceFacade.reset();
    TargetFacade.reset();
}

void TMainForm::CreateActions()
{
    const auto action = [this](const char* name, const QString& caption, void (TMainForm::*handler)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        return a;
    };
    const auto icon = [this](QStyle::StandardPixmap pixmap) { return style()->standardIcon(pixmap); };
    actLogon = action("actLogon", QStringLiteral("Logon"), &TMainForm::actLogonExecute);
    actLogon->setIcon(icon(QStyle::SP_DriveNetIcon));
    actLogoff = action("actLogoff", QStringLiteral("Logoff"), &TMainForm::actLogoffExecute);
    actLogoff->setIcon(icon(QStyle::SP_DialogCloseButton));
    actExit = action("actExit", QStringLiteral("Exit"), &TMainForm::actExitExecute);
    actQuerySource = action("actQuerySource", QStringLiteral("Source DB Sql Query"), &TMainForm::actQuerySourceExecute);
    actQueryTarget = action("actQueryTarget", QStringLiteral("Target DB Sql Query"), &TMainForm::actQueryTargetExecute);
    actOpenSourceSql =
        action("actOpenSourceSql", QStringLiteral("Open Source DB Sql File"), &TMainForm::actOpenSourceSqlExecute);
    actOpenTargetSql =
        action("actOpenTargetSql", QStringLiteral("Open Target DB Sql File"), &TMainForm::actOpenTargetSqlExecute);
    actOpenTableSession =
        action("actOpenTableSession", QStringLiteral("Table To Table Session"), &TMainForm::actOpenTableSessionExecute);
    actOpenQuerySession =
        action("actOpenQuerySession", QStringLiteral("Query To Table Session"), &TMainForm::actOpenQuerySessionExecute);
    actOpenAllTableSession = action("actOpenAllTableSession", QStringLiteral("Tables To Tables Session"),
                                    &TMainForm::actOpenAllTableSessionExecute);
    actOpenSimilarTableSession =
        action("actOpenSimilarTableSession", QStringLiteral("Similar Tables To 1 Table Session"),
               &TMainForm::actOpenSimilarTableSessionExecute);
    actWizardTable = action("actWizardTable", QStringLiteral("Table To Table Copy"), &TMainForm::actWizardTableExecute);
    actWizardQuery = action("actWizardQuery", QStringLiteral("Query To Table Copy"), &TMainForm::actWizardQueryExecute);
    actWizardAllTables =
        action("actWizardAllTables", QStringLiteral("Tables To Tables Copy"), &TMainForm::actWizardAllTablesExecute);
    actWizardSimilarTables = action("actWizardSimilarTables", QStringLiteral("Similar Tables To 1 Table Copy"),
                                    &TMainForm::actWizardSimilarTablesExecute);
    actCreateBatchFile =
        action("actCreateBatchFile", QStringLiteral("Create Batch File"), &TMainForm::actCreateBatchFileExecute);
    actSourceViewTableData =
        action("actSourceViewTableData", QStringLiteral("View Table Data"), &TMainForm::actSourceViewTableDataExecute);
    actTargetViewTableData =
        action("actTargetViewTableData", QStringLiteral("View Table Data"), &TMainForm::actTargetViewTableDataExecute);

    const auto edit = [&](const char* name, const QString& caption, QKeySequence::StandardKey key, const char* method) {
        QAction* a = action(name, caption, nullptr);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, [method] { EditFocused(method); });
        addAction(a);
        return a;
    };
    actEditCut = edit("actEditCut", QStringLiteral("Cu&t"), QKeySequence::Cut, "cut");
    actEditCopy = edit("actEditCopy", QStringLiteral("&Copy"), QKeySequence::Copy, "copy");
    actEditPaste = edit("actEditPaste", QStringLiteral("&Paste"), QKeySequence::Paste, "paste");
    actEditSelectAll = edit("actEditSelectAll", QStringLiteral("Select &All"), QKeySequence::SelectAll, "selectAll");
    actEditUndo = edit("actEditUndo", QStringLiteral("&Undo"), QKeySequence::Undo, "undo");
    actEditDelete = edit("actEditDelete", QStringLiteral("&Delete"), QKeySequence::Delete, "delete");

    const auto window = [&](const char* name, const QString& caption, std::function<void(QMdiArea&)> work) {
        QAction* a = action(name, caption, nullptr);
        connect(a, &QAction::triggered, this, [this, work] { work(*mdiArea); });
        return a;
    };
    actWindowArrange = window("actWindowArrange", QStringLiteral("Arrange"), ArrangeIcons);
    actWindowCascade =
        window("actWindowCascade", QStringLiteral("Cascade"), [](QMdiArea& area) { area.cascadeSubWindows(); });
    actWindowClose = window("actWindowClose", QStringLiteral("Close"), [this](QMdiArea& area) {
        // An idle window may hold a query on the connection a run is using.
        if (RefusedWhileRunning())
            return;
        if (QMdiSubWindow* child = area.activeSubWindow())
            child->close();
    });
    actWindowMinimizeAll = window("actWindowMinimizeAll", QStringLiteral("Minimize All"), MinimizeAll);
    actWindowTileHorizontal = window("actWindowTileHorizontal", QStringLiteral("Tile Horizontally"), TileHorizontally);
    actWindowTileVertical = window("actWindowTileVertical", QStringLiteral("Tile Vertically"), TileVertically);

    DatabaseInformation1 =
        action("DatabaseInformation1", QStringLiteral("Database Information"), &TMainForm::DatabaseInformation1Click);
    ScheduledTasks1 = action("ScheduledTasks1", QStringLiteral("Scheduled Tasks"), &TMainForm::ScheduledTasks1Click);
    Content1 = action("Content1", QStringLiteral("Content"), &TMainForm::Content1Click);
    Content1->setShortcut(QKeySequence::HelpContents);
    ShowLog1 = action("ShowLog1", QStringLiteral("Show Log"), &TMainForm::ShowLog1Click);
    OpenExceptionFile1 =
        action("OpenExceptionFile1", QStringLiteral("Open Exception File"), &TMainForm::OpenExceptionFile1Click);
    Home1 = action("Home1", QStringLiteral("Homepage"), &TMainForm::Home1Click);
    SupportEmail1 = action("SupportEmail1", QStringLiteral("Support Email"), &TMainForm::SupportEmail1Click);
    mniCheckUpdate1 = action("mniCheckUpdate1", QStringLiteral("Check Update"), &TMainForm::mniCheckUpdate1Click);
    About1 = action("About1", QStringLiteral("About"), &TMainForm::About1Click);
}

void TMainForm::BuildControls()
{
    resize(952, 670);
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());

    pnlBg = new QWidget;
    pnlBg->setObjectName(QStringLiteral("pnlBg"));
    pnlBg->setFixedWidth(233);
    pgDBs = new QTabWidget(pnlBg);
    pgDBs->setObjectName(QStringLiteral("pgDBs"));
    pgDBs->addTab(NewTreePage(lblSourceSchema, cbbSourceSchema, tvSourceDB, pmSourceDBTree, "Source"),
                  QStringLiteral("Source DB"));
    pgDBs->addTab(NewTreePage(lblTargetSchema, cbbTargetSchema, tvTargetDB, pmTargetDBTree, "Target"),
                  QStringLiteral("Target DB"));
    auto* panelLayout = new QVBoxLayout(pnlBg);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(pgDBs);

    pgcChild = new QTabBar;
    pgcChild->setObjectName(QStringLiteral("pgcChild"));
    pgcChild->setDocumentMode(true);
    pgcChild->hide();
    mdiArea = new QMdiArea;
    mdiArea->setObjectName(QStringLiteral("MDIClient"));
    mdiArea->setActivationOrder(QMdiArea::CreationOrder);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::UpdateActions);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(pgcChild);
    right->addWidget(mdiArea, 1);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlClient"));
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(pnlBg);
    layout->addLayout(right, 1);
    setCentralWidget(central);
}

QWidget* TMainForm::NewTreePage(QPointer<QLabel>& label, QPointer<QComboBox>& combo, QPointer<QTreeWidget>& tree,
                                QPointer<QMenu>& popup, const char* side)
{
    const QString name = QString::fromLatin1(side);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ts") + name + QStringLiteral("DB"));
    label = new QLabel(QStringLiteral("Schema"), page);
    label->setObjectName(QStringLiteral("lbl") + name + QStringLiteral("Schema"));
    combo = new QComboBox(page);
    combo->setObjectName(QStringLiteral("cbb") + name + QStringLiteral("Schema"));
    combo->setEnabled(false);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    label->setBuddy(combo);
    tree = new QTreeWidget(page);
    tree->setObjectName(QStringLiteral("tv") + name + QStringLiteral("DB"));
    tree->setHeaderHidden(true);
    popup = new QMenu(tree);
    popup->setObjectName(QStringLiteral("pm") + name + QStringLiteral("DBTree"));
    auto* schemaRow = new QHBoxLayout;
    schemaRow->addWidget(label);
    schemaRow->addWidget(combo, 1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 4, 2, 2);
    layout->addLayout(schemaRow);
    layout->addWidget(tree, 1);
    return page;
}

void TMainForm::CreateMenus()
{
    const auto menu = [this](QWidget* parent, const char* name, const QString& caption,
                             const QList<QAction*>& actions) {
        auto* m = new QMenu(caption, parent);
        m->setObjectName(QString::fromLatin1(name));
        for (QAction* a : actions) {
            if (a)
                m->addAction(a);
            else
                m->addSeparator();
        }
        return m;
    };
    const QList<QAction*> wizards = {actWizardTable, actWizardQuery, actWizardAllTables, actWizardSimilarTables};
    const QList<QAction*> sessions = {actOpenTableSession, actOpenQuerySession, actOpenAllTableSession,
                                      actOpenSimilarTableSession};
    pmWizard = menu(this, "pmWizard", QString(), wizards);
    pmSession = menu(this, "pmSession", QString(), sessions);
    pmQuery = menu(this, "pmQuery", QString(), {actQuerySource, actQueryTarget});
    for (QMenu* tree : {pmSourceDBTree.data(), pmTargetDBTree.data()}) {
        // The object view puts its own items above the line.
        tree->addSeparator();
        tree->addActions(wizards);
    }

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mmMain"));
    QMenu* file = menu(bar, "mniFile", QStringLiteral("File"),
                       {actQuerySource, actQueryTarget, nullptr, actOpenSourceSql, actOpenTargetSql, nullptr});
    mniOpenSession = menu(file, "mniOpenSession", QStringLiteral("Open Session"), sessions);
    file->addMenu(mniOpenSession);
    file->addSeparator();
    file->addAction(actExit);
    bar->addMenu(file);
    bar->addMenu(menu(bar, "mniWizard", QStringLiteral("Wizard"), wizards));
    bar->addMenu(
        menu(bar, "mniDatabase", QStringLiteral("Database"), {actLogon, actLogoff, nullptr, DatabaseInformation1}));
    bar->addMenu(menu(bar, "mniTools", QStringLiteral("Tools"), {actCreateBatchFile, ScheduledTasks1}));
    mniWindow = menu(bar, "mniWindow", QStringLiteral("Window"), {});
    connect(mniWindow, &QMenu::aboutToShow, this, &TMainForm::FillWindowMenu);
    FillWindowMenu();
    bar->addMenu(mniWindow);
    bar->addMenu(menu(bar, "mniHelp", QStringLiteral("Help"),
                      {Content1, nullptr, ShowLog1, OpenExceptionFile1, nullptr, Home1, SupportEmail1, nullptr,
                       mniCheckUpdate1, About1}));
}

void TMainForm::FillWindowMenu()
{
    UpdateActions();
    mniWindow->clear();
    mniWindow->addActions({actWindowArrange, actWindowCascade, actWindowClose, actWindowMinimizeAll,
                           actWindowTileHorizontal, actWindowTileVertical});
    if (!FormManager || FormManager->GetPageCount() == 0)
        return;
    const TMDIPager& pager = FormManager->Pager();
    mniWindow->addSeparator();
    // The children in the order they were opened, under their tab captions.
    for (int tab = 0; tab < pager.GetPageCount(); ++tab) {
        QPointer<QMdiSubWindow> child = pager.ChildOfTab(tab);
        if (!child)
            continue;
        QAction* item = mniWindow->addAction(QString(pager.TabCaption(tab)).replace(u'&', QStringLiteral("&&")));
        item->setCheckable(true);
        item->setChecked(child == mdiArea->activeSubWindow());
        connect(item, &QAction::triggered, this, [this, child] {
            if (child)
                mdiArea->setActiveSubWindow(child);
        });
    }
}

void TMainForm::CreateToolBar()
{
    tlbMain = addToolBar(QStringLiteral("Main"));
    tlbMain->setObjectName(QStringLiteral("tlbMain"));
    tlbMain->setMovable(false);
    tlbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto button = [this](const char* name, QAction* action) {
        auto* b = new QToolButton(tlbMain);
        b->setObjectName(QString::fromLatin1(name));
        b->setDefaultAction(action);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        tlbMain->addWidget(b);
        return b;
    };
    const auto dropDown = [this](const char* name, const QString& hint, QMenu* menu, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(tlbMain);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(hint);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        if (menu) {
            // A click on the button itself opens its menu.
            b->setMenu(menu);
            b->setPopupMode(QToolButton::InstantPopup);
        }
        tlbMain->addWidget(b);
        return b;
    };
    btnLogon = button("btnLogon", actLogon);
    btnLogoff = button("btnLogoff", actLogoff);
    tlbMain->addSeparator();
    btnWizard = dropDown("btnWizard", QStringLiteral("Wizard"), pmWizard, QStyle::SP_FileDialogContentsView);
    btnQuery = dropDown("btnQuery", QStringLiteral("Sql Query"), pmQuery, QStyle::SP_FileDialogDetailedView);
    btnSession = dropDown("btnSession", QStringLiteral("Open Session File"), pmSession, QStyle::SP_DialogOpenButton);
    btnTaskList = dropDown("btnTaskList", QStringLiteral("Select Task"), nullptr, QStyle::SP_FileDialogListView);
    connect(btnTaskList, &QToolButton::clicked, this, &TMainForm::btnTaskListClick);
}

QWidget* TMainForm::NewSqlForm()
{
    auto* form = new TSqlForm;
    connect(form, &TSqlForm::RunningChanged, this, &TMainForm::UpdateActions);
    return form;
}

void TMainForm::InstallOpeners()
{
    m_previousSourceOpener = SetSourceSqlWindowOpener([this](const QString& sql) { ShowSourceTableData(sql); });
    m_previousTargetOpener = SetTargetSqlWindowOpener([this](const QString& sql, TTargetSqlWindowMode mode) {
        if (mode == TTargetSqlWindowMode::Modal)
            RunSqlWindowModal(TargetDBFactory, sql);
        else
            ShowTargetTableData(sql);
    });
    m_previousViewDataOpener = SetViewDataOpener([this](const QString& sql, TDBObjectFactory& side) {
        TViewDataForm form(QApplication::activeWindow() ? QApplication::activeWindow() : this);
        form.SetDBObject(&side);
        try {
            form.ShowData(sql);
        } catch (const std::exception& e) {
            Dialogs().MessageBox(ExceptionMessage(e), QStringLiteral("Error"), TMsgButtons::Ok, TMsgDlgType::mtError);
        }
    });
}

// ---- State ----------------------------------------------------------------------------------

bool TMainForm::AnyRunOnTheWorker() const
{
    // Any statement or read: an SQL window's, View Data's, a wizard page's,
    // a session's opening read; an SQL window's run also between its steps.
    if (TWorkerRuns::AnyRunning())
        return true;
    for (QMdiSubWindow* child : mdiArea->subWindowList())
        if (auto* form = qobject_cast<TSqlForm*>(child->widget()); form && form->Running())
            return true;
    return false;
}

bool TMainForm::RefusedWhileRunning()
{
    if (!AnyRunOnTheWorker())
        return false;
    Dialogs().MessageBox(TWorkerRuns::RunningNotice(), windowTitle(), TMsgButtons::Ok, TMsgDlgType::mtWarning);
    return true;
}

void TMainForm::UpdateActions()
{
    if (!mdiArea)
        return;
    const bool running = AnyRunOnTheWorker();
    const bool children = !mdiArea->subWindowList().isEmpty();
    const bool ready = m_loggedOn && !running;
    actLogon->setEnabled(!m_loggedOn && !running);
    // During a run these two (and Window > Close) answer that a statement is running.
    actLogoff->setEnabled(m_loggedOn);
    actExit->setEnabled(true);
    // Another statement on a connection a run is using waits for the run.
    for (QAction* action : {actQuerySource, actQueryTarget, actOpenSourceSql, actOpenTargetSql, actSourceViewTableData,
                            actTargetViewTableData})
        action->setEnabled(ready);
    DatabaseInformation1->setEnabled(!running);
    // A copy or a batch file needs the connections a run may be using.
    for (QAction* action :
         {actOpenTableSession, actOpenQuerySession, actOpenAllTableSession, actOpenSimilarTableSession, actWizardTable,
          actWizardQuery, actWizardAllTables, actWizardSimilarTables, actCreateBatchFile})
        action->setEnabled(ready);
    if (btnWizard) {
        btnQuery->setEnabled(ready);
        for (QToolButton* button : {btnWizard.data(), btnSession.data(), btnTaskList.data()})
            button->setEnabled(ready);
    }
    if (mniOpenSession)
        mniOpenSession->setEnabled(ready);
    for (QAction* action :
         {actWindowArrange, actWindowCascade, actWindowMinimizeAll, actWindowTileHorizontal, actWindowTileVertical})
        action->setEnabled(children);
    actWindowClose->setEnabled(mdiArea->activeSubWindow() != nullptr);
}

void TMainForm::EnableLoggedOnActions()
{
    m_loggedOn = true;
    UpdateActions();
}

void TMainForm::DisableLoggedOnActions()
{
    m_loggedOn = false;
    UpdateActions();
}

QString TMainForm::GetSourceProviderName() const
{
    return SourceDictionary ? SourceDictionary->GetProviderName() : SourceFacade->GetProviderName();
}

QString TMainForm::GetTargetProviderName() const
{
    return TargetDictionary ? TargetDictionary->GetProviderName() : TargetFacade->GetProviderName();
}

// The window system puts the program's name after every window's title
// ("… — Lantrovex"), so the captions leave out the "Lantrovex -- " they would
// begin with: the name shows once.
void TMainForm::SetLoggedOnCaption()
{
    setWindowTitle(QStringLiteral("Source ") + GetSourceProviderName() + QStringLiteral(": ") +
                   SourceFacade->GetConnectionText() + QStringLiteral("  Target ") + GetTargetProviderName() +
                   QStringLiteral(": ") + TargetFacade->GetConnectionText());
}

// ---- Showing and closing -------------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Each time the program shows it, not when the desktop restores it; once
    // it is on screen, since the logon is a dialog of its own.
    if (!event->spontaneous())
        QMetaObject::invokeMethod(this, &TMainForm::FormShow, Qt::QueuedConnection);
}

void TMainForm::FormShow()
{
    if (!SourceFacade->IsConnected() || !TargetFacade->IsConnected())
        actLogonExecute();
    if (SourceFacade->IsConnected() && TargetFacade->IsConnected())
        DialogFactory->ShowStartTaskOnce();
}

bool TMainForm::CloseQuery()
{
    return !RefusedWhileRunning() && FormManager->CloseAll();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!CloseQuery()) {
        event->ignore();
        UpdateActions();
        return;
    }
    QMainWindow::closeEvent(event);
    emit Closed();
}

// ---- Logon and logoff ---------------------------------------------------------------------------------

void TMainForm::actLogonExecute()
{
    if (!LogonForm->Execute())
        return;
    EnableLoggedOnActions();
    SourceDictionary = SourceDBFactory->GetDictionary();
    SourceObjectView->SetDBObject(SourceDBFactory);
    TargetDictionary = TargetDBFactory->GetDictionary();
    TargetObjectView->SetDBObject(TargetDBFactory);
    SetLoggedOnCaption();
}

void TMainForm::actLogoffExecute()
{
    // The child windows go first, while their connections are still open:
    // one that refuses keeps everything as it is.
    if (!CloseQuery()) {
        UpdateActions();
        return;
    }
    if (!SourceFacade->Logoff() || !TargetFacade->Logoff())
        return;
    DisableLoggedOnActions();
    SourceObjectView->Clear();
    TargetObjectView->Clear();
    setWindowTitle(QStringLiteral("Not Logged On"));
}

void TMainForm::actExitExecute()
{
    close();
}

// ---- SQL windows and table data --------------------------------------------------------------------------

void TMainForm::actQuerySourceExecute()
{
    FormManager->NewSourceQuery(QStringLiteral("Source ") + GetSourceProviderName() + u':');
}

void TMainForm::actQueryTargetExecute()
{
    FormManager->NewTargetQuery(QStringLiteral("Target ") + GetTargetProviderName() + u':');
}

void TMainForm::ShowSourceTableData(const QString& sql)
{
    FormManager->ViewSourceTableData(sql, QStringLiteral("Source ") + GetSourceProviderName() + u':');
}

void TMainForm::ShowTargetTableData(const QString& sql)
{
    FormManager->ViewTargetTableData(sql, QStringLiteral("Target ") + GetTargetProviderName() + u':');
}

void TMainForm::OpenSourceSqlFile(const QString& fileName)
{
    FormManager->OpenSourceSqlFile(fileName, QStringLiteral("Source ") + GetSourceProviderName() + u':');
}

void TMainForm::OpenTargetSqlFile(const QString& fileName)
{
    FormManager->OpenTargetSqlFile(fileName, QStringLiteral("Target ") + GetTargetProviderName() + u':');
}

void TMainForm::actSourceViewTableDataExecute()
{
    ViewTableData(*SourceObjectView, SourceDictionary, QStringLiteral("source"), &TMainForm::ShowSourceTableData);
}

void TMainForm::actTargetViewTableDataExecute()
{
    ViewTableData(*TargetObjectView, TargetDictionary, QStringLiteral("target"), &TMainForm::ShowTargetTableData);
}

void TMainForm::ViewTableData(const TDBObjectView& view, TDBDictionary* dictionary, const QString& side,
                              void (TMainForm::*show)(const QString&))
{
    const QString name = view.GetSelectedObject();
    if (name.isEmpty() || !dictionary) {
        ShowMessage(QStringLiteral("Please select a %1 table or view.").arg(side));
        return;
    }
    (this->*show)(dictionary->GetSelectAllSql(view.GetSchema(), name));
}

QString TMainForm::ChooseFile(const QString& defaultExt, const QString& filter, const QString& folder)
{
    return ChooseOpenFile(this, folder, QtFileFilter(filter), defaultExt);
}

QString TMainForm::ChooseSqlFile()
{
    const QString fileName =
        ChooseFile(QStringLiteral("sql"), SqlFilter, m_sqlFolder.isEmpty() ? GetProductDocumentsDir() : m_sqlFolder);
    if (!fileName.isEmpty())
        m_sqlFolder = QFileInfo(fileName).absolutePath();
    return fileName;
}

void TMainForm::actOpenSourceSqlExecute()
{
    const QString fileName = ChooseSqlFile();
    if (!fileName.isEmpty())
        OpenSourceSqlFile(fileName);
}

void TMainForm::actOpenTargetSqlExecute()
{
    const QString fileName = ChooseSqlFile();
    if (!fileName.isEmpty())
        OpenTargetSqlFile(fileName);
}

// ---- Wizards and sessions ----------------------------------------------------------------------------------

void TMainForm::RunWizard(const QString& convertType, const QString& sessionFile)
{
    const std::unique_ptr<TConvertWizard> wizard =
        NewConvertWizard(TConvertTypeOptions::CreateFromConvertType(convertType));
    if (sessionFile.isEmpty()) {
        wizard->Execute();
    } else {
        // A file that is no session, or a session that cannot load, is the
        // user's to mend: said as it is, before any page shows.
        try {
            wizard->ReadSession(sessionFile);
        } catch (const std::exception& e) {
            Dialogs().MessageBox(ExceptionMessage(e), QStringLiteral("Open Session"), TMsgButtons::Ok,
                                 TMsgDlgType::mtError);
            return;
        }
        wizard->ShowSummary();
    }
    BringToFront(*this);
}

void TMainForm::StartWizard(const QString& convertType)
{
    RunWizard(convertType);
}

void TMainForm::ChooseSession(const QString& convertType)
{
    const TSessionKind* kind = FindSessionKind(convertType);
    if (!kind)
        throw Exception(QStringLiteral("No session files of the kind ") + convertType);
    // The sessions folder: where a session saved under a bare name goes.
    const QString fileName =
        ChooseFile(QString::fromUtf16(kind->DefaultExt), QString::fromUtf16(kind->Filter), GetProductDocumentsDir());
    if (!fileName.isEmpty())
        OpenSession(convertType, fileName);
}

void TMainForm::OpenSession(const QString& convertType, const QString& fileName)
{
    RunWizard(convertType, fileName);
}

void TMainForm::actWizardTableExecute()
{
    StartWizard(QStringLiteral("TableToTable"));
}

void TMainForm::actWizardQueryExecute()
{
    StartWizard(QStringLiteral("QueryToTable"));
}

void TMainForm::actWizardAllTablesExecute()
{
    StartWizard(QStringLiteral("TableSetToTableSet"));
}

void TMainForm::actWizardSimilarTablesExecute()
{
    StartWizard(QStringLiteral("TableSetToTable"));
}

void TMainForm::actOpenTableSessionExecute()
{
    ChooseSession(QStringLiteral("TableToTable"));
}

void TMainForm::actOpenQuerySessionExecute()
{
    ChooseSession(QStringLiteral("QueryToTable"));
}

void TMainForm::actOpenAllTableSessionExecute()
{
    ChooseSession(QStringLiteral("TableSetToTableSet"));
}

void TMainForm::actOpenSimilarTableSessionExecute()
{
    ChooseSession(QStringLiteral("TableSetToTable"));
}

void TMainForm::OpenTableSession(const QString& fileName)
{
    OpenSession(QStringLiteral("TableToTable"), fileName);
}

void TMainForm::OpenQuerySession(const QString& fileName)
{
    OpenSession(QStringLiteral("QueryToTable"), fileName);
}

void TMainForm::OpenAllTablesSession(const QString& fileName)
{
    OpenSession(QStringLiteral("TableSetToTableSet"), fileName);
}

void TMainForm::OpenSimilarTablesSession(const QString& fileName)
{
    OpenSession(QStringLiteral("TableSetToTable"), fileName);
}

// ---- Tools and help -----------------------------------------------------------------------------------------

void TMainForm::actCreateBatchFileExecute()
{
    TDBConvertApp::GetDBConvertApp()->BatchFileCreator->Execute();
}

void TMainForm::DatabaseInformation1Click()
{
    TDBInfoDlg::Execute(this);
}

void TMainForm::ScheduledTasks1Click()
{
    FormManager->ShowTaskList();
}

void TMainForm::ShowLog1Click()
{
    FormManager->ShowLog();
}

void TMainForm::Content1Click()
{
    // As the exception file: a page that is missing, or nothing to open it with, is said.
    THyperLink::OpenUrl(QDir(HelpFolder()).filePath(QStringLiteral("index.html")));
}

void TMainForm::OpenExceptionFile1Click()
{
    // The file the window mode's error log writes, named after the executable.
    THyperLink::OpenUrl(GetExceptionLogPath(AppInstance ? AppInstance->AppName : ProductName));
}

void TMainForm::Home1Click()
{
    try {
        THyperLink::OpenUrl(WebServiceUrl(TWebService::ProductPage).toString());
    } catch (const Exception& e) {
        ShowMessage(e.Message());
    }
}

void TMainForm::SupportEmail1Click()
{
    const QString address = SupportMailAddress();
    if (address.isEmpty()) {
        ShowMessage(QStringLiteral("The support mail address is not set: fill in the value %1 under %2 (%3).")
                        .arg(QString::fromUtf16(SupportEmailValueName), ProductRegistryKey(),
                             Registry::StorageFileName(ProductRegistryKey())));
        return;
    }
    THyperLink::OpenUrl(QStringLiteral("mailto:") + address);
}

void TMainForm::mniCheckUpdate1Click()
{
    DialogFactory->CheckUpdate();
}

void TMainForm::About1Click()
{
    DialogFactory->ShowAboutBox();
}

void TMainForm::btnTaskListClick()
{
    DialogFactory->ShowStartTask();
}
