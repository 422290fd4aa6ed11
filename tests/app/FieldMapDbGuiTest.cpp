/*
 * Tests how source columns are paired with target fields, and source tables with target tables, on
 * grids driven by mouse and keyboard over live databases. The field map tests build a pair of
 * tables and a bound controller with Map and read the pairs back with Fields. The item map tests
 * work in a schema of their own whose table names are repeated in the default schemas, so a lookup
 * in the wrong schema shows up as wrong columns. In both, loading takes the pairs from the session
 * options to the grid and saving takes them back.
 */
#include "app/dest/UTableDestOptions.h"
#include "app/fieldmap/UMapFieldsDlg.h"
#include "app/fieldmap/UTableFieldMapController.h"
#include "app/fieldmap/UTableFieldMapView.h"
#include "app/fieldmap/UTableItemMapColumnControllers.h"
#include "app/fieldmap/UTableItemMapColumnViews.h"
#include "app/fieldmap/UTableItemMapDestColumnOptions.h"
#include "app/product/UBrennmoxSessionObjectFactory.h"
#include "app/schemaset/USchemaChoiceOptions.h"
#include "app/schemaset/USchemaContainOptions.h"
#include "app/sides/UViewDataOpener.h"
#include "app/source/UTableSourceOptions.h"
#include "conversion/engine/UGridBatchOutputer.h"
#include "conversion/session/UConvertSession.h"
#include "conversion/session/UDestSetOptions.h"
#include "conversion/session/UItemMapOptions.h"
#include "conversion/session/USourceSetOptions.h"
#include "conversion/wizard/maps/UFieldMapUIPackage.h"
#include "conversion/wizard/maps/UItemMapController.h"
#include "conversion/wizard/maps/UItemMapUIPackage.h"
#include "core/protocols/UConvertTypeOptions.h"
#include "core/ui/UGridDelegates.h"

#include "AppTestKit.h"
#include "GridCellPicker.h"
#include "TestDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace app_test;
using namespace grid_cell_picker;

namespace {

// A page with the named controls of a field map or of the item map.
class TGridPage : public QWidget {
public:
    // The grid's name decides which UI package can find it: "grdFields" for a field map,
    // "grdTables" for the item map.
    explicit TGridPage(const char* gridName)
    {
        setObjectName(QStringLiteral("Page"));
        Grid->setObjectName(QString::fromLatin1(gridName));
        SelectAll->setObjectName(QStringLiteral("btnSelectAll"));
        SelectNone->setObjectName(QStringLiteral("btnSelectNone"));
        // Large enough for the few rows and columns used, because the tests click at cell
        // positions and a cell outside the viewport could not be hit.
        Grid->setGeometry(0, 0, 700, 300);
        resize(720, 340);
        show();
    }
    QTableView* Grid = new QTableView(this);
    QPushButton* SelectAll = new QPushButton(this);
    QPushButton* SelectNone = new QPushButton(this);
};

// The product's factory published, both sides logged on.
class FieldMapDbGuiTest : public SourcePartDbTest {
protected:
    void SetUp() override
    {
        SourcePartDbTest::SetUp();
        if (HasFatalFailure())
            return;
        SessionObjectFactory = factory.get();
    }
    void TearDown() override
    {
        // Tests set openers that capture their own local variables, so the opener is removed
        // before anything else.
        SetViewDataOpener(nullptr);
        SessionObjectFactory = nullptr;
        SourcePartDbTest::TearDown();
    }

    // Made together with the fixture but published only in SetUp, after the base class has
    // finished its own.
    std::unique_ptr<TBrennmoxSessionObjectFactory> factory =
        TConvertSessionObjectFactory::New<TBrennmoxSessionObjectFactory>();
};

class TableFieldMapDbGuiTest : public FieldMapDbGuiTest {
protected:
    // The field map of a source table with the columns into a target table
    // with the fields, paired automatically.
    TTableFieldMapView& Map(const QString& sourceColumns, const QString& targetColumns)
    {
        // The counter goes up once for each call and numbers both tables alike, fm_src1 with
        // fm_dst1, so one test can call this repeatedly.
        source = NewByName<TTableSourceOptions>(QStringLiteral("TTableSourceOptions"));
        source->SetTableName(CreateTable(QStringLiteral("fm_src%1").arg(++tables), sourceColumns));
        source->AfterLoad();
        dest = NewByName<TTableDestOptions>(QStringLiteral("TTableDestOptions"));
        dest->SetTableName(CreateTargetTable(QStringLiteral("fm_dst%1").arg(tables), targetColumns));
        dest->AfterLoad();
        page = std::make_unique<TGridPage>("grdFields");
        package = std::make_unique<TFieldMapUIPackage>();
        package->InitByForm(page.get());
        controller = std::make_unique<TTableFieldMapController>();
        controller->SetSourceOptions(source.get());
        controller->SetDestOptions(dest.get());
        controller->SetUIPackage(package.get());
        // Does the automatic pairing, so the two options and the package must be set before it.
        controller->DestChanged();
        // The view belongs to the controller made here, so the reference ends with the next call
        // of Map.
        return controller->TableView();
    }
    // One entry for each row in the order of the source columns; a row without a field gives an
    // empty string.
    QStringList Fields(const TTableFieldMapView& view) const
    {
        QStringList fields;
        for (int row = 0; row < view.GetRowCount(); ++row)
            fields << view.GetDestField(row);
        return fields;
    }

    int tables = 0;
    std::unique_ptr<TTableSourceOptions> source;
    std::unique_ptr<TTableDestOptions> dest;
    std::unique_ptr<TGridPage> page;
    std::unique_ptr<TFieldMapUIPackage> package;
    // Declared last and so destroyed first, before the options, page and package it points to.
    std::unique_ptr<TTableFieldMapController> controller;
};

TEST_F(TableFieldMapDbGuiTest, ColumnsPairByNameThenCleanedNameThenPosition)
{
    struct Case {
        const char* sourceColumns;
        const char* targetColumns;
        // The field expected for each source column, in order; empty where none is found.
        QStringList fields;
    };
    // In the first case NAME takes "name" and not "NAME_", since a match by name comes before one
    // by cleaned name, and A.B finds A_B only through cleaning. Position is the last resort, and
    // only where equally many are left over: P, Q, R pair with X, Y, Z, but with a fourth field W
    // none of them pairs. In the fourth case Z goes by name first, then P and Q take the remaining
    // Y and X in order.
    const Case cases[] = {
        {R"("ID" integer, "NAME" varchar(9), "A.B" varchar(9))",
         R"("id" integer, "NAME_" varchar(9), "name" varchar(9), "A_B" varchar(9))",
         {"id", "name", "A_B"}},
        {R"("P" integer, "Q" integer, "R" integer)", R"("X" integer, "Y" integer, "Z" integer)", {"X", "Y", "Z"}},
        {R"("P" integer, "Q" integer, "R" integer)",
         R"("X" integer, "Y" integer, "Z" integer, "W" integer)",
         {"", "", ""}},
        {R"("Z" integer, "P" integer, "Q" integer)", R"("Y" integer, "Z" integer, "X" integer)", {"Z", "Y", "X"}},
        // " A" and "A" are two names: each column takes the field of its
        // own; blanks at a name's ends are left out only after that.
        {R"(" A" integer, "A" integer, "B" integer)", R"("A" integer, " A" integer, "B" integer)", {" A", "A", "B"}},
        {R"(" ID" integer, "NAME " integer, "Q" integer)",
         R"("id" integer, "NAME" integer, "Z" integer, "W" integer)",
         {"id", "NAME", ""}},
    };
    for (const Case& c : cases) {
        TTableFieldMapView& view = Map(QString::fromLatin1(c.sourceColumns), QString::fromLatin1(c.targetColumns));
        EXPECT_EQ(Fields(view), c.fields) << c.sourceColumns;
        // Rows without a field stay included as well: in the third case no column finds one and
        // the count is still 3.
        EXPECT_EQ(view.GetIncludedRows().size(), 3);
        // This program hides NULLIF and so presets nothing in it.
        EXPECT_EQ(view.GetRowNullIf(0), QString());
    }

    // A date field's row offers the date formats and gets the one detected.
    ExecSql(QStringLiteral("insert into ") +
            Quoted(CreateTable(QStringLiteral("fm_dates"), QStringLiteral("\"D\" varchar(10)"))) +
            QStringLiteral(" values ('2024-01-31')"));
    source = NewByName<TTableSourceOptions>(QStringLiteral("TTableSourceOptions"));
    // UniqueName gives the same name for the same word within a test, so this is the table just
    // created and filled.
    source->SetTableName(UniqueName(QStringLiteral("fm_dates")));
    source->AfterLoad();
    dest = NewByName<TTableDestOptions>(QStringLiteral("TTableDestOptions"));
    dest->SetTableName(CreateTargetTable(QStringLiteral("fm_dates"), QStringLiteral("\"D\" date, \"N\" integer")));
    dest->AfterLoad();
    // The controller of the last Map call is used again; it must have the new options before
    // DestChanged looks at them.
    controller->SetSourceOptions(source.get());
    controller->SetDestOptions(dest.get());
    controller->DestChanged();
    TTableFieldMapView& view = controller->TableView();
    // The list is asked of the cell in row 0, since the formats offered depend on the type of that
    // row's field.
    const QStringList formats =
        view.Grid->model()->index(0, TFieldMapView::FormatColumn).data(GridPickListRole).toStringList();
    EXPECT_TRUE(formats.contains(QStringLiteral("Auto Detect"))) << formats.join(u',').toStdString();
    // The format comes from the data: the one row inserted holds '2024-01-31'.
    EXPECT_FALSE(view.GetRowFormat(0).isEmpty());
}

TEST_F(TableFieldMapDbGuiTest, TheUpdateKeyMustBeTheFieldOfAnIncludedRowWithItsCase)
{
    TTableFieldMapView& view = Map(QStringLiteral("\"ID\" integer, \"NAME\" varchar(9)"),
                                   QStringLiteral("\"ID\" integer, \"NAME\" varchar(9)"));
    // An exact name passes, the same letters in another case do not, and an empty key passes
    // because there is nothing to check.
    const std::pair<const char*, bool> cases[] = {{"ID", true}, {"id", false}, {"", true}};
    for (const auto& [key, passes] : cases) {
        // A new object for each case, so that its message list starts empty.
        TestDialogs dialogs;
        dest->SetUpdateKey(QString::fromLatin1(key));
        EXPECT_EQ(controller->Validate(), passes) << key;
        EXPECT_EQ(dialogs.Messages,
                  passes ? QStringList() : QStringList{QStringLiteral("Please check Update Key: ") + key});
    }
    // ID is still a field of the target, but with its row excluded no data would reach it, so the
    // same key that passed above is now refused.
    view.SetRowIncluded(0, false);
    dest->SetUpdateKey(QStringLiteral("ID"));
    TestDialogs dialogs;
    EXPECT_FALSE(controller->Validate());
    EXPECT_EQ(dialogs.Messages, QStringList{"Please check Update Key: ID"});
}

// A target table with the fields ID and id: each name chooses its own
// field, whether paired automatically, chosen by a person in the cell's
// list or loaded from the destination's field list; a loaded name that both
// equal without regard to case chooses neither.
TEST_F(TableFieldMapDbGuiTest, CaseTwinFieldsAreChosenByTheExactNameFirst)
{
    TTableFieldMapView& view = Map(QStringLiteral("\"ID\" integer, \"id\" integer, \"NAME\" varchar(9)"),
                                   QStringLiteral("\"ID\" integer, \"id\" integer, \"NAME\" varchar(9)"));
    EXPECT_EQ(Fields(view), (QStringList{"ID", "id", "NAME"}));

    QTableView& grid = *view.Grid;
    // The cell editor needs keyboard focus for the Enter key, and only the active window can give
    // it.
    QApplication::setActiveWindow(page.get());
    // A click on the cell, then a double click opens its list.
    auto openEditor = [&](int row) {
        // The position is worked out on each call, because it depends on the current layout of the
        // grid.
        const QRect cell = grid.visualRect(grid.model()->index(row, TFieldMapView::DestColumn));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        // The open editor; one closed before may still await deletion.
        for (QComboBox* combo : grid.viewport()->findChildren<QComboBox*>()) {
            if (combo->isVisible())
                return combo;
        }
        // The cast gives both returns the same type, as the lambda's return type is deduced.
        // Callers check for null before they use the result.
        return static_cast<QComboBox*>(nullptr);
    };
    // Row 0 into id: the list opened, the entry clicked, Enter.
    QComboBox* combo = openEditor(0);
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->currentText(), QStringLiteral("ID"));
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    // Entry 1 is "id", after "ID" at 0. The click is made in the list itself, because choosing by
    // text could hit the twin.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    QTest::keyClick(combo, Qt::Key_Return);
    // The grid may take the value over in a queued event, so the events are run before the map is
    // read.
    QApplication::processEvents();
    // The view lets two rows hold the same field; choosing id in row 0 does not take it from row
    // 1.
    EXPECT_EQ(Fields(view), (QStringList{"id", "id", "NAME"}));
    // Opening the cell's list again and clicking away changes nothing.
    for (const int row : {0, 1}) {
        combo = openEditor(row);
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->currentText(), QStringLiteral("id")) << row;
        // The click goes to another row and into the source column, so it closes the editor
        // without opening another one.
        const QRect away = grid.visualRect(grid.model()->index(2, TFieldMapView::SourceColumn));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, away.center());
        QApplication::processEvents();
        EXPECT_EQ(Fields(view), (QStringList{"id", "id", "NAME"})) << row;
    }

    // A field list (as a session file gives it) loads each name into its field.
    source->SelectAllColumns();
    // The old list is emptied first, since AddField adds to it. Names then belong to the source
    // columns by position: the first name to ID, the second to id.
    dest->ClearFields();
    for (const char* field : {"id", "ID", "NAME"})
        dest->AddField({QString::fromLatin1(field), QString(), QString()});
    controller->LoadSessionOptions();
    EXPECT_EQ(Fields(view), (QStringList{"id", "ID", "NAME"}));
    controller->SaveSessionOptions();
    // Saving gives back the same names in the same order, so a load followed by a save does not
    // swap the twins.
    EXPECT_EQ(dest->FieldNames.Items(), (QStringList{"id", "ID", "NAME"}));
    // A name both equal without regard to case (a file written by hand) is
    // neither: its row is left without a field, not given ID; one only a
    // single field equals so is that field.
    dest->ClearFields();
    // "Id" and "iD" each equal both ID and id and so choose nothing; "name" equals only NAME and
    // takes it.
    for (const char* field : {"Id", "iD", "name"})
        dest->AddField({QString::fromLatin1(field), QString(), QString()});
    controller->LoadSessionOptions();
    EXPECT_EQ(Fields(view), (QStringList{"", "", "NAME"}));
}

// The "Map Items" page of a tables-to-tables copy over a schema of its own
// on both sides, whose tables also stand in the default schema.
class ItemMapDbGuiTest : public FieldMapDbGuiTest {
protected:
    void SetUp() override
    {
        FieldMapDbGuiTest::SetUp();
        if (HasFatalFailure())
            return;
        schema = UniqueName(QStringLiteral("ALT"));
        paired = UniqueName(QStringLiteral("IM_PAIRED"));
        missing = UniqueName(QStringLiteral("IM_MISSING"));
        for (const QString& sql :
             {QStringLiteral("create schema \"%1\"").arg(schema),
              QStringLiteral("create table \"%1\".\"%2\" (\"ID\" integer, \"NAME\" varchar(9))").arg(schema, paired),
              QStringLiteral("create table \"%1\".\"%2\" (\"ID\" integer)").arg(schema, missing)}) {
            ExecSql(sql);
            // The target gets the schema and the paired table but not the missing one, so one
            // source table has a partner and the other has none.
            if (!sql.contains(missing))
                ExecTarget(sql);
        }
        // The same names in the default schemas.
        CreateTable(QStringLiteral("IM_PAIRED"), QStringLiteral("\"OTHER\" integer"));
        // These twins have the single column OTHER. Had the default schema been read by mistake,
        // OTHER would appear in the field map in place of ID and NAME.
        CreateTargetTable(QStringLiteral("IM_PAIRED"), QStringLiteral("\"OTHER\" integer"));

        // Kept as a member for the item map controller, while the session gets an object of its
        // own from a second call.
        options = TConvertTypeOptions::CreateFromConvertType(QStringLiteral("TableSetToTableSet"));
        session = factory->NewConvertSession(TConvertTypeOptions::CreateFromConvertType("TableSetToTableSet"));
        auto& choice = *TRttiUtil::CheckedCast<TSchemaChoiceOptions>(
            TRttiUtil::CheckedCast<TNItemSourceSetOptions>(&session->SourceSet())->ChoiceOptions.get());
        choice.SchemaOptions->SourceSchema = schema;
        // The tables are read after the schema is set and before any are selected, so the
        // selection is made from this schema's list.
        choice.SchemaOptions->RefreshTables();
        choice.ItemsOptions->SelectedItems = TStringList({paired, missing});
        auto& container = *TRttiUtil::CheckedCast<TSchemaContainOptions>(
            TRttiUtil::CheckedCast<TNItemDestSetOptions>(&session->DestSet())->ContainOptions.get());
        container.SchemaOptions->DestSchema = schema;
        // Run after the schema is set, so that the container works with the tables of that schema.
        container.AfterLoad();

        page = std::make_unique<TGridPage>("grdTables");
        package.InitByForm(page.get());
        controller = factory->NewItemMapController(*options);
        controller->SetModel(&session->ItemMap());
        controller->SetUIPackage(&package);
        // In the wizard these notices come from other pages; here they are given by hand. The
        // source comes first, since its tables make the rows that are then paired with the target.
        controller->SourceSetChanged(nullptr);
        controller->DestSetChanged(nullptr);
    }
    void TearDown() override
    {
        // The controller points into the session's item map, so it goes first, then the session,
        // and only then the schema they used.
        controller.reset();
        session.reset();
        // Cascade takes the tables along, and "if exists" lets the same statement run on both
        // sides even if one of them has no such schema.
        const QString drop = QStringLiteral("drop schema if exists \"%1\" cascade").arg(schema);
        ExecSql(drop);
        ExecTarget(drop);
        FieldMapDbGuiTest::TearDown();
    }
    // The grid belongs to the page, so this is usable only after SetUp has created the page.
    QTableView& Grid() const { return *page->Grid; }
    QString Cell(int row, int column) const { return Grid().model()->index(row, column).data().toString(); }
    // The list holds one field map for each source table, found by the table's name. It is
    // returned by reference, so a test sees changes made by the dialog at once.
    TStringList& FieldsMaps() const
    {
        return TRttiUtil::CheckedCast<TTableItemMapDestColumnOptions>(
                   TRttiUtil::CheckedCast<TNToNItemMapOptions>(&session->ItemMap())->DestColumnOptions.get())
            ->FieldsMaps;
    }
    TTableItemMapFiledsConfigColumnController& FieldsColumn() const
    {
        return *TRttiUtil::CheckedCast<TTableItemMapFiledsConfigColumnController>(
            TRttiUtil::CheckedCast<TNToNItemMapController>(controller.get())->FieldsConfigColumnController.get());
    }
    // Clicks the "..." button of the cell.
    void ClickButton(int row, int column)
    {
        // A hidden column has no visible rectangle, so the click would have no cell to land on.
        Grid().setColumnHidden(column, false);
        const QRect cell = Grid().visualRect(Grid().model()->index(row, column));
        // ButtonRect works out where the delegate draws its button inside the cell; a click at the
        // centre of the cell would not be a click on the button.
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, TButtonDelegate::ButtonRect(cell).center());
    }

    QString schema;
    QString paired;
    QString missing;
    std::unique_ptr<TConvertTypeOptions> options;
    std::unique_ptr<TConvertSession> session;
    std::unique_ptr<TGridPage> page;
    TItemMapUIPackage package;
    // Declared after session, page and package, to which it holds pointers, and so destroyed
    // before them.
    std::unique_ptr<TItemMapController> controller;
};

// Only IM_PAIRED has a partner in the target schema, so the two rows cover both outcomes.
TEST_F(ItemMapDbGuiTest, RowsPairWithTheSchemasTablesOrToBeCreatedAndTheButtonsShowTheChosenSchemasTables)
{
    using V = TItemMapDestColumnView;
    // Fatal on a wrong count, because the cells of rows 0 and 1 are read below.
    ASSERT_EQ(Grid().model()->rowCount(), 2);
    EXPECT_EQ((QStringList{Cell(0, V::SourceItemColumn), Cell(0, V::DestItemColumn)}), (QStringList{paired, paired}));
    EXPECT_EQ(Cell(1, V::DestItemColumn), TNToNItemMapOptions::ToBeCreated);
    EXPECT_TRUE(Grid().isColumnHidden(V::IncludeColumn));
    // The missing table is not offered, since the list comes from the target's schema, followed by
    // the entry for a table still to be created.
    EXPECT_EQ(Grid().model()->headerData(V::DestItemColumn, Qt::Horizontal, GridPickListRole).toStringList(),
              (QStringList{paired, TNToNItemMapOptions::ToBeCreated}));
    auto* picker = qobject_cast<TComboDelegate*>(Grid().itemDelegateForColumn(V::DestItemColumn));
    ASSERT_TRUE(picker);
    // The delegate is asked for row 1 too: a row without a partner offers the same choices as the
    // column does.
    EXPECT_EQ(picker->PickList(Grid().model()->index(1, V::DestItemColumn)),
              (QStringList{paired, TNToNItemMapOptions::ToBeCreated}));
    EXPECT_FALSE(Grid().model()->index(0, V::FieldsColumn).data(Qt::DecorationRole).isNull());

    QStringList opened;
    // The recorder captures a local list, so it may be called only while this test runs; TearDown
    // removes it.
    SetViewDataOpener([&](const QString& sql, TDBObjectFactory& side) {
        opened << (&side == sides->Source.get() ? QStringLiteral("source: ") : QStringLiteral("target: ")) + sql;
    });
    ClickButton(0, V::SourceItemColumn);
    ClickButton(0, V::RowsColumn);
    ClickButton(1, V::RowsColumn); // "To Be Created": nothing to show
    const QString select = QStringLiteral("select * from \"%1\".\"%2\"").arg(schema, paired);
    // Three clicks give two statements, both with the schema of this test in the name and not the
    // default one.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("source: ") + select, QStringLiteral("target: ") + select}));

    // Saving the page keeps the pairs in the map's entries.
    controller->SaveSessionOptions();
    const TItemMapItems& items = TRttiUtil::CheckedCast<TNToNItemMapOptions>(&session->ItemMap())->Items;
    // Fatal on a wrong count, because items[1] is read next.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].DestItem, TNToNItemMapOptions::ToBeCreated);
}

TEST_F(ItemMapDbGuiTest, MapFieldsKeepsTheMapOnCancelAndStoresItOnOk)
{
    using V = TItemMapDestColumnView;
    const QString defaultMap = FieldsMaps().Values(paired);
    // Entries are divided by "|" and their parts by ";". The first part is -1 for an included
    // column, as the change to 0 below shows, and the next two are the source column and the
    // target field.
    EXPECT_EQ(defaultMap, QStringLiteral("-1;ID;ID;;0|-1;NAME;NAME;;0"));
    EXPECT_EQ(FieldsMaps().Values(missing), QString());

    TestDialogs dialogs;
    // Row 1 has no target table yet, so its click gives a message and no dialog opens.
    FieldsColumn().FieldsView().FieldsCellClicked(1);
    EXPECT_EQ(dialogs.Messages, QStringList{"You need choice a destination item before config fields."});
    EXPECT_TRUE(dialogs.ModalTitles.isEmpty());

    QStringList shown;
    // Two answers are queued, one for each opening. The first unticks NAME and cancels, the second
    // does the same and confirms, so only the way of closing differs.
    dialogs.Modals.push_back([&](QDialog& dialog) {
        auto& mapDialog = static_cast<TMapFieldsDlg&>(dialog);
        auto* model = mapDialog.grdFields->model();
        // Row 1 is the column NAME; cell 0 holds its tick, cell 1 the source column and cell 2 the
        // target field.
        shown << model->index(1, 1).data().toString() << model->index(1, 2).data().toString();
        model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
        return TestDialogs::Click(QStringLiteral("CancelBtn"))(dialog);
    });
    dialogs.Modals.push_back([&](QDialog& dialog) {
        auto& mapDialog = static_cast<TMapFieldsDlg&>(dialog);
        mapDialog.grdFields->model()->setData(mapDialog.grdFields->model()->index(1, 0), Qt::Unchecked,
                                              Qt::CheckStateRole);
        return TestDialogs::Click(QStringLiteral("OKBtn"))(dialog);
    });
    Grid().setCurrentIndex(Grid().model()->index(0, V::FieldsColumn));
    FieldsColumn().FieldsView().FieldsCellClicked(0);
    EXPECT_EQ(shown, (QStringList{"NAME", "NAME"}));
    // The tick was taken away before Cancel, so an unchanged map proves that the dialog worked on
    // a copy of its own.
    EXPECT_EQ(FieldsMaps().Values(paired), defaultMap);
    FieldsColumn().FieldsView().FieldsCellClicked(0);
    // Only NAME's first part has gone from -1 to 0; its pair is kept in the map although the
    // column is excluded.
    EXPECT_EQ(FieldsMaps().Values(paired), QStringLiteral("-1;ID;ID;;0|0;NAME;NAME;;0"));
    EXPECT_EQ(dialogs.ModalTitles, (QStringList{"Map Fields", "Map Fields"}));
    // A map that leaves out one of its columns is still valid.
    EXPECT_TRUE(controller->Validate());
}

// Target tables "T" and "t" are two tables: the source "t" pairs with "t",
// and a person's pick of either in the row's list stays that one, also
// once the session is saved and loaded again.
TEST_F(ItemMapDbGuiTest, TargetTablesThatDifferOnlyInCaseAreEachChosenByTheExactNameFirst)
{
    using V = TItemMapDestColumnView;
    const QString upper = UniqueName(QStringLiteral("IM_CASE"));
    // The two names differ in nothing but case, so a comparison without regard to case cannot tell
    // the tables apart.
    const QString lower = upper.toLower();
    ExecSql(QStringLiteral("create table \"%1\".\"%2\" (\"ID\" integer, \"NAME\" varchar(9))").arg(schema, lower));
    // The twin gets another column, so the field map also tells which of the two tables was really
    // read.
    ExecTarget(QStringLiteral("create table \"%1\".\"%2\" (\"OTHER\" integer)").arg(schema, upper));
    ExecTarget(QStringLiteral("create table \"%1\".\"%2\" (\"ID\" integer, \"NAME\" varchar(9))").arg(schema, lower));
    auto& choice = *TRttiUtil::CheckedCast<TSchemaChoiceOptions>(
        TRttiUtil::CheckedCast<TNItemSourceSetOptions>(&session->SourceSet())->ChoiceOptions.get());
    // The source's list was read in SetUp, before this table existed, so it is read again before
    // the table is selected. AfterLoad below does the same for the target.
    choice.SchemaOptions->RefreshTables();
    choice.ItemsOptions->SelectedItems = TStringList({lower, paired});
    TRttiUtil::CheckedCast<TNItemDestSetOptions>(&session->DestSet())->ContainOptions->AfterLoad();
    controller->SourceSetChanged(nullptr);
    controller->DestSetChanged(nullptr);
    ASSERT_EQ(Cell(0, V::SourceItemColumn), lower);
    EXPECT_EQ(Cell(0, V::DestItemColumn), lower);
    // The pairs of ID and NAME can come only from the table in lower case, since the other one has
    // just OTHER.
    EXPECT_EQ(FieldsMaps().Values(lower), QStringLiteral("-1;ID;ID;;0|-1;NAME;NAME;;0"));

    // Picked in the row's list: the other, then this one again.
    PickInCell(Grid(), 0, V::DestItemColumn, upper);
    EXPECT_EQ(Cell(0, V::DestItemColumn), upper);
    PickInCell(Grid(), 0, V::DestItemColumn, lower);
    EXPECT_EQ(Cell(0, V::DestItemColumn), lower);

    // Saved, the other picked, and the session loaded again.
    controller->SaveSessionOptions();
    TestDir dir;
    const QString file = dir.File(QStringLiteral("twins.ula"));
    // The page's choice was saved into the session just before; without that the file would not
    // hold the pick.
    session->SaveModels(file);
    // Moves the grid away from the saved choice, so that the next check passes only if loading
    // really brings it back.
    PickInCell(Grid(), 0, V::DestItemColumn, upper);
    session->Open(file);
    // Opening the file changes only the session; the grid follows when the controller loads from
    // it.
    controller->LoadSessionOptions();
    EXPECT_EQ(Cell(0, V::DestItemColumn), lower);
    controller->SaveSessionOptions();
    // Saved once more, the entry still names the table in lower case, so the choice survives the
    // whole round trip.
    EXPECT_EQ(TRttiUtil::CheckedCast<TNToNItemMapOptions>(&session->ItemMap())->Items.front().DestItem, lower);
}

} // namespace
