#pragma once

#include "conversion/wizard/pages/UWizardDlg.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;

// The first page of the set copies: the source schema ("cbbSourceSchema",
// "chkShowViews") and its tables to copy ("grdTableList": "Include" and
// "Table"), "btnSelectAll" and "btnSelectNone". No Back button.
class TSelectSourceDBSchemaDlg : public TWizardDlg {
    Q_OBJECT
public:
    explicit TSelectSourceDBSchemaDlg(QWidget* parent = nullptr);

    QPointer<QComboBox> cbbSourceSchema;
    QPointer<QCheckBox> chkShowViews;
    QPointer<QTableWidget> grdTableList;
    QPointer<QPushButton> btnSelectAll;
    QPointer<QPushButton> btnSelectNone;
};
