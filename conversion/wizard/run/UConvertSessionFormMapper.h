#pragma once

#include "conversion/session/UConvertSessionSaveLoadAgent.h"
#include "core/rtti/UObject.h"

#include <vector>

class TDataConvertController;

// The top controllers of a wizard in their order; loading, saving and
// validation walk them in that order.
class TConvertSessionFormMapper : public TObject, public IConvertSessionFormMapper {
    LVX_CLASS(TConvertSessionFormMapper)
public:
    // Not owned.
    std::vector<TDataConvertController*> Controllers;

    void Add(TDataConvertController* controller);
    void LoadSessionOptions() override;
    void SaveSessionOptions() override;
    // False at the first controller that fails; later ones are not asked.
    bool Validate() override;
};
