/*
 * Drives the source and target pages for a set of tables through their controllers, with plain Qt
 * widgets standing in for the wizard's forms. The fixture builds options, a UI package and a
 * controller for each side, and the packages are initialised from the forms. Tests then change
 * options and call LoadSessionOptions to see the widgets follow, or use the widgets and call
 * SaveSessionOptions to see the options follow. Messages and change notifications are collected in
 * the fixture.
 */
#include "app/dest/UTableDestOptions.h"
#include "app/schemaset/USchemaChoiceController.h"
#include "app/schemaset/USchemaChoiceOptions.h"
#include "app/schemaset/USchemaChoiceUIPackage.h"
#include "app/schemaset/USchemaContainController.h"
#include "app/schemaset/USchemaContainOptions.h"
#include "app/schemaset/USchemaContainUIPackage.h"
#include "app/schemaset/USchemaSetViews.h"
#include "app/source/UTableSourceOptions.h"

#include "DestTestKit.h"
#include "TestDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace app_test;

namespace {

// The pages of a set of tables: the source schema with its item grid, and
// the target schema with the load type's radio group (two forms, as the
// wizard has them: both name a grid "grdTableList").
class TSetPage : public QWidget {
public:
    // The widgets held as members already exist here, since their initialisers run before this
    // body. It gives each one a parent and an object name; labels and combo boxes have no member
    // and can be reached only through the form.
    TSetPage()
    {
        setObjectName(QStringLiteral("SetDlg"));
        for (auto [w, name] :
             std::initializer_list<std::pair<QWidget*, const char*>>{{new QLabel, "lblSourceSchema"},
                                                                     {new QComboBox, "cbbSourceSchema"},
                                                                     {new QCheckBox, "chkShowViews"},
                                                                     {Grid, "grdTableList"},
                                                                     {SelectAll, "btnSelectAll"},
                                                                     {SelectNone, "btnSelectNone"}}) {
            w->setParent(this);
            w->setObjectName(QString::fromLatin1(name));
        }
        for (auto [w, name] : std::initializer_list<std::pair<QWidget*, const char*>>{
                 {new QLabel, "lblDestSchema"}, {new QComboBox, "cbbDestSchema"}, {Group, "rgConvertType"}}) {
            // These controls hang under Target and not under the page, which keeps the two forms
            // apart.
            w->setParent(&Target);
            w->setObjectName(QString::fromLatin1(name));
        }
        // Adding the buttons to the group's layout makes them children of the group, which is
        // where Radio() looks for them.
        auto* layout = new QVBoxLayout(Group);
        for (const char* text : {"&Replace", "Append", "Struct Only"})
            layout->addWidget(new QRadioButton(QString::fromLatin1(text)));
        // Shown last, because child widgets added to a parent that is already visible stay hidden
        // until shown themselves.
        show();
        Target.show();
    }
    // Column 0 carries the check mark and column 1 the table name, so each row needs an item in
    // both. Names come back in row order.
    QStringList Checked() const
    {
        QStringList names;
        for (int row = 0; row < Grid->rowCount(); ++row) {
            if (Grid->item(row, 0)->checkState() == Qt::Checked)
                names << Grid->item(row, 1)->text();
        }
        return names;
    }
    // The index follows the order of creation: 0 is Replace, 1 Append, 2 Struct Only.
    QRadioButton* Radio(int i) const { return Group->findChildren<QRadioButton*>()[i]; }

    QWidget Target;
    QTableWidget* Grid = new QTableWidget;
    QPushButton* SelectAll = new QPushButton;
    QPushButton* SelectNone = new QPushButton;
    QGroupBox* Group = new QGroupBox;
};

class SchemaSetPagesDbGuiTest : public TableCopyDbTest {
protected:
    // Builds both sides in the same order: the package is initialised from its form before the
    // controller receives it, and the controller gets its model before its package. Tables a test
    // expects in the grid must be created before this call.
    void Bind(TSetPage& page)
    {
        choice = NewByName<TSchemaChoiceOptions>(QStringLiteral("TSchemaChoiceOptions"));
        choicePackage = NewByName<TSchemaChoiceUIPackage>(QStringLiteral("TSchemaChoiceUIPackage"));
        choicePackage->InitByForm(&page);
        choiceController = NewByName<TSchemaChoiceController>(QStringLiteral("TSchemaChoiceController"));
        choiceController->SetModel(choice.get());
        choiceController->SetUIPackage(choicePackage.get());
        // Attached after the model and package are set, so the counter starts with what happens
        // after binding.
        choiceController->OnChange = [this](QObject*) { ++changes; };
        contain = NewByName<TSchemaContainOptions>(QStringLiteral("TSchemaContainOptions"));
        containPackage = NewByName<TSchemaContainUIPackage>(QStringLiteral("TSchemaContainUIPackage"));
        containPackage->InitByForm(&page.Target);
        containController = NewByName<TSchemaContainController>(QStringLiteral("TSchemaContainController"));
        containController->SetModel(contain.get());
        containController->SetUIPackage(containPackage.get());
    }

    TestDialogs dialogs;
    int changes = 0;
    // Members are destroyed in reverse order, so each controller goes before the package and
    // options it was given as raw pointers.
    std::unique_ptr<TSchemaChoiceOptions> choice;
    std::unique_ptr<TSchemaChoiceUIPackage> choicePackage;
    std::unique_ptr<TSchemaChoiceController> choiceController;
    std::unique_ptr<TSchemaContainOptions> contain;
    std::unique_ptr<TSchemaContainUIPackage> containPackage;
    std::unique_ptr<TSchemaContainController> containController;
};

TEST_F(SchemaSetPagesDbGuiTest, TheGridListsTheSchemasTablesAllCheckedAndKeepsTheChosenOnes)
{
    const QString a = CreateTable(QStringLiteral("set_a"), QStringLiteral("\"ID\" integer"));
    const QString b = CreateTable(QStringLiteral("set_b"), QStringLiteral("\"ID\" integer"));
    TSetPage page;
    Bind(page);
    EXPECT_EQ(page.Checked(), choice->SchemaOptions->Tables.Items());
    // The test looks for its own table by name and does not count rows, as the schema may hold
    // other tables too.
    EXPECT_TRUE(page.Checked().contains(a));

    page.SelectNone->click();
    EXPECT_TRUE(page.Checked().isEmpty());
    // With no row checked, validation fails and reports one message; checking all rows again is
    // enough to pass.
    EXPECT_FALSE(choiceController->Validate());
    EXPECT_EQ(dialogs.Messages, QStringList{"Please select items."});
    page.SelectAll->click();
    EXPECT_TRUE(choiceController->Validate());
    EXPECT_EQ(changes, 0); // neither button is a change

    // A session's choice checks its rows among the loaded schema's tables.
    choice->ItemsOptions->SelectedItems = TStringList{b, a};
    choiceController->LoadSessionOptions();
    QStringList checked = page.Checked();
    // The choice was given as b, a and the grid has its own order, so the names are sorted before
    // comparing.
    checked.sort();
    EXPECT_EQ(checked, (QStringList{a, b}));
    // Saving replaces the b, a order with the order of the checked rows.
    choiceController->SaveSessionOptions();
    EXPECT_EQ(choice->GetItems().Items(), page.Checked()); // in the grid's order
}

TEST_F(SchemaSetPagesDbGuiTest, TheLoadTypeIsTheChosenRadioButton)
{
    TSetPage page;
    Bind(page);
    // Each name makes a round trip through the radio buttons. The lower-case "append" must still
    // find its button, and the saved text may take the button's spelling, hence the comparison in
    // lower case. Replace comes last because the check after the loop expects its button.
    for (const char* loadType : {"Struct Only", "append", "Replace"}) {
        contain->BatchOptions->LoadType = QString::fromLatin1(loadType);
        containController->LoadSessionOptions();
        containController->SaveSessionOptions();
        EXPECT_EQ(contain->BatchOptions->LoadType.toLower(), QString::fromLatin1(loadType).toLower());
    }
    // The caption is "&Replace", so the match has to ignore the mnemonic sign.
    EXPECT_TRUE(page.Radio(0)->isChecked());
    contain->BatchOptions->LoadType = QStringLiteral("Upsert"); // no such button: none chosen
    // Replace was still checked from the loop, so loading an unknown type has to clear it;
    // otherwise saving would write Replace back.
    containController->LoadSessionOptions();
    containController->SaveSessionOptions();
    EXPECT_EQ(contain->BatchOptions->LoadType, QString());
}

} // namespace
