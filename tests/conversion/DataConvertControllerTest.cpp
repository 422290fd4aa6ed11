/*
 * Checks the order in which a tree of controllers loads, saves, validates, notifies and takes its
 * UI package. The recording controllers and the scripted view append each step to one string list
 * they share, so a whole walk over the tree compares as a single sequence. The list only grows, so
 * a test clears it before comparing a further walk. Failures are checked both in the text the
 * caller gets and in the error lines captured from the log.
 */
#include "conversion/wizard/mvc/UDataConvertController.h"
#include "conversion/wizard/mvc/UPartUIPackage.h"
#include "core/protocols/UDataConvertModel.h"
#include "platform/Exception.h"

#include "ConvertTestKit.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

using namespace convert_test;

namespace {

class TCountingModel : public TDataConvertModel {
    LVX_CLASS(TCountingModel)
public:
    int AfterLoads = 0;
    void SaveToFile(const QString&, const QString&) override {}
    void LoadFromFile(const QString&, const QString&) override {}
    bool IsSame(const TDataConvertModel&) const override { return true; }
    void AfterLoad() override { ++AfterLoads; }
};

class TScriptedView : public TDataConvertView {
    LVX_CLASS(TScriptedView)
public:
    TScriptedView(QStringList& calls, bool valid) : m_calls(calls), m_valid(valid) {}
    bool Validate() override
    {
        m_calls << QStringLiteral("view");
        return m_valid;
    }

private:
    QStringList& m_calls;
    bool m_valid;
};

// Records each step under its name; a step named in Failing raises.
class TRecordingController : public TDataConvertController {
    LVX_CLASS(TRecordingController)
public:
    TRecordingController(const QString& name, QStringList& calls) : Name(name), m_calls(calls) {}

    const QString Name;
    QString FailLoad;
    bool Valid = true;

    void DoLoadSessionOptions() override
    {
        // Recorded before the throw, so a controller that fails still shows up in the list as
        // reached.
        m_calls << QStringLiteral("load ") + Name;
        if (!FailLoad.isEmpty())
            throw Exception(FailLoad);
    }
    void DoSaveSessionOptions() override { m_calls << QStringLiteral("save ") + Name; }
    bool DoValidate() override
    {
        m_calls << QStringLiteral("validate ") + Name;
        return Valid;
    }
    // SetUIPackage has already stored the package in UIPackage when this runs. Calling
    // SetUIPackage on each child repeats the step one level down, so a1 gets the package from root
    // by way of a.
    void InitUIForSubControllers() override
    {
        for (TDataConvertController* child : SubControllers)
            child->SetUIPackage(UIPackage);
    }
    // m_children owns the child, while SubControllers holds the bare pointer the base class walks.
    // Each child is its own heap object, so the returned reference stays valid when the vector
    // grows.
    TRecordingController& Add(const QString& name)
    {
        m_children.push_back(std::make_unique<TRecordingController>(name, m_calls));
        SubControllers.push_back(m_children.back().get());
        return *m_children.back();
    }

private:
    QStringList& m_calls;
    std::vector<std::unique_ptr<TRecordingController>> m_children;
};

// root -> a (-> a1), b
class ControllerTreeTest : public ::testing::Test {
protected:
    ControllerTreeTest() : root(QStringLiteral("root"), calls), a(root.Add("a")), a1(a.Add("a1")), b(root.Add("b")) {}

    // Members are built in this order: the list before the controllers that refer to it, root
    // before its children. As a is added before b, it comes first in each walk.
    QStringList calls;
    TRecordingController root;
    TRecordingController& a;
    TRecordingController& a1;
    TRecordingController& b;
};

TEST_F(ControllerTreeTest, LoadingRunsParentsFirstAndSavingChildrenFirst)
{
    root.LoadSessionOptions();
    EXPECT_EQ(calls, (QStringList{"load root", "load a", "load a1", "load b"}));
    calls.clear();
    root.SaveSessionOptions();
    EXPECT_EQ(calls, (QStringList{"save a1", "save a", "save b", "save root"}));
}

TEST_F(ControllerTreeTest, AFailureDeepDownIsLoggedOnceForEachLevelAndReachesTheCallerAsCanNotLoad)
{
    a1.FailLoad = QStringLiteral("no such table");
    TLogCapture log;
    EXPECT_EQ(ErrorOf([&] { root.LoadSessionOptions(); }), QStringLiteral("Can not load session"));
    // Each level logs the text it caught and throws the general one in its place: a1 logs the
    // cause, then a and root each log what the level below threw.
    EXPECT_EQ(log.Texts(QStringLiteral("error")),
              (QStringList{"Class: TRecordingController.LoadSessionOptions, no such table",
                           "Class: TRecordingController.LoadSessionOptions, Can not load session",
                           "Class: TRecordingController.LoadSessionOptions, Can not load session"}));
    // Nothing is rolled back and nothing after the failure runs.
    EXPECT_EQ(calls, (QStringList{"load root", "load a", "load a1"}));
    // The first failure's own words still travel with it, for the user.
    try {
        // FailLoad is still set, so the second load fails the same way. The exception itself is
        // caught here because ErrorOf gives back only its text.
        root.LoadSessionOptions();
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_EQ(FailureCause(e), QStringLiteral("no such table"));
    }
}

class TFailingSaveController : public TDataConvertController {
    LVX_CLASS(TFailingSaveController)
public:
    void DoSaveSessionOptions() override { throw Exception(QStringLiteral("disk full")); }
};

TEST(ControllerTest, ASaveFailureBecomesCanNotSave)
{
    TFailingSaveController controller;
    TLogCapture log;
    EXPECT_EQ(ErrorOf([&] { controller.SaveSessionOptions(); }), QStringLiteral("Can not save session"));
    EXPECT_EQ(log.Texts(QStringLiteral("error")),
              QStringList{"Class: TFailingSaveController.SaveSessionOptions, disk full"});
}

TEST_F(ControllerTreeTest, ValidateAsksTheViewFirstAndStopsAtTheFirstFailingChild)
{
    // Only a has a view, so root goes straight to its own check. The failure in a1 ends the walk
    // before b is asked.
    a.View = std::make_unique<TScriptedView>(calls, true);
    a1.Valid = false;
    EXPECT_FALSE(root.Validate());
    EXPECT_EQ(calls, (QStringList{"validate root", "view", "validate a", "validate a1"}));

    // A failing view stops before the controller's own check.
    calls.clear();
    a.View = std::make_unique<TScriptedView>(calls, false);
    EXPECT_FALSE(root.Validate());
    EXPECT_EQ(calls, (QStringList{"validate root", "view"}));

    calls.clear();
    a.View.reset();
    a1.Valid = true;
    EXPECT_TRUE(root.Validate());
    EXPECT_EQ(calls, (QStringList{"validate root", "validate a", "validate a1", "validate b"}));
}

TEST_F(ControllerTreeTest, AViewChangeSavesOnlyItsOwnControllerThenNotifies)
{
    TCountingModel model;
    a.SetModel(&model);
    QList<QObject*> senders;
    a.OnChange = [&](QObject* sender) { senders << sender; };
    QObject control;
    // ViewChanged saves a alone: neither its child a1 nor its parent root appears, unlike
    // SaveSessionOptions, which takes the children along.
    a.ViewChanged(&control);
    EXPECT_EQ(calls, QStringList{"save a"});
    EXPECT_EQ(model.AfterLoads, 1);
    EXPECT_EQ(senders, QList<QObject*>{&control});
}

TEST(ControllerTest, NotifyChangeWithoutListenerRunsNoAfterLoad)
{
    TCountingModel model;
    TDataConvertController controller;
    controller.SetModel(&model);
    // With OnChange unset, the model hears nothing either: AfterLoad depends on there being a
    // listener.
    controller.NotifyChange(nullptr);
    EXPECT_EQ(model.AfterLoads, 0);

    int notified = 0;
    controller.OnChange = [&](QObject*) { ++notified; };
    controller.SaveSessionOptionsAndNotify();
    EXPECT_EQ(model.AfterLoads, 1);
    EXPECT_EQ(notified, 1);
}

// Has a child but no way of handing it a package.
class TForgetfulController : public TDataConvertController {
    LVX_CLASS(TForgetfulController)
public:
    TForgetfulController() { SubControllers.push_back(&m_child); }
    TDataConvertController m_child;
};

TEST_F(ControllerTreeTest, PackagesReachEveryChildAndAControllerThatCannotPassThemOnFails)
{
    TPartUIPackage package;
    root.SetUIPackage(&package);
    EXPECT_EQ(a1.UIPackage, &package);
    EXPECT_EQ(b.UIPackage, &package);

    TForgetfulController forgetful;
    // The inherited InitUIForSubControllers raises when there are children, naming the class that
    // has to override it.
    EXPECT_EQ(ErrorOf([&] { forgetful.SetUIPackage(&package); }),
              QStringLiteral("Should inherited InitUIForSubControllers for TForgetfulController"));
}

// A controller that makes its view when it gets its package.
class TViewController : public TRecordingController {
    LVX_CLASS(TViewController)
public:
    using TRecordingController::TRecordingController;
    // SetUIPackage calls this and also connects the new view to the controller, so no wiring is
    // needed here.
    void InitUI(TPartUIPackage*) override { View = std::make_unique<TDataConvertView>(); }
};

TEST(ControllerTest, SetUIPackageMakesTheViewListenBeforeChildrenGetTheirPackages)
{
    QStringList calls;
    TViewController controller(QStringLiteral("c"), calls);
    TPartUIPackage package;
    controller.SetUIPackage(&package);
    ASSERT_TRUE(controller.View);
    int notified = 0;
    controller.OnChange = [&](QObject*) { ++notified; };
    // OnChange was set after the view was connected and is still called, so the listener is looked
    // up when the change happens. The change also goes through without a model.
    controller.View->DoChange(nullptr);
    EXPECT_EQ(calls, QStringList{"save c"});
    EXPECT_EQ(notified, 1);
}

} // namespace
