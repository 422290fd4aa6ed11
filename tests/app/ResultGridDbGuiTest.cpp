// The result grid and its navigator over a query of the test database:
// record numbers, selection and copy, moving, and reading as it scrolls.
#include "app/datagrid/UDBNavigator.h"
#include "app/datagrid/UDataSetModel.h"
#include "app/datagrid/UPanDBGrid.h"
#include "platform/cli/UniQuery.h"

#include "TestDatabase.h"
#include "TestDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Fixture that ties one query, one grid and one navigator to a fresh table for each test. A test
// usually calls Fill and then Open, and from there acts on the grid, on its model through Model(),
// or on the navigator.
class ResultGridDbGuiTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the table would be created on a setup that has already failed.
        if (HasFatalFailure())
            return;
        table = CreateTable(QStringLiteral("GRID"),
                            QStringLiteral("\"ID\" integer not null primary key, \"NAME\" varchar(20)"));
        query = std::make_unique<TUniQuery>(&Db());
        // With cached updates a delete or insert stays in the query, which lets the last test look
        // at UpdateStatus after an insert.
        query->SetCachedUpdates(true);
        grid = std::make_unique<TPanDBGrid>();
        grid->resize(400, 300);
        navigator.SetGrid(grid.get());
    }
    void TearDown() override
    {
        // The grid goes first because it was handed the query as a raw pointer, and the query goes
        // before the base teardown because it was built on Db().
        grid.reset();
        query.reset();
        DbTest::TearDown();
    }
    // Inserts ids 1 to rows with names made from them: Fill(2) gives (1, n1) and (2, n2).
    void Fill(int rows)
    {
        ExecSql(
            QStringLiteral("insert into \"%1\" select i, 'n' || i from generate_series(1, %2) i").arg(table).arg(rows));
    }
    // Sorting by the first column makes the record number equal the ID after Fill, so tests can
    // tell a record by its value.
    void Open()
    {
        query->SetSQL(QStringLiteral("select * from \"%1\" order by 1").arg(table));
        query->Open();
        grid->SetDataSet(query.get());
    }
    // The model must exist before a data set is given, since one test sets FetchBlock through it
    // ahead of Open.
    TDataSetModel& Model() const { return *grid->DataModel(); }
    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }

    QString table;
    std::unique_ptr<TUniQuery> query;
    std::unique_ptr<TPanDBGrid> grid;
    TDBNavigator navigator;
};

TEST_F(ResultGridDbGuiTest, TheIndicatorGrowsForRecordHundredAndNeverShrinks)
{
    Fill(150);
    // The expected widths below are pixel values that depend on the font, so its size is pinned.
    QFont font = grid->font();
    font.setPointSize(8);
    grid->setFont(font);
    Open();
    grid->show();
    // grab() renders the widget at once, so the drawn record number and the indicator width can be
    // read on the next line.
    grid->grab();
    EXPECT_EQ(grid->IndicatorWidth(), 30); // two digits need 27
    EXPECT_GE(grid->DrawnRecNo(), 1);

    Model().FetchAll();
    QApplication::processEvents(); // the scroll range follows the new rows
    // Row 99 is record 100, the first with three digits, and drawing it takes the width from 30 to
    // 35.
    grid->scrollTo(Model().index(99, 0));
    grid->grab();
    EXPECT_GE(grid->DrawnRecNo(), 100);
    EXPECT_EQ(grid->IndicatorWidth(), 35);
    QApplication::processEvents();
    // The header's own width is compared only after pending events have run, while IndicatorWidth
    // is read straight after drawing.
    EXPECT_EQ(grid->verticalHeader()->width(), 35);

    grid->scrollToTop();
    grid->grab();
    EXPECT_EQ(grid->IndicatorWidth(), 35);
}

TEST_F(ResultGridDbGuiTest, EachSelectionCopiesItsTextAndNothingBeforeAClick)
{
    Fill(2);
    Open();
    // A known text on the clipboard shows whether CopySelection wrote anything.
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    grid->CopySelection();
    EXPECT_EQ(Clipboard(), QStringLiteral("untouched"));

    // Opening alone does not read both records, and index(1, 1) needs the second one to be loaded.
    Model().fetchMore(QModelIndex());
    grid->setCurrentIndex(Model().index(1, 1));
    struct Case {
        std::function<void()> click;
        QString copied;
    };
    // Columns and the whole grid copy with titles and a line break after each line; a row or a
    // cell copies bare. Click arguments count from 0, so IndicatorClick(1) copies record 2.
    const std::vector<Case> cases = {
        {[&] { grid->TitleClick(1); }, QStringLiteral("NAME\r\nn1\r\nn2\r\n")},
        {[&] { grid->IndicatorClick(1); }, QStringLiteral("2\tn2")},
        {[&] { grid->CellClick(Model().index(1, 1)); }, QStringLiteral("n2")},
        {[&] { grid->FixedCellClick(); }, QStringLiteral("ID\tNAME\r\n1\tn1\r\n2\tn2\r\n")},
    };
    for (const Case& c : cases) {
        c.click();
        grid->CopySelection();
        EXPECT_EQ(Clipboard(), c.copied);
    }
    // These checks rely on the last case above having selected the whole grid.
    EXPECT_EQ(grid->SelectOptions().SelectMode, int(TDBGridSelectOptions::smAll));
    EXPECT_EQ(grid->ColumnColor(0), QColor(0, 0, 255));

    // Row selection, then a title click: whole rows no longer.
    grid->IndicatorClick(0);
    EXPECT_TRUE(grid->RowSelect());
    // SelectedRow counts from 1, although the click on the same row passed 0.
    EXPECT_EQ(grid->SelectOptions().SelectedRow, 1);
    EXPECT_EQ(grid->ColumnColor(0), grid->palette().color(QPalette::Base));
    grid->TitleClick(0);
    EXPECT_FALSE(grid->RowSelect());
    EXPECT_EQ(grid->ColumnColor(0), QColor(0, 0, 255));
    EXPECT_EQ(grid->ColumnColor(1), grid->palette().color(QPalette::Base));

    // An empty result copies nothing.
    query->SetSQL(QStringLiteral("select * from \"%1\" where 1 = 0").arg(table));
    query->Open();
    grid->SetDataSet(query.get());
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    grid->CopySelection();
    EXPECT_EQ(Clipboard(), QStringLiteral("untouched"));
}

TEST_F(ResultGridDbGuiTest, ASelectionBelongsToItsResultAndNotToTheNextOne)
{
    Fill(2);
    Open();
    grid->show();
    QHeaderView* titles = grid->horizontalHeader();
    // A real click at the middle of the second title, so the selection comes through the header's
    // mouse handling and not from a direct TitleClick. With a section starting at 100 and 80 wide,
    // x is 140.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(1) + titles->sectionSize(1) / 2, titles->height() / 2));
    ASSERT_EQ(grid->ColumnColor(1), QColor(0, 0, 255));
    ASSERT_EQ(grid->SelectOptions().SelectMode, int(TDBGridSelectOptions::smColumn));

    // The next query's result: no column coloured, nothing selected to copy.
    query->SetSQL(QStringLiteral("select \"NAME\", \"ID\" from \"%1\" order by 2").arg(table));
    query->Open();
    grid->SetDataSet(query.get());
    EXPECT_EQ(grid->ColumnColor(0), grid->palette().color(QPalette::Base));
    EXPECT_EQ(grid->ColumnColor(1), grid->palette().color(QPalette::Base));
    EXPECT_EQ(grid->SelectOptions().SelectMode, int(TDBGridSelectOptions::smNone));
    EXPECT_EQ(grid->SelectOptions().SelectedColumn, -1);
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    grid->CopySelection();
    EXPECT_EQ(Clipboard(), QStringLiteral("untouched"));
}

TEST_F(ResultGridDbGuiTest, TheGridReadsAsItScrollsAndTheNavigatorMovesThroughAll)
{
    Fill(250);
    // Set before opening, yet opening still reads one row; the block size counts for the reads
    // that follow.
    Model().FetchBlock = 100;
    Open();
    EXPECT_EQ(Model().rowCount(), 1); // what opening read
    EXPECT_TRUE(Model().canFetchMore(QModelIndex()));
    EXPECT_FALSE(navigator.Button(nbPrior)->isEnabled());

    grid->setCurrentIndex(Model().index(0, 0));
    // Record 2 has not been read yet, so Next fetches a block first: 1 + 100 = 101 rows.
    navigator.BtnClick(nbNext);
    EXPECT_EQ(grid->CurrentRecNo(), 2);
    EXPECT_EQ(Model().rowCount(), 101);
    EXPECT_TRUE(navigator.Button(nbFirst)->isEnabled());
    // Last has to read the remaining 149 rows before it can stand on record 250.
    navigator.BtnClick(nbLast);
    EXPECT_EQ(grid->CurrentRecNo(), 250);
    EXPECT_FALSE(navigator.Button(nbNext)->isEnabled());
    navigator.BtnClick(nbPrior);
    EXPECT_EQ(grid->CurrentRecNo(), 249);
    navigator.BtnClick(nbFirst);
    EXPECT_EQ(grid->CurrentRecNo(), 1);

    // Insert and delete go into the cached edits; Delete asks first.
    TestDialogs dialogs;
    EXPECT_TRUE(navigator.Button(nbInsert)->isEnabled());
    EXPECT_FALSE(navigator.Button(nbPost)->isEnabled());
    navigator.BtnClick(nbDelete); // answered Cancel
    EXPECT_EQ(Model().rowCount(), 250);
    // The queued answer serves the next question; with an empty queue the Delete above was
    // cancelled.
    dialogs.Answers.push_back(mrOk);
    navigator.BtnClick(nbDelete);
    EXPECT_EQ(Model().rowCount(), 249);
    // Record 1 is gone, so the first row now shows ID 2.
    EXPECT_EQ(Model().CellText(0, 0), QStringLiteral("2"));
    EXPECT_TRUE(navigator.Button(nbPost)->isEnabled());
    navigator.BtnClick(nbInsert);
    EXPECT_EQ(Model().rowCount(), 250);
    // The new row went in at the current position, the top, and its ID is still null.
    EXPECT_TRUE(Model().IsNull(0, 0));
    // UpdateStatus counts records from 1, so this is the row the model calls 0.
    EXPECT_EQ(query->UpdateStatus(1), usInserted);

    // A read-only model offers no editing at all.
    Model().SetReadOnly(true);
    // The buttons are refreshed explicitly after the switch to read-only, before their state is
    // checked.
    navigator.UpdateButtons();
    EXPECT_FALSE(navigator.Button(nbInsert)->isEnabled());
    EXPECT_FALSE(Model().flags(Model().index(1, 1)) & Qt::ItemIsEditable);
}

} // namespace
