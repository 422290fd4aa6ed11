#pragma once

#include "conversion/wizard/pages/UWizardDlg.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

// The target page of the copies into one table: the target schema and
// table ("cbbDestSchema", "cbbDestTable" with "btnNewTable" and
// "btnRefreshTables"), the load type ("cbbLoadType"; "cbbUpdateKey" for
// Update and Upsert) and the columns map ("grdFields", "btnSelectAll",
// "btnSelectNone").
class TSetTableDlg : public TWizardDlg {
    Q_OBJECT
public:
    explicit TSetTableDlg(QWidget* parent = nullptr);

    QPointer<QComboBox> cbbDestSchema;
    QPointer<QComboBox> cbbDestTable;
    QPointer<QToolButton> btnNewTable;
    QPointer<QToolButton> btnRefreshTables;
    QPointer<QComboBox> cbbLoadType;
    QPointer<QLabel> lblUpdateKey;
    QPointer<QComboBox> cbbUpdateKey;
    QPointer<QTableView> grdFields;
    QPointer<QPushButton> btnSelectAll;
    QPointer<QPushButton> btnSelectNone;

protected:
    // The columns map shows its captions whole.
    void showEvent(QShowEvent* event) override;
};
