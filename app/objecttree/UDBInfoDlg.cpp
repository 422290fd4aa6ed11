/*
 * Builds a small modal dialog with a read-only text page and a tool bar holding Close and Copy.
 * Execute makes the dialog on the stack, so it is gone once the modal loop returns. Each show runs
 * FormShow, which asks the application object for the two sides' texts and writes them to the
 * visible memo. Copy reads that memo again, so the clipboard gets what is on screen.
 */
#include "app/objecttree/UDBInfoDlg.h"

#include "conversion/cmdline/UDBConvertApp.h"
#include "core/dialogs/UDialogs.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TDBInfoDlg::TDBInfoDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Database Information"));
    BuildControls();
}

void TDBInfoDlg::BuildControls()
{
    pgcInfo = new QTabWidget(this);
    pgcInfo->setObjectName(QStringLiteral("pgcInfo"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsInfo"));
    memInfo = new QPlainTextEdit(page);
    memInfo->setObjectName(QStringLiteral("memInfo"));
    memInfo->setReadOnly(true);
    memInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Kept out of the layout and hidden; it serves only as the source of the clipboard copy in
    // btnCopyClick.
    memHide = new QPlainTextEdit(page);
    memHide->setObjectName(QStringLiteral("memHide"));
    memHide->hide();
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(4, 4, 4, 4);
    pageLayout->addWidget(memInfo);
    pgcInfo->addTab(page, QStringLiteral(" Info"));

    tlbInfo = new QToolBar(this);
    tlbInfo->setObjectName(QStringLiteral("tlbInfo"));
    tlbInfo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnClose = AddButton("btnClose", QStringLiteral("Close"), &TDBInfoDlg::btnCloseClick);
    btnCopy = AddButton("btnCopy", QStringLiteral("Copy"), &TDBInfoDlg::btnCopyClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcInfo, 1);
    layout->addWidget(tlbInfo);
    resize(460, 320);
}

// Reads tlbInfo as parent and container, so the tool bar must exist before the first call.
QToolButton* TDBInfoDlg::AddButton(const char* name, const QString& caption, void (TDBInfoDlg::*click)())
{
    auto* button = new QToolButton(tlbInfo);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(button, &QToolButton::clicked, this, click);
    tlbInfo->addWidget(button);
    return button;
}

void TDBInfoDlg::Execute(QWidget* parent)
{
    TDBInfoDlg dialog(parent);
    Dialogs().ShowModal(dialog);
}

void TDBInfoDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TDBInfoDlg::FormShow()
{
    const TDBConvertApp* app = TDBConvertApp::GetDBConvertApp();
    QStringList lines;
    for (const auto& [title, info] : {std::pair{QStringLiteral("[Source DB]"), app->GetSourceDBInfo()},
                                      std::pair{QStringLiteral("[Target DB]"), app->GetTargetDBInfo()}}) {
        // A side with no text is left out together with its title, so with neither side the memo
        // is empty.
        if (info.isEmpty())
            continue;
        // The empty string ends each block: "A\r\nB" and "C" become "[Source DB]", "A", "B", a
        // blank line, "[Target DB]", "C".
        lines << title << QString(info).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << QString();
    }
    memInfo->setPlainText(lines.join(u'\n'));
}

void TDBInfoDlg::btnCloseClick()
{
    close();
}

void TDBInfoDlg::btnCopyClick()
{
    // Through the hidden memo, so the clipboard gets the text as the editor copies it.
    memHide->setPlainText(memInfo->toPlainText());
    // copy() takes only the selection, hence selecting all first; the user's own selection in
    // memInfo stays untouched.
    memHide->selectAll();
    memHide->copy();
}
