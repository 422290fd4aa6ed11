#pragma once

#include "app/datagrid/UDBNavigator.h"
#include "app/datagrid/UPanDBGrid.h"
#include "app/datagrid/UStatementRun.h"
#include "app/forms/USqlChildForm.h"
#include "app/sqlwindow/UDefinedValuesParser.h"
#include "app/sqlwindow/USqlMruList.h"
#include "app/sqlwindow/UTextViewerForm.h"
#include "core/rtti/UObject.h"
#include "core/text/UStringList.h"
#include "platform/cli/UniQuery.h"
#include "platform/cli/UniScript.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;
class QsciScintilla;
class TDBObjectFactory;

// The SQL window ("Query"): SQL typed against one side of the copy and run.
// A text that begins with "select" or "pragma" opens as a query whose rows
// fill the grid, where they can be edited (and the edits written with the
// navigator's Post); any other text runs as a script of statements with a
// running count of affected rows. DEFINE lines and "&&name" references are
// applied first, and the script's "&name" macros are asked for ("Set
// Value"). Cancel (or Escape) in "Set Value" calls the run off before
// anything of it is sent to the database. Messages and errors (red) go to
// the messages pane. The window also opens and saves ".sql" files.
//
// Every statement the window runs (the run, the navigator's Refresh, Next
// and Last, Post) executes on a worker thread while the program stays
// painted; the user's input to any window is refused until it ends
// (TStatementRun), so nothing clicked or typed meanwhile takes effect then
// or later. The Stop button still takes clicks: it asks the driver to end
// the statement and lets no further statement of a script start. While a
// run is on the stack the status line says so and how to stop it; Run,
// Clear, Load and editing the grid are off, and the window refuses to
// close, saying why. Closing it, or running again, with edits not yet
// written asks first. The side's connection is never opened or closed
// here. The form managers host it as a child window through ISqlChildForm.
//
// A script that stops at a failing statement says which statement failed
// (its number and line; the cursor goes there and the statement is marked
// in the editor) and which statements ran before it and were not run after.
//
// The user's statement runs once: the record count in the status line is
// the rows read so far ("at least" until the result is read to its end),
// never a count that would run the statement a second time.
class TSqlForm : public QDialog, public TObject, public ISqlChildForm {
    Q_OBJECT
    LVX_CLASS(TSqlForm)
public:
    explicit TSqlForm(QWidget* parent = nullptr);
    ~TSqlForm() override;

    // ---- For the window's owners -------------------------------------------
    // The side to run on (not owned).
    void SetDBObject(TDBObjectFactory* factory) override;
    void LoadTableSelect(const QString& sql) override;
    // Loads the file into the editor (its encoding found as text files are
    // read); does not touch the recent list.
    void LoadSqlFile(const QString& path) override;
    // Runs the editor text as the Run action does.
    void RunSql() override;
    // Runs the text, then shows the window as a dialog of its own (through
    // the dialog interface) and returns its result; the caller frees it.
    int RunModal();
    // Whether the window may close now: never during a run of its own or
    // anything else on the worker (the user is told that a statement is
    // running and how it ends); with edits not
    // yet written the user is asked (Yes writes them and stays when that
    // fails, No drops them, Cancel keeps them and the window).
    bool CloseQuery();
    bool Running() const { return m_runDepth > 0 || Runner().Running(); }
    // The runs of the window's statements (its grid's).
    TStatementRun& Runner() const { return SqlGrid->DataModel()->Runner(); }

    // ---- Controls --------------------------------------------------------------
    QPointer<QToolBar> ToolBar2;
    QPointer<QToolButton> tbLoad;
    QPointer<QToolButton> tbSave;
    QPointer<QToolButton> tbClear;
    QPointer<QToolButton> tbRun;
    QPointer<QToolButton> tbBreak;
    QPointer<QToolButton> btnWrap;
    QPointer<QsciScintilla> edtSql;
    QPointer<QSplitter> Splitter2;
    QPointer<QWidget> pnlGrid;
    QPointer<TDBNavigator> dbnvgr1;
    QPointer<TPanDBGrid> SqlGrid;
    QPointer<QWidget> pnlInfo;
    QPointer<QPlainTextEdit> memInfo;
    QPointer<QStatusBar> SqlStatusBar;
    // The status bar's panel of the run status.
    QPointer<QLabel> StatusPanel;
    // Beside it: why the result shown cannot be edited; empty otherwise.
    QPointer<QLabel> StatusReason;
    QPointer<QAction> actRunSql;
    QPointer<QAction> actClear;
    QPointer<QAction> actPause;
    QPointer<QAction> actCopyGrid;
    QPointer<QAction> actPasteGrid;
    QPointer<QMenu> pmEdit;
    QPointer<QMenu> pmGrid;
    TUniQuery& qrySql() { return m_query; }
    TUniScript& scrSql() { return m_script; }
    TDefinedValuesParser& DefinedValuesParser() { return m_parser; }
    TTextViewerForm& TextViewer() const { return *m_textViewer; }

    // Rows affected by the statements of the current script run.
    qint64 AffectedTotal = 0;
    // Milliseconds of the last run that held no result.
    double ElapsedMs = 0;

    // ---- Handlers ----------------------------------------------------------------
    void actRunSqlExecute();
    void actClearExecute();
    void tbLoadClick();
    void tbSaveClick();
    void btnWrapClick();
    void Font1Click();
    void actCopyGridExecute();
    void actPasteGridExecute();
    void SqlGridCellClick(const QModelIndex& index);
    void dbnvgr1Click(TNavigateBtn button);
    // Stop: ends the statement running and keeps a script from going on.
    void actPauseExecute();
    // The indicator that marks a failed statement in the editor.
    int FailedStatementIndicator() const { return m_failIndicator; }

    // ---- Steps of a run ------------------------------------------------------------
    // The selected text, else the whole editor text.
    QString GetRunText() const;
    // Takes the run text into the script and applies its defined values;
    // false when the run was called off in "Set Value" (`cancelled` names
    // the macro asked for).
    bool TakeRunText(QString& cancelled);
    // Runs the script taken: as a query or as a script of statements.
    void ExecuteSql();
    // The DEFINE lines, then the value of each macro, asked in order. False
    // when a question was cancelled (`cancelled` its macro): no further value
    // is asked, and nothing of the text may run.
    bool ApplyDefinedValues(QString& cancelled);
    void ShowGridPane();
    void ShowMessagesPane();
    void LimitColumnWidths();
    // "<n> record(s)  " (the rows read; "at least " before it until the
    // result is read to its end) and "<s> second(s)"; beside it the reason
    // why the result is read-only.
    void ShowRunStatus(qint64 elapsedMs);
    // Why the open result cannot be edited, as the status line says it;
    // empty when it can.
    QString ReadOnlyReason();
    // Whether a click on a cell of this type shows its value in the viewer:
    // large texts and variable-length bytes.
    static bool OpensViewer(TFieldType type);
    // The seconds of a span, in the user's notation ("0.125").
    static QString SecondsText(double milliseconds);

signals:
    // A run began or ended (Running() tells which): the main window refuses
    // to log off or close while one is on the stack.
    void RunningChanged();

protected:
    // Closing goes through CloseQuery, also from the close box and Escape.
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void CreateActions();
    // Run, Clear, Load, Stop and grid editing follow whether a run is on.
    void UpdateActions();
    // A statement run began or ended: the actions and the status line follow.
    void RunnerChanged();
    // The two kinds of run of ExecuteSql, each on the worker thread.
    void RunScript();
    void OpenQuery();
    // On the worker, after the statement: reads the grid's first rows, so a
    // result whose rows are slow to come leaves the program painted too.
    // The failure's message, or an empty text.
    QString ReadFirstRows(int rows);
    // Back on the window's thread after a run: a failure of reading the
    // first rows is reported; after a Stop nothing is, and the rows read
    // are the result.
    void EndRead(const QString& fetchFailure);
    // Runs the work on a worker thread (Runner()); an exception the work
    // lets escape is raised here again.
    void RunInBackground(const std::function<void()>& work);
    // From the work of a run: `show` runs on the window's thread.
    void OnWindow(std::function<void()> show);
    // What a script run did, gathered from its callbacks.
    struct TScriptOutcome {
        int Statements = 0;
        int Ran = 0;    // the statements that ran, in order from the first
        int Failed = 0; // the number of the one that failed; 0: none
        QString Failure;
        int FailedLine = 0; // in the editor, 1 for the first
        bool Stopped = false;
    };
    // The sentence that says which statements ran, failed and did not run;
    // empty when all ran.
    static QString ScriptReport(const TScriptOutcome& outcome);
    // The statement's [start, end) of the script's text, as a line and an
    // index in the editor's.
    void EditorPlace(qsizetype scriptPosition, int& line, int& index) const;
    void MarkFailedStatement(const TUniScript::TStatement& statement);
    void ClearFailedStatementMark();
    // The record count of the status line, again as the grid reads on.
    void ShowRecordCount();
    void scrSqlAfterExecute(const TUniScript::TStatementResult& result);
    // Shows a script's failure; the script stops at the failing statement.
    void scrSqlError(const TUniScript::TStatement& statement, const QString& message);
    void qrySqlOnUpdateError(const QString& message, TUpdateKind kind, TUpdateAction& action);
    void AppendMessage(const QString& text);
    void SetMessagesColour(const QColor& colour);
    void DeleteFirstMessageLine();
    // The question before edits not yet written are lost; true to go on.
    bool ResolvePendingEdits();
    // Writes the grid's edits; false when that failed (reported in red).
    bool ApplyEdits();
    void RunOnce();
    // A run called off in "Set Value": the messages say so; the rest of the
    // window stays as it was.
    void ShowRunCancelled(const QString& macro);
    // The file chosen in the open or save dialog; empty when cancelled.
    QString ChooseSqlFile(bool save);

    TDBObjectFactory* m_factory = nullptr; // not owned
    TUniQuery m_query;
    TUniScript m_script;
    TStringList m_scriptLines;
    TDefinedValuesParser m_parser{&m_scriptLines};
    TSqlMruList m_mruList;
    QPointer<TTextViewerForm> m_textViewer;
    int m_runDepth = 0;
    qint64 m_runMs = 0; // of the run whose result is shown
    TScriptOutcome m_outcome;
    // The text run and where it begins in the editor (a selection's start).
    QString m_runText;
    int m_runLine = 0;
    int m_runIndex = 0;
    int m_failIndicator = -1;
    // The status line before the run that now shows it is running.
    QString m_statusBefore;
    QString m_reasonBefore;
    // The status line says "Stopped." (the last run was stopped): the
    // record count leaves it standing.
    bool m_stopShown = false;
    friend class TRunScope;
};
