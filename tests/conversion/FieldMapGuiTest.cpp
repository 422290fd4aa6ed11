/*
 * Binds field map and preview controllers to bare Qt pages and checks what passes between their
 * grids and the session's source and destination options. Small subclasses supply the parts a
 * product would: a view that keeps the destination field as cell text, and a controller that lays
 * out a row per source column. A test calls Bind, fills the rows, then saves, loads or validates
 * and reads back the grid, the options or the recorded messages. Grid rows count from 0 while
 * messages count from 1. The preview tests share the same source and destination but use a grid
 * and package of their own.
 */
#include "conversion/session/UDateFormatMatcher.h"
#include "conversion/wizard/maps/UFieldMapController.h"
#include "conversion/wizard/maps/UFieldMapUIPackage.h"
#include "conversion/wizard/maps/UFieldMapView.h"
#include "conversion/wizard/maps/UGridPreviewUIPackage.h"
#include "conversion/wizard/maps/UPreviewController.h"
#include "conversion/wizard/pages/UStringGrid.h"
#include "conversion/wizard/sets/USourceDataGridMapper.h"

#include "TestDialogs.h"
#include "WizardTestKit.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace wizard_test;

namespace {

// The destination field of a row as the cell's text.
class TTextFieldMapView : public TFieldMapView {
    LVX_CLASS(TTextFieldMapView)
public:
    using TFieldMapView::TFieldMapView;
    QString GetDestField(int row) const override { return CellText(row, DestColumn); }
    void SetDestField(int row, const QString& name) override { SetCellText(row, DestColumn, name); }
};

// Rows from the source's columns; nothing else of a product.
class TTextFieldMapController : public TFieldMapController {
    LVX_CLASS(TTextFieldMapController)
public:
    // The view exists from here on, and the row methods below go through FieldMapView(), so they
    // need this to have run. The cast ties this controller to a TFieldMapUIPackage.
    void InitUI(TPartUIPackage* package) override
    {
        View = std::make_unique<TTextFieldMapView>(*TRttiUtil::CheckedCast<TFieldMapUIPackage>(package));
    }
    // Lays the rows out rather than leaving them empty: row n gets the name of source column n.
    // That makes a row number and a 0-based column index the same thing, which the tests rely on
    // when they compare included rows with SelectedColumns.
    void ClearSourceFields() override
    {
        // The rows must exist before the loop writes into them.
        FieldMapView()->SetRowCount(SourceOptions->OriginColumnCount());
        for (int row = 0; row < SourceOptions->OriginColumnCount(); ++row)
            FieldMapView()->SetRowSourceField(row, SourceOptions->ColumnNames[row]);
    }
    void ClearDestFields() override {}
    void SourceChanged() override {}
    void DestChanged() override {}
};

// A matcher that offers the formats it is given.
class TListMatcher : public TDateFormatMatcher {
public:
    // Left empty by the test below, which makes a matcher that can match but has no format to
    // offer.
    QStringList Formats;
    bool CanMatch() override { return true; }
};

// Stands in for the kit's factory while a controller is being bound, to get a field map without
// its NULLIF column.
class TNoNullIfFactory : public TTestWizardFactory {
public:
    bool ShowNullIfColumn() override { return false; }
};

// A page with the field map's controls.
class TFieldsPage : public QWidget {
public:
    TFieldsPage()
    {
        // The names are in place before the page reaches InitByForm, which gets nothing but the
        // page to find its controls by.
        setObjectName(QStringLiteral("DestDlg"));
        Grid->setObjectName(QStringLiteral("grdFields"));
        SelectAll->setObjectName(QStringLiteral("btnSelectAll"));
        SelectNone->setObjectName(QStringLiteral("btnSelectNone"));
        resize(500, 300);
    }
    // Children of the page, which deletes them, so these pointers last as long as the page does.
    // As member initializers they are created before the constructor body names them.
    QTableView* Grid = new QTableView(this);
    QPushButton* SelectAll = new QPushButton(this);
    QPushButton* SelectNone = new QPushButton(this);
};

// Gives each test a source of three columns and two rows, with ID, NAME and CREATED at indexes 0,
// 1 and 2. Members are destroyed from the last to the first, so the controller goes before the
// package, the page and the options it was given.
class FieldMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        source.AddTable(QStringLiteral("SRC"), {"ID", "NAME", "CREATED"},
                        {{"1", "a", "2024-01-02"}, {"2", "b", "2024-03-04"}});
        source.AfterLoad();
    }
    // The controller bound to a new page.
    void Bind()
    {
        page = std::make_unique<TFieldsPage>();
        package = std::make_unique<TFieldMapUIPackage>();
        package->InitByForm(page.get());
        controller = std::make_unique<TTextFieldMapController>();
        // The options are handed over before the package, so they are already set when the view is
        // made.
        controller->SetSourceOptions(&source);
        controller->SetDestOptions(&dest);
        controller->SetUIPackage(package.get());
    }
    TFieldMapView& View() { return *controller->FieldMapView(); }
    // Rows of the source with the given fields, included as listed.
    void Fill(const QStringList& fields, const QList<bool>& included)
    {
        // Sets the row count to the source's three columns, so a test may pass at most three
        // fields.
        controller->ClearSourceFields();
        for (int row = 0; row < fields.size(); ++row) {
            // A row beyond the end of the list counts as included.
            View().SetRowIncluded(row, included.value(row, true));
            View().SetDestField(row, fields[row]);
        }
    }

    TWizardKit kit;
    TTestSourceOptions source;
    TTestDestOptions dest;
    std::unique_ptr<TFieldsPage> page;
    std::unique_ptr<TFieldMapUIPackage> package;
    std::unique_ptr<TTextFieldMapController> controller;
};

// Runs each case on the same bound page. An empty field or a repeated one is a fault in included
// rows; having no row included is a fault of its own.
TEST_F(FieldMapTest, ValidationNamesTheFirstFaultyRowAndSelectsIt)
{
    struct Case {
        QStringList fields;
        QList<bool> included;
        QString message; // empty: passes
        // Counts from 0, so "field #2" goes with 1. With -1 the selection is not checked.
        int selected;
    };
    // In the third case the empty field sits in row 1, which is left out, so it passes. In the
    // fourth, rows 0 and 2 both hold X: the later row is blamed and selected, and the message
    // names the earlier one second. X and x in the last case are different fields, as the
    // comparison minds case.
    const Case cases[] = {
        {{"ID", "NAME", "CREATED"}, {false, false, false}, "please select table fields.", -1},
        {{"ID", "", "CREATED"}, {true, true, true}, "please config field #2", 1},
        {{"ID", "", "CREATED"}, {true, false, true}, "", -1},
        {{"X", "NAME", "X"}, {true, true, true}, "field #3 should not same as field #1 please change it.", 2},
        {{"X", "NAME", "x"}, {true, true, true}, "", -1},
    };
    Bind();
    for (const Case& c : cases) {
        // A new recorder per case, so that Messages holds this case's messages alone.
        TestDialogs dialogs;
        Fill(c.fields, c.included);
        // Drops the selection of the case before, which could otherwise pass for the one expected
        // here.
        View().Grid->setCurrentIndex(QModelIndex());
        EXPECT_EQ(View().Validate(), c.message.isEmpty()) << c.fields.join(u',').toStdString();
        EXPECT_EQ(dialogs.Messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (c.selected >= 0) {
            EXPECT_EQ(View().GetSelectedRow(), c.selected);
        }
    }
}

TEST_F(FieldMapTest, RowsGoIntoTheModelsAndBackAlsoWithMoreChosenColumnsThanFields)
{
    Bind();
    Fill({"F_ID", "F_NAME", "F_CREATED"}, {true, false, true});
    // Row 2 is the second included row, so its text is saved with field 1: the options count
    // chosen columns, not grid rows. That is why GetNullIf(1) is asked for below.
    View().SetRowNullIf(2, QStringLiteral("none"));
    controller->SaveSessionOptions();
    EXPECT_EQ(source.SelectedColumns.Items(), (QStringList{"0", "2"}));
    EXPECT_EQ(dest.FieldNames.Items(), (QStringList{"F_ID", "F_CREATED"}));
    EXPECT_EQ(dest.GetNullIf(1), QStringLiteral("none"));

    // Loading has to spread the two fields out again, field 1 going to row 2 because
    // SelectedColumns holds "2" in second place.
    controller->ClearSourceFields();
    controller->LoadSessionOptions();
    EXPECT_EQ(View().GetIncludedRows(), (QStringList{"0", "2"}));
    EXPECT_EQ(View().GetDestField(0), QStringLiteral("F_ID"));
    EXPECT_EQ(View().GetDestField(2), QStringLiteral("F_CREATED"));
    EXPECT_EQ(View().GetRowNullIf(2), QStringLiteral("none"));

    // Three chosen columns, two fields: the third row stays in, without a field.
    source.SelectAllColumns();
    dest.SetFields({"F_ID", "F_NAME"});
    controller->LoadSessionOptions();
    EXPECT_EQ(View().GetIncludedRows(), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(View().GetDestField(2), QString());
    TestDialogs dialogs;
    EXPECT_FALSE(View().Validate());
    EXPECT_EQ(dialogs.Messages, QStringList{"please config field #3"});

    // No column chosen: every row is in.
    source.ClearSelectedColumns();
    dest.ClearFields();
    controller->LoadSessionOptions();
    EXPECT_EQ(View().GetIncludedRows(), (QStringList{"0", "1", "2"}));
}

// Rows are joined by "|" and their parts by ";", starting with -1 for an included row or 0 for one
// left out, then source column, destination field and format. A part that contains ";" is put in
// quotes, as "A;B" shows.
TEST_F(FieldMapTest, TheFieldMapTextHasAnEntryPerRowAndAMalformedOneIsNamed)
{
    Bind();
    Fill({"A;B", "", "C"}, {true, false, true});
    View().SetRowFormat(2, QStringLiteral("mon dd, yyyy"));
    const QString text = controller->GetFieldMapText();
    EXPECT_EQ(text, QStringLiteral("-1;ID;\"A;B\";;0|0;NAME;;;0|-1;CREATED;C;mon dd, yyyy;0"));

    // An entry may stop after its third part, which leaves the format empty. The text also decides
    // the number of rows: two here, though the source has three columns.
    controller->SetFieldMapText(QStringLiteral("-1;X;X2|0;Y;;fmt;-1"));
    EXPECT_EQ(View().GetRowCount(), 2);
    EXPECT_EQ(View().GetRowSourceField(0), QStringLiteral("X"));
    EXPECT_EQ(View().GetDestField(0), QStringLiteral("X2"));
    EXPECT_EQ(View().GetRowFormat(0), QString());
    EXPECT_FALSE(View().IsRowIncluded(1));

    controller->SetFieldMapText(text);
    EXPECT_EQ(controller->GetFieldMapText(), text);
    // The first has two parts where at least three are needed, the second a word in place of the
    // number. The error must quote the faulty entry.
    for (const char* bad : {"-1;X", "yes;X;Y"}) {
        try {
            controller->SetFieldMapText(QString::fromLatin1(bad));
            ADD_FAILURE() << bad;
        } catch (const std::exception& e) {
            EXPECT_TRUE(ExceptionMessage(e).contains(QString::fromLatin1(bad))) << ExceptionMessage(e).toStdString();
        }
    }
    // A rejected text leaves the rows as they were.
    EXPECT_EQ(controller->GetFieldMapText(), text);
}

TEST_F(FieldMapTest, TheNullIfColumnShowsWhenTheFactorySaysSoAndOnlyThenIsNullPreset)
{
    Bind();
    EXPECT_FALSE(View().Grid->isColumnHidden(TFieldMapView::NullIfColumn));
    controller->ClearSourceFields();
    View().MapRowToField(0, QStringLiteral("ID"));
    EXPECT_EQ(View().GetRowNullIf(0), QStringLiteral("NULL"));

    TNoNullIfFactory hiding;
    hiding.Initialize();
    // Swapped in just for Bind and put back straight after, since the global pointer must not
    // outlive the local factory.
    SessionObjectFactory = &hiding;
    Bind();
    SessionObjectFactory = &kit.Factory;
    EXPECT_TRUE(View().Grid->isColumnHidden(TFieldMapView::NullIfColumn));
    // Half of NULLIF's 52 to each of the two before the format column,
    // which then takes 8 of their 10.
    EXPECT_EQ(View().Grid->columnWidth(1), 79 + 26 - 5);
    // The three widths come to 100, 106 and 116, or 322 together. With the 52 of NULLIF they were
    // 324, so 2 pixels stay unused.
    EXPECT_EQ(View().Grid->columnWidth(2), 85 + 26 - 5);
    EXPECT_EQ(View().Grid->columnWidth(3), 108 + 8);
    controller->ClearSourceFields();
    View().MapRowToField(0, QStringLiteral("ID"));
    // With the column hidden, mapping the same row presets nothing, so no NULL that the user
    // cannot see gets into the session.
    EXPECT_EQ(View().GetRowNullIf(0), QString());

    // A NULLIF text of the session is kept, hidden or not.
    source.SelectAllColumns();
    dest.SetFields({"ID", "NAME", "CREATED"});
    dest.NullIfs.SetValue(QStringLiteral("NAME"), QStringLiteral("Null"));
    controller->LoadSessionOptions();
    controller->SaveSessionOptions();
    // NAME is field 1, so the text stored under its name comes back by that index after a load and
    // a save.
    EXPECT_EQ(dest.GetNullIf(1), QStringLiteral("Null"));
}

TEST_F(FieldMapTest, ADestinationWithoutFormatsHidesTheFormatColumn)
{
    TListMatcher matcher;
    dest.DateFormatMatcher = &matcher;
    Bind();
    // Bind passes the destination before there is a view. Passing it again lets the controller fit
    // the columns of the view that now exists.
    controller->SetDestOptions(&dest);
    EXPECT_TRUE(View().Grid->isColumnHidden(TFieldMapView::FormatColumn));
    // The format column's 108 is split in halves of 54, giving 133 and 139.
    EXPECT_EQ(View().Grid->columnWidth(1), 79 + 54);
    EXPECT_EQ(View().Grid->columnWidth(2), 85 + 54);
    // The matcher is local and ends before the fixture's dest, which must not keep its address.
    dest.DateFormatMatcher = nullptr;
}

// Adds a preview grid to the field map's source and destination. Bind is not needed here, as the
// preview has its own controller and package.
class PreviewTest : public FieldMapTest {
protected:
    void SetUp() override
    {
        // Runs first, because the preview is given the source that this loads.
        FieldMapTest::SetUp();
        grid->setObjectName(QStringLiteral("grdPreview"));
        previewPackage.InitByForm(&form);
        preview.SetSourceOptions(&source);
        preview.SetDestOptions(&dest);
        preview.SetUIPackage(&previewPackage);
    }
    // Takes the column first, the reverse of QTableWidget::item, which the tests also call.
    QString Cell(int column, int row) const { return StringGrid::Cell(*grid, column, row); }

    // Declared before the grid, whose initializer takes its address; the form then owns and
    // deletes the grid.
    QWidget form;
    QTableWidget* grid = new QTableWidget(&form);
    TGridPreviewUIPackage previewPackage;
    TGridPreviewController preview;
};

TEST_F(PreviewTest, TheFirstRowsShowUnderTheirFieldsAndColumnsNotCopiedAreHidden)
{
    source.SelectedColumns = TStringList({"0", "2"});
    dest.SetFields({"T_ID", "T_CREATED"});
    preview.LoadSessionOptions();
    // Column 0 holds row numbers and row 0 the titles, so three columns and two records make a
    // grid of 4 by 3. Source column n stands in grid column n + 1: NAME, which is not copied, is
    // grid column 2, with an empty title and no width.
    EXPECT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ((QStringList{Cell(1, 0), Cell(2, 0), Cell(3, 0)}), (QStringList{"T_ID", "", "T_CREATED"}));
    EXPECT_EQ((QStringList{Cell(0, 1), Cell(1, 1), Cell(3, 2)}), (QStringList{"1", "1", "2024-03-04"}));
    EXPECT_EQ(grid->columnWidth(2), 0);
    EXPECT_GT(grid->columnWidth(3), 0);

    // A field as many columns as the source: every title in order.
    source.SelectAllColumns();
    dest.SetFields({"A", "B", "C"});
    // Refresh alone picks up the new choice and fields; the session options are not loaded again.
    preview.Refresh();
    EXPECT_EQ((QStringList{Cell(1, 0), Cell(2, 0), Cell(3, 0)}), (QStringList{"A", "B", "C"}));

    // A long title widens its column at once; the next fit cuts it to 200.
    const QString longTitle(60, u'W');
    StringGrid::SetCell(*grid, 1, 0, longTitle);
    StringGrid::FitColumn(*grid, 1, longTitle);
    EXPECT_GT(grid->columnWidth(1), 200);
    // The text is far narrower than the column, yet the width stops at 200: a fit takes off the
    // excess but does not shrink the column to its text.
    StringGrid::FitColumn(*grid, 1, QStringLiteral("x"));
    EXPECT_EQ(grid->columnWidth(1), 200);

    preview.SelectColumn(3);
    EXPECT_TRUE(grid->item(1, 3)->isSelected());
    // The grid ends at column 3, so there is nothing to select and the call just has to return.
    preview.SelectColumn(9);
}

TEST_F(PreviewTest, SelectingAColumnScrollsItToTheLeftOfAGridTooNarrowForAll)
{
    QStringList columns;
    QStringList fields;
    QStringList values;
    // Counting from 1 makes the number in each name equal its grid column, because grid column 0
    // holds the row numbers.
    for (int c = 1; c <= 20; ++c) {
        columns << QStringLiteral("C%1").arg(c);
        fields << QStringLiteral("FIELD_%1").arg(c);
        values << QStringLiteral("value %1").arg(c);
    }
    TTestSourceOptions wide;
    wide.AddTable(QStringLiteral("WIDE"), columns, {values});
    wide.AfterLoad();
    wide.SelectAllColumns();
    dest.SetFields(fields);
    preview.SetSourceOptions(&wide);
    preview.LoadSessionOptions();
    // Stops the test here if the grid is wrong, since the items read below would be null pointers.
    ASSERT_EQ(grid->columnCount(), 21);
    form.resize(400, 200);
    grid->setGeometry(0, 0, 400, 200);
    // The scroll range depends on the laid-out size, so the form is shown and its events are
    // handled before any scrolling.
    form.show();
    QApplication::processEvents();
    // Kept from before the first scroll, to compare with at the end.
    const int firstShown = grid->columnAt(0);

    // Column 8 to the far left, then back to column 3.
    preview.SelectColumn(8);
    EXPECT_EQ(grid->columnAt(0), 8);
    EXPECT_TRUE(grid->item(1, 8)->isSelected());
    preview.SelectColumn(3);
    EXPECT_EQ(grid->columnAt(0), 3);
    // Titles that widen the columns afterwards keep it there.
    QStringList longer;
    for (const QString& field : fields)
        longer << field + QStringLiteral("_WITH_A_LONGER_NAME");
    dest.SetFields(longer);
    preview.Refresh();
    // Stricter than columnAt(0), which would also accept a column cut off at its left edge.
    EXPECT_EQ(grid->columnViewportPosition(3), 0);
    // The last column cannot be the leftmost: the grid scrolls as far as it goes.
    preview.SelectColumn(20);
    // Looks at the last visible pixel: column 20 must reach the right edge.
    EXPECT_EQ(grid->columnAt(grid->viewport()->width() - 1), 20);

    // A grid wide enough for every column does not scroll.
    grid->setGeometry(0, 0, 6000, 200);
    form.resize(6000, 200);
    QApplication::processEvents();
    // Undoes the earlier scrolling, so that a move seen afterwards could come from SelectColumn
    // alone.
    grid->horizontalScrollBar()->setValue(0);
    preview.SelectColumn(12);
    EXPECT_EQ(grid->columnAt(0), firstShown);
}

// Here the titles are the source's own column names, with no destination involved. The mapper
// needs its grid and source set before Fill.
TEST_F(PreviewTest, TheSourceGridShowsNamesAndSampleRows)
{
    TSourceDataGridMapper mapper;
    mapper.Grid = grid;
    mapper.SourceOptions = &source;
    mapper.Fill();
    EXPECT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ((QStringList{Cell(1, 0), Cell(2, 0), Cell(3, 0)}), (QStringList{"ID", "NAME", "CREATED"}));
    EXPECT_EQ((QStringList{Cell(0, 2), Cell(2, 2)}), (QStringList{"2", "b"}));

    TTestSourceOptions empty;
    mapper.SourceOptions = &empty;
    mapper.Fill();
    // A source without tables still leaves a grid of two by two, not the cells of the fill before.
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->rowCount(), 2);
}

} // namespace
