/*
 * Tests the wizard's item-map grid at two levels. The fixture cases build a column view straight
 * on a package that was initialised from a small page, then read the result back through the Qt
 * model and the view. The last case puts a whole controller between an options model and the same
 * kind of page, and follows the rows from source set to grid to saved entries and back. In both,
 * InitByForm has to run before a view or controller uses the package. Calls() is a shared record
 * of what the test classes were asked to do, so a test that compares it clears it after its own
 * set-up.
 */
#include "conversion/session/UItemMapOptions.h"
#include "conversion/session/USourceSetOptions.h"
#include "conversion/wizard/maps/UItemMapController.h"

#include "WizardTestKit.h"

#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace wizard_test;

namespace {

// The "Map Items" page's controls.
class TMapPage : public QWidget {
public:
    // InitByForm is handed only the page, so these object names are what distinguishes the two
    // buttons from each other.
    TMapPage()
    {
        setObjectName(QStringLiteral("ItemMapDlg"));
        Grid->setObjectName(QStringLiteral("grdTables"));
        SelectAll->setObjectName(QStringLiteral("btnSelectAll"));
        SelectNone->setObjectName(QStringLiteral("btnSelectNone"));
    }
    // The initialisers run before the constructor body, so the pointers are valid when the names
    // are set. The page is the parent and deletes the controls.
    QTableView* Grid = new QTableView(this);
    QPushButton* SelectAll = new QPushButton(this);
    QPushButton* SelectNone = new QPushButton(this);
};

// Members are destroyed in reverse order, so the view goes before the package it was built from,
// and the package before its page.
class ItemMapGridTest : public ::testing::Test {
protected:
    ItemMapGridTest()
    {
        package.InitByForm(&page);
        view = NewItemMapColumnView<TTestSourceColumnView>(package);
    }

    QStringList Checked() const { return view->GetCheckedItems().Items(); }

    TWizardKit kit;
    TMapPage page;
    TItemMapUIPackage package;
    std::unique_ptr<TTestSourceColumnView> view;
    TestDialogs dialogs;
};

TEST_F(ItemMapGridTest, TheGridHasTheMapColumnsAndTheViewItsColumnSetUp)
{
    QAbstractItemModel* model = page.Grid->model();
    // An assertion, because the loop below reads exactly six headers.
    ASSERT_EQ(model->columnCount(), 6);
    QStringList headers;
    for (int c = 0; c < 6; ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Include", "Source Item", "Destination Item", "Fields", "Result", "Rows"}));
    EXPECT_TRUE(page.Grid->isColumnHidden(4));
    EXPECT_TRUE(page.Grid->isColumnHidden(5));
    EXPECT_EQ(page.Grid->columnWidth(1), 135);
    // The whole record is compared, so a second SetUpColumns or another recorded call during
    // construction would fail too.
    EXPECT_EQ(Calls(), QStringList{"TTestSourceColumnView.SetUpColumns"});
}

TEST_F(ItemMapGridTest, CheckedItemsFillAnEmptyGridAndOnlyCheckAFilledOne)
{
    // With no rows yet, the checked names themselves become the rows.
    view->SetCheckedItems({"ORDERS", "ITEMS"});
    EXPECT_EQ(page.Grid->model()->rowCount(), 2);
    EXPECT_EQ(Checked(), (QStringList{"ORDERS", "ITEMS"}));

    view->SetItems({"ORDERS", "ITEMS", "PRICES"});
    view->SetCheckedItems({"prices", "GONE"}); // without regard to case; no row added
    EXPECT_EQ(page.Grid->model()->rowCount(), 3);
    // The name comes back in the row's spelling, not in the one that was asked for.
    EXPECT_EQ(Checked(), QStringList{"PRICES"});

    QTest::mouseClick(page.SelectAll, Qt::LeftButton);
    EXPECT_EQ(Checked().size(), 3);
    QTest::mouseClick(page.SelectNone, Qt::LeftButton);
    EXPECT_TRUE(Checked().isEmpty());
    // With nothing checked, Validate refuses and shows one message.
    EXPECT_FALSE(view->Validate());
    EXPECT_EQ(dialogs.Messages, QStringList{"please select items"});

    view->HideSelection();
    EXPECT_TRUE(page.Grid->isColumnHidden(0));
    // The page is never shown, so isVisible would be false in either case. For a child of such a
    // page, isHidden turns true only through an explicit hide.
    EXPECT_TRUE(page.SelectAll->isHidden());
}

// "T_A" and "t_a" are two tables: a stored item checks the row of exactly its
// name, and only a name no row has exactly checks one equal without regard
// to case.
TEST_F(ItemMapGridTest, AStoredItemChecksTheRowOfItsExactNameBesideOneDifferingOnlyInCase)
{
    view->SetItems({"T_A", "t_a", "ORDERS"});
    view->SetCheckedItems({"t_a", "orders"});
    // "t_a" takes the second row and leaves "T_A" alone; "orders" has no exact row and falls back
    // to ORDERS.
    EXPECT_EQ(Checked(), (QStringList{"t_a", "ORDERS"}));
    // A new call replaces the earlier checks, so "t_a" and ORDERS go off.
    view->SetCheckedItems({"T_A"});
    EXPECT_EQ(Checked(), QStringList{"T_A"});
}
TEST_F(ItemMapGridTest, AHiddenColumnGivesHalfItsWidthToTwoOthersRoundedToEven)
{
    struct TCase {
        bool HideDest;
        int Hidden;
        // The expected widths are old width plus half: 135 + 68 = 203 and 60 + 68 = 128 when
        // Destination is hidden, 135 + 30 = 165 and 58 + 30 = 88 when Fields is.
        int Grown1, Width1, Grown2, Width2;
    };
    // Destination 135: 67.5 gives 68; Fields 60: 30 each (Result keeps its width while hidden).
    for (const TCase& c : {TCase{true, 2, 1, 203, 3, 128}, TCase{false, 3, 1, 165, 4, 88}}) {
        // These locals shadow the fixture's members, so each case starts from the original widths.
        TMapPage page;
        TItemMapUIPackage package;
        package.InitByForm(&page);
        TTestDestColumnView dest(package);
        c.HideDest ? dest.HideDestItemColumn() : dest.HideFieldsColumn();
        EXPECT_TRUE(page.Grid->isColumnHidden(c.Hidden));
        EXPECT_EQ(page.Grid->columnWidth(c.Grown1), c.Width1);
        // Qt reports width 0 for a hidden column, so Result must be shown before its width can be
        // read.
        page.Grid->setColumnHidden(c.Grown2, false);
        EXPECT_EQ(page.Grid->columnWidth(c.Grown2), c.Width2);
    }
}

TEST(NToNItemMapControllerTest, TheMapPageFollowsTheSourceSetAndSavesItsCheckedRows)
{
    TWizardKit kit;
    auto type = kit.Type("TableSetToTableSet");
    TNItemSourceSetOptions sourceSet(QStringLiteral("Table"), QStringLiteral("SetTypeNToN"));
    TRttiUtil::CheckedCast<TTestChoiceOptions>(sourceSet.ChoiceOptions.get())->Chosen = {"ORDERS", "ITEMS"};
    TNToNItemMapOptions map(*type);
    // The map works on this very source set, which is declared first and so outlives it.
    map.SetSourceSet(&sourceSet);
    TMapPage page;
    TItemMapUIPackage package;
    package.InitByForm(&page);

    TNToNItemMapController controller(*type);
    controller.SetModel(&map);
    controller.SetUIPackage(&package);
    const TItemMapColumnConfig& config = *package.ColumnConfig;
    EXPECT_EQ(
        (std::vector<int>{config.SourceItemColumn, config.ResultColumn, config.RowsColumn, config.DestItemColumn}),
        (std::vector<int>{1, 4, 5, 2}));

    // Drops what the set-up recorded, leaving only the calls of SourceSetChanged to compare.
    Calls().clear();
    controller.SourceSetChanged(nullptr);
    EXPECT_EQ(Calls(), (QStringList{"dest column SourceSetChanged", "fields column SourceSetChanged"}));
    EXPECT_EQ(page.Grid->model()->rowCount(), 2);

    // Unchecking a row and saving drops its entry; the destination column fills in the names.
    auto* model = qobject_cast<QStandardItemModel*>(page.Grid->model());
    // Row 0 is ORDERS, the first chosen table, and column 0 holds the check box.
    model->item(0, 0)->setCheckState(Qt::Unchecked);
    controller.SaveSessionOptions();
    EXPECT_EQ(map.Items, (TItemMapItems{{true, "ITEMS", "To Be Created"}}));

    // Loading matches entries to rows by name: ORDERS is checked again, while ITEMS has no entry
    // and is unchecked but keeps its row.
    map.Items = {{true, "ORDERS", "X"}};
    controller.LoadSessionOptions();
    EXPECT_EQ(model->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(model->item(1, 0)->checkState(), Qt::Unchecked);

    // The controller accepts only its own kind of map; the error names both the expected and the
    // real class.
    EXPECT_EQ(ErrorOf([&] {
                  T1To1ItemMapOptions other;
                  controller.SetModel(&other);
              }),
              QStringLiteral("Cast Error: TDataConvertModel to TNToNItemMapOptions, Real type: T1To1ItemMapOptions"));
}

} // namespace
