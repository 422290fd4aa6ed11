/*
 * Fills the packages with pointers to a page's controls, looked up by object name, from which the
 * run controllers later take them. InitByForm therefore has to run before a package is handed to a
 * controller's InitUI. The packages for the convert page are nested: they pass the same form on to
 * inner packages, and the one for a set decides there which kind of item results the page offers.
 */
#include "conversion/wizard/run/UConvertPartUIPackages.h"

#include "core/ui/UFileNameEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

void TConvertRowsSelectUIPackage::InitByForm(QWidget* form)
{
    cbbConvertRows = FindControl<QComboBox>(form, QStringLiteral("cbbConvertRows"));
    edtConvertRows = FindControl<QSpinBox>(form, QStringLiteral("edtConvertRows"));
    edtSkipRows = FindControl<QSpinBox>(form, QStringLiteral("edtSkipRows"));
    lblSkipRows = FindControl<QLabel>(form, QStringLiteral("lblSkipRows"));
}

void TConvertMiscUIPackage::InitByForm(QWidget* form)
{
    edtErrorsToAllow = FindControl<QSpinBox>(form, QStringLiteral("edtErrorsToAllow"));
    edtLogFile = FindControl<TFileNameEdit>(form, QStringLiteral("edtLogFile"));
}

void TOutputUIPackage::InitByForm(QWidget* form)
{
    pbConvert = FindControl<QProgressBar>(form, QStringLiteral("pbConvert"));
    lblMessage = FindControl<QLabel>(form, QStringLiteral("lblMessage"));
    lblNotify = FindControl<QLabel>(form, QStringLiteral("lblNotify"));
    lblPercent = FindControl<QLabel>(form, QStringLiteral("lblPercent"));
    memOutput = FindControl<QPlainTextEdit>(form, QStringLiteral("memOutput"));
}

// The inner package exists from construction on, so its address stays the same; its controls are
// null until InitByForm.
TConvertExecuteUIPackage::TConvertExecuteUIPackage() : OutputUIPackage(std::make_unique<TOutputUIPackage>()) {}

TConvertExecuteUIPackage::~TConvertExecuteUIPackage() = default;

void TConvertExecuteUIPackage::InitByForm(QWidget* form)
{
    OutputUIPackage->InitByForm(form);
    btnView = FindControl<QPushButton>(form, QStringLiteral("btnView"));
}

void TConvertExecuteUIPackage::SetViewLastCaption()
{
    // The button is null before InitByForm and again once it is destroyed; the call then does
    // nothing.
    if (btnView)
        btnView->setText(QStringLiteral("View Last"));
}

void TGridBatchOutputUIPackage::InitByForm(QWidget* form)
{
    grdTables = FindControl<QTableView>(form, QStringLiteral("grdTables"));
}

void TProgressBatchOutputUIPackage::InitByForm(QWidget* form)
{
    pbBatch = FindControl<QProgressBar>(form, QStringLiteral("pbBatch"));
    lblBatchMessage = FindControl<QLabel>(form, QStringLiteral("lblBatchMessage"));
    lblBatchNotify = FindControl<QLabel>(form, QStringLiteral("lblBatchNotify"));
    lblBatchPercent = FindControl<QLabel>(form, QStringLiteral("lblBatchPercent"));
}

TNItemConvertExecuteUIPackage::TNItemConvertExecuteUIPackage()
    : GridBatchOutputUIPackage(std::make_unique<TGridBatchOutputUIPackage>()),
      ProgressBatchOutputUIPackage(std::make_unique<TProgressBatchOutputUIPackage>())
{
}

TNItemConvertExecuteUIPackage::~TNItemConvertExecuteUIPackage() = default;

void TNItemConvertExecuteUIPackage::InitByForm(QWidget* form)
{
    // The output controls and the View button are needed with either kind of item results, so they
    // are bound first.
    TConvertExecuteUIPackage::InitByForm(form);
    // The grid is optional, so it is probed for here before its package binds it. A control of
    // that name that is no QTableView casts to null and selects the progress controls as well.
    // Just one of the two inner packages is filled; the pointers of the other stay null, so users
    // must test GridBatchOutputBound before choosing one.
    GridBatchOutputBound = qobject_cast<QTableView*>(FindComponentByName(form, QStringLiteral("grdTables"))) != nullptr;
    if (GridBatchOutputBound)
        GridBatchOutputUIPackage->InitByForm(form);
    else
        ProgressBatchOutputUIPackage->InitByForm(form);
}
