/*
 * Shows the two logons above the paths of the batch dialog. The constructor hands the base a
 * TLogonBatchOptions, whose logons are set later.
 */
#include "conversion/batch/ULogonBatchFileCreateDlg.h"

#include "conversion/batch/ULogonBatchOptions.h"

#include <QLabel>

TLogonBatchFileCreateDlg::TLogonBatchFileCreateDlg(QWidget* parent)
    : TBatchFileCreateDlg(std::make_unique<TLogonBatchOptions>(), parent)
{
}

// The cast holds because the constructor passes this type and the base offers no way to replace
// it.
TLogonBatchOptions& TLogonBatchFileCreateDlg::LogonOptions() const
{
    return static_cast<TLogonBatchOptions&>(Options());
}

bool TLogonBatchFileCreateDlg::Execute()
{
    const TLogonBatchOptions& options = LogonOptions();
    // Labels are filled at showing time, because the logons are assigned after construction.
    if (!options.GetSourceKind().isEmpty())
        lblSourceDBType->setText(options.GetSourceKind() + QStringLiteral(" (Source DB)"));
    if (!options.GetTargetKind().isEmpty())
        lblDestDBType->setText(options.GetTargetKind() + QStringLiteral(" (Target DB)"));
    lblSourceDBOptionString->setText(options.GetSourceLogonText());
    lblDestDBOptionString->setText(options.GetTargetLogonText());
    return TBatchFileCreateDlg::Execute();
}
