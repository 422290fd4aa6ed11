#include "conversion/wizard/pages/USummaryDlg.h"

#include "conversion/session/UConvertSession.h"
#include "conversion/wizard/pages/UStringGrid.h"
#include "core/ui/UFileNameEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// A count without upper limit, as wide as its column gives (the limit's
// digits would widen the page).
QSpinBox* NewSpinEdit()
{
    auto* spin = new QSpinBox;
    spin->setRange(0, std::numeric_limits<int>::max());
    spin->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    spin->setMinimumWidth(80);
    spin->setMaximumWidth(120);
    return spin;
}

} // namespace

TSummaryDlg::TSummaryDlg(bool withPreview, QWidget* parent) : TWizardDlg(parent)
{
    // Rows: caption, summary, [caption, preview,] rows, errors, log file.
    if (withPreview)
        SetGridPanel({22, 64, 22, 0, 30, 30, 30}, {90, 90, 90, 70, 0});
    else
        SetGridPanel({22, 0, 30, 30, 30}, {90, 90, 90, 70, 0});
    QGridLayout* grid = WorkGrid();
    int row = 0;
    grid->addWidget(NewLabel("lblSummary", QStringLiteral("Summary")), row++, 0, 1, 5);
    memSummary = Named(new QPlainTextEdit, "memSummary");
    memSummary->setReadOnly(true);
    if (withPreview)
        memSummary->setMaximumHeight(80);
    grid->addWidget(memSummary, row++, 0, 1, 5);
    if (withPreview) {
        grid->addWidget(NewLabel("lblPreview", QStringLiteral("Preview")), row++, 0, 1, 5);
        grdPreview = Named(new QTableWidget, "grdPreview");
        StringGrid::SetUp(*grdPreview);
        grid->addWidget(grdPreview, row++, 0, 1, 5);
    }
    grid->addWidget(NewLabel("lblConvertRows", QStringLiteral("Convert Rows ")), row, 0);
    cbbConvertRows = Named(new QComboBox, "cbbConvertRows");
    cbbConvertRows->addItems({QStringLiteral("All"), QStringLiteral("Part")});
    grid->addWidget(cbbConvertRows, row, 1);
    edtConvertRows = Named(NewSpinEdit(), "edtConvertRows");
    edtConvertRows->hide();
    grid->addWidget(edtConvertRows, row, 2);
    lblSkipRows = NewLabel("lblSkipRows", QStringLiteral("Skip Rows"));
    lblSkipRows->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(lblSkipRows, row, 3);
    edtSkipRows = Named(NewSpinEdit(), "edtSkipRows");
    grid->addWidget(edtSkipRows, row++, 4);
    lblErrorsToAllow = NewLabel("lblErrorsToAllow", QStringLiteral("Errors to allow"));
    grid->addWidget(lblErrorsToAllow, row, 0);
    edtErrorsToAllow = Named(NewSpinEdit(), "edtErrorsToAllow");
    grid->addWidget(edtErrorsToAllow, row++, 1);
    grid->addWidget(NewLabel("lblLogFile", QStringLiteral("Log File")), row, 0);
    edtLogFile = Named(new TFileNameEdit, "edtLogFile");
    grid->addWidget(edtLogFile, row++, 1, 1, 4);
    AddNavigationButtons();
}

void TSummaryDlg::SetSession(TConvertSession& session)
{
    memSummary->setPlainText(session.GetDescription().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

TPreviewSummaryDlg::TPreviewSummaryDlg(QWidget* parent) : TSummaryDlg(true, parent)
{
    setObjectName(QStringLiteral("PreviewSummaryDlg"));
}

TSimpleSummaryDlg::TSimpleSummaryDlg(QWidget* parent) : TSummaryDlg(false, parent)
{
    setObjectName(QStringLiteral("SimpleSummaryDlg"));
}
