#pragma once

#include "conversion/wizard/mvc/UDataConvertController.h"

#include <memory>

class TConvertTypeOptions;
class TItemMapDestColumnController;
class TItemMapFiledsConfigColumnController;
class TItemMapSourceColumnController;
class TItemMapUIPackage;
class TNToNItemMapOptions;

// The controller of the item map; the view configuration tells it when the
// sets change, the wizard when a run ended.
class TItemMapController : public TDataConvertController {
    LVX_CLASS(TItemMapController)
public:
    virtual void SourceSetChanged(QObject* sender) = 0;
    virtual void DestSetChanged(QObject* sender) = 0;
    virtual void AfterConvert(QObject* sender) = 0;
};

// The wizards without a map page (1-to-1, N-to-1).
class TNullItemMapController : public TItemMapController {
    LVX_CLASS(TNullItemMapController)
public:
    void SourceSetChanged(QObject*) override {}
    void DestSetChanged(QObject*) override {}
    void AfterConvert(QObject*) override {}
};

// The "Map Items" page: the source, destination and fields columns of the
// grid, made by the session object factory for the convert type.
class TNToNItemMapController : public TItemMapController {
    LVX_CLASS(TNToNItemMapController)
public:
    // The options are the session's; not owned.
    explicit TNToNItemMapController(const TConvertTypeOptions& convertTypeOptions);
    ~TNToNItemMapController() override;

    const TConvertTypeOptions& ConvertTypeOptions;
    TItemMapUIPackage* ItemMapUIPackage = nullptr;
    TNToNItemMapOptions* NToNItemMapOptions = nullptr;
    const std::unique_ptr<TItemMapSourceColumnController> SourceColumnController;
    const std::unique_ptr<TItemMapDestColumnController> DestColumnController;
    const std::unique_ptr<TItemMapFiledsConfigColumnController> FieldsConfigColumnController;

    // The model must be a TNToNItemMapOptions; every column gets it.
    void SetModel(TDataConvertModel* model) override;
    // The package must be a TItemMapUIPackage; every column gets it, and
    // its column configuration the grid's source, result, rows and
    // destination columns.
    void InitUIForSubControllers() override;
    void SourceSetChanged(QObject* sender) override;
    void DestSetChanged(QObject* sender) override;
    void AfterConvert(QObject* sender) override;
};
