/*
 * Builds the query dialog: a label, an SQL editor, a tool bar and a data grid, with the navigation
 * buttons added last. The constructor fills the work grid from top to bottom in rows 0 to 3, each
 * widget spanning three columns. The editor gets its menu and shortcuts from AddEditActions, which
 * needs edtSql to exist already.
 */
#include "app/wizardpages/UOpenQueryDlg.h"

#include "app/wizardpages/UPageBuilders.h"
#include "database/ui/USqlMessageForm.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

TOpenQueryDlg::TOpenQueryDlg(QWidget* parent) : TWizardDlg(parent)
{
    setObjectName(QStringLiteral("OpenQueryDlg"));
    SetGridPanel({30, 0, 30, 160}, {0, 0, 0});
    QGridLayout* grid = WorkGrid();
    grid->addWidget(NewLabel("lblQuery", QStringLiteral("Query")), 0, 0, 1, 3);

    edtSql = Named(NewSqlEditor(nullptr), "edtSql");
    // With a lexer attached, the editor draws with the lexer's style fonts, so setting the
    // widget's font alone wouldn't change the text. The editor must therefore come with a lexer.
    QFont font = edtSql->lexer()->defaultFont();
    font.setPointSize(13);
    edtSql->lexer()->setDefaultFont(font);
    edtSql->lexer()->setFont(font);
    edtSql->setFont(font);
    AddEditActions();
    grid->addWidget(edtSql, 1, 0, 1, 3);

    auto* toolBar = Named(new QWidget, "tlbQuery");
    auto* tools = new QHBoxLayout(toolBar);
    tools->setContentsMargins(0, 0, 0, 0);
    tbWrap = new QToolButton(toolBar);
    tbWrap->setObjectName(QStringLiteral("tbWrap"));
    tbWrap->setText(QStringLiteral("Word Wrap"));
    tbWrap->setCheckable(true);
    connect(tbWrap, &QToolButton::toggled, edtSql,
            [this](bool wrap) { edtSql->setWrapMode(wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone); });
    tools->addWidget(tbWrap);
    btnGetFields = new QPushButton(QStringLiteral("Show Data"), toolBar);
    btnGetFields->setObjectName(QStringLiteral("btnGetFields"));
    // An auto-default button in a dialog can be pressed by Enter; this one must be clicked on
    // purpose.
    btnGetFields->setAutoDefault(false);
    tools->addWidget(btnGetFields);
    auto* note = new QLabel(QStringLiteral("Max show 10 records in this grid"), toolBar);
    note->setObjectName(QStringLiteral("Label1"));
    tools->addWidget(note);
    tools->addStretch();
    grid->addWidget(toolBar, 2, 0, 1, 3);

    grdData = Named(NewDataGrid(), "grdData");
    grid->addWidget(grdData, 3, 0, 1, 3);
    AddNavigationButtons();
}

void TOpenQueryDlg::AddEditActions()
{
    // The menu names the editor's own keys; the actions do what they do.
    const struct {
        const char* text;
        QKeySequence::StandardKey key;
        // selectAll takes a parameter and doesn't fit this pointer type, so a null pointer stands
        // for it.
        void (QsciScintilla::*run)();
    } actions[] = {
        {"Cut", QKeySequence::Cut, &QsciScintilla::cut},
        {"Copy", QKeySequence::Copy, &QsciScintilla::copy},
        {"Paste", QKeySequence::Paste, &QsciScintilla::paste},
        {"Select All", QKeySequence::SelectAll, nullptr},
    };
    for (const auto& entry : actions) {
        auto* action = new QAction(QString::fromLatin1(entry.text), edtSql);
        action->setShortcut(entry.key);
        // The keys work only while the editor itself has the focus, so other fields keep their own
        // Cut, Copy and Paste.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
        // Copied because the handler outlives the local array.
        const auto run = entry.run;
        connect(action, &QAction::triggered, edtSql, [this, run] {
            if (run)
                (edtSql->*run)();
            else
                edtSql->selectAll();
        });
        edtSql->addAction(action);
    }
    // A right-click shows the actions added above in place of the editor's built-in menu.
    edtSql->setContextMenuPolicy(Qt::ActionsContextMenu);
}
