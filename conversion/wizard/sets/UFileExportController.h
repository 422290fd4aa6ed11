#pragma once

#include "conversion/wizard/mvc/UDataConvertController.h"

class TSourceOptions;

// The controller of a file export's format part (its own options on the
// destination page); a subclass per format.
class TFileExportController : public TDataConvertController {
    LVX_CLASS(TFileExportController)
public:
    // The destination file is now this one.
    virtual void DataFileChanged(const QString& fileName) {}
    // The source item changed; not owned.
    virtual void SourceChanged(TSourceOptions* sourceOptions) {}
};
