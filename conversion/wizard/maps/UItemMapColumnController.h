#pragma once

#include "conversion/wizard/mvc/UDataConvertController.h"

class TItemMapDestColumnView;
class TItemMapSourceColumnOptions;
class TItemMapSourceColumnView;
class TNToNItemMapOptions;

// The source column of the item-map grid; the product's subclass makes the
// view (a TItemMapSourceColumnView) in InitUI.
class TItemMapSourceColumnController : public TDataConvertController {
    LVX_CLASS(TItemMapSourceColumnController)
public:
    TNToNItemMapOptions* NToNItemMapOptions = nullptr;
    TItemMapSourceColumnOptions* SourceColumnOptions = nullptr;

    // The model must be a TNToNItemMapOptions.
    void SetModel(TDataConvertModel* model) override;
    // A hook run first when the grid is loaded.
    virtual void BeforeLoadItems() {}
    // The grid's rows checked by the entries' source items.
    void DoLoadSessionOptions() override;
    // The entries rebuilt from the checked rows, without destinations: the
    // destination column, saved after this one, fills them in.
    void DoSaveSessionOptions() override;
    // One row per chosen item of the source set.
    void SourceSetChanged();

protected:
    TItemMapSourceColumnView& SourceColumnView() const;
};

// The destination column of the item-map grid; the product's subclass makes
// the view (a TItemMapDestColumnView) in InitUI before calling this one.
class TItemMapDestColumnController : public TDataConvertController {
    LVX_CLASS(TItemMapDestColumnController)
public:
    bool HideDestItemColumn = false;
    bool HideFieldsColumn = false;
    TNToNItemMapOptions* NToNItemMapOptions = nullptr;

    // The model must be a TNToNItemMapOptions.
    void SetModel(TDataConvertModel* model) override;
    // Hides the columns the flags name.
    void InitUI(TPartUIPackage* package) override;
    virtual void SourceSetChanged() = 0;
    virtual void DestSetChanged(QObject* sender) = 0;
    virtual void AfterConvert(QObject* sender) = 0;

protected:
    TItemMapDestColumnView& DestColumnView() const;
};

// The fields column of the item-map grid: the per-item field maps.
class TItemMapFiledsConfigColumnController : public TDataConvertController {
    LVX_CLASS(TItemMapFiledsConfigColumnController)
public:
    virtual void SourceSetChanged() = 0;
};
