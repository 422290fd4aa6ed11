/*
 * Connects the source and destination columns of the item-map grid to the item-map options. The
 * source controller turns chosen items into rows, checks them from the saved entries and saves the
 * checked names back; the destination controller only keeps the model and hides columns. SetModel
 * has to come before loading or saving, and the view must exist by then.
 */
#include "conversion/wizard/maps/UItemMapColumnController.h"

#include "conversion/session/UItemMapColumnOptions.h"
#include "conversion/session/USourceSetOptions.h"
#include "conversion/wizard/maps/UItemMapColumnView.h"
#include "core/rtti/URttiUtil.h"

void TItemMapSourceColumnController::SetModel(TDataConvertModel* model)
{
    TDataConvertController::SetModel(model);
    NToNItemMapOptions = TRttiUtil::CheckedCast<TNToNItemMapOptions>(model);
    // Borrowed from the model, which stays the owner; a null model clears both pointers.
    SourceColumnOptions = NToNItemMapOptions ? NToNItemMapOptions->SourceColumnOptions.get() : nullptr;
}

TItemMapSourceColumnView& TItemMapSourceColumnController::SourceColumnView() const
{
    return *TRttiUtil::CheckedCast<TItemMapSourceColumnView>(View.get());
}

void TItemMapSourceColumnController::DoLoadSessionOptions()
{
    BeforeLoadItems();
    TSuspendedControlEvents quiet(*View);
    SourceColumnView().SetCheckedItems(SourceColumnOptions->GetSourceItemNames());
}

void TItemMapSourceColumnController::DoSaveSessionOptions()
{
    SourceColumnOptions->SetSourceItems(SourceColumnView().GetCheckedItems());
}

void TItemMapSourceColumnController::SourceSetChanged()
{
    auto* sourceSet = TRttiUtil::CheckedCast<TNItemSourceSetOptions>(NToNItemMapOptions->SourceSet);
    TSuspendedControlEvents quiet(*View);
    // SetItems replaces all rows, so earlier unchecking and typed destinations are lost and each
    // new row starts checked.
    SourceColumnView().SetItems(sourceSet->GetChoiceItems());
}

void TItemMapDestColumnController::SetModel(TDataConvertModel* model)
{
    TDataConvertController::SetModel(model);
    NToNItemMapOptions = TRttiUtil::CheckedCast<TNToNItemMapOptions>(model);
}

TItemMapDestColumnView& TItemMapDestColumnController::DestColumnView() const
{
    return *TRttiUtil::CheckedCast<TItemMapDestColumnView>(View.get());
}

void TItemMapDestColumnController::InitUI(TPartUIPackage*)
{
    // The destination column goes first because it gives half its width to the fields column,
    // which then passes its own width on. The other way round, that half would go to a column
    // already hidden.
    if (HideDestItemColumn)
        DestColumnView().HideDestItemColumn();
    if (HideFieldsColumn)
        DestColumnView().HideFieldsColumn();
}
