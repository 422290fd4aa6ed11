#include "conversion/wizard/pages/UWizardWindow.h"

#include "conversion/wizard/pages/UWizardDlg.h"
#include "core/ui/UBackgroundReads.h"
#include "core/ui/UBackgroundRun.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TWizardWindow::TWizardWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WizardWindow"));
    m_pages = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    resize(624, 442);
}

TWizardWindow::~TWizardWindow() = default;

TWizardDlg* TWizardWindow::AddPage(std::unique_ptr<TWizardDlg> page)
{
    TWizardDlg* added = page.release();
    m_pages->addWidget(added);
    connect(added, &QWidget::windowTitleChanged, this, [this] { FollowCaption(); });
    return added;
}

void TWizardWindow::SetCurrentPage(TWizardDlg* page)
{
    m_pages->setCurrentWidget(page);
    // The shown page's Stop ends its reads.
    TBackgroundReads::SetStopButton(page->btnStopRead);
    // Enter presses the shown page's Next, never a hidden page's.
    for (int i = 0; i < m_pages->count(); ++i) {
        if (QPushButton* next = static_cast<TWizardDlg*>(m_pages->widget(i))->DefaultButton())
            next->setDefault(m_pages->widget(i) == page);
    }
    FollowCaption();
}

TWizardDlg* TWizardWindow::CurrentPage() const
{
    return static_cast<TWizardDlg*>(m_pages->currentWidget());
}

void TWizardWindow::Finish()
{
    done(QDialog::Rejected);
}

void TWizardWindow::FollowCaption()
{
    if (TWizardDlg* page = CurrentPage())
        setWindowTitle(page->windowTitle());
}

void TWizardWindow::CloseCurrentPage()
{
    if (TWizardDlg* page = CurrentPage())
        TWizardDlg::RunGuarded(page, [page] { page->ClosePage(); });
}

void TWizardWindow::EscapeCurrentPage()
{
    if (TWizardDlg* page = CurrentPage())
        TWizardDlg::RunGuarded(page, [page] { page->EscapePage(); });
}

void TWizardWindow::closeEvent(QCloseEvent* event)
{
    // The page decides; when it closes, the wizard ends the window.
    event->ignore();
    // The window system's close is no click that the refusal of input drops:
    // during a read it is refused as Cancel is, so the wizard stays under it.
    if (!TWorkerRuns::AnyRunning())
        CloseCurrentPage();
}

// Escape (and any other rejection of the dialog).
void TWizardWindow::reject()
{
    if (!TWorkerRuns::AnyRunning())
        EscapeCurrentPage();
}
