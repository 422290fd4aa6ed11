#pragma once

#include "core/rtti/UObject.h"

#include <memory>
#include <vector>

class QObject;
class TConvertMiscController;
class TConvertRowsSelectController;
class TConvertSession;
class TConvertSessionExecuteController;
class TConvertSessionFormMapper;
class TConvertSessionSaveLoadAgent;
class TConvertUIPackage;
class TDataConvertController;
class TDestSetController;
class TFieldMapController;
class TItemMapController;
class TPreviewController;
class TSourceSetController;

// The controllers of one wizard: made for the session's convert type in a
// fixed order (source set, destination set, item map, rows selection,
// execute, miscellaneous, then a variant's own), registered with the form
// mapper in that order, bound to their models and then to their packages,
// and wired so that a changed source set reaches the destination set and
// the item map. The wizard runs, stops, views, saves and loads through it.
//
// Two phases, so a variant's controllers and bindings take part:
//
//     auto configuration = TConvertSessionViewConfiguration::New<TXTo1ConvertSessionViewConfiguration>(session, package);
class TConvertSessionViewConfiguration : public TObject {
    LVX_CLASS(TConvertSessionViewConfiguration)
public:
    // Neither is owned; both outlive the configuration. The save-load agent
    // saves through the application's session manager.
    TConvertSessionViewConfiguration(TConvertSession& session, TConvertUIPackage& uiPackage);
    // Frees the form mapper, the agent, then the controllers.
    ~TConvertSessionViewConfiguration() override;
    TConvertSessionViewConfiguration(const TConvertSessionViewConfiguration&) = delete;
    TConvertSessionViewConfiguration& operator=(const TConvertSessionViewConfiguration&) = delete;

    template <class T>
    static std::unique_ptr<T> New(TConvertSession& session, TConvertUIPackage& uiPackage)
    {
        auto configuration = std::make_unique<T>(session, uiPackage);
        configuration->Initialize();
        return configuration;
    }
    // The second phase: controllers, form mapper, models, packages.
    void Initialize();

    // Not owned here: Controllers owns every controller.
    TSourceSetController* SourceSetController = nullptr;
    TDestSetController* DestSetController = nullptr;
    TItemMapController* ItemMapController = nullptr;
    std::unique_ptr<TConvertSessionFormMapper> FormMapper;
    TConvertSession& Session;
    TConvertUIPackage& UIPackage;
    std::unique_ptr<TConvertSessionSaveLoadAgent> SaveLoadAgent;
    TConvertRowsSelectController* RowsSelectController = nullptr;
    TConvertSessionExecuteController* ExecuteController = nullptr;
    TConvertMiscController* MiscController = nullptr;
    // Every controller, in creation order.
    std::vector<std::unique_ptr<TDataConvertController>> Controllers;

    // Every view into its model.
    void SaveViews();
    bool Run();
    void Stop();
    // The destination's data after a run.
    void View();
    // May the wizard close: a changed session is offered for saving.
    bool SaveOnClose();
    bool SaveSessionAs();
    // The file into the session's models, then the models into the views.
    void LoadSession(const QString& fileName);

protected:
    // A variant's controllers after the six of the base; none in the base.
    virtual void CreateExtraControllers() {}
    virtual void SourceSetChanged(QObject* sender);
    virtual void DestSetChanged(QObject* sender);
    virtual void BindModels();
    virtual void BindUIPackages();

    // Keeps the controller in Controllers and returns it.
    template <class T>
    T* AddController(std::unique_ptr<T> controller)
    {
        T* added = controller.get();
        Controllers.push_back(std::move(controller));
        return added;
    }
};

// One destination item (1-to-1 and N-to-1): the field map, whose changes
// refresh the preview and whose row selection picks the preview's column,
// and the preview.
class TXTo1ConvertSessionViewConfiguration : public TConvertSessionViewConfiguration {
    LVX_CLASS(TXTo1ConvertSessionViewConfiguration)
public:
    using TConvertSessionViewConfiguration::TConvertSessionViewConfiguration;

    TFieldMapController* FieldMapController = nullptr;
    TPreviewController* PreviewController = nullptr;

protected:
    void CreateExtraControllers() override;
    void SourceSetChanged(QObject* sender) override;
    void DestSetChanged(QObject* sender) override;
    void BindModels() override;
    // The package must be a TXTo1UIPackage.
    void BindUIPackages() override;
};
