#pragma once

#include "core/rtti/UObject.h"

// Receives one result per item of a multi-item run. The executor calls, for
// each item: AddItem, SetItemStatus ("Success", "Partly" or "Failed"),
// SetItemRows (not for "Failed"), SetItemDest; around the run Start,
// SetItemCount and SetTotalRows; EndRun last, also after a run that raised.
class TBatchOutputer : public TObject {
    LVX_CLASS(TBatchOutputer)
public:
    QString CurrentItem;

    virtual void AddItem(const QString& sourceItemName) = 0;
    virtual void SetItemStatus(const QString& result) = 0;
    virtual void SetItemRows(int rows) = 0;
    virtual void SetItemDest(const QString& destItemName) = 0;
    virtual void Start() = 0;
    virtual void SetItemCount(int count) = 0;
    virtual void SetTotalRows(int rows) = 0;
    virtual void ShowNotice(const QString& text) = 0;
    virtual void EndRun() {}
};
