/*
 * Runs SQL from an editor and shows the result rows in an editable grid, or messages when there
 * are none. A run goes from actRunSqlExecute to RunOnce, which takes the text, asks for macro
 * values and leaves it to ExecuteSql to open one query or run a script. The database work happens
 * on the runner's worker thread, and its callbacks reach the controls only through OnWindow. The
 * script, the grid and the cached edits share m_query, so the grid lets go of it before a run and
 * takes it back in ShowGridPane. Edits not yet written are settled before a run, a refresh or a
 * close.
 */
#include "app/sqlwindow/USqlForm.h"

#include "app/datagrid/UDataSetModel.h"
#include "app/datagrid/UPanDBGrid.h"
#include "app/sqlwindow/UTextViewerForm.h"
#include "core/app/UApp.h"
#include "core/dialogs/UDialogs.h"
#include "core/log/ULog.h"
#include "core/text/UFileUtil.h"
#include "core/text/UStringUtil.h"
#include "core/ui/UFileNameEdit.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/ui/USqlMessageForm.h"
#include "platform/Exception.h"
#include "platform/cli/SqlScanner.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniTableUpdater.h"

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSet>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

// Marks the window as running for the scope's life.
class TRunScope {
public:
    explicit TRunScope(TSqlForm& form) : m_form(form)
    {
        // A depth and not a flag, so the end of an inner scope does not mark an outer one as
        // finished. It changes before UpdateActions and the signal, whose receivers then see the
        // new state.
        ++m_form.m_runDepth;
        m_form.UpdateActions();
        emit m_form.RunningChanged();
    }
    ~TRunScope()
    {
        --m_form.m_runDepth;
        m_form.UpdateActions();
        emit m_form.RunningChanged();
    }
    // A copy would count the depth down twice for one count up.
    TRunScope(const TRunScope&) = delete;
    TRunScope& operator=(const TRunScope&) = delete;

private:
    // The form must outlive the scope, whose destructor still calls it.
    TSqlForm& m_form;
};

namespace {

const QString SqlFilter = QStringLiteral("Sql file (*.sql)|*.sql");

QToolButton* ToolButton(QToolBar* bar, const char* name, QStyle::StandardPixmap icon, const QString& hint)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(bar->style()->standardIcon(icon));
    button->setToolTip(hint);
    bar->addWidget(button);
    return button;
}

} // namespace

TSqlForm::TSqlForm(QWidget* parent) : QDialog(parent)
{
    m_query.SetTrimFixedChar(false);
    // The edits are written on the worker thread: what a failure says is
    // shown on the window's.
    m_query.OnUpdateError = [this](const QString& message, TUpdateKind kind, TUpdateAction& action) {
        // The answer must be set here, on the worker, because the posted function runs too late
        // for the query to see it. That function therefore passes a variable of its own to the
        // handler.
        action = uaAbort;
        OnWindow([this, message, kind] {
            TUpdateAction shown = uaAbort;
            qrySqlOnUpdateError(message, kind, shown);
        });
    };
    // Rows returned by a script's statement end up in m_query, where RunOnce finds them after the
    // run.
    m_script.SetDataSet(&m_query);
    // A script runs on the worker thread: what its statements report is
    // shown on the window's. After Stop no further statement starts.
    m_script.BeforeExecute = [this](const QString&, bool& omit) {
        if (!Runner().StopRequested())
            return;
        // Omitting skips the statement about to start, and BreakExec keeps the script from going
        // on to those after it.
        omit = true;
        m_script.BreakExec();
        // m_outcome is changed only on the window's thread, so the worker posts even this one
        // flag.
        OnWindow([this] { m_outcome.Stopped = true; });
    };
    m_script.AfterExecute = [this](const TUniScript::TStatementResult& result) {
        OnWindow([this, result] { scrSqlAfterExecute(result); });
    };
    m_script.OnError = [this](const QString&, const QString& message, TErrorAction& action) {
        // The first failure ends the script, so a run has at most one failed statement to report
        // and mark.
        action = eaAbort;
        // A statement that a Stop kept from starting did not fail: it was not run.
        if (message == TUniConnection::NotStartedText()) {
            OnWindow([this] { m_outcome.Stopped = true; });
            return;
        }
        // The statement is copied while the script still stands on it; by the time the window runs
        // this, Current may have moved.
        OnWindow([this, statement = m_script.Current(), message] { scrSqlError(statement, message); });
    };
    m_parser.DialogParent = this;
    // The actions come first because the tool bar and the grid's menu take them in. The controls
    // in turn must exist before SetStopButton and UpdateActions use them.
    CreateActions();
    BuildControls();
    m_textViewer = new TTextViewerForm(this);
    Runner().SetStopButton(tbBreak);
    connect(&Runner(), &TStatementRun::RunningChanged, this, &TSqlForm::RunnerChanged);
    connect(&Runner(), &TStatementRun::InputRefused, this, [this] {
        StatusReason->setText(QStringLiteral("Input is refused while the statement runs: Stop ends it."));
    });
    UpdateActions();
}

TSqlForm::~TSqlForm()
{
    // The grid goes with the window's children, after the query.
    SqlGrid->SetDataSet(nullptr);
}

void TSqlForm::CreateActions()
{
    auto action = [this](const char* name, const QString& text, const QString& hint) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        return a;
    };
    actRunSql = action("actRunSql", QStringLiteral("Run"), QStringLiteral("Execute"));
    actRunSql->setShortcuts({QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_F5)});
    actRunSql->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    connect(actRunSql, &QAction::triggered, this, &TSqlForm::actRunSqlExecute);
    actClear = action("actClear", QStringLiteral("Clear"), QStringLiteral("Clear Text"));
    actClear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    connect(actClear, &QAction::triggered, this, &TSqlForm::actClearExecute);
    actPause = action("actPause", QStringLiteral("Stop Execute"), QStringLiteral("Stop Fetch"));
    actPause->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    actPause->setEnabled(false);
    connect(actPause, &QAction::triggered, this, &TSqlForm::actPauseExecute);
    actCopyGrid = action("actCopyGrid", QStringLiteral("Copy"), QStringLiteral("Copy From Grid"));
    connect(actCopyGrid, &QAction::triggered, this, &TSqlForm::actCopyGridExecute);
    actPasteGrid = action("actPasteGrid", QStringLiteral("Paste"), QStringLiteral("Paste To Grid"));
    connect(actPasteGrid, &QAction::triggered, this, &TSqlForm::actPasteGridExecute);
    addAction(actRunSql);
    addAction(actClear);
}

void TSqlForm::BuildControls()
{
    setObjectName(QStringLiteral("SqlForm"));
    setWindowTitle(QStringLiteral("Query"));
    setWindowFlags(Qt::Window);
    setSizeGripEnabled(true);
    resize(900, 640);

    ToolBar2 = new QToolBar(this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setOrientation(Qt::Vertical);
    tbLoad = ToolButton(ToolBar2, "tbLoad", QStyle::SP_DialogOpenButton, QStringLiteral("Open Sql File"));
    connect(tbLoad, &QToolButton::clicked, this, &TSqlForm::tbLoadClick);
    tbSave = ToolButton(ToolBar2, "tbSave", QStyle::SP_DialogSaveButton, QStringLiteral("Save Sql"));
    connect(tbSave, &QToolButton::clicked, this, &TSqlForm::tbSaveClick);
    tbClear = ToolButton(ToolBar2, "tbClear", QStyle::SP_DialogResetButton, actClear->toolTip());
    // A default action gives the button its icon, hint, enabled state and click, so UpdateActions
    // reaches this button through actClear. The load and save buttons have no action and are
    // enabled directly.
    tbClear->setDefaultAction(actClear);
    tbRun = ToolButton(ToolBar2, "tbRun", QStyle::SP_MediaPlay, actRunSql->toolTip());
    tbRun->setDefaultAction(actRunSql);
    tbBreak = ToolButton(ToolBar2, "tbBreak", QStyle::SP_MediaStop, actPause->toolTip());
    tbBreak->setDefaultAction(actPause);
    btnWrap = ToolButton(ToolBar2, "btnWrap", QStyle::SP_ArrowDown, QStringLiteral("Word Wrap"));
    btnWrap->setText(QStringLiteral("\u21B5"));
    btnWrap->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnWrap->setCheckable(true);
    connect(btnWrap, &QToolButton::clicked, this, &TSqlForm::btnWrapClick);

    edtSql = NewSqlEditor(this);
    edtSql->setObjectName(QStringLiteral("edtSql"));
    // The margin is as wide as this text, which leaves room for five-digit line numbers.
    edtSql->setMarginWidth(0, QStringLiteral("00000"));
    edtSql->setMarginLineNumbers(0, true);
    // The editor hands out the indicator's number; marking and clearing a failed statement must
    // both use this one.
    m_failIndicator = edtSql->indicatorDefine(QsciScintilla::SquiggleIndicator);
    edtSql->setIndicatorForegroundColor(Qt::red, m_failIndicator);
    pmEdit = new QMenu(this);
    pmEdit->setObjectName(QStringLiteral("pmEdit"));
    // The part after the tab only shows the key in the menu. It binds nothing, as the editor
    // handles these keys itself.
    const std::pair<QString, std::function<void()>> editActions[] = {
        {QStringLiteral("Cu&t\tCtrl+X"), [this] { edtSql->cut(); }},
        {QStringLiteral("&Copy\tCtrl+C"), [this] { edtSql->copy(); }},
        {QStringLiteral("&Paste\tCtrl+V"), [this] { edtSql->paste(); }},
        {QStringLiteral("&Undo\tCtrl+Z"), [this] { edtSql->undo(); }},
        {QStringLiteral("Select &All\tCtrl+A"), [this] { edtSql->selectAll(); }},
    };
    for (const auto& [text, work] : editActions)
        connect(pmEdit->addAction(text), &QAction::triggered, this, work);
    edtSql->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtSql, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmEdit->popup(edtSql->mapToGlobal(at)); });

    pnlGrid = new QWidget(this);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    dbnvgr1 = new TDBNavigator(pnlGrid);
    dbnvgr1->setObjectName(QStringLiteral("dbnvgr1"));
    SqlGrid = new TPanDBGrid(pnlGrid);
    SqlGrid->setObjectName(QStringLiteral("SqlGrid"));
    dbnvgr1->SetGrid(SqlGrid);
    // Refreshing reads the rows anew, so edits not yet written are asked about first; a false
    // answer calls the refresh off.
    dbnvgr1->BeforeAction = [this](TNavigateBtn button) { return button != nbRefresh || ResolvePendingEdits(); };
    connect(dbnvgr1, &TDBNavigator::Clicked, this, &TSqlForm::dbnvgr1Click);
    connect(SqlGrid, &TPanDBGrid::CellClicked, this, &TSqlForm::SqlGridCellClick);
    // The grid reads the result on as it scrolls (and at the navigator's
    // Last): the count of rows read follows.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(SqlGrid->DataModel(), signal, this, &TSqlForm::ShowRecordCount);
    connect(SqlGrid->DataModel(), &QAbstractItemModel::modelReset, this, &TSqlForm::ShowRecordCount);
    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    connect(pmGrid->addAction(QStringLiteral("Font")), &QAction::triggered, this, &TSqlForm::Font1Click);
    pmGrid->addAction(actCopyGrid);
    pmGrid->addAction(actPasteGrid);
    SqlGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SqlGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmGrid->popup(SqlGrid->viewport()->mapToGlobal(at)); });
    auto* gridLayout = new QVBoxLayout(pnlGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(2);
    gridLayout->addWidget(dbnvgr1);
    gridLayout->addWidget(SqlGrid, 1);

    pnlInfo = new QWidget(this);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    memInfo = new QPlainTextEdit(pnlInfo);
    memInfo->setObjectName(QStringLiteral("memInfo"));
    memInfo->setReadOnly(true);
    memInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* infoLayout = new QVBoxLayout(pnlInfo);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    infoLayout->addWidget(memInfo);

    // Grid and messages share the lower area; after a failed write of the
    // grid's edits both show.
    auto* lower = new QSplitter(Qt::Vertical, this);
    lower->setObjectName(QStringLiteral("pnlLower"));
    lower->addWidget(pnlGrid);
    lower->addWidget(pnlInfo);
    lower->setChildrenCollapsible(false);
    pnlGrid->hide();

    Splitter2 = new QSplitter(Qt::Vertical, this);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->addWidget(edtSql);
    Splitter2->addWidget(lower);
    // Height is shared about 2 to 3: of 500 pixels the editor gets some 200 and the lower area
    // 300.
    Splitter2->setStretchFactor(0, 2);
    Splitter2->setStretchFactor(1, 3);

    SqlStatusBar = new QStatusBar(this);
    SqlStatusBar->setObjectName(QStringLiteral("SqlStatusBar"));
    SqlStatusBar->setSizeGripEnabled(false);
    StatusPanel = new QLabel(SqlStatusBar);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusPanel->setMinimumWidth(50);
    SqlStatusBar->addWidget(StatusPanel); // as wide as its text: the reason gives way
    StatusReason = new QLabel(SqlStatusBar);
    StatusReason->setObjectName(QStringLiteral("StatusReason"));
    SqlStatusBar->addWidget(StatusReason, 1);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(Splitter2, 1);
    right->addWidget(SqlStatusBar);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(2);
    layout->addWidget(ToolBar2);
    layout->addLayout(right, 1);
}

void TSqlForm::UpdateActions()
{
    // Covers the window's whole run, whereas the Stop action below follows the runner alone:
    // outside the runner's work there is no statement to end.
    const bool running = Running();
    actRunSql->setEnabled(!running);
    actClear->setEnabled(!running);
    actPasteGrid->setEnabled(!running);
    actPause->setEnabled(Runner().Running());
    tbLoad->setEnabled(!running);
    tbSave->setEnabled(!running);
    // The worker uses the query during a run, so the grid must not take edits into it meanwhile.
    SqlGrid->DataModel()->SetReadOnly(running);
    dbnvgr1->setEnabled(!running);
    dbnvgr1->UpdateButtons();
}

void TSqlForm::RunnerChanged()
{
    // The runner reports both its start and its end here. At the start the two status texts are
    // put aside, and an end without a Stop puts them back, so writing edits leaves the record
    // count standing. A query run replaces them afterwards in ShowRunStatus.
    if (Runner().Running()) {
        m_statusBefore = StatusPanel->text();
        m_reasonBefore = StatusReason->text();
        StatusPanel->setText(QStringLiteral("Executing... Stop ends the statement."));
        StatusReason->clear();
    } else if (Runner().StopRequested()) {
        // What the run read (if anything) shows itself; the earlier run's
        // count would no longer be true, nor a refusal told during it. The
        // rows the grid takes in after the run leave the word standing.
        m_stopShown = true;
        StatusPanel->setText(QStringLiteral("Stopped."));
        StatusReason->clear();
    } else {
        // From here on ShowRecordCount may write to the status again.
        m_stopShown = false;
        StatusPanel->setText(m_statusBefore);
        StatusReason->setText(m_reasonBefore);
    }
    UpdateActions();
    emit RunningChanged();
}

void TSqlForm::actPauseExecute()
{
    StatusPanel->setText(QStringLiteral("Stopping..."));
    // Stop is for the statement now running, BreakExec for the script's statements still to come.
    Runner().Stop();
    m_script.BreakExec();
}

void TSqlForm::SetDBObject(TDBObjectFactory* factory)
{
    m_factory = factory;
    // Without a factory the runner, the query and the script all lose their connection. They must
    // share one, since the runner's Stop has to reach the statement the other two are running.
    TUniConnection* connection = factory ? &factory->GetConnection() : nullptr;
    Runner().SetConnection(connection);
    m_query.SetConnection(connection);
    m_script.SetConnection(connection);
    // Rows are read in blocks as the grid asks for them, which is why the status may say "at
    // least".
    m_query.SetSpecificOption(QStringLiteral("FetchAll"), QStringLiteral("False"));
    // Edits stay in the query until ApplyUpdates writes them; ResolvePendingEdits exists for those
    // still waiting.
    m_query.SetCachedUpdates(true);
    // The count of records is the rows read: a count query would run the
    // user's statement a second time (a sequence advanced twice, a function
    // that writes run twice, a slow query waited for twice).
    m_query.SetQueryRecCount(false);
}

void TSqlForm::LoadTableSelect(const QString& sql)
{
    edtSql->setText(sql);
}

void TSqlForm::LoadSqlFile(const QString& path)
{
    // Joined with line feeds alone, the character by which EditorPlace counts lines.
    edtSql->setText(SplitTextLines(ReadTextFile(path)).join(u'\n'));
}

QString TSqlForm::GetRunText() const
{
    // The editor's selection flag can outlive the selection (text typed over
    // a Select All keeps it set), so the selected text itself decides.
    const QString selected = edtSql->selectedText();
    return selected.isEmpty() ? edtSql->text() : selected;
}

void TSqlForm::RunSql()
{
    actRunSqlExecute();
}

int TSqlForm::RunModal()
{
    setWindowModality(Qt::ApplicationModal);
    // The run is over before the dialog is shown, so it opens on the result or the messages.
    RunSql();
    return Dialogs().ShowModal(*this);
}

void TSqlForm::actRunSqlExecute()
{
    // The running test comes first, so a second trigger during a run asks the user nothing.
    // Cancelling the question about edits, or failing to write them, calls the run off.
    if (Running() || !ResolvePendingEdits())
        return;
    try {
        // The scope has ended by the time the handler below runs, so the error is shown with the
        // window's actions enabled again.
        const TRunScope run(*this);
        RunOnce();
    } catch (const std::exception& e) {
        ReportException(this, e);
    }
}

void TSqlForm::RunOnce()
{
    // The values are asked for before the window lets go of what it shows,
    // so a run called off leaves it as it was.
    QString cancelled;
    if (!TakeRunText(cancelled)) {
        ShowRunCancelled(cancelled);
        return;
    }
    ElapsedMs = 0;
    AffectedTotal = 0;
    // Without a fresh outcome the report would tell of the previous run's failure or Stop.
    m_outcome = TScriptOutcome();
    QElapsedTimer start;
    // Starts after the macro questions, so the time the user took to answer is not counted.
    start.start();
    StatusPanel->clear();
    StatusReason->clear();
    ClearFailedStatementMark();
    // Must stay the first line: DeleteFirstMessageLine takes out exactly one line on both ways out
    // of the run.
    memInfo->setPlainText(QStringLiteral("Executing..."));
    SetMessagesColour(Qt::black);
    // The grid lets go of the query while the run changes it.
    SqlGrid->SetDataSet(nullptr);
    try {
        ExecuteSql();
    } catch (...) {
        // Raised on (a failure the statement's own reporting did not take):
        // the window shows what is left as after any run.
        DeleteFirstMessageLine();
        if (m_query.Active())
            ShowGridPane();
        throw;
    }
    DeleteFirstMessageLine();
    // Built only now, when the statements' posted results are in m_outcome.
    const QString report = ScriptReport(m_outcome);
    if (!report.isEmpty()) {
        AppendMessage(report);
        AppendMessage(QString());
    }
    // The query's state decides, not the kind of text: a script whose statement left rows shows
    // the grid as well.
    if (m_query.Active()) {
        ShowGridPane();
        LimitColumnWidths();
        // Measured after the grid is filled and its columns sized, so that work is part of the
        // time shown. ElapsedMs stays 0 on this path.
        ShowRunStatus(start.elapsed());
        return;
    }
    ElapsedMs = static_cast<double>(start.elapsed());
    ShowMessagesPane();
    AppendMessage(QString::number(AffectedTotal) + QStringLiteral(" Affected"));
    AppendMessage(SecondsText(ElapsedMs) + QStringLiteral(" seconds. "));
}

bool TSqlForm::TakeRunText(QString& cancelled)
{
    // Kept as the editor has it, before any value is put in, so that EditorPlace can lead a place
    // in the script back to it.
    m_runText = GetRunText();
    int lineTo = 0;
    int indexTo = 0;
    // A run of the whole text starts at 0, 0; a run of a selection starts where the selection
    // does, and EditorPlace adds this offset.
    m_runLine = m_runIndex = 0;
    if (!edtSql->selectedText().isEmpty())
        edtSql->getSelection(&m_runLine, &m_runIndex, &lineTo, &indexTo);
    m_scriptLines.SetText(m_runText);
    LogDebug(m_scriptLines.Text());
    return ApplyDefinedValues(cancelled);
}

void TSqlForm::ShowRunCancelled(const QString& macro)
{
    // The messages open beside whatever the grid shows. ShowMessagesPane would hide the earlier
    // result, which still holds.
    memInfo->setPlainText(QStringLiteral("Cancelled: no value was set for \"") + macro +
                          QStringLiteral("\", so nothing was run."));
    SetMessagesColour(Qt::black);
    pnlInfo->show();
}

void TSqlForm::ExecuteSql()
{
    edtSql->viewport()->setCursor(Qt::WaitCursor);
    // Restores the cursor when the run raises, too.
    const auto restoreCursor = qScopeGuard([this] { edtSql->viewport()->setCursor(Qt::IBeamCursor); });
    SetMessagesColour(Qt::black);
    ShowMessagesPane();
    // Only the start of the text counts, in either case of letters. Text beginning with "with" or
    // a comment goes to RunScript, and rows it returns still reach the grid through m_query.
    const QString test = TrimControls(m_script.SQL()).toLower();
    if (test.startsWith(u"select") || test.startsWith(u"pragma"))
        OpenQuery();
    else
        RunScript();
}

void TSqlForm::RunScript()
{
    // Counted before the run, so the report can also name the statements that never started.
    m_outcome.Statements = static_cast<int>(m_script.StatementSpans().size());
    // Read on the window's thread, since the worker must leave the grid alone.
    const int firstRows = SqlGrid->DataModel()->FetchBlock;
    QString fetchFailure;
    // The work writes to local variables by reference, and EndRead reads them straight after, so
    // this call has to wait for the work to end.
    RunInBackground([&] {
        m_script.Execute(); // its failures are shown through scrSqlError
        fetchFailure = ReadFirstRows(firstRows);
    });
    EndRead(fetchFailure);
}

void TSqlForm::OpenQuery()
{
    // Macros are expanded here because the query is opened directly and not through the script.
    // The lookup returns true for each name, as ApplyDefinedValues has set a value for each macro
    // before a run gets this far.
    m_query.SetSQL(ExpandSqlMacros(m_script.SQL(), [this](const QString& name, QString& value) {
        value = m_script.MacroValue(name);
        return true;
    }));
    const int firstRows = SqlGrid->DataModel()->FetchBlock;
    QString failure; // the statement's, shown in the messages; null when none
    QString fetchFailure;
    RunInBackground([&] {
        try {
            m_query.Open();
        } catch (const Exception& e) {
            // Null stands for success, so a failure without text is turned into an empty text that
            // still counts as one.
            failure = e.Message().isNull() ? QStringLiteral("") : e.Message();
            // Leaves only the background work, skipping the first rows; the window's part goes on
            // with EndRead.
            return;
        }
        fetchFailure = ReadFirstRows(firstRows);
    });
    EndRead(fetchFailure);
    if (failure.isNull())
        return;
    // The failure is shown here directly. m_outcome records nothing of it, so RunOnce adds no
    // script report that would repeat it.
    AppendMessage(failure);
    SetMessagesColour(Qt::red);
    ShowMessagesPane();
}

QString TSqlForm::ReadFirstRows(int rows)
{
    // Runs on the worker, so a failure goes back as text for the window to show, and the rows read
    // before it stay as the result.
    try {
        // Asks only for what is missing from the first block: with a block of 100 and 25 rows
        // already kept, 75 more. A statement without rows leaves the query inactive and nothing is
        // read.
        if (m_query.Active())
            m_query.FetchMore(rows - m_query.KeptRecordCount());
    } catch (const std::exception& e) {
        return ExceptionMessage(e);
    }
    return QString();
}

void TSqlForm::EndRead(const QString& fetchFailure)
{
    // A fetch failure is reported only without a Stop, since a cancelled read may itself end in an
    // error.
    if (!Runner().StopRequested()) {
        if (!fetchFailure.isEmpty())
            ReportException(this, Exception(fetchFailure));
        return;
    }
    // Stopped: the rows read are the result, read no further (a cancel that
    // reached the statement may have closed its cursor).
    if (m_query.Active())
        m_query.EndResult();
}

void TSqlForm::RunInBackground(const std::function<void()>& work)
{
    Runner().Run(work);
}

void TSqlForm::OnWindow(std::function<void()> show)
{
    // The function may run after its sender has returned, so what it needs must be captured by
    // value.
    Runner().Post(std::move(show));
}

QString TSqlForm::ScriptReport(const TScriptOutcome& outcome)
{
    // A run with neither failure nor Stop has nothing to explain and gets no report.
    if (outcome.Failed == 0 && !outcome.Stopped)
        return QString();
    auto range = [](int first, int last) {
        return first == last ? QStringLiteral("statement %1").arg(first)
                             : QStringLiteral("statements %1 to %2").arg(first).arg(last);
    };
    QStringList parts;
    if (outcome.Ran > 0)
        parts << range(1, outcome.Ran) + (outcome.Ran == 1 ? QStringLiteral(" ran and was committed")
                                                           : QStringLiteral(" ran and were committed"));
    // First statement not yet accounted for. This relies on Ran being the number of the last
    // statement finished, with all before it done.
    int next = outcome.Ran + 1;
    if (outcome.Failed > 0) {
        // The failure text goes in last, so a "%1" inside it is not taken for a place to fill.
        parts << QStringLiteral("statement %1 (line %2) failed: %3")
                     .arg(outcome.Failed)
                     .arg(outcome.FailedLine)
                     .arg(outcome.Failure);
        next = outcome.Failed + 1;
    }
    // Nothing is added when the last statement was reached. A Stop after 2 of 5 gives "statements
    // 3 to 5 were not run: stopped".
    if (next <= outcome.Statements)
        parts << range(next, outcome.Statements) +
                     (next == outcome.Statements ? QStringLiteral(" was not run") : QStringLiteral(" were not run")) +
                     (outcome.Stopped && outcome.Failed == 0 ? QStringLiteral(": stopped") : QString());
    QString report = parts.join(QStringLiteral("; ")) + u'.';
    // The full stop just added means there is a first character even if no part was.
    report[0] = report[0].toUpper();
    return report;
}

void TSqlForm::EditorPlace(qsizetype scriptPosition, int& line, int& index) const
{
    // The script's text has values in place of its "&&name" references, so its positions differ
    // from the editor's and are first mapped back to the text as taken.
    const qsizetype at = MapToOriginalPosition(m_runText, m_script.SQL(), scriptPosition);
    const QStringView before = QStringView(m_runText).left(at);
    const int lines = static_cast<int>(before.count(u'\n'));
    // Without a line feed before the place, lastIndexOf gives -1 and the column is the position
    // itself.
    const int column = static_cast<int>(at - (before.lastIndexOf(u'\n') + 1));
    line = m_runLine + lines;
    index = lines == 0 ? m_runIndex + column : column;
}

void TSqlForm::MarkFailedStatement(const TUniScript::TStatement& statement)
{
    int lineFrom = 0;
    int indexFrom = 0;
    int lineTo = 0;
    int indexTo = 0;
    EditorPlace(statement.Start, lineFrom, indexFrom);
    EditorPlace(statement.End, lineTo, indexTo);
    // The editor counts lines from 0, while the report and the margin count from 1.
    m_outcome.FailedLine = lineFrom + 1;
    edtSql->fillIndicatorRange(lineFrom, indexFrom, lineTo, indexTo, m_failIndicator);
    edtSql->setCursorPosition(lineFrom, indexFrom);
    edtSql->ensureLineVisible(lineFrom);
}

void TSqlForm::ClearFailedStatementMark()
{
    // The clear call works on the current indicator, so this choice must come before it. The range
    // is the whole text, wherever the last mark was.
    edtSql->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, m_failIndicator);
    edtSql->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL,
                          edtSql->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

bool TSqlForm::ApplyDefinedValues(QString& cancelled)
{
    // The order matters: values are collected, put into the lines, and only then given to the
    // script, whose macro names are those left in the finished text.
    m_parser.CollectDefines();
    m_parser.ReplaceReferences();
    m_script.SetSQL(m_scriptLines.Text());
    // Drops the previous run's values, so each macro is asked for again.
    m_script.ClearMacros();
    // A cancelled question is no empty value: a macro that holds a
    // statement's condition would then change every row.
    for (const QString& name : m_script.MacroNames()) {
        const std::optional<QString> value = m_parser.AskValue(name);
        if (!value) {
            cancelled = name;
            return false;
        }
        m_script.SetMacroValue(name, *value);
    }
    return true;
}

bool TSqlForm::OpensViewer(TFieldType type)
{
    return type == ftMemo || type == ftWideMemo || type == ftVarBytes;
}

QString TSqlForm::SecondsText(double milliseconds)
{
    // Gives the shortest exact form in the user's locale: 1500 ms is "1.5" or "1,5".
    return QLocale().toString(milliseconds / 1000.0, 'g', QLocale::FloatingPointShortest);
}

void TSqlForm::ShowGridPane()
{
    pnlInfo->hide();
    pnlGrid->show();
    SqlGrid->SetDataSet(&m_query); // with the first rows, read by the run
    // Needs the rows attached just above, as the widths come from their contents.
    // LimitColumnWidths then caps them after a run.
    SqlGrid->resizeColumnsToContents();
    // As in every data grid, the first record is the current one.
    if (SqlGrid->DataModel()->rowCount() > 0)
        SqlGrid->setCurrentIndex(SqlGrid->DataModel()->index(0, 0));
    dbnvgr1->UpdateButtons();
}

void TSqlForm::ShowMessagesPane()
{
    pnlGrid->hide();
    pnlInfo->show();
}

void TSqlForm::LimitColumnWidths()
{
    SqlGrid->LimitColumnWidths(200);
}

void TSqlForm::ShowRunStatus(qint64 elapsedMs)
{
    // Kept because ShowRecordCount writes the text again whenever the grid reads more rows, still
    // with the time of the run.
    m_runMs = elapsedMs;
    ShowRecordCount();
    StatusReason->setText(ReadOnlyReason());
}

void TSqlForm::ShowRecordCount()
{
    // The grid lets go of the query while a run has it; after a Stop the
    // status says so until the next run.
    if (m_stopShown || !m_query.Active() || SqlGrid->DataModel()->DataSet() != &m_query)
        return;
    const QString count = QString::number(m_query.RecordCount()) + QStringLiteral(" record(s)  ");
    // A result cut short by a Stop may look fully read, so both tests are needed. With 100 rows
    // read in 250 ms and more to come, the text is "at least 100 record(s)  0.25 second(s)".
    const bool whole = m_query.AllFetched() && !m_query.EndedEarly();
    StatusPanel->setText((whole ? QString() : QStringLiteral("at least ")) + count +
                         SecondsText(static_cast<double>(m_runMs)) + QStringLiteral(" second(s)"));
}

QString TSqlForm::ReadOnlyReason()
{
    if (!m_query.Active() || m_query.CanModify())
        return QString();
    const QString notOneTable = QStringLiteral("Read only: this result is not read from one table alone.");
    // The statement's own text is tested first; only if it reads one table do the driver's column
    // descriptions decide.
    if (!ReadsOneTable(m_query.SQL()))
        return notOneTable;
    // The table comes from the driver's description of the columns; some
    // drivers give it only when asked for (DB2's DescribeOutputLevel).
    QSet<QPair<QString, QString>> tables;
    for (int i = 0; i < m_query.FieldCount(); ++i) {
        const TUniColumnInfo& column = m_query.Fields(i).ColumnInfo();
        // Columns without a table, such as expressions, are passed over, and several columns of
        // one table count once. The schema is part of the pair, so tables of the same name in two
        // schemas count as two.
        if (!column.BaseTable.isEmpty())
            tables.insert({column.BaseSchema, column.BaseTable});
    }
    if (tables.isEmpty())
        return QStringLiteral("Read only: the database driver names no table for the columns of this result.");
    if (tables.size() > 1)
        return notOneTable;
    // One table was found, yet the query still allows no change, so the columns themselves are the
    // reason.
    return QStringLiteral("Read only: no column of this result can be written to its table.");
}

void TSqlForm::scrSqlAfterExecute(const TUniScript::TStatementResult& result)
{
    // Set before the return below, so statements that give rows or change none also count as run.
    m_outcome.Ran = result.Number;
    // Zero or a negative count must not alter the total.
    if (result.ReturnsRows || result.RowsAffected <= 0)
        return;
    AffectedTotal += result.RowsAffected;
    // The text is renewed only when the total lands on a multiple of 1000, so many small
    // statements do not redraw it each time. A step from 999 to 1001 shows nothing.
    if (AffectedTotal % 1000 != 0)
        return;
    // Replaces the text with one line again, as DeleteFirstMessageLine expects.
    memInfo->setPlainText(QStringLiteral("Executing... ") + QString::number(AffectedTotal) +
                          QStringLiteral(" Affected"));
}

void TSqlForm::scrSqlError(const TUniScript::TStatement& statement, const QString& message)
{
    m_outcome.Failed = statement.Number;
    // The message is only stored here; ScriptReport puts it into the text once the run is over.
    m_outcome.Failure = message;
    MarkFailedStatement(statement);
    SetMessagesColour(Qt::red);
}

void TSqlForm::qrySqlOnUpdateError(const QString& message, TUpdateKind, TUpdateAction& action)
{
    AppendMessage(message);
    AppendMessage(QString());
    SetMessagesColour(Qt::red);
    pnlInfo->show();
    action = uaAbort;
}

void TSqlForm::AppendMessage(const QString& text)
{
    memInfo->appendPlainText(text);
}

void TSqlForm::SetMessagesColour(const QColor& colour)
{
    // The palette colours the whole text and not just the line added last, so each run sets it
    // back to black.
    QPalette palette = memInfo->palette();
    palette.setColor(QPalette::Text, colour);
    memInfo->setPalette(palette);
}

void TSqlForm::DeleteFirstMessageLine()
{
    // Splitting an empty text still gives one empty line, so there is a first one to remove.
    QStringList lines = memInfo->toPlainText().split(u'\n');
    lines.removeFirst();
    memInfo->setPlainText(lines.join(u'\n'));
}

bool TSqlForm::ApplyEdits()
{
    // Reloading the model loses the current cell, so its place is noted first and set again
    // afterwards.
    const int row = SqlGrid->currentIndex().row();
    const int column = SqlGrid->currentIndex().column();
    // Stays false when the write raises, which tells ResolvePendingEdits to hold its caller back.
    bool applied = false;
    try {
        RunInBackground([&] { applied = m_query.ApplyUpdates(); });
    } catch (const std::exception& e) {
        ReportException(this, e);
    }
    // Done after success and failure alike, so the grid shows the state the query is really in.
    SqlGrid->DataModel()->Reload();
    SqlGrid->setCurrentIndex(SqlGrid->DataModel()->index(row, column));
    dbnvgr1->UpdateButtons();
    return applied;
}

bool TSqlForm::ResolvePendingEdits()
{
    // A value still open in a cell's editor is taken in first, or the test for pending edits would
    // miss it.
    dbnvgr1->EndEdit(true);
    if (!m_query.Active() || !m_query.UpdatesPending())
        return true;
    switch (Dialogs().MessageBox(QStringLiteral("The edited rows are not written to the database yet. Write them now?"),
                                 windowTitle(), TMsgButtons::YesNoCancel, TMsgDlgType::mtConfirmation)) {
    // A failed write answers false: the run, refresh or close is called off and the edits can be
    // corrected.
    case mrYes: return ApplyEdits();
    // Does not touch the edits; it only lets the caller go on without writing them.
    case mrNo: return true;
    default: return false;
    }
}

bool TSqlForm::CloseQuery()
{
    // Another window's run (a session's opening read, View Data) may be
    // using this window's connection: closing would close its query there,
    // and writing its edits would start a second run on it.
    if (Running() || TWorkerRuns::AnyRunning()) {
        const QString notice = Running() ? TStatementRun::RunningNotice() : TWorkerRuns::RunningNotice();
        Dialogs().MessageBox(notice, windowTitle(), TMsgButtons::Ok, TMsgDlgType::mtWarning);
        return false;
    }
    return ResolvePendingEdits();
}

void TSqlForm::done(int result)
{
    // Accepting, rejecting and closing a QDialog all lead through done, so this one test can keep
    // the window open for each of them.
    if (!CloseQuery())
        return;
    // The grid must let go before the query closes beneath it.
    SqlGrid->SetDataSet(nullptr);
    m_query.Close();
    QDialog::done(result);
}

void TSqlForm::keyPressEvent(QKeyEvent* event)
{
    // Escape belongs to the editor and the grid, never closes the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSqlForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    edtSql->setFocus();
}

void TSqlForm::actClearExecute()
{
    edtSql->clear();
}

QString TSqlForm::ChooseSqlFile(bool save)
{
    QFileDialog dialog(this, save ? QStringLiteral("Save Sql") : QStringLiteral("Open Sql File"), QString(),
                       QtFileFilter(SqlFilter));
    dialog.setObjectName(save ? QStringLiteral("SqlSaveDialog") : QStringLiteral("SqlOpenDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without an extension gets one: "orders" is saved as "orders.sql".
    dialog.setDefaultSuffix(QStringLiteral("sql"));
    // Callers take the empty path as no file chosen and do nothing.
    if (Dialogs().ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void TSqlForm::tbLoadClick()
{
    const QString path = ChooseSqlFile(false);
    if (path.isEmpty())
        return;
    try {
        LoadSqlFile(path);
        // Reached only when the file could be read, so a failed load is not remembered.
        m_mruList.AddFile(path);
    } catch (const std::exception& e) {
        ReportException(this, e);
    }
}

void TSqlForm::tbSaveClick()
{
    // With an empty editor no file is asked for, so none can be overwritten with nothing.
    if (edtSql->text().isEmpty())
        return;
    const QString path = ChooseSqlFile(true);
    if (path.isEmpty())
        return;
    try {
        TStringList(SplitTextLines(edtSql->text())).SaveToFile(path);
        m_mruList.AddFile(path);
    } catch (const std::exception& e) {
        ReportException(this, e);
        // Leaves before the message below, which must appear only for a file really written.
        return;
    }
    ShowMessage(QStringLiteral("Sql File \"") + path + QStringLiteral("\" Saved"));
}

void TSqlForm::btnWrapClick()
{
    edtSql->setWrapMode(btnWrap->isChecked() ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
}

void TSqlForm::Font1Click()
{
    QFontDialog dialog(SqlGrid->font(), this);
    dialog.setObjectName(QStringLiteral("GridFontDialog"));
    if (Dialogs().ShowModal(dialog) == QDialog::Accepted)
        SqlGrid->setFont(dialog.selectedFont());
}

void TSqlForm::actCopyGridExecute()
{
    SqlGrid->setCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([this] { SqlGrid->unsetCursor(); });
    SqlGrid->CopySelection();
}

void TSqlForm::actPasteGridExecute()
{
    const QModelIndex index = SqlGrid->currentIndex();
    // An empty grid has no current cell, and during a run the query belongs to the worker.
    if (!index.isValid() || Running())
        return;
    TDataSetModel& model = *SqlGrid->DataModel();
    // The model's flags also reflect the read-only state that UpdateActions sets.
    if (!(model.flags(index) & Qt::ItemIsEditable)) {
        ReportException(this, Exception(QStringLiteral("Field '") + model.FieldName(index.column()) +
                                        QStringLiteral("' cannot be modified")));
        return;
    }
    // The whole clipboard text goes into the one current cell as an ordinary edit, which still has
    // to be written to the database.
    model.setData(index, QGuiApplication::clipboard()->text());
    dbnvgr1->UpdateButtons();
}

void TSqlForm::SqlGridCellClick(const QModelIndex& index)
{
    const TDataSetModel& model = *SqlGrid->DataModel();
    // Only the types OpensViewer names open the text viewer; a click on another cell just selects
    // it.
    if (index.isValid() && OpensViewer(model.FieldType(index.column())))
        m_textViewer->ShowText(model.CellText(index.row(), index.column()));
}

void TSqlForm::dbnvgr1Click(TNavigateBtn button)
{
    // Posting in the navigator writes the cached edits to the database at once, without the
    // question ResolvePendingEdits asks.
    if (button == nbPost && m_query.CachedUpdates())
        ApplyEdits();
}
