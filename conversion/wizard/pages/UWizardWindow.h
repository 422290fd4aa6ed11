#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

class QStackedWidget;
class TWizardDlg;

// The one window of a wizard: its pages lie in a stack and one is shown at
// a time (a modal dialog would end its loop when hidden, so pages are not
// windows of their own). The window's title is the shown page's caption.
// The close box closes the shown page and Escape presses its way out
// (Cancel, or the convert page's Close); the page decides, and the wizard
// ends the window with Finish. While a read runs on the worker both are
// refused, as every other input is.
class TWizardWindow : public QDialog {
    Q_OBJECT
public:
    explicit TWizardWindow(QWidget* parent = nullptr);
    ~TWizardWindow() override;

    // The window owns the page from now on.
    TWizardDlg* AddPage(std::unique_ptr<TWizardDlg> page);
    // Shows the page and hides the one shown before.
    void SetCurrentPage(TWizardDlg* page);
    TWizardDlg* CurrentPage() const;
    // Ends the window's modal run.
    void Finish();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void CloseCurrentPage();
    void EscapeCurrentPage();
    void FollowCaption();

    QPointer<QStackedWidget> m_pages;
};
