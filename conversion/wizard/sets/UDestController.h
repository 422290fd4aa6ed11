#pragma once

#include "conversion/wizard/mvc/UDataConvertController.h"

class TSourceOptions;

// The controller of one destination item; it follows a source item, whose
// name and structure it can offer.
class TDestController : public TDataConvertController {
    LVX_CLASS(TDestController)
public:
    // Not owned.
    TSourceOptions* SourceOptions = nullptr;

    void SetSourceOptions(TSourceOptions* sourceOptions) { SourceOptions = sourceOptions; }
    // The source item changed.
    virtual void SourceChanged() {}
    // Shows the destination's data after a run (the convert page's View
    // button). Named apart from the View field every controller has.
    virtual void ShowDestData() = 0;
};
