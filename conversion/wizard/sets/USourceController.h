#pragma once

#include "conversion/wizard/mvc/UDataConvertController.h"

// The controller of one source item (a table, a query).
class TSourceController : public TDataConvertController {
    LVX_CLASS(TSourceController)
public:
    // "SetType1To1", or the set type of the set the item is shown for.
    QString SetType = QStringLiteral("SetType1To1");

    virtual void SetSetType(const QString& setType) { SetType = setType; }
    // Selects the named item and records it in the source options.
    virtual void SetSourceName(const QString& name) = 0;
};
