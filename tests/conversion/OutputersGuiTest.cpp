/*
 * Runs the progress and grid outputers against real Qt widgets and checks what the widgets end up
 * showing. A status bound to an outputer drives it: the status fields are filled first, then
 * Start, DoRecord or Finish makes the outputer read them and refresh the bar, labels and memo. The
 * grid outputer is called directly: AddItem picks the current row, and the SetItem calls that
 * follow write into that row.
 */
#include "conversion/engine/UConvertStatus.h"
#include "conversion/engine/UGUIProgressMonitor.h"
#include "conversion/engine/UGridBatchOutputer.h"
#include "conversion/engine/UProgressConvertOutputer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

TEST(OutputerWidgetsTest, TheProgressControlsShowWhatTheMonitorKeeps)
{
    QProgressBar bar;
    QLabel message, notify, percent;
    QPlainTextEdit memo;
    // Old text is put in first so that the empty memo expected after Start proves that Start
    // clears it.
    memo.appendPlainText(QStringLiteral("from an earlier run"));
    TProgressConvertOutputer outputer;
    outputer.SetControls(&bar, &message, &notify, &percent, &memo);
    EXPECT_EQ(notify.palette().color(QPalette::WindowText), QColor(Qt::blue));

    outputer.Start();
    EXPECT_EQ(memo.toPlainText(), QString());
    outputer.Print(QStringLiteral("Converting..."));
    outputer.Print(QStringLiteral("Start Convert"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Converting...\nStart Convert"));

    TConvertStatus status;
    // The total is set before Start, because Start is where the item's range is taken over. With 3
    // of 4 rows the bar stands at 3 and the label reads 75 %.
    status.TotalRows = 4;
    outputer.Bind(&status);
    status.Start();
    status.ConvertedRows = 3;
    status.DoRecord();
    EXPECT_EQ(bar.maximum(), 4);
    EXPECT_EQ(bar.value(), 3);
    EXPECT_EQ(percent.text(), QStringLiteral("75 %"));
    EXPECT_TRUE(message.text().startsWith(u"3 records / 4 records    Elapsed: "));
    EXPECT_EQ(message.toolTip(), message.text());

    status.ConvertedRows = 4;
    status.Message = QStringLiteral("Maxinum error count (1) exceeded. ");
    status.Finish();
    EXPECT_EQ(bar.value(), 4);
    EXPECT_EQ(percent.text(), QStringLiteral("100 %"));
    EXPECT_EQ(notify.text(), status.Message);
    // Only the end is compared, since the two printed lines are still above it. Neither name is
    // set here, so nothing follows the elapsed time.
    EXPECT_TRUE(memo.toPlainText().endsWith(u"4 records,    Elapsed: 00:00:00.    "));
}

TEST(OutputerWidgetsTest, AnEmptyItemLeavesAStillBarNotTheBusyAnimation)
{
    // Qt draws a QProgressBar whose minimum and maximum are both 0 as a busy animation. Neither an
    // empty item (0) nor an unknown total (-1) may leave that range behind after Finish.
    for (int total : {0, -1}) {
        QProgressBar bar;
        TProgressConvertOutputer outputer;
        outputer.SetControls(&bar, nullptr, nullptr, nullptr, nullptr);
        TConvertStatus status;
        status.TotalRows = total;
        outputer.Bind(&status);
        status.Start();
        status.Finish();
        EXPECT_GT(bar.maximum(), 0) << "total " << total;
        EXPECT_EQ(bar.value(), 0) << "total " << total;
    }
}

TEST(OutputerWidgetsTest, ControlsThatAreGoneAreLeftAlone)
{
    // The monitor is declared outside the block so that it outlives the bar and label. Its own
    // position must still move to 5 when there is no widget left to show it.
    TGUIProgressMonitor monitor;
    {
        QProgressBar bar;
        QLabel label;
        monitor.SetControls(&bar, &label, &label, &label);
    }
    monitor.SetTotal(10);
    monitor.Progress(5);
    EXPECT_EQ(monitor.BarPosition(), 5);
}

class GridBatchOutputerTest : public ::testing::Test {
protected:
    GridBatchOutputerTest()
    {
        // Include, Source Item, Destination Item, Fields, Result, Rows.
        model.setColumnCount(6);
        // Two of the names differ only in case, which lets a test tell an exact match from one
        // that ignores case.
        for (const char* name : {"ORDERS", "Items", "ITEMS"}) {
            QList<QStandardItem*> row;
            for (int c = 0; c < 6; ++c)
                row << new QStandardItem(c == 1 ? QString::fromLatin1(name) : QString());
            model.appendRow(row);
        }
        // The view is declared after the model and so is destroyed before it.
        view.setModel(&model);
    }
    QString Cell(int row, int column) const { return model.index(row, column).data().toString(); }

    QStandardItemModel model;
    QTableView view;
};

TEST_F(GridBatchOutputerTest, ResultsGoIntoTheRowOfTheItem)
{
    // The pick list is kept as header data of the destination column. The model takes it only for
    // an existing column, which is why the constructor sets the column count first.
    model.setHeaderData(2, Qt::Horizontal, QStringList{"ORDERS"}, GridPickListRole);
    // The arguments are the columns for source item, result, rows and destination item, in that
    // order.
    TGridBatchOutputer outputer(1, 4, 5, 2);
    outputer.SetGrid(&view);

    outputer.AddItem(QStringLiteral("items")); // no exact match: the first without regard to case
    EXPECT_EQ(outputer.CurrentRow, 1);
    outputer.SetItemStatus(QStringLiteral("Partly"));
    outputer.SetItemRows(12);
    outputer.SetItemDest(QStringLiteral("ITEMS_COPY"));
    EXPECT_EQ(Cell(1, 4), QStringLiteral("Partly"));
    EXPECT_EQ(Cell(1, 5), QStringLiteral("12"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("ITEMS_COPY"));
    // SetItemDest does more than fill the cell: a name not yet in the pick list is added at its
    // end.
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, GridPickListRole).toStringList(),
              (QStringList{"ORDERS", "ITEMS_COPY"}));

    outputer.AddItem(QStringLiteral("ITEMS")); // the exact match wins
    EXPECT_EQ(outputer.CurrentRow, 2);
    outputer.AddItem(QStringLiteral("unknown")); // the row stays
    EXPECT_EQ(outputer.CurrentRow, 2);

    // Start empties the result and rows cells of the earlier run but keeps the destination, which
    // is a setting of the item and no result.
    outputer.Start();
    EXPECT_EQ(Cell(1, 4), QString());
    EXPECT_EQ(Cell(1, 5), QString());
    EXPECT_EQ(Cell(1, 2), QStringLiteral("ITEMS_COPY"));

    // With -1 as destination column SetItemDest has nowhere to write, so the cell of ORDERS in row
    // 0 stays empty.
    TGridBatchOutputer noDest(1, 4, 5, -1);
    noDest.SetGrid(&view);
    noDest.AddItem(QStringLiteral("ORDERS"));
    noDest.SetItemDest(QStringLiteral("X"));
    EXPECT_EQ(Cell(0, 2), QString());
}

TEST_F(GridBatchOutputerTest, ResultCellsAreColouredWhileTheOutputerIsSet)
{
    EXPECT_EQ(TGridBatchOutputer::ResultColor(QStringLiteral("Failed")), QColor(255, 0, 0));
    EXPECT_EQ(TGridBatchOutputer::ResultColor(QStringLiteral("Partly")), QColor(128, 0, 128));
    EXPECT_EQ(TGridBatchOutputer::ResultColor(QStringLiteral("Success")), QColor(0, 128, 0));
    // The result words are compared with case, so the lower-case word falls through to the colour
    // for other texts.
    EXPECT_EQ(TGridBatchOutputer::ResultColor(QStringLiteral("success")), QColor(128, 128, 0));

    // A view does not own its delegates. This one is declared outside the block so that it still
    // exists when the outputer's destructor puts it back.
    QStyledItemDelegate own;
    view.setItemDelegateForColumn(4, &own);
    {
        TGridBatchOutputer outputer(1, 4, 5, 2);
        outputer.SetGrid(&view);
        EXPECT_NE(view.itemDelegateForColumn(4), &own);
        EXPECT_NE(view.itemDelegateForColumn(4), nullptr);
    }
    EXPECT_EQ(view.itemDelegateForColumn(4), &own);
}

} // namespace
