/*
 * Ties the error limit and the log file edit to the session's misc options. SetModel and InitUI
 * must both have run before options are loaded or saved, as the model and the controls are used
 * without a null test. Once InitUI has connected the edit, its text changes, be they browsed,
 * preset or loaded, pass through LogFileChanged.
 */
#include "conversion/wizard/run/UConvertMiscController.h"

#include "conversion/session/UConvertMiscOptions.h"
#include "conversion/wizard/run/UConvertPartUIPackages.h"
#include "core/dialogs/UDialogs.h"
#include "core/rtti/URttiUtil.h"
#include "core/system/USystemUtil.h"
#include "core/text/UFileUtil.h"
#include "core/ui/UFileNameEdit.h"

#include <QDate>
#include <QLineEdit>
#include <QSpinBox>

void TConvertMiscController::SetModel(TDataConvertModel* model)
{
    TDataConvertController::SetModel(model);
    MiscOptions = TRttiUtil::CheckedCast<TConvertMiscOptions>(model);
}

void TConvertMiscController::InitUI(TPartUIPackage* package)
{
    auto* misc = TRttiUtil::CheckedCast<TConvertMiscUIPackage>(package);
    edtErrorsToAllow = misc->edtErrorsToAllow;
    edtLogFile = misc->edtLogFile;
    // A log file is chosen with the browse button only.
    edtLogFile->SetDirectInput(false);
    // An extension or filter already set on the page wins.
    if (edtLogFile->DefaultExt.isEmpty())
        edtLogFile->DefaultExt = QStringLiteral("log");
    if (edtLogFile->Filter.isEmpty())
        edtLogFile->Filter = QStringLiteral("Log File (*.log);;All Files (*)");
    // Connected before the default name is set, so that name is checked too. The edit is the
    // context object, so the connection ends with it.
    QObject::connect(edtLogFile->Edit(), &QLineEdit::textChanged, edtLogFile, [this] { LogFileChanged(); });
    edtLogFile->SetFileName(DefaultLogFile());
}

QString TConvertMiscController::DefaultLogFile()
{
    // On 5 March 2024 the name is "20240305.log". The folder is joined without a separator, so it
    // has to end in one.
    return GetAppDataDir(QStringLiteral(LVX_PRODUCT_NAME)) + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".log");
}

void TConvertMiscController::LogFileChanged()
{
    const QString fileName = edtLogFile->FileName();
    // Clearing a refused name below changes the text and enters this method again; the empty name
    // ends that second call.
    if (fileName.isEmpty())
        return;
    const QString reason = CanWriteFile(fileName);
    if (reason.isEmpty())
        return;
    ShowMessage(QStringLiteral("Can not create log file \"") + fileName + QStringLiteral("\": ") + reason +
                QStringLiteral(", please select another file."));
    edtLogFile->SetFileName(QString());
}

void TConvertMiscController::DoSaveSessionOptions()
{
    MiscOptions->ErrorsToAllow = edtErrorsToAllow->value();
    MiscOptions->LogFile = edtLogFile->FileName();
}

void TConvertMiscController::DoLoadSessionOptions()
{
    edtErrorsToAllow->setValue(MiscOptions->ErrorsToAllow);
    edtLogFile->SetFileName(MiscOptions->LogFile);
}
