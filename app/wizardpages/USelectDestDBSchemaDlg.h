#pragma once

#include "conversion/wizard/pages/UWizardDlg.h"

class QComboBox;
class QGroupBox;
class QTableWidget;

// The target page of "Tables To Tables Copy": the target schema
// ("cbbDestSchema") with its tables ("grdTableList") and the load type of
// every table ("rgConvertType": "Replace", "Append", "Struct Only").
class TSelectDestDBSchemaDlg : public TWizardDlg {
    Q_OBJECT
public:
    explicit TSelectDestDBSchemaDlg(QWidget* parent = nullptr);

    QPointer<QComboBox> cbbDestSchema;
    QPointer<QTableWidget> grdTableList;
    QPointer<QGroupBox> rgConvertType;
};
