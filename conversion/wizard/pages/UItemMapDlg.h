#pragma once

#include "conversion/wizard/pages/UWizardDlg.h"

class QPushButton;
class QTableView;

// The "Map Items" page of the many-tables wizard: the item grid "grdTables"
// and "btnSelectAll", "btnSelectNone" under it.
class TItemMapDlg : public TWizardDlg {
    Q_OBJECT
public:
    explicit TItemMapDlg(QWidget* parent = nullptr);

    QPointer<QTableView> grdTables;
    QPointer<QPushButton> btnSelectAll;
    QPointer<QPushButton> btnSelectNone;

protected:
    // The grid shows its captions whole.
    void showEvent(QShowEvent* event) override;
};
