#pragma once

#include <QDialog>
#include <QPointer>

class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class QToolButton;

// "Database Information": the kind and server version of each connected
// side, with Copy to the clipboard.
class TDBInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDBInfoDlg(QWidget* parent = nullptr);

    // Shows the dialog modally and frees it: the "Database Information" menu.
    static void Execute(QWidget* parent);

    // Fills the memo from the application's sides: at every show.
    void FormShow();
    void btnCloseClick();
    void btnCopyClick();

    QPointer<QTabWidget> pgcInfo;
    QPointer<QPlainTextEdit> memInfo;
    QPointer<QPlainTextEdit> memHide;
    QPointer<QToolBar> tlbInfo;
    QPointer<QToolButton> btnClose;
    QPointer<QToolButton> btnCopy;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    QToolButton* AddButton(const char* name, const QString& caption, void (TDBInfoDlg::*click)());
};
