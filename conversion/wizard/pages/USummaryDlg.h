#pragma once

#include "conversion/wizard/pages/UWizardDlg.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QTableWidget;
class TFileNameEdit;

// The summary page: what the session copies ("memSummary"), which rows
// ("cbbConvertRows" "All" or "Part", "edtConvertRows" and "edtSkipRows"
// with "lblSkipRows", shown for "Part"), the error limit
// ("edtErrorsToAllow") and the run log ("edtLogFile"). Next starts the run.
class TSummaryDlg : public TWizardDlg {
    Q_OBJECT
public:
    QPointer<QPlainTextEdit> memSummary;
    QPointer<QComboBox> cbbConvertRows;
    QPointer<QSpinBox> edtConvertRows;
    QPointer<QSpinBox> edtSkipRows;
    QPointer<QLabel> lblSkipRows;
    QPointer<QLabel> lblErrorsToAllow;
    QPointer<QSpinBox> edtErrorsToAllow;
    QPointer<TFileNameEdit> edtLogFile;
    // The preview page's string grid; none on the simple summary.
    QPointer<QTableWidget> grdPreview;

    // The summary shows the session's description.
    virtual void SetSession(TConvertSession& session);
    void InitializePage(TConvertSession& session) override { SetSession(session); }

protected:
    // The controls, with the preview grid between the summary and the rows
    // selection when asked for.
    TSummaryDlg(bool withPreview, QWidget* parent);
};

// The summary of the copies into a table, with the preview grid "grdPreview".
class TPreviewSummaryDlg : public TSummaryDlg {
    Q_OBJECT
public:
    explicit TPreviewSummaryDlg(QWidget* parent = nullptr);
};

// The summary without preview.
class TSimpleSummaryDlg : public TSummaryDlg {
    Q_OBJECT
public:
    explicit TSimpleSummaryDlg(QWidget* parent = nullptr);
};
