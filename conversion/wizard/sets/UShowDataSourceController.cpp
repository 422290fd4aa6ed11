/*
 * Puts a sample grid beside a source item's normal controller. The origin controller does the
 * editing, and the grid mapper reads the same source options. Loading a session or changing the
 * origin refills the grid, provided the page has one.
 */
#include "conversion/wizard/sets/UShowDataSourceController.h"

#include "conversion/session/USourceOptions.h"
#include "conversion/wizard/mvc/UConvertPartFactory.h"
#include "conversion/wizard/sets/UShowDataSourceUIPackage.h"
#include "conversion/wizard/sets/USourceDataGridMapper.h"
#include "core/rtti/URttiUtil.h"

#include <QTableWidget>

TShowDataSourceController::TShowDataSourceController(const QString& originType, IConvertPartFactory& factory)
    : OriginType(originType), OriginController(factory.NewSourceController(originType)),
      GridMapper(std::make_unique<TSourceDataGridMapper>())
{
    SubControllers.push_back(OriginController.get());
    // Routes the origin's changes through OriginChanged, so the grid is refreshed before the
    // change travels on.
    OriginController->OnChange = [this](QObject* sender) { OriginChanged(sender); };
}

TShowDataSourceController::~TShowDataSourceController() = default;

void TShowDataSourceController::SetModel(TDataConvertModel* model)
{
    TSourceController::SetModel(model);
    OriginController->SetModel(model);
    // The mapper needs the concrete source options, so a model of another class fails here.
    GridMapper->SourceOptions = TRttiUtil::CheckedCast<TSourceOptions>(model);
}

void TShowDataSourceController::InitUIForSubControllers()
{
    auto* package = TRttiUtil::CheckedCast<TShowDataSourceUIPackage>(UIPackage);
    OriginController->SetUIPackage(package->OriginPackage.get());
    // On a page without the grid, the mapper's Grid stays unset and the later refills are skipped.
    if (package->grdData)
        GridMapper->Grid = package->grdData;
}

void TShowDataSourceController::SetSetType(const QString& setType)
{
    TSourceController::SetSetType(setType);
    // Both controllers keep a SetType, so both must be updated together.
    OriginController->SetSetType(setType);
}

void TShowDataSourceController::SetSourceName(const QString& name)
{
    // The origin alone selects the item; this class keeps no name.
    OriginController->SetSourceName(name);
}

void TShowDataSourceController::DoLoadSessionOptions()
{
    if (GridMapper->Grid)
        GridMapper->Fill();
}

void TShowDataSourceController::OriginChanged(QObject* sender)
{
    if (GridMapper->Grid)
        GridMapper->Fill();
    // Comes after the refill, so whoever handles the change finds the grid already up to date.
    ViewChanged(sender);
}
