/*
 * Sends key and mouse events to real Qt widgets and follows each change into the model. A package
 * finds the controls by object name, the view turns their events into DoChange, and the controller
 * then saves the controls into the model and calls its OnChange listener. The package must be
 * filled before the controller gets it, because the view reads its control pointers while being
 * built. The senders list and the count of saves tell a delivered event from a suppressed one.
 */
#include "conversion/wizard/mvc/UDataConvertController.h"
#include "conversion/wizard/mvc/UPartUIPackage.h"
#include "core/protocols/UDataConvertModel.h"
#include "platform/Exception.h"

#include "TestUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A page with a combo box, a line edit and a check box.
class TTestPage : public QWidget {
public:
    TTestPage()
    {
        setObjectName(QStringLiteral("page"));
        Table->setObjectName(QStringLiteral("cbbSourceTable"));
        Table->addItems({"ORDERS", "ITEMS", "PRICES"});
        Name->setObjectName(QStringLiteral("edtName"));
        Views->setObjectName(QStringLiteral("chkShowViews"));
        Table->setGeometry(0, 0, 120, 25);
        Name->setGeometry(0, 30, 120, 25);
        Views->setGeometry(0, 60, 120, 25);
        show();
    }
    QComboBox* Table = new QComboBox(this);
    QLineEdit* Name = new QLineEdit(this);
    QCheckBox* Views = new QCheckBox(this);
};

class TTestPackage : public TPartUIPackage {
    LVX_CLASS(TTestPackage)
public:
    QPointer<QComboBox> Table;
    QPointer<QLineEdit> Name;
    QPointer<QCheckBox> Views;
    QPointer<QPushButton> Refresh;

    void InitByForm(QWidget* form) override
    {
        Table = FindControl<QComboBox>(form, QStringLiteral("cbbSourceTable"));
        Name = FindControl<QLineEdit>(form, QStringLiteral("edtName"));
        Views = FindControl<QCheckBox>(form, QStringLiteral("chkShowViews"));
        Refresh = FindOptionalControl<QPushButton>(form, QStringLiteral("btnRefresh"));
    }
};

class TTestModel : public TDataConvertModel {
    LVX_CLASS(TTestModel)
public:
    QString Table, Name;
    bool ShowViews = false;
    void SaveToFile(const QString&, const QString&) override {}
    void LoadFromFile(const QString&, const QString&) override {}
    bool IsSame(const TDataConvertModel&) const override { return true; }
};

class TTestView : public TDataConvertView {
    LVX_CLASS(TTestView)
public:
    explicit TTestView(TTestPackage& package) : Package(package)
    {
        for (QObject* control : {(QObject*)package.Table.data(), (QObject*)package.Name.data()}) {
            // The handler captures this view, so it must not stay on the control after the view is
            // gone.
            SetControlEvent(control, QStringLiteral("OnChange"), [this](QObject* sender) { DoChange(sender); });
            RegisterControlEvent(control, QStringLiteral("OnChange"));
        }
        SetControlEvent(package.Views, QStringLiteral("OnClick"), [this](QObject* sender) { DoChange(sender); });
        RegisterControlEvent(package.Views, QStringLiteral("OnClick"));
    }
    TTestPackage& Package;
};

class TTestController : public TDataConvertController {
    LVX_CLASS(TTestController)
public:
    int Saves = 0;
    // These downcasts are unchecked: they hold because the fixture sets a TTestModel and InitUI
    // makes a TTestView, both before the first load or save.
    TTestModel& Typed() { return static_cast<TTestModel&>(*Model); }
    TTestView& TypedView() { return static_cast<TTestView&>(*View); }

    void InitUI(TPartUIPackage* package) override
    {
        View = std::make_unique<TTestView>(static_cast<TTestPackage&>(*package));
    }
    void DoSaveSessionOptions() override
    {
        // A save copies all three controls, whichever of them changed.
        ++Saves;
        TTestPackage& p = TypedView().Package;
        Typed().Table = p.Table->currentText();
        Typed().Name = p.Name->text();
        Typed().ShowViews = p.Views->isChecked();
    }
    void DoLoadSessionOptions() override
    {
        // Events stay off until this scope is left, by return or by exception. While the combo box
        // is not editable, setCurrentText keeps the selection when no item matches, so an empty
        // Table changes nothing.
        TSuspendedControlEvents quiet(*View);
        TTestPackage& p = TypedView().Package;
        p.Table->setCurrentText(Typed().Table);
        p.Name->setText(Typed().Name);
        p.Views->setChecked(Typed().ShowViews);
    }
};

class ViewEventsTest : public ::testing::Test {
protected:
    ViewEventsTest()
    {
        package.InitByForm(&page);
        controller.SetModel(&model);
        controller.SetUIPackage(&package);
        controller.OnChange = [this](QObject* sender) { senders << sender; };
    }
    void ActOnEveryControl()
    {
        // The selection has to move for an event to occur. At index 0 of 3, 0 + 1 is not 3 and
        // Down leads to 1; at index 2, 2 + 1 is 3 and Up leads to 1, where Down would change
        // nothing.
        const bool atLast = page.Table->currentIndex() + 1 == page.Table->count();
        QTest::keyClick(page.Table, atLast ? Qt::Key_Up : Qt::Key_Down);
        QTest::keyClick(page.Name, Qt::Key_X);
        // The check box has no text, so the click is aimed near its left edge, where the box
        // itself is drawn.
        QTest::mouseClick(page.Views, Qt::LeftButton, {}, QPoint(6, page.Views->height() / 2));
    }

    // The controller is declared after the page, package and model, so it is destroyed before the
    // objects it refers to.
    TTestPage page;
    TTestPackage package;
    TTestModel model;
    TTestController controller;
    QList<QObject*> senders;
};

TEST_F(ViewEventsTest, EachUserActionReachesTheModelOnce)
{
    ActOnEveryControl();
    EXPECT_EQ(senders, (QList<QObject*>{page.Table, page.Name, page.Views}));
    EXPECT_EQ(controller.Saves, 3);
    EXPECT_EQ(model.Table, QStringLiteral("ITEMS"));
    EXPECT_EQ(model.Name, QStringLiteral("x"));
    EXPECT_TRUE(model.ShowViews);
}

TEST_F(ViewEventsTest, ProgrammaticWritesAndChangesWhileDisabledReachNothing)
{
    page.Table->setCurrentIndex(2);
    page.Name->setText(QStringLiteral("typed by code"));
    page.Views->setChecked(true);
    model.Table = QStringLiteral("PRICES");
    // Loading overwrites the widgets from the model: the name becomes empty and the check box
    // unchecked, while PRICES stays selected at index 2.
    controller.LoadSessionOptions();
    EXPECT_TRUE(senders.isEmpty());

    controller.View->DisableControlEvents();
    EXPECT_TRUE(controller.View->EventsDisabled);
    // The widgets do change here, the selection going from index 2 to 1, but no save follows, so
    // the model keeps PRICES.
    ActOnEveryControl();
    EXPECT_TRUE(senders.isEmpty());
    EXPECT_EQ(controller.Saves, 0);
    EXPECT_EQ(model.Table, QStringLiteral("PRICES"));

    controller.View->EnableControlEvents();
    EXPECT_FALSE(controller.View->EventsDisabled);
    ActOnEveryControl();
    EXPECT_EQ(senders.size(), 3);
}

TEST_F(ViewEventsTest, DisablingTwiceAndEnablingOnceBringsTheFirstHandlersBack)
{
    controller.View->DisableControlEvents();
    // Disabling is not counted. The second call must not take the switched-off state for the
    // handlers to bring back, or enabling would restore nothing.
    controller.View->DisableControlEvents();
    controller.View->EnableControlEvents();
    ActOnEveryControl();
    EXPECT_EQ(senders.size(), 3);
}

TEST_F(ViewEventsTest, AFailureWhileTheViewIsFilledLeavesItsEventsOn)
{
    EXPECT_EQ(ErrorOf([&] {
                  TSuspendedControlEvents quiet(*controller.View);
                  throw Exception(QStringLiteral("lost connection"));
              }),
              QStringLiteral("lost connection"));
    EXPECT_FALSE(controller.View->EventsDisabled);
    ActOnEveryControl();
    EXPECT_EQ(senders.size(), 3);
}

TEST_F(ViewEventsTest, AnEditableComboBoxReportsTypingAndRelaysEndWithTheirView)
{
    page.Table->setEditable(true);
    {
        // A second view on the same controls takes their handlers over: senders staying empty to
        // the end shows that the controller's view heard none of the typing.
        TTestView view(package);
        int changes = 0;
        view.OnChange = [&](QObject* sender) {
            EXPECT_EQ(sender, page.Table);
            ++changes;
        };
        // The key goes to the inner line edit, yet the sender reported is the combo box.
        QTest::keyClick(page.Table->lineEdit(), Qt::Key_Q);
        EXPECT_EQ(changes, 1);
    }
    // With both views gone no handler may run, as it would call into a destroyed view.
    controller.View.reset();
    ActOnEveryControl();
    EXPECT_TRUE(senders.isEmpty());
}

TEST_F(ViewEventsTest, AnEventNeverSuspendedCannotBeRestored)
{
    TDataConvertView view;
    // Nothing was suspended on this view, so the lookup finds no entry and its index is -1.
    EXPECT_EQ(ErrorOf([&] { view.RestoreControlEvent(page.Name, QStringLiteral("OnChange")); }),
              QStringLiteral("List index out of bounds (-1)"));
    EXPECT_EQ(ErrorOf([&] { view.SetControlEvent(page.Name, QStringLiteral("OnClick"), nullptr); }),
              QStringLiteral("Control edtName has no event OnClick"));
}

TEST(UIPackageTest, ControlsAreTakenByNameAndClass)
{
    TTestPage page;
    TTestPackage package;
    package.InitByForm(&page);
    EXPECT_EQ(package.Table, page.Table);
    EXPECT_EQ(package.Refresh, nullptr); // optional and absent

    auto* refresh = new QPushButton(&page);
    refresh->setObjectName(QStringLiteral("btnRefresh"));
    package.InitByForm(&page);
    EXPECT_EQ(package.Refresh, refresh);

    refresh->setObjectName(QStringLiteral("edtName"));
    delete page.Name;
    // Only the button carries the name now, so the search by name succeeds and the class check
    // fails. Once the button is deleted too, the name itself is missing and the message changes.
    EXPECT_EQ(ErrorOf([&] { package.InitByForm(&page); }), QStringLiteral("Invalid class typecast"));
    delete refresh;
    EXPECT_EQ(ErrorOf([&] { package.InitByForm(&page); }), QStringLiteral("Can not find 'edtName' in 'page'"));
}

} // namespace
