/*
 * Passes loading, saving and validation on to the wizard's controllers in the order they were
 * added. The pointers are not owned, so a controller has to live as long as the mapper may call
 * it.
 */
#include "conversion/wizard/run/UConvertSessionFormMapper.h"

#include "conversion/wizard/mvc/UDataConvertController.h"

void TConvertSessionFormMapper::Add(TDataConvertController* controller)
{
    Controllers.push_back(controller);
}

void TConvertSessionFormMapper::LoadSessionOptions()
{
    for (TDataConvertController* controller : Controllers)
        controller->LoadSessionOptions();
}

void TConvertSessionFormMapper::SaveSessionOptions()
{
    for (TDataConvertController* controller : Controllers)
        controller->SaveSessionOptions();
}

bool TConvertSessionFormMapper::Validate()
{
    for (TDataConvertController* controller : Controllers) {
        if (!controller->Validate())
            return false;
    }
    // Also the result when no controller was added.
    return true;
}
