#pragma once

#include "conversion/wizard/mvc/UDataConvertController.h"

#include <memory>

class TNItemSourceSetOptions;
class TSourceController;
class TSourceSetOptions;

// The controller of a source set; its item and choice controllers come
// from the session object factory for the item type and report their
// changes through this controller's ViewChanged.
class TSourceSetController : public TDataConvertController {
    LVX_CLASS(TSourceSetController)
public:
    explicit TSourceSetController(const QString& itemType) : ItemType(itemType) {}

    const QString ItemType;
    // The model as its class.
    TSourceSetOptions* SourceSetOptions = nullptr;
    // The item's controller, none when the set has no item controller; not
    // owned here (the subclass that makes it owns it).
    TSourceController* SourceController = nullptr;

    // Raises the cast error for a model that is not a source set.
    void SetModel(TDataConvertModel* model) override;
    void SetSourceName(const QString& name);
};

// One source item: its controller is the only child and takes this
// controller's package.
class T1ItemSourceSetController : public TSourceSetController {
    LVX_CLASS(T1ItemSourceSetController)
public:
    explicit T1ItemSourceSetController(const QString& itemType);
    ~T1ItemSourceSetController() override;

    void SetModel(TDataConvertModel* model) override;
    void InitUIForSubControllers() override;

private:
    std::unique_ptr<TSourceController> m_sourceController;
};

// Items chosen from a container: the choice controller, and for file items
// also the source item's controller, which follows the first chosen item.
class TNItemSourceSetController : public TSourceSetController {
    LVX_CLASS(TNItemSourceSetController)
public:
    TNItemSourceSetController(const QString& itemType, const QString& setType);
    ~TNItemSourceSetController() override;

    const QString SetType;
    TNItemSourceSetOptions* NItemSourceSetOptions = nullptr;
    const std::unique_ptr<TDataConvertController> ChoiceController;

    void SetModel(TDataConvertModel* model) override;
    // The package must be a TNItemSourceSetUIPackage.
    void InitUIForSubControllers() override;
    // File items: the source item becomes the first chosen item.
    void ChoiceChanged(QObject* sender);

private:
    std::unique_ptr<TSourceController> m_sourceController;
};
