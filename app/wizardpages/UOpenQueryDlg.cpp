#include "app/wizardpages/UOpenQueryDlg.h"

#include "app/wizardpages/UPageBuilders.h"

#include <QAction>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

namespace {

// "Courier New" at 13 where it is installed, else the system's fixed-pitch font.
QFont QueryFont()
{
    QFont font = QFontDatabase::hasFamily(QStringLiteral("Courier New"))
                     ? QFont(QStringLiteral("Courier New"))
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(13);
    return font;
}

} // namespace

TOpenQueryDlg::TOpenQueryDlg(QWidget* parent) : TWizardDlg(parent)
{
    setObjectName(QStringLiteral("OpenQueryDlg"));
    SetGridPanel({30, 0, 30, 160}, {0, 0, 0});
    QGridLayout* grid = WorkGrid();
    grid->addWidget(NewLabel("lblQuery", QStringLiteral("Query")), 0, 0, 1, 3);

    edtSql = Named(new QsciScintilla, "edtSql");
    const QFont font = QueryFont();
    auto* lexer = new QsciLexerSQL(edtSql);
    lexer->setDefaultFont(font);
    lexer->setFont(font);
    edtSql->setLexer(lexer);
    edtSql->setFont(font);
    edtSql->setUtf8(true);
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
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
        const auto run = entry.run;
        connect(action, &QAction::triggered, edtSql, [this, run] {
            if (run)
                (edtSql->*run)();
            else
                edtSql->selectAll();
        });
        edtSql->addAction(action);
    }
    edtSql->setContextMenuPolicy(Qt::ActionsContextMenu);
}
