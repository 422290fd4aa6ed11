#pragma once

#include "conversion/wizard/sets/USourceController.h"

#include <memory>

class IConvertPartFactory;
class TSourceDataGridMapper;

// A source item's controller that also shows the item's samples: the
// origin controller of the item type edits the source, and every change
// of it refills the grid before it is passed on.
class TShowDataSourceController : public TSourceController {
    LVX_CLASS(TShowDataSourceController)
public:
    // The origin controller comes from the factory that makes this one.
    TShowDataSourceController(const QString& originType, IConvertPartFactory& factory);
    ~TShowDataSourceController() override;

    const QString OriginType;
    const std::unique_ptr<TSourceController> OriginController;
    const std::unique_ptr<TSourceDataGridMapper> GridMapper;

    // The origin controller and the grid get the same source options.
    void SetModel(TDataConvertModel* model) override;
    // The package must be a TShowDataSourceUIPackage.
    void InitUIForSubControllers() override;
    void SetSetType(const QString& setType) override;
    void SetSourceName(const QString& name) override;
    // A loaded session shows its item's samples too, not only a picked one.
    void DoLoadSessionOptions() override;

private:
    void OriginChanged(QObject* sender);
};
