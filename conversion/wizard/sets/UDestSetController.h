#pragma once

#include "conversion/wizard/mvc/UDataConvertController.h"

#include <memory>

class TDestController;
class TDestSetContainController;
class TDestSetOptions;
class TNItemDestSetOptions;
class TSourceSetOptions;

// The controller of a destination set; it follows the source set.
class TDestSetController : public TDataConvertController {
    LVX_CLASS(TDestSetController)
public:
    explicit TDestSetController(const QString& itemType) : ItemType(itemType) {}

    const QString ItemType;
    // Not owned.
    TSourceSetOptions* SourceSetOptions = nullptr;
    // The model as its class.
    TDestSetOptions* DestSetOptions = nullptr;

    // Raises the cast error for a model that is not a destination set.
    void SetModel(TDataConvertModel* model) override;
    virtual void SetSourceSetOptions(TSourceSetOptions* sourceSetOptions) { SourceSetOptions = sourceSetOptions; }
    // The view configuration tells the source set changed.
    virtual void SourceSetChanged(QObject* sender) = 0;
    // The convert page's View button: shows the destination's data.
    virtual void ShowDestData(QObject* sender) = 0;
};

// One destination item: its controller is the only child, takes this
// controller's package and follows the source set's source item.
class T1ItemDestSetController : public TDestSetController {
    LVX_CLASS(T1ItemDestSetController)
public:
    explicit T1ItemDestSetController(const QString& itemType);
    ~T1ItemDestSetController() override;

    const std::unique_ptr<TDestController> DestController;

    void SetModel(TDataConvertModel* model) override;
    void InitUIForSubControllers() override;
    void SetSourceSetOptions(TSourceSetOptions* sourceSetOptions) override;
    void SourceSetChanged(QObject* sender) override;
    void ShowDestData(QObject* sender) override;
};

// A container receiving one item per source item: the container's
// controller is the child; the destination controller only serves
// ShowDestData and never gets a package.
class TNItemDestSetController : public TDestSetController {
    LVX_CLASS(TNItemDestSetController)
public:
    explicit TNItemDestSetController(const QString& itemType);
    ~TNItemDestSetController() override;

    TNItemDestSetOptions* NItemDestSetOptions = nullptr;
    const std::unique_ptr<TDestSetContainController> ContainController;
    const std::unique_ptr<TDestController> DestController;

    void SetModel(TDataConvertModel* model) override;
    // The package must be a TNItemDestSetUIPackage.
    void InitUIForSubControllers() override;
    void SourceSetChanged(QObject* sender) override;
    void ShowDestData(QObject* sender) override;
};
