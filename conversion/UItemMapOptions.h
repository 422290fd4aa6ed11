#pragma once

#include "core/UDataConvertModel.h"

class TDestSetOptions;
class TSourceSetOptions;

// Pairs the source items with destination items and prepares the item a
// run converts. The session binds it to both sets right after making it
// (SetSourceSet, then SetDestSet); it owns neither.
class TItemMapOptions : public TDataConvertModel {
    LVX_CLASS(TItemMapOptions)
public:
    TSourceSetOptions* SourceSet = nullptr;
    TDestSetOptions* DestSet = nullptr;

    virtual void SetSourceSet(TSourceSetOptions* sourceSet) { SourceSet = sourceSet; }
    virtual void SetDestSet(TDestSetOptions* destSet) { DestSet = destSet; }
    // The source set's item count (0 before it is bound).
    virtual int GetItemCount();
    // Prepares item i on both sides.
    virtual void SelectItem(int index) = 0;
    virtual void AfterConvertItem(int index) {}
};
