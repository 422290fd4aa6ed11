/*
 * Checks the source and destination sets of a conversion and the controllers that connect them to
 * the wizard. A one-item set wraps a single source, while a many-item set adds a choice of items
 * and points its source at one chosen item at a time; a many-item destination has a container that
 * cleans item names. Controllers hand the set's options and UI packages down to their parts and
 * pass changes on. Each test constructs a TWizardKit before its sets and controllers, and calls
 * recorded by the test controllers are read back through Calls().
 */
#include "conversion/session/UDestSetOptions.h"
#include "conversion/session/USourceSetOptions.h"
#include "conversion/wizard/sets/UDestSetController.h"
#include "conversion/wizard/sets/UNItemDestSetUIPackage.h"
#include "conversion/wizard/sets/UNItemSourceSetUIPackage.h"
#include "conversion/wizard/sets/USourceSetController.h"

#include "WizardTestKit.h"

#include <gtest/gtest.h>

using namespace wizard_test;

namespace {

// The reference points into options owned by the set, so it must not be used after the set is
// gone. The cast checks the real type instead of assuming it.
TTestSourceOptions& TestSource(TSourceSetOptions& set)
{
    return *TRttiUtil::CheckedCast<TTestSourceOptions>(set.SourceOptions.get());
}

TTestChoiceOptions& Choice(TNItemSourceSetOptions& set)
{
    return *TRttiUtil::CheckedCast<TTestChoiceOptions>(set.ChoiceOptions.get());
}

// Three tables of 2, 3 and 4 rows; ORDERS and PRICES chosen.
std::unique_ptr<TNItemSourceSetOptions> NewSourceSet(const QString& setType)
{
    auto set = std::make_unique<TNItemSourceSetOptions>(QStringLiteral("Table"), setType);
    TTestSourceOptions& source = TestSource(*set);
    source.AddTable(QStringLiteral("ITEMS"), {"ID", "NAME"}, NumberedRows(2, 2));
    source.AddTable(QStringLiteral("ORDERS"), {"ID", "NAME"}, NumberedRows(3, 2));
    source.AddTable(QStringLiteral("PRICES"), {"ID", "NAME"}, NumberedRows(4, 2));
    // ITEMS is left out so that positions in the choice differ from positions among the tables:
    // index 1 is PRICES here but ORDERS in the table list. The different row counts then reveal
    // which table was read.
    Choice(*set).Chosen = {"ORDERS", "PRICES"};
    return set;
}

// Both set types save the chosen items, but only SetTypeNTo1 writes Columns. Selecting another
// item keeps column "1" in that type and leaves the selection empty in SetTypeNToN, where the
// tables need not share a column choice.
TEST(SourceSetTest, ManyToOneSavesTheColumnChoiceAndManyToManyReadsEveryColumn)
{
    struct TCase {
        const char* SetType;
        bool SavesColumns;
        QStringList ColumnsAfterSelect;
    };
    for (const TCase& c : {TCase{"SetTypeNTo1", true, {"1"}}, TCase{"SetTypeNToN", false, {}}}) {
        SCOPED_TRACE(c.SetType);
        // The kit and folder are made anew for each case, so the second one cannot read the file
        // written by the first.
        TWizardKit kit;
        TestDir dir;
        const QString file = dir.File(QStringLiteral("job.ula"));
        auto set = NewSourceSet(QString::fromLatin1(c.SetType));
        EXPECT_EQ(set->SourceOptions->SetType, QString::fromLatin1(c.SetType));
        TestSource(*set).SelectColumn(1);
        set->SaveToFile(file, QStringLiteral("Load"));
        TIniFile ini(file);
        EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("SelectedItems"), QString()),
                  QStringLiteral("ORDERS,PRICES"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("Columns"), QString()).isEmpty(),
                  !c.SavesColumns);

        // The index counts within the choice, so 1 selects PRICES with its 4 rows, not ORDERS with
        // 3.
        set->SelectItem(1);
        EXPECT_EQ(set->SourceOptions->GetItemName(), QStringLiteral("PRICES"));
        EXPECT_EQ(TestSource(*set).SelectedColumns.Items(), c.ColumnsAfterSelect);
        EXPECT_EQ(TestSource(*set).SampleRows.size(), 4); // AfterLoad read the chosen table
        // Counts the two chosen items, not the three tables. The set's own name stays SRC
        // whichever item is selected.
        EXPECT_EQ(set->GetItemCount(), 2);
        EXPECT_EQ(set->GetItemName(), QStringLiteral("SRC"));
        EXPECT_EQ(set->IndexOfItem(QStringLiteral("PRICES")), 1);
        EXPECT_EQ(set->ToDestItemName(QStringLiteral("ORDERS")), QStringLiteral("ORDERS_COPY"));
    }
}

// The source must point at PRICES before its own AfterLoad reads sample rows. The 4 rows prove
// that order, since ITEMS would give 2 and ORDERS 3.
TEST(SourceSetTest, LoadingPointsTheSourceAtTheFirstChosenItemBeforeItsAfterLoad)
{
    TWizardKit kit;
    TestDir dir;
    const QString file = dir.File(QStringLiteral("job.uls"));
    // This choice replaces the ORDERS and PRICES preset by NewSourceSet, and its order counts:
    // PRICES comes first and becomes the current item. Columns are numbered from one in the file
    // and from zero in memory, so 2 is loaded as "1".
    WriteBytes(file, "[Load]\r\nSelectedItems=PRICES,ITEMS\r\nColumns=2\r\n");
    auto set = NewSourceSet(QStringLiteral("SetTypeNTo1"));
    set->LoadFromFile(file, QStringLiteral("Load"));
    EXPECT_EQ(Choice(*set).Chosen.Items(), (QStringList{"PRICES", "ITEMS"}));
    EXPECT_EQ(set->SourceOptions->GetItemName(), QStringLiteral("PRICES"));
    EXPECT_EQ(TestSource(*set).SampleRows.size(), 4);
    EXPECT_EQ(TestSource(*set).SelectedColumns.Items(), QStringList{"1"});

    auto other = NewSourceSet(QStringLiteral("SetTypeNTo1"));
    EXPECT_FALSE(set->IsSame(*other));
    // Only the choice is changed here. The other set still has no selected column, yet the two now
    // compare as the same.
    Choice(*other).Chosen = {"PRICES", "ITEMS"};
    EXPECT_TRUE(set->IsSame(*other)); // a table set compares its choice only
}

// With a single item, the set's name is the full description of its source, where a many-item set
// gives just SRC.
TEST(SourceSetTest, AOneItemSetIsItsSourceItem)
{
    TWizardKit kit;
    T1ItemSourceSetOptions set(QStringLiteral("Table"));
    TestSource(set).AddTable(QStringLiteral("ORDERS"), {"ID"}, NumberedRows(1, 1));
    EXPECT_EQ(set.GetItemCount(), 1);
    EXPECT_EQ(set.GetItemName(), QStringLiteral("DB: SRC, Table: ORDERS"));
    auto many = NewSourceSet(QStringLiteral("SetTypeNTo1"));
    // Comparing with another kind of set throws a cast error instead of returning false, so
    // callers must pass a set of the same class.
    EXPECT_EQ(
        ErrorOf([&] { set.IsSame(*many); }),
        QStringLiteral("Cast Error: TDataConvertModel to T1ItemSourceSetOptions, Real type: TNItemSourceSetOptions"));
}

// Cleaning turns both slashes into underscores but keeps spaces and letters such as Ä. SelectItem
// applies it before the name reaches the destination, so "A/B" ends up as table A_B.
TEST(DestSetTest, ANamedItemIsCleanedAndConfiguredByTheContainer)
{
    TWizardKit kit;
    TTestContainOptions contain;
    EXPECT_EQ(contain.CleanItemName(QStringLiteral("sales\\2024/Q1 ÄB")), QStringLiteral("sales_2024_Q1 ÄB"));

    TNItemDestSetOptions set(QStringLiteral("Table"));
    set.SelectItem(QStringLiteral("A/B"));
    EXPECT_EQ(TRttiUtil::CheckedCast<TTestDestOptions>(set.DestOptions.get())->TableName, QStringLiteral("A_B"));
    EXPECT_EQ(set.GetDestDesc(), QStringLiteral("DST"));

    TestDir dir;
    const QString file = dir.File(QStringLiteral("job.ula"));
    TRttiUtil::CheckedCast<TTestContainOptions>(set.ContainOptions.get())->Schema = QStringLiteral("TARGET");
    set.SaveToFile(file, QStringLiteral("Load"));
    // The destination options are not saved: only the container is.
    EXPECT_EQ(TIniFile(file).ReadString(QStringLiteral("Load"), QStringLiteral("TargetTable"), QStringLiteral("-")),
              QStringLiteral("-"));
    TNItemDestSetOptions loaded(QStringLiteral("Table"));
    loaded.LoadFromFile(file, QStringLiteral("Load"));
    // The loaded set never had an item selected while the saved one holds A_B, so equality rests
    // on the container, not on the destination table.
    EXPECT_TRUE(loaded.IsSame(set));
}

// SetModel and SetUIPackage on a set controller reach the item controller with the matching part:
// the item gets the set's SourceOptions, not the set itself. Changes travel the other way, from
// the item through the set to OnChange.
TEST(SetControllersTest, ItemControllersAreMadeByNameAndReportThroughTheirSet)
{
    TWizardKit kit;
    T1ItemSourceSetOptions sourceSet(QStringLiteral("Table"));
    T1ItemSourceSetController source(QStringLiteral("Table"));
    source.SetModel(&sourceSet);
    ASSERT_EQ(source.SubControllers.size(), 1u);
    TDataConvertController* item = source.SubControllers[0];
    EXPECT_EQ(item->ClassName(), QStringLiteral("TTestSourceController"));
    EXPECT_EQ(item->Model, sourceSet.SourceOptions.get());
    TTestSourceUIPackage package;
    source.SetUIPackage(&package);
    EXPECT_EQ(item->UIPackage, &package);

    // A change inside the item saves the set's part and reaches the set's listener.
    int changes = 0;
    source.OnChange = [&](QObject*) { ++changes; };
    item->NotifyChange(nullptr); // the item has a listener: its set
    EXPECT_EQ(changes, 1);
    source.SetSourceName(QStringLiteral("ORDERS"));
    EXPECT_EQ(Calls(), QStringList{"TTestSourceController.SetSourceName ORDERS"});

    T1ItemDestSetOptions destSet(QStringLiteral("Table"));
    T1ItemDestSetController dest(QStringLiteral("Table"));
    dest.SetModel(&destSet);
    // The destination needs the source set before SourceSetChanged, and its item controller
    // receives that set's SourceOptions, not the set.
    dest.SetSourceSetOptions(&sourceSet);
    EXPECT_EQ(dest.DestController->SourceOptions, sourceSet.SourceOptions.get());
    dest.SourceSetChanged(nullptr);
    dest.ShowDestData(nullptr);
    // The first entry is the SetSourceName call from the source half of the test, so it is
    // skipped.
    EXPECT_EQ(Calls().mid(1), (QStringList{"TTestDestController.SourceChanged", "TTestDestController.ShowDestData"}));
}

// For tables the choice controller is the only sub-controller and the package has no source part,
// unlike the file set in the next test. A package of the wrong class is refused with a cast error.
TEST(SetControllersTest, ManyItemSetsHandTheirPartsTheirPackages)
{
    TWizardKit kit;
    auto sourceSet = NewSourceSet(QStringLiteral("SetTypeNToN"));
    TNItemSourceSetController source(QStringLiteral("Table"), QStringLiteral("SetTypeNToN"));
    source.SetModel(sourceSet.get());
    EXPECT_EQ(source.SubControllers, std::vector<TDataConvertController*>{source.ChoiceController.get()});
    EXPECT_EQ(source.ChoiceController->Model, sourceSet->ChoiceOptions.get());
    TNItemSourceSetUIPackage sourcePackage(QStringLiteral("Table"), QStringLiteral("SetTypeNToN"));
    EXPECT_EQ(sourcePackage.SourcePackage, nullptr);
    source.SetUIPackage(&sourcePackage);
    EXPECT_EQ(source.ChoiceController->UIPackage, sourcePackage.ChoicePackage.get());

    TTestPartUIPackage wrong;
    EXPECT_EQ(ErrorOf([&] { source.SetUIPackage(&wrong); }),
              QStringLiteral("Cast Error: TPartUIPackage to TNItemSourceSetUIPackage, Real type: TTestPartUIPackage"));

    TNItemDestSetOptions destSet(QStringLiteral("Table"));
    TNItemDestSetController dest(QStringLiteral("Table"));
    dest.SetModel(&destSet);
    TNItemDestSetUIPackage destPackage(QStringLiteral("Table"));
    dest.SetUIPackage(&destPackage);
    EXPECT_EQ(dest.ContainController->UIPackage, destPackage.ContainPackage.get());
    EXPECT_EQ(dest.DestController->Model, destSet.DestOptions.get());
    EXPECT_EQ(dest.DestController->UIPackage, nullptr); // it serves ShowDestData only
    // An item is selected first because the container is told the name of the current item: index
    // 0 of the choice gives ORDERS. Only the container's controller is notified, not the
    // destination's.
    sourceSet->SelectItem(0);
    dest.SetSourceSetOptions(sourceSet.get());
    dest.SourceSetChanged(nullptr);
    EXPECT_EQ(Calls(), QStringList{"TTestContainController.SourceChanged ORDERS"});
}

// A Txt set has a second sub-controller for its source, with its own package, and both receive the
// set type. A change in the choice makes the set controller pass the first chosen name, a.csv, to
// the source controller; b.csv is not passed on.
TEST(SetControllersTest, AFileSetAlsoShowsItsFirstChosenItem)
{
    TWizardKit kit;
    TNItemSourceSetOptions set(QStringLiteral("Txt"), QStringLiteral("SetTypeNTo1"));
    Choice(set).Chosen = {"a.csv", "b.csv"};
    TNItemSourceSetController controller(QStringLiteral("Txt"), QStringLiteral("SetTypeNTo1"));
    controller.SetModel(&set);
    ASSERT_EQ(controller.SubControllers.size(), 2u);
    auto* source = TRttiUtil::CheckedCast<TSourceController>(controller.SourceController);
    EXPECT_EQ(source->SetType, QStringLiteral("SetTypeNTo1"));
    EXPECT_EQ(source->Model, set.SourceOptions.get());

    TNItemSourceSetUIPackage package(QStringLiteral("Txt"), QStringLiteral("SetTypeNTo1"));
    // A fatal check, because the next line dereferences the pointer.
    ASSERT_NE(package.SourcePackage, nullptr);
    EXPECT_EQ(package.SourcePackage->SetType, QStringLiteral("SetTypeNTo1"));
    controller.SetUIPackage(&package);
    EXPECT_EQ(source->UIPackage, package.SourcePackage.get());

    controller.ChoiceController->NotifyChange(nullptr);
    EXPECT_EQ(Calls(), QStringList{"TTestSourceController.SetSourceName a.csv"});
}

} // namespace
