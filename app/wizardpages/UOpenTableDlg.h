#pragma once

#include "conversion/wizard/pages/UWizardDlg.h"

class QCheckBox;
class QComboBox;
class QTableWidget;

// The source page of "Table To Table Copy": the schema and table of the
// source ("cbbSourceSchema", "cbbSourceTable", "chkShowViews") and the
// first rows of the chosen table ("grdData").
class TOpenTableDlg : public TWizardDlg {
    Q_OBJECT
public:
    explicit TOpenTableDlg(QWidget* parent = nullptr);

    QPointer<QComboBox> cbbSourceSchema;
    QPointer<QComboBox> cbbSourceTable;
    QPointer<QCheckBox> chkShowViews;
    QPointer<QTableWidget> grdData;
};
