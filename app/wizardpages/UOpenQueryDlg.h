#pragma once

#include "conversion/wizard/pages/UWizardDlg.h"

class QPushButton;
class QTableWidget;
class QToolButton;
class QsciScintilla;

// The source page of "Query To Table Copy": the query ("edtSql", an SQL
// editor with Cut, Copy, Paste and Select All on its menu), "tbWrap" to
// wrap its lines, "btnGetFields" ("Show Data") and the first rows of the
// query's result ("grdData").
class TOpenQueryDlg : public TWizardDlg {
    Q_OBJECT
public:
    explicit TOpenQueryDlg(QWidget* parent = nullptr);

    QPointer<QsciScintilla> edtSql;
    QPointer<QToolButton> tbWrap;
    QPointer<QPushButton> btnGetFields;
    QPointer<QTableWidget> grdData;

private:
    void AddEditActions();
};
