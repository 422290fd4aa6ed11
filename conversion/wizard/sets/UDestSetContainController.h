#pragma once

#include "conversion/wizard/mvc/UDataConvertController.h"

class TSourceOptions;

// The controller of a destination container (a target schema).
class TDestSetContainController : public TDataConvertController {
    LVX_CLASS(TDestSetContainController)
public:
    virtual void SourceChanged(TSourceOptions* sourceOptions) {}
};
