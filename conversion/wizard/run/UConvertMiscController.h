#pragma once

#include "conversion/wizard/mvc/UDataConvertController.h"

#include <QPointer>

class QSpinBox;
class TConvertMiscOptions;
class TFileNameEdit;

// The error limit and the run log of the summary page; no view object: the
// two controls are its own. The log file is chosen with the edit's browse
// button (the edit takes no typed text) and starts as today's log in the
// product's application-data folder; a file that cannot be written is
// reported and cleared.
class TConvertMiscController : public TDataConvertController {
    LVX_CLASS(TConvertMiscController)
public:
    TConvertMiscOptions* MiscOptions = nullptr;
    QPointer<QSpinBox> edtErrorsToAllow;
    QPointer<TFileNameEdit> edtLogFile;

    // Raises the cast error for a model of another class.
    void SetModel(TDataConvertModel* model) override;
    // The package must be a TConvertMiscUIPackage.
    void InitUI(TPartUIPackage* package) override;
    void DoSaveSessionOptions() override;
    // The stored log file is checked as if chosen.
    void DoLoadSessionOptions() override;

    // "Can not create log file "name": reason, please select another file."
    // and an empty name when the file cannot be written; creates nothing.
    void LogFileChanged();
    // The product's application-data folder + today's "yyyymmdd.log".
    static QString DefaultLogFile();
};
