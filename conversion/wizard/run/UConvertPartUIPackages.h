#pragma once

#include "conversion/wizard/mvc/UPartUIPackage.h"

#include <QPointer>
#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class TFileNameEdit;
struct TItemMapColumnConfig;

// The summary page's rows selection: "cbbConvertRows", "edtConvertRows",
// "edtSkipRows", "lblSkipRows".
class TConvertRowsSelectUIPackage : public TPartUIPackage {
    LVX_CLASS(TConvertRowsSelectUIPackage)
public:
    QPointer<QComboBox> cbbConvertRows;
    QPointer<QSpinBox> edtConvertRows;
    QPointer<QSpinBox> edtSkipRows;
    QPointer<QLabel> lblSkipRows;

    void InitByForm(QWidget* form) override;
};

// The summary page's error limit and run log: "edtErrorsToAllow", "edtLogFile".
class TConvertMiscUIPackage : public TPartUIPackage {
    LVX_CLASS(TConvertMiscUIPackage)
public:
    QPointer<QSpinBox> edtErrorsToAllow;
    QPointer<TFileNameEdit> edtLogFile;

    void InitByForm(QWidget* form) override;
};

// The convert page's item progress and output: "pbConvert", "lblMessage",
// "lblNotify", "lblPercent", "memOutput".
class TOutputUIPackage : public TPartUIPackage {
    LVX_CLASS(TOutputUIPackage)
public:
    QPointer<QProgressBar> pbConvert;
    QPointer<QLabel> lblMessage;
    QPointer<QLabel> lblNotify;
    QPointer<QLabel> lblPercent;
    QPointer<QPlainTextEdit> memOutput;

    void InitByForm(QWidget* form) override;
};

// The convert page of one item: its output, then "btnView".
class TConvertExecuteUIPackage : public TPartUIPackage {
    LVX_CLASS(TConvertExecuteUIPackage)
public:
    TConvertExecuteUIPackage();
    ~TConvertExecuteUIPackage() override;

    const std::unique_ptr<TOutputUIPackage> OutputUIPackage;
    QPointer<QPushButton> btnView;

    void InitByForm(QWidget* form) override;
    // The View button shows the last item's destination.
    void SetViewLastCaption();
};

// The item results of a set run in the item map's grid "grdTables", whose
// columns the item map's configuration names (given from outside, not owned).
class TGridBatchOutputUIPackage : public TPartUIPackage {
    LVX_CLASS(TGridBatchOutputUIPackage)
public:
    QPointer<QTableView> grdTables;
    TItemMapColumnConfig* ColumnConfig = nullptr;

    void InitByForm(QWidget* form) override;
};

// The item progress of a set run: "pbBatch", "lblBatchMessage",
// "lblBatchNotify", "lblBatchPercent".
class TProgressBatchOutputUIPackage : public TPartUIPackage {
    LVX_CLASS(TProgressBatchOutputUIPackage)
public:
    QPointer<QProgressBar> pbBatch;
    QPointer<QLabel> lblBatchMessage;
    QPointer<QLabel> lblBatchNotify;
    QPointer<QLabel> lblBatchPercent;

    void InitByForm(QWidget* form) override;
};

// The convert page of a set: as one item's, then the item results either in
// the page's grid "grdTables" (when it has one) or on the set progress.
class TNItemConvertExecuteUIPackage : public TConvertExecuteUIPackage {
    LVX_CLASS(TNItemConvertExecuteUIPackage)
public:
    TNItemConvertExecuteUIPackage();
    ~TNItemConvertExecuteUIPackage() override;

    const std::unique_ptr<TGridBatchOutputUIPackage> GridBatchOutputUIPackage;
    const std::unique_ptr<TProgressBatchOutputUIPackage> ProgressBatchOutputUIPackage;
    // The grid package took the page's controls.
    bool GridBatchOutputBound = false;

    void InitByForm(QWidget* form) override;
};
