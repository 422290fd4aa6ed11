#include "conversion/wizard/pages/UConvertDlg.h"
#include "conversion/wizard/pages/USummaryDlg.h"
#include "core/settings/UIniFile.h"
#include "core/system/UBadFileUtil.h"
#include "core/system/USystemUtil.h"
#include "core/ui/UFileNameEdit.h"
#include "database/ui/UCreateTableDlg.h"

#include "GridCellPicker.h"
#include "WizardDbKit.h"
#include "WorkerRunKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>

#include <chrono>
#include <thread>

using namespace app_test;
using namespace grid_cell_picker;

namespace {

// What the convert page asks once a run ends during which a close was asked for.
const QString RunEndedQuestion =
    QStringLiteral("The run has ended; its counts are in the output. Close the wizard now?");

class WizardsDbGuiTest : public WizardDbTest {
protected:
    void TearDown() override
    {
        for (const QString& table : sourceTables)
            ExecSql(QStringLiteral("drop table if exists \"%1\"").arg(table));
        WizardDbTest::TearDown();
    }
    // Drops the source or the target table as the summary shows, clicks
    // Next to run and Close after it: the run's output.
    QString DropOneThenRunAndClose(TWizardWindow& window, bool dropSource, const QString& source, const QString& target)
    {
        if (dropSource)
            ExecSql(QStringLiteral("drop table \"%1\"").arg(source));
        else
            ExecTarget(QStringLiteral("drop table \"%1\"").arg(target));
        Click(window, "btnNext");
        const QString output = Output(window);
        Click(window, "btnClose");
        return output;
    }

    // A table of the test, on both sides, as the catalog names it.
    struct TTwin {
        QString schema;
        QString table;
        QString tag; // its rows' names begin with it
        QString Sql() const { return u'"' + schema + QStringLiteral("\".\"") + table + u'"'; }
    };
    // Names that differ only in case, each with the columns ID, id and NAME,
    // on both sides (DB2 keeps delimited names as written): the tables
    // "T_CASE_<pid>" ("upper") and "t_case_<pid>" ("lower") of the schema LVX,
    // and the table DATA of the schemas "T_CASE_<pid>" ("upper schema") and
    // "t_case_<pid>" ("lower schema"). Each source row is "<tag> new" with
    // ID 1, id 1; ResetTwinTargets fills the targets.
    std::vector<TTwin> MakeCaseTwins()
    {
        const QString columns = QStringLiteral("(\"ID\" integer, \"id\" integer, \"NAME\" varchar(20))");
        const QString upper = UniqueName(QStringLiteral("case"));
        const QString lower = upper.toLower();
        const QString lvx = QStringLiteral("LVX");
        const std::vector<TTwin> twins = {{lvx, upper, QStringLiteral("upper")},
                                          {lvx, lower, QStringLiteral("lower")},
                                          {upper, QStringLiteral("DATA"), QStringLiteral("upper schema")},
                                          {lower, QStringLiteral("DATA"), QStringLiteral("lower schema")}};
        for (const QString& schema : {upper, lower})
            MakeSchema(schema);
        for (const TTwin& twin : twins) {
            ExecSql(QStringLiteral("create table ") + twin.Sql() + columns);
            ExecTarget(QStringLiteral("create table ") + twin.Sql() + columns);
            if (twin.schema == lvx) {
                sourceTables << twin.table;
                targetTables << twin.table;
            }
            ExecSql(QStringLiteral("insert into %1 values (1, 1, '%2 new')").arg(twin.Sql(), twin.tag));
        }
        ResetTwinTargets(twins);
        return twins;
    }
    // Each target: ID 1 with id 2 and ID 2 with id 1 ("<tag> 1 2", "<tag> 2 1"):
    // an update by ID and one by id change different rows.
    void ResetTwinTargets(const std::vector<TTwin>& twins)
    {
        for (const TTwin& twin : twins) {
            ExecTarget(QStringLiteral("delete from ") + twin.Sql());
            ExecTarget(
                QStringLiteral("insert into %1 values (1, 2, '%2 1 2'), (2, 1, '%2 2 1')").arg(twin.Sql(), twin.tag));
        }
    }
    // The target's rows, "ID|id|NAME" in order.
    QStringList TwinRows(const TTwin& twin)
    {
        return TargetRows(QStringLiteral("select * from ") + twin.Sql() + QStringLiteral(" order by 1, 2, 3"));
    }
    // The rows of every target but the one of that tag.
    QStringList OtherTwinsRows(const std::vector<TTwin>& twins, const QString& tag)
    {
        QStringList rows;
        for (const TTwin& twin : twins) {
            if (twin.tag != tag)
                rows << TwinRows(twin);
        }
        return rows;
    }

    // Checks exactly the named tables of the page's table list.
    static void ChooseTables(TWizardWindow& window, const QStringList& tables)
    {
        Click(window, "btnSelectNone");
        auto* grid = Control<QTableWidget>(window, "grdTableList");
        int checked = 0;
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (tables.contains(grid->item(row, 1)->text())) {
                grid->item(row, 0)->setCheckState(Qt::Checked);
                ++checked;
            }
        }
        ASSERT_EQ(checked, tables.size());
    }
    // Similar tables into one: the set's tables, Next, and the target table.
    static void ChooseTablesAndTarget(TWizardWindow& window, const QStringList& tables, const QString& target)
    {
        ChooseTables(window, tables);
        Click(window, "btnNext");
        Pick(Control<QComboBox>(window, "cbbDestTable"), target);
    }
    static QString Text(TWizardWindow& window, const char* combo)
    {
        return Control<QComboBox>(window, combo)->currentText();
    }
    // The tables picked on the source and target pages, on to the summary.
    static void PickTablesToSummary(TWizardWindow& window, const QString& source, const QString& target)
    {
        Pick(Control<QComboBox>(window, "cbbSourceTable"), source);
        Click(window, "btnNext");
        Pick(Control<QComboBox>(window, "cbbDestTable"), target);
        Click(window, "btnNext");
    }
    // The Include box of a field-map row, as the user clicks it.
    static void SetIncluded(TWizardWindow& window, int row, bool included)
    {
        QAbstractItemModel* model = Control<QTableView>(window, "grdFields")->model();
        model->setData(model->index(row, 0), included ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    // Two source tables for a many-tables Replace, named from the prefix:
    // "kept" (6 rows), whose target table exists holding the row 99|old,
    // and "made" (4 rows), which the target lacks (dropped after the test,
    // should a run make it).
    std::pair<QString, QString> KeptAndMade(const QString& prefix)
    {
        const QString kept =
            CreateTable(prefix + QStringLiteral("_kept"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
        const QString made =
            CreateTable(prefix + QStringLiteral("_made"), QStringLiteral("\"ID\" integer, \"NOTE\" varchar(20)"));
        ExecSql(QStringLiteral("insert into \"%1\" select i, 'kept ' || i from generate_series(1, 6) i").arg(kept));
        ExecSql(QStringLiteral("insert into \"%1\" select i, 'made ' || i from generate_series(1, 4) i").arg(made));
        CreateTargetTable(prefix + QStringLiteral("_kept"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
        ExecTarget(QStringLiteral("insert into \"%1\" values (99, 'old')").arg(kept));
        ExecTarget(QStringLiteral("drop table if exists \"%1\"").arg(made));
        targetTables << made;
        return {kept, made};
    }

    QStringList sourceTables;
};

TEST_F(WizardsDbGuiTest, TableToTableUpdatesAPrefilledTargetByKeyLeavingOneColumnOut)
{
    const QString source = CreateTable(QStringLiteral("w_src"),
                                       QStringLiteral("\"ID\" integer, \"NAME\" varchar(20), \"NOTE\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'name ' || i, 'note ' || i from generate_series(1, 25) i")
                .arg(source));
    const QString target =
        CreateTargetTable(QStringLiteral("w_dst"),
                          QStringLiteral("\"ID\" integer primary key, \"NAME\" varchar(20), \"NOTE\" varchar(20)"));
    ExecTarget(QStringLiteral("insert into \"%1\" select i, 'old ' || i, 'kept ' || i from generate_series(1, 25) i")
                   .arg(target));

    QStringList pages;
    RunWizard("TableToTable", [&](TWizardWindow& window) {
        pages << PageName(window);
        Pick(Control<QComboBox>(window, "cbbSourceTable"), source);
        const auto* grid = Control<QTableWidget>(window, "grdData");
        EXPECT_EQ(grid->rowCount(), 11); // the titles and 10 rows
        Click(window, "btnNext");
        pages << PageName(window);
        Pick(Control<QComboBox>(window, "cbbDestTable"), target);
        Pick(Control<QComboBox>(window, "cbbLoadType"), QStringLiteral("Update"));
        Pick(Control<QComboBox>(window, "cbbUpdateKey"), QStringLiteral("ID"));
        SetIncluded(window, 2, false);
        Click(window, "btnNext");
        pages << PageName(window);
        Click(window, "btnNext");
        pages << PageName(window);
        EXPECT_TRUE(Output(window).contains(QStringLiteral("End Convert"))) << Output(window).toStdString();
        Click(window, "btnClose");
    });
    EXPECT_EQ(pages, (QStringList{"OpenTableDlg", "SetTableDlg", "PreviewSummaryDlg", "OutputDlg"}));
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
    // Close offered to save the new session (the test answered No).
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].startsWith(QStringLiteral("Save changed session now?\r\n")));
    QStringList expected;
    for (int i = 1; i <= 25; ++i)
        expected << QStringLiteral("%1|name %1|kept %1").arg(i);
    EXPECT_EQ(TargetRows(QStringLiteral("select * from \"%1\" order by 1").arg(target)), expected);
}

// A table dropped while the wizard was open fails the run's item in the
// window's report, naming the side and the table before the driver's words.
TEST_F(WizardsDbGuiTest, ATableDroppedBeforeTheRunFailsTheItemNamingItsSideAndTable)
{
    const QString schema = TestDatabaseConfig::Get().User;
    const struct {
        const char* name;
        bool dropSource;
        QString failure;
    } cases[] = {
        {"the source table", true, QStringLiteral("Source table \"%1\".\"%2\" can not be read: ")},
        {"the target table", false, QStringLiteral("Target table \"%1\".\"%2\" can not be written: ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString suffix = c.dropSource ? QStringLiteral("s") : QStringLiteral("t");
        const QString source = CreateTable(QStringLiteral("d_src") + suffix, QStringLiteral("\"ID\" integer"));
        const QString target = CreateTargetTable(QStringLiteral("d_dst") + suffix, QStringLiteral("\"ID\" integer"));
        QString output;
        RunWizard("TableToTable", [&](TWizardWindow& window) {
            PickTablesToSummary(window, source, target);
            output = DropOneThenRunAndClose(window, c.dropSource, source, target);
        });
        EXPECT_TRUE(output.contains(QStringLiteral("Convert Failed"))) << output.toStdString();
        EXPECT_TRUE(output.contains(c.failure.arg(schema, c.dropSource ? source : target))) << output.toStdString();
    }
}

// The window mode keeps refused rows as the command line does: each run in
// a file of its own, which its output names, with a NULL apart from an
// empty text.
TEST_F(WizardsDbGuiTest, EachRunKeepsItsRefusedRowsInAFileOfItsOwnWithANullApartFromAnEmptyText)
{
    const QString source = CreateTable(QStringLiteral("b_src"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'one'), (2, null), (3, '')").arg(source));
    const QString target = CreateTargetTable(QStringLiteral("b_dst"),
                                             QStringLiteral("\"ID\" integer check (\"ID\" = 1), \"NAME\" varchar(20)"));
    const QString badFile = GetTableBadFileName(source);
    const auto removeFiles = qScopeGuard([&] {
        for (const QString& file : KeptBadFiles(badFile))
            QFile::remove(file);
    });
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        RunWizard("TableToTable", [&](TWizardWindow& window) {
            Pick(Control<QComboBox>(window, "cbbSourceTable"), source);
            Click(window, "btnNext");
            Pick(Control<QComboBox>(window, "cbbDestTable"), target);
            const QString output = NextToTheRun(window);
            const QStringList kept = KeptBadFiles(badFile);
            EXPECT_EQ(kept.size(), run);
            EXPECT_TRUE(output.contains(QStringLiteral("Please see the Bad File: ") + kept.value(run - 1) + u'.'))
                << output.toStdString();
            EXPECT_TRUE(output.contains(QStringLiteral("Col: 1  Value: NULL  Length: 0"))) << output.toStdString();
            Click(window, "btnClose");
        });
    }
    const QStringList kept = KeptBadFiles(badFile);
    ASSERT_EQ(kept.size(), 2);
    for (const QString& file : kept)
        EXPECT_EQ(ReadFileBytes(file), QByteArray("\xEF\xBB\xBF\"2\",\r\n\"3\",\"\"\r\n")) << file.toStdString();
    EXPECT_EQ(TargetRows(QStringLiteral("select * from \"%1\"").arg(target)), (QStringList{"1|one", "1|one"}));
}

TEST_F(WizardsDbGuiTest, QueryToTableCopiesAPartOfAQueryIntoANewTable)
{
    const QString source = CreateTable(QStringLiteral("q_src"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'name ' || i from generate_series(1, 30) i").arg(source));
    const QString created = UniqueName(QStringLiteral("q_new"));
    targetTables << created;
    const QString query =
        QStringLiteral("select \"ID\", \"NAME\"\nfrom \"%1\"\nwhere \"ID\" <= 20 order by 1;").arg(source);

    RunWizard("QueryToTable", [&](TWizardWindow& window) {
        Control<QsciScintilla>(window, "edtSql")->setText(query);
        Click(window, "btnGetFields");
        EXPECT_EQ(Control<QTableWidget>(window, "grdData")->rowCount(), 11);
        Click(window, "btnNext");
        dialogs.Modals.push_back([&](QDialog& dialog) {
            auto& create = dynamic_cast<TCreateTableDlg&>(dialog);
            create.edtTableName->setText(created);
            // The test database has no DB2 graphic types.
            for (int row = 0; row < create.grdColumns->rowCount(); ++row) {
                QTableWidgetItem* type = create.grdColumns->item(row, 1);
                if (type->text().startsWith(QStringLiteral("vargraphic"), Qt::CaseInsensitive))
                    type->setText(QStringLiteral("varchar(20)"));
            }
            create.OKBtnClick();
            return create.result();
        });
        dialogs.Modals.push_back([](QDialog&) { return int(QDialog::Accepted); }); // the Sql Message window
        Click(window, "btnNewTable");
        EXPECT_EQ(Control<QComboBox>(window, "cbbDestTable")->currentText(), created);
        Click(window, "btnNext");
        Pick(Control<QComboBox>(window, "cbbConvertRows"), QStringLiteral("Part"));
        Control<QSpinBox>(window, "edtConvertRows")->setValue(5);
        Control<QSpinBox>(window, "edtSkipRows")->setValue(3);
        Click(window, "btnNext");
        EXPECT_TRUE(Output(window).contains(QStringLiteral("End Convert"))) << Output(window).toStdString();
        Click(window, "btnClose");
    });
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
    EXPECT_EQ(TargetRows(QStringLiteral("select * from \"%1\" order by 1").arg(created)),
              SourceRows(QStringLiteral("select * from \"%1\" where \"ID\" between 4 and 8 order by 1").arg(source)));
}

// A query typed and Next pressed, without Show Data: the query's columns
// reach the target page's map; a query changed after Back reaches it anew.
TEST_F(WizardsDbGuiTest, NextOnTheQueryPageBringsTheTypedQuerysColumnsToTheTargetPage)
{
    const QString source = CreateTable(QStringLiteral("t_src"),
                                       QStringLiteral("\"ID\" integer, \"NAME\" varchar(20), \"NOTE\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'name ' || i, 'note ' || i from generate_series(1, 6) i")
                .arg(source));
    const QString target = CreateTargetTable(
        QStringLiteral("t_dst"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20), \"NOTE\" varchar(20)"));
    const auto mapped = [](TWizardWindow& window) {
        QAbstractItemModel* map = Control<QTableView>(window, "grdFields")->model();
        QStringList columns;
        for (int row = 0; row < map->rowCount(); ++row)
            columns << map->index(row, 1).data().toString() + u'>' + map->index(row, 2).data().toString();
        return columns;
    };
    // Each run of the query draws from the sequence: the same query is not
    // run again by Back and Next.
    const QString runs = UniqueName(QStringLiteral("t_runs"));
    ExecSql(QStringLiteral("create sequence \"%1\"").arg(runs));
    const auto drawn = [&] { return SourceRows(QStringLiteral("select last_value from \"%1\"").arg(runs)); };
    QStringList pages;
    QStringList first;
    QStringList again;
    QStringList changed;
    QStringList drawnFirst;
    QStringList drawnAgain;
    RunWizard("QueryToTable", [&](TWizardWindow& window) {
        auto* editor = Control<QsciScintilla>(window, "edtSql");
        editor->setFocus();
        QTest::keyClicks(
            editor,
            QStringLiteral("select \"ID\", \"NAME\" from \"%1\" where nextval('\"%2\"') > 0").arg(source, runs));
        Click(window, "btnNext");
        pages << PageName(window);
        Pick(Control<QComboBox>(window, "cbbDestTable"), target);
        first = mapped(window);
        drawnFirst = drawn();
        Click(window, "btnBack");
        Click(window, "btnNext");
        again = mapped(window);
        drawnAgain = drawn();
        Click(window, "btnBack");
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("select \"ID\", \"NAME\", \"NOTE\" from \"%1\"").arg(source));
        Click(window, "btnNext");
        pages << PageName(window);
        Pick(Control<QComboBox>(window, "cbbDestTable"), target);
        changed = mapped(window);
        Click(window, "btnNext");
        pages << PageName(window);
        if (PageName(window) == u"PreviewSummaryDlg") {
            Click(window, "btnNext");
            EXPECT_TRUE(Output(window).contains(QStringLiteral("End Convert"))) << Output(window).toStdString();
        }
        window.close();
    });
    EXPECT_EQ(pages, (QStringList{"SetTableDlg", "SetTableDlg", "PreviewSummaryDlg"}));
    EXPECT_EQ(first, (QStringList{"ID>ID", "NAME>NAME"}));
    EXPECT_EQ(again, first);
    EXPECT_EQ(drawnAgain, drawnFirst);
    EXPECT_EQ(changed, (QStringList{"ID>ID", "NAME>NAME", "NOTE>NOTE"}));
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
    EXPECT_EQ(TargetRows(QStringLiteral("select * from \"%1\" order by 1").arg(target)),
              SourceRows(QStringLiteral("select * from \"%1\" order by 1").arg(source)));
    ExecSql(QStringLiteral("drop sequence \"%1\"").arg(runs));
}

// The query draws once from a sequence each time it runs (a CTE with a
// volatile function is evaluated once per run), and every row it gives
// carries that draw, so the rows tell which run gave them.
TEST_F(WizardsDbGuiTest, AQueryRunsOncePerShowDataAndOnlyForTheCopyAfterItHereAndFromTheCommandLine)
{
    const QString source = CreateTable(QStringLiteral("o_src"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'name ' || i from generate_series(1, 12) i").arg(source));
    const QString target = CreateTargetTable(QStringLiteral("o_dst"),
                                             QStringLiteral("\"RUN\" bigint, \"ID\" integer, \"NAME\" varchar(20)"));
    const QString runs = UniqueName(QStringLiteral("o_runs"));
    ExecSql(QStringLiteral("create sequence \"%1\"").arg(runs));
    const auto dropSequence = qScopeGuard([&] { ExecSql(QStringLiteral("drop sequence \"%1\"").arg(runs)); });
    // How often the query ran so far.
    const auto ran = [&] {
        return SourceRows(QStringLiteral("select case when is_called then last_value else 0 end from \"%1\"").arg(runs))
            .value(0);
    };
    QStringList runsAfter;
    const auto note = [&](const QString& step) { runsAfter << step + QStringLiteral(": ") + ran(); };
    // The runs whose rows the target holds, once each.
    const auto copiedRuns = [&] {
        return TargetRows(QStringLiteral("select distinct \"RUN\" from \"%1\" order by 1").arg(target));
    };
    const QString query = QStringLiteral("with \"R\" as (select nextval('\"%2\"') as \"RUN\") "
                                         "select \"RUN\", s.\"ID\", s.\"NAME\" from \"R\", \"%1\" s order by 2")
                              .arg(source, runs);
    const QString sessionFile = dir.File(QStringLiteral("once.ulq"));
    QStringList shown;
    QStringList proposed;
    RunWizard("QueryToTable", [&](TWizardWindow& window) {
        auto* editor = Control<QsciScintilla>(window, "edtSql");
        editor->setFocus();
        QTest::keyClicks(editor, query);
        const auto* grid = Control<QTableWidget>(window, "grdData");
        const auto firstRun = [&] { return grid->item(1, 1) ? grid->item(1, 1)->text() : QString(); };
        // Show Data shows the rows of the query as they are now: each press runs it.
        Click(window, "btnGetFields");
        shown << firstRun();
        note("Show Data");
        Click(window, "btnGetFields");
        shown << firstRun();
        note("Show Data again");
        Click(window, "btnNext");
        Pick(Control<QComboBox>(window, "cbbDestTable"), target);
        Click(window, "btnBack");
        shown << firstRun();
        Click(window, "btnNext");
        dialogs.Modals.push_back([&](QDialog& dialog) {
            auto& create = dynamic_cast<TCreateTableDlg&>(dialog);
            for (int row = 0; row < create.grdColumns->rowCount(); ++row)
                proposed << create.grdColumns->item(row, 0)->text() + u'=' + create.grdColumns->item(row, 1)->text();
            create.CancelBtnClick();
            return create.result();
        });
        Click(window, "btnNewTable");
        Pick(Control<QComboBox>(window, "cbbDestTable"), target);
        note("the target page, Back, Next and New Table");
        Click(window, "btnNext");
        Click(window, "btnBack");
        Click(window, "btnNext");
        note("the summary, Back and Next");
        Click(window, "btnNext");
        EXPECT_TRUE(Output(window).contains(QStringLiteral("End Convert"))) << Output(window).toStdString();
        note("the copy");
        dialogs.Modals.push_back([&](QDialog& save) {
            save.findChild<TFileNameEdit*>(QStringLiteral("edtSessionFile"))->SetFileName(sessionFile);
            return TestDialogs::Click(QStringLiteral("btnSave"))(save);
        });
        Click(window, "btnSaveConfig");
        Click(window, "btnClose");
    });
    note("Save Session and Close");
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
    EXPECT_EQ(shown, (QStringList{"1", "2", "2"}));
    EXPECT_EQ(proposed.mid(0, 2), (QStringList{"RUN=bigint", "ID=integer"}));
    // Nothing but Show Data runs the query before the copy: the columns, the
    // field types and the sample rows of the second Show Data serve the
    // target page, its map and New Table, Back and Next, the summary's
    // preview, the run's preparation and the saved session that Close
    // compares with. The copy runs it twice: once for the rows it copies
    // and once to count them (the progress and a row range rely on the
    // count).
    EXPECT_EQ(runsAfter,
              (QStringList{"Show Data: 1", "Show Data again: 2", "the target page, Back, Next and New Table: 2",
                           "the summary, Back and Next: 2", "the copy: 4", "Save Session and Close: 4"}));
    EXPECT_EQ(copiedRuns(), QStringList{"3"});
    EXPECT_EQ(TargetRows(QStringLiteral("select count(*) from \"%1\"").arg(target)), QStringList{"12"});

    // The saved session from the command line: opening it reads the query's
    // columns and sample rows (one run), and the copy runs it twice as above.
    ExecTarget(QStringLiteral("delete from \"%1\"").arg(target));
    const auto [exitCode, runLog] = RunFromCommandLine(sessionFile, dir.File(QStringLiteral("once.log")));
    EXPECT_EQ(exitCode, 0) << runLog.toStdString();
    EXPECT_EQ(ran(), QStringLiteral("7"));
    EXPECT_EQ(copiedRuns(), QStringList{"6"});
    EXPECT_EQ(TargetRows(QStringLiteral("select count(*) from \"%1\"").arg(target)), QStringList{"12"});
}

// A query's columns follow its table ("select *"). Once the table is made
// again with its columns in another order, a session of the query opened
// afterwards reads them anew: after a Show Data of the same query in an
// earlier wizard, and after the session itself was opened before. Each
// value goes into the field of its column's name. A table made again while
// a wizard shows the session fails the run, naming the columns that moved,
// before a row is written.
TEST_F(WizardsDbGuiTest, AQuerySessionPairsTheColumnsItsQueryGivesWhenItOpensNotThoseOfAnEarlierRead)
{
    const QString before = QStringLiteral("\"ID\" varchar(20), \"NAME\" varchar(20), \"NOTE\" varchar(20)");
    const QString after = QStringLiteral("\"NOTE\" varchar(20), \"ID\" varchar(20), \"NAME\" varchar(20)");
    const auto makeSource = [&](const QString& columns) {
        const QString table = CreateTable(QStringLiteral("qr_src"), columns);
        ExecSql(QStringLiteral("insert into \"%1\" (\"ID\", \"NAME\", \"NOTE\") select 'id ' || i, 'name ' || i, "
                               "'note ' || i from generate_series(1, 5) i")
                    .arg(table));
        return table;
    };
    const QString source = makeSource(before);
    const QString target = CreateTargetTable(QStringLiteral("qr_dst"), before);
    const QString query = QStringLiteral("select * from \"%1\"").arg(source);
    const QString rows = QStringLiteral("select \"ID\", \"NAME\", \"NOTE\" from \"%1\" order by 1").arg(target);
    const QStringList expected =
        SourceRows(QStringLiteral("select \"ID\", \"NAME\", \"NOTE\" from \"%1\" order by 1").arg(source));
    // Written by hand, without a field list: each column pairs with the
    // field of its name when the session opens.
    const QString file = dir.File(QStringLiteral("query.ulq"));
    TIniFile ini(file);
    for (const auto& [key, value] :
         {std::pair{"ConvertType", QStringLiteral("QueryToTable")}, std::pair{"SourceType", QStringLiteral("Query")},
          std::pair{"DestType", QStringLiteral("Table")}, std::pair{"Sql", query},
          std::pair{"DestSchema", QStringLiteral("LVX")}, std::pair{"DestTable", target},
          std::pair{"LoadType", QStringLiteral("1")}, std::pair{"ErrorsToAllow", QStringLiteral("0")}})
        ini.WriteString(QStringLiteral("Load"), QString::fromLatin1(key), value);
    const auto runSession = [&] {
        QString output;
        RunSession(file, [&](TWizardWindow& window) {
            output = NextToTheRun(window);
            Click(window, "btnClose");
        });
        return output;
    };

    const struct {
        const char* label;
        std::function<void()> readFirst; // reads the query in the table's order of before
    } cases[] = {
        {"after a Show Data of the query",
         [&] {
             RunWizard("QueryToTable", [&](TWizardWindow& window) {
                 auto* editor = Control<QsciScintilla>(window, "edtSql");
                 editor->setFocus();
                 QTest::keyClicks(editor, query);
                 Click(window, "btnGetFields");
                 EXPECT_EQ(Control<QTableWidget>(window, "grdData")->item(0, 1)->text(), QStringLiteral("ID"));
                 Click(window, "btnCancel");
             });
         }},
        {"after the session was opened", [&] { runSession(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        makeSource(before);
        c.readFirst();
        makeSource(after);
        ExecTarget(QStringLiteral("delete from \"%1\"").arg(target));
        const QString output = runSession();
        EXPECT_TRUE(output.contains(QStringLiteral("End Convert"))) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("Failed"))) << output.toStdString();
        EXPECT_EQ(TargetRows(rows), expected);
    }

    // Made again while the session's wizard shows its summary: the run
    // reads columns other than those it paired, and fails before a row.
    makeSource(before);
    ExecTarget(QStringLiteral("delete from \"%1\"").arg(target));
    QString output;
    RunSession(file, [&](TWizardWindow& window) {
        makeSource(after);
        output = NextToTheRun(window);
        Click(window, "btnClose");
    });
    EXPECT_TRUE(output.contains(QStringLiteral("The columns of the source Data changed since its fields were mapped: "
                                               "column 1 is NOTE, not ID; column 2 is ID, not NAME; column 3 is NAME, "
                                               "not NOTE.")))
        << output.toStdString();
    EXPECT_EQ(TargetRows(rows), QStringList());
}

// A run that fails because a table it names was dropped after the session
// opened (the target, or the source; a many-tables run makes a missing
// target) leaves the wizard as any run does: the run's error is reported,
// and Close, which can no longer read the file back to compare, asks
// whether to save the session (answered No: nothing is written) and
// closes, with no error box.
TEST_F(WizardsDbGuiTest, CloseAfterARunWhoseTableWasDroppedClosesWithoutAnError)
{
    const QString columns = QStringLiteral("\"ID\" integer, \"BORN\" date, \"NAME\" varchar(20)");
    const QString source = UniqueName(QStringLiteral("cd_src"));
    const QString target = UniqueName(QStringLiteral("cd_dst"));
    const QString fields = QStringLiteral("ID;integer;;|BORN;date;YYYY-MM-DD;|NAME;varchar(20);;");
    const QStringList table{"SourceSchema=LVX",    "DestSchema=LVX", "DestType=Table",
                            "DestTable=" + target, "LoadType=0",     "DestFields=" + fields};
    const QStringList tableCopy =
        QStringList{"ConvertType=TableToTable", "SourceType=Table", "SourceTable=" + source} + table;
    const struct {
        const char* file;
        QStringList keys;
        bool dropsSource; // else the target
    } cases[] = {
        {"table.uld", tableCopy, false},
        {"source.uld", tableCopy, true},
        {"query.ulq",
         QStringList{"ConvertType=QueryToTable", "SourceType=Query",
                     QStringLiteral("Sql=select * from \"%1\"").arg(source)} +
             table,
         false},
        {"similar.uls",
         QStringList{"ConvertType=TableSetToTable", "SourceType=TableSet", "SelectedItems=" + source} + table, false},
        {"tables.ula",
         QStringList{"ConvertType=TableSetToTableSet", "SourceType=TableSet", "DestType=TableSet", "SourceSchema=LVX",
                     "DestSchema=LVX", "SelectedItems=" + source,
                     QStringLiteral("TableMaps=-1;%1;%2").arg(source, target), "LoadType=Append"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CreateTable(QStringLiteral("cd_src"), columns);
        ExecSql(QStringLiteral("insert into \"%1\" select i, date '2020-01-01' + i, 'name ' || i from "
                               "generate_series(1, 3) i")
                    .arg(source));
        CreateTargetTable(QStringLiteral("cd_dst"), columns);
        const QString file = dir.File(QString::fromLatin1(c.file));
        TIniFile ini(file);
        for (const QString& key : c.keys)
            ini.WriteString(QStringLiteral("Load"), key.section(u'=', 0, 0), key.section(u'=', 1));
        const QByteArray saved = ReadFileBytes(file);
        dialogs.Messages.clear();
        QString output;
        bool shownAfter = true;
        RunSession(file, [&](TWizardWindow& window) {
            output = DropOneThenRunAndClose(window, c.dropsSource, source, target);
            shownAfter = window.isVisible();
        });
        EXPECT_TRUE(output.contains(QStringLiteral("Convert Failed"))) << output.toStdString();
        EXPECT_FALSE(shownAfter);
        EXPECT_EQ(dialogs.Messages, QStringList{QStringLiteral("Save changed session now?\r\n") + file});
        EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
        EXPECT_EQ(ReadFileBytes(file), saved);
    }
}

TEST_F(WizardsDbGuiTest, TableSetToTableAppendsTwoSimilarTablesIntoOne)
{
    const QString first = CreateTable(QStringLiteral("s_one"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    const QString second = CreateTable(QStringLiteral("s_two"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'one ' || i from generate_series(1, 7) i").arg(first));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'two ' || i from generate_series(8, 12) i").arg(second));
    const QString target =
        CreateTargetTable(QStringLiteral("s_all"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));

    QStringList pages;
    RunWizard("TableSetToTable", [&](TWizardWindow& window) {
        pages << PageName(window);
        ChooseTables(window, {first, second});
        Click(window, "btnNext");
        pages << PageName(window);
        // The first chosen table's columns.
        EXPECT_EQ(Control<QTableView>(window, "grdFields")->model()->rowCount(), 2);
        Pick(Control<QComboBox>(window, "cbbDestTable"), target);
        Click(window, "btnNext");
        pages << PageName(window);
        Click(window, "btnNext");
        pages << PageName(window);
        EXPECT_TRUE(Output(window).contains(QStringLiteral("Succeeded 2 tables"))) << Output(window).toStdString();
        Click(window, "btnClose");
    });
    EXPECT_EQ(pages, (QStringList{"SelectSourceDBSchemaDlg", "SetTableDlg", "PreviewSummaryDlg", "OutputAllDlg"}));
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
    EXPECT_EQ(TargetRows(QStringLiteral("select * from \"%1\" order by 1").arg(target)),
              SourceRows(
                  QStringLiteral("select * from \"%1\" union all select * from \"%2\" order by 1").arg(first, second)));
}

// Back to the tables and Next again with the same tables chosen: the target
// table chosen before stays, whether or not the target has a table named as
// the first source table (which a change of the choice would propose).
TEST_F(WizardsDbGuiTest, TableSetToTableKeepsTheChosenTargetWhenTheSameTablesAreChosenAgain)
{
    const QString first = CreateTable(QStringLiteral("k_one"), QStringLiteral("\"ID\" integer"));
    const QString second = CreateTable(QStringLiteral("k_two"), QStringLiteral("\"ID\" integer"));
    const QString target = CreateTargetTable(QStringLiteral("k_all"), QStringLiteral("\"ID\" integer"));
    const struct {
        const char* Name;
        bool SameNamedTarget;
    } cases[] = {{"no target named as the first table", false}, {"a target named as the first table", true}};
    for (const auto& c : cases) {
        if (c.SameNamedTarget)
            ExecTarget(QStringLiteral("create table \"%1\" (\"ID\" integer)").arg(first));
        QString chosen;
        RunWizard("TableSetToTable", [&](TWizardWindow& window) {
            ChooseTablesAndTarget(window, {first, second}, target);
            Click(window, "btnBack");
            Click(window, "btnNext");
            chosen = Control<QComboBox>(window, "cbbDestTable")->currentText();
            Click(window, "btnCancel");
        });
        EXPECT_EQ(chosen, target) << c.Name;
    }
    ExecTarget(QStringLiteral("drop table if exists \"%1\"").arg(first));
}

TEST_F(WizardsDbGuiTest, TableSetToTableSetReplacesOneTableAndCreatesTheOther)
{
    const auto [kept, made] = KeptAndMade(QStringLiteral("n"));

    QStringList pages;
    QStringList mapped;
    RunWizard("TableSetToTableSet", [&](TWizardWindow& window) {
        pages << PageName(window);
        ChooseTables(window, {kept, made});
        Click(window, "btnNext");
        pages << PageName(window);
        const QRadioButton* replace = Control<QGroupBox>(window, "rgConvertType")->findChildren<QRadioButton*>()[0];
        EXPECT_EQ(replace->text(), QStringLiteral("Replace"));
        EXPECT_TRUE(replace->isChecked());
        Click(window, "btnNext");
        pages << PageName(window);
        auto* map = Control<QTableView>(window, "grdTables")->model();
        auto destOf = [map](const QString& source) {
            for (int row = 0; row < map->rowCount(); ++row) {
                if (map->index(row, 1).data().toString() == source)
                    return map->index(row, 2).data().toString();
            }
            return QStringLiteral("(none)");
        };
        mapped << destOf(kept) << destOf(made);
        Click(window, "btnNext");
        pages << PageName(window);
        Click(window, "btnNext");
        pages << PageName(window);
        EXPECT_TRUE(Output(window).contains(QStringLiteral("Succeeded 2 tables"))) << Output(window).toStdString();
        EXPECT_EQ(Control<QPushButton>(window, "btnView")->text(), QStringLiteral("View Last"));
        Click(window, "btnBack");
        Click(window, "btnBack");
        mapped << destOf(made);
        Click(window, "btnCancel");
    });
    EXPECT_EQ(pages, (QStringList{"SelectSourceDBSchemaDlg", "SelectDestDBSchemaDlg", "ItemMapDlg", "SimpleSummaryDlg",
                                  "OutputAllDlg"}));
    EXPECT_EQ(mapped, (QStringList{kept, QStringLiteral("To Be Created"), made}));
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
    for (const QString& table : {kept, made})
        EXPECT_EQ(TargetRows(QStringLiteral("select * from \"%1\" order by 1").arg(table)),
                  SourceRows(QStringLiteral("select * from \"%1\" order by 1").arg(table)));
}

// The window's run, as the command line's: when refused rows would have
// nowhere to go (the folder of rejected-row files blocked), no item of a
// many-tables Replace starts: the table to be made is not made, the one
// to be replaced keeps its rows, and the output says why.
TEST_F(WizardsDbGuiTest, WhereRefusedRowsHaveNowhereToGoTheRunMakesAndEmptiesNoTableAndSaysWhy)
{
    const auto [kept, made] = KeptAndMade(QStringLiteral("z"));
    const QString documents = GetProductDocumentsDir();

    QString output;
    RunWizard("TableSetToTableSet", [&](TWizardWindow& window) {
        ChooseTables(window, {kept, made});
        Click(window, "btnNext");
        Click(window, "btnNext");
        Click(window, "btnNext");
        ASSERT_EQ(PageName(window), QStringLiteral("SimpleSummaryDlg"));
        {
            const FolderBlocked blocked(documents);
            Click(window, "btnNext");
            output = Output(window);
        }
        Click(window, "btnClose");
    });
    const QString reason = QStringLiteral("Cannot write the bad file: Cannot create folder \"%1\". Not a directory")
                               .arg(QDir::cleanPath(documents));
    EXPECT_EQ(output.count(reason), 2) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Failed (partly) 2 tables"))) << output.toStdString();
    EXPECT_EQ(TargetRows(QStringLiteral("select * from \"%1\"").arg(kept)), QStringList{"99|old"});
    EXPECT_EQ(TargetRows(QStringLiteral("select count(*) from pg_tables where tablename = '%1'").arg(made)),
              QStringList{"0"});
}

// Similar tables whose refused rows would have nowhere to go: each item
// fails under its own table's name, and once the folder can be made the
// same wizard's next run copies the columns the first table's map chose.
TEST_F(WizardsDbGuiTest, SimilarTablesWhoseRefusedRowsHaveNowhereToGoFailEachByItsNameAndRunLaterAsChosen)
{
    const QString first = CreateTable(QStringLiteral("zs_one"),
                                      QStringLiteral("\"ID\" integer, \"NAME\" varchar(20), \"NOTE\" varchar(20)"));
    const QString second = CreateTable(QStringLiteral("zs_two"),
                                       QStringLiteral("\"NOTE\" varchar(20), \"NAME\" varchar(20), \"ID\" integer"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'one', 'x'), (2, 'two', 'y')").arg(first));
    ExecSql(QStringLiteral("insert into \"%1\" values ('z', 'three', 3)").arg(second));
    const QString target = CreateTargetTable(
        QStringLiteral("zs_all"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20), \"NOTE\" varchar(20)"));
    const QString documents = GetProductDocumentsDir();

    QString blockedOutput, output;
    RunWizard("TableSetToTable", [&](TWizardWindow& window) {
        ChooseTables(window, {first, second});
        Click(window, "btnNext");
        Pick(Control<QComboBox>(window, "cbbDestTable"), target);
        SetIncluded(window, 2, false); // NOTE
        Click(window, "btnNext");
        ASSERT_EQ(PageName(window), QStringLiteral("PreviewSummaryDlg"));
        {
            const FolderBlocked blocked(documents);
            Click(window, "btnNext");
            blockedOutput = Output(window);
        }
        Click(window, "btnBack");
        Click(window, "btnNext");
        output = Output(window);
        Click(window, "btnClose");
    });
    const QString schema = TestDatabaseConfig::Get().User + u'.';
    const QStringList lines = blockedOutput.split(u'\n');
    const qsizetype failedList = lines.indexOf(QStringLiteral("Failed (partly) tables:"));
    ASSERT_GE(failedList, 0) << blockedOutput.toStdString();
    QStringList named = lines.mid(failedList + 1, 2);
    for (QString& line : named)
        line = line.section(QStringLiteral("Table: "), 1).trimmed();
    EXPECT_EQ(named, (QStringList{schema + first, schema + second})) << blockedOutput.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Succeeded 2 tables"))) << output.toStdString();
    EXPECT_EQ(TargetRows(QStringLiteral("select * from \"%1\" order by 1").arg(target)),
              (QStringList{"1|one|<null>", "2|two|<null>", "3|three|<null>"}));
}

TEST_F(WizardsDbGuiTest, AFailedCheckKeepsItsPageAndMessageAndBackKeepsEveryValue)
{
    const QString source = CreateTable(QStringLiteral("f_src"),
                                       QStringLiteral("\"ID\" integer, \"NAME\" varchar(20), \"NOTE\" varchar(20)"));
    const QString target = CreateTargetTable(
        QStringLiteral("f_dst"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20), \"NOTE\" varchar(20)"));
    QStringList pages;
    RunWizard("TableToTable", [&](TWizardWindow& window) {
        // No table chosen yet.
        Click(window, "btnNext");
        pages << PageName(window);
        Pick(Control<QComboBox>(window, "cbbSourceTable"), source);
        Click(window, "btnNext");
        Click(window, "btnNext");
        pages << PageName(window);
        Pick(Control<QComboBox>(window, "cbbDestTable"), target);
        // Two rows into one field.
        QAbstractItemModel* map = Control<QTableView>(window, "grdFields")->model();
        map->setData(map->index(1, 2), QStringLiteral("ID"));
        Click(window, "btnNext");
        pages << PageName(window);
        map->setData(map->index(1, 2), QStringLiteral("NAME"));
        // A key outside the map. (A change of the target, its load type or
        // key included, pairs the columns anew.)
        Pick(Control<QComboBox>(window, "cbbLoadType"), QStringLiteral("Update"));
        Pick(Control<QComboBox>(window, "cbbUpdateKey"), QStringLiteral("NOTE"));
        SetIncluded(window, 2, false);
        Click(window, "btnNext");
        pages << PageName(window);
        Pick(Control<QComboBox>(window, "cbbUpdateKey"), QStringLiteral("ID"));
        SetIncluded(window, 2, false);
        Click(window, "btnNext");
        pages << PageName(window);

        Click(window, "btnBack");
        EXPECT_EQ(Control<QComboBox>(window, "cbbDestTable")->currentText(), target);
        EXPECT_EQ(Control<QComboBox>(window, "cbbLoadType")->currentText(), QStringLiteral("Update"));
        EXPECT_EQ(Control<QComboBox>(window, "cbbUpdateKey")->currentText(), QStringLiteral("ID"));
        EXPECT_EQ(map->index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        Click(window, "btnBack");
        EXPECT_EQ(Control<QComboBox>(window, "cbbSourceTable")->currentText(), source);
        window.close();
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(pages, (QStringList{"OpenTableDlg", "SetTableDlg", "SetTableDlg", "SetTableDlg", "PreviewSummaryDlg"}));
    // The checks' messages, and no question on closing.
    EXPECT_EQ(dialogs.Messages,
              (QStringList{"choice or input table name", "select table name",
                           "field #2 should not same as field #1 please change it.", "Please check Update Key: NOTE"}));
}

// Stop from the Stop button in the middle of a long first table, clicked
// twice as an impatient user does; the close box, clicked right after,
// waits for the run and then for the user's word.
TEST_F(WizardsDbGuiTest, StopClickedTwiceEndsTheRunPartlyOnceAndACloseDuringItWaitsForTheUser)
{
    const QString big = CreateTable(QStringLiteral("b_big"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    const QString small =
        CreateTable(QStringLiteral("b_small"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'name ' || i from generate_series(1, 20000) i").arg(big));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'one')").arg(small));
    const QString target =
        CreateTargetTable(QStringLiteral("b_all"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    const QString log = dir.File(QStringLiteral("stopped.log"));

    QStringList during;
    QString output;
    QStringList idle;
    bool closedAtOnce = true;
    bool shownAfter = false;
    RunWizard("TableSetToTable", [&](TWizardWindow& window) {
        ChooseTablesAndTarget(window, {big, small}, target);
        Click(window, "btnNext");
        Control<TFileNameEdit>(window, "edtLogFile")->SetFileName(log);
        QTimer stopper;
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            if (Control<QProgressBar>(window, "pbConvert")->value() < 1000)
                return;
            stopper.stop();
            QTest::mouseClick(Control<QPushButton>(window, "btnStop"), Qt::LeftButton);
            QTest::mouseClick(Control<QPushButton>(window, "btnStop"), Qt::LeftButton);
            during << QGuiApplication::applicationDisplayName();
            for (const char* button : {"btnStop", "btnClose", "btnBack"})
                if (Control<QPushButton>(window, button)->isEnabled())
                    during << QString::fromLatin1(button);
            window.close();
            closedAtOnce = !window.isVisible();
        });
        stopper.start(0);
        Click(window, "btnNext");
        output = Output(window);
        shownAfter = window.isVisible();
        for (QPushButton* button : window.CurrentPage()->findChildren<QPushButton*>())
            if (button->isEnabled())
                idle << button->objectName();
        window.close();
    });
    EXPECT_FALSE(closedAtOnce);
    EXPECT_EQ(during, (QStringList{"LantrovexConvert Stop", "btnClose"}));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Lantrovex"));
    EXPECT_EQ(output.count(QStringLiteral("Stopped")), 1) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Converted 1 tables\nSucceeded 0 tables\nFailed (partly) 1 tables")))
        << output.toStdString();
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(log)).count(QStringLiteral("Stopped")), 1);
    // The close waited for the run, then asked; No keeps the counts on screen.
    EXPECT_EQ(dialogs.Messages, QStringList{RunEndedQuestion});
    EXPECT_TRUE(shownAfter);
    idle.sort();
    EXPECT_EQ(idle, (QStringList{"btnBack", "btnClose", "btnSaveConfig", "btnView"}));
    const int copied = TargetRows(QStringLiteral("select count(*) from \"%1\"").arg(target))[0].toInt();
    EXPECT_GE(copied, 1000);
    EXPECT_LT(copied, 20000);
}

// Stop clicked while a row waits for another session's lock: the window
// is busy with the statement, so the click waits with the window system
// until the wait ends, in the server's lock time-out. The stop decides how
// the run ends, not the time-out: "Stopped", the rows committed before, no
// "Convert Failed" and no error report.
TEST_F(WizardsDbGuiTest, StopClickedWhileARowWaitsForALockThatThenTimesOutEndsTheRunStopped)
{
    const QString source = CreateTable(QStringLiteral("w_src"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'row' from generate_series(1, 3000) i").arg(source));
    const QString target =
        CreateTargetTable(QStringLiteral("w_dst"), QStringLiteral("\"ID\" integer primary key, \"NAME\" varchar(20)"));
    // Each wait of the copy's rows for row 2500 ends after a second.
    ExecTarget(QStringLiteral("set lock_timeout = '1s'"));
    const auto noTimeOut = qScopeGuard([&] { ExecTarget(QStringLiteral("set lock_timeout = 0")); });
    auto holder = ConnectTestDatabase(TestSide::Target);
    holder->StartTransaction();
    ExecOn(*holder, QStringLiteral("insert into \"%1\" values (2500, 'held')").arg(target));
    const QString holderXid = FirstColumnOf(*holder, QStringLiteral("select xid(pg_current_xact_id())::text")).value(0);

    // A person's click on Stop once the copy waits for the lock: the window
    // system queues it while the program is busy with the statement.
    std::thread clicker;
    const auto joined = qScopeGuard([&] {
        if (clicker.joinable())
            clicker.join();
    });
    QString output;
    RunWizard("TableSetToTable", [&](TWizardWindow& window) {
        ChooseTablesAndTarget(window, {source}, target);
        Click(window, "btnNext");
        clicker = std::thread([holderXid, &window] {
            auto watcher = ConnectTestDatabase(TestSide::Target);
            const QString waiting = QStringLiteral("select count(*) from pg_locks where not granted and locktype = "
                                                   "'transactionid' and transactionid::text = '%1'")
                                        .arg(holderXid);
            for (int i = 0; i < 600 && FirstColumnOf(*watcher, waiting) == QStringList{"0"}; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            QMetaObject::invokeMethod(
                &window, [&window] { QTest::mouseClick(Control<QPushButton>(window, "btnStop"), Qt::LeftButton); });
        });
        Click(window, "btnNext");
        clicker.join();
        output = Output(window);
        window.close();
    });
    holder->Rollback();
    EXPECT_TRUE(output.contains(QStringLiteral("\nStopped\n"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("Convert Failed"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Total Convert Records: 2000"))) << output.toStdString();
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
    EXPECT_EQ(TargetRows(QStringLiteral("select count(*) from \"%1\"").arg(target)), QStringList{"2000"});
}

// A close asked for while a copy runs (the close box, Escape, Close after
// Stop) is said in the output at once; after the run the user is asked, over
// the run's counts, whether the wizard closes now. Escape and Close then ask
// what Close asks (to save the session); the close box does not.
TEST_F(WizardsDbGuiTest, ACloseAskedForDuringARunIsNotedAndTheWizardGoesOnlyWhenTheUserSaysSoAfterIt)
{
    const QString source = CreateTable(QStringLiteral("c_big"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'name ' || i from generate_series(1, 20000) i").arg(source));
    const QString target =
        CreateTargetTable(QStringLiteral("c_dst"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    const QString note = QStringLiteral("The wizard closes when the run ends; Stop ends the run now.");
    const QString saveQuestion = QStringLiteral("Save changed session now?");
    const struct {
        const char* closer;
        TModalResult answer;
        QStringList asked; // the start of each question, in turn
        bool closed;
    } cases[] = {
        {"close box", mrYes, {RunEndedQuestion}, true},
        {"Escape", mrYes, {RunEndedQuestion, saveQuestion}, true},
        {"Escape, kept open", mrNo, {RunEndedQuestion}, false},
        {"Close after Stop", mrYes, {RunEndedQuestion, saveQuestion}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closer);
        const std::string closer = c.closer;
        dialogs.Messages.clear();
        dialogs.Answers = {c.answer}; // then No: the session is not saved
        bool shownDuring = false;
        bool notedDuring = false;
        bool shownAfter = true;
        QString output;
        RunWizard("TableToTable", [&](TWizardWindow& window) {
            PickTablesToSummary(window, source, target);
            QTimer asker;
            QObject::connect(&asker, &QTimer::timeout, [&] {
                if (Control<QProgressBar>(window, "pbConvert")->value() < 1000)
                    return;
                asker.stop();
                if (closer == "close box") {
                    window.close();
                } else if (closer.starts_with("Escape")) {
                    QTest::keyClick(&window, Qt::Key_Escape);
                    QTest::keyClick(&window, Qt::Key_Escape);
                } else {
                    QTest::mouseClick(Control<QPushButton>(window, "btnStop"), Qt::LeftButton);
                    QTest::mouseClick(Control<QPushButton>(window, "btnClose"), Qt::LeftButton);
                }
                shownDuring = window.isVisible();
                notedDuring = Output(window).contains(note);
            });
            asker.start(0);
            Click(window, "btnNext");
            output = Output(window);
            shownAfter = window.isVisible();
            if (shownAfter)
                window.close(); // idle, the close box asks nothing
        });
        EXPECT_TRUE(shownDuring);
        EXPECT_TRUE(notedDuring) << output.toStdString();
        EXPECT_EQ(output.count(note), 1) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("End Convert"))) << output.toStdString();
        EXPECT_EQ(shownAfter, !c.closed);
        ASSERT_EQ(dialogs.Messages.size(), c.asked.size()) << dialogs.Messages.join(u'\n').toStdString();
        for (int i = 0; i < c.asked.size(); ++i)
            EXPECT_TRUE(dialogs.Messages[i].startsWith(c.asked[i])) << dialogs.Messages[i].toStdString();
    }
}

// Once a run has ended its bar no longer looks like a run going on: a
// copy that went through all its rows ends on a full bar, rows refused or
// matching no target row among them; one cut short (stopped, failed) keeps
// the bar where it got, greyed. The bar of a set's tables ends full too
// when a table failed.
TEST_F(WizardsDbGuiTest, TheProgressBarShowsTheRunEndedWhateverItsOutcome)
{
    // A quarter of the rows have names too long for the targets' NAME.
    const QString source = CreateTable(QStringLiteral("p_src"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, case when i % 4 = 0 then 'far too long' else 'ok' end "
                           "from generate_series(1, 1000) i")
                .arg(source));
    const QString big = CreateTable(QStringLiteral("p_big"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'ok' from generate_series(1, 20000) i").arg(big));
    const QString columns = QStringLiteral("\"ID\" integer, \"NAME\" varchar(5)");
    const QString refusing = CreateTargetTable(QStringLiteral("p_refuse"), columns);
    const QString partial =
        CreateTargetTable(QStringLiteral("p_update"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecTarget(QStringLiteral("insert into \"%1\" select i, 'old' from generate_series(1, 750) i").arg(partial));
    const QString plain = CreateTargetTable(QStringLiteral("p_plain"), columns);
    // A statement that can no longer run (SQLSTATE class 42) fails the item.
    const QString failing = CreateTargetTable(QStringLiteral("p_fail"), columns);
    ExecTarget(QStringLiteral("create or replace function \"%1_refuse\"() returns trigger language plpgsql as $$ begin "
                              "if new.\"ID\" = 501 then raise exception 'revoked' using errcode = '42501'; end if; "
                              "return new; end $$")
                   .arg(failing));
    ExecTarget(QStringLiteral("create trigger \"%1_refuse\" before insert on \"%1\" for each row execute function "
                              "\"%1_refuse\"()")
                   .arg(failing));

    const struct {
        const char* outcome;
        QString source;
        QString target;
        const char* loadType;
        bool stop;
        const char* inOutput;
        bool full;
        bool greyed;
    } cases[] = {
        {"rows refused", source, refusing, "Append", false, "250 rows can not convert.", true, false},
        {"rows matching no target row", source, partial, "Update", false, "250 rows matched no target row.", true,
         false},
        {"stopped", big, plain, "Append", true, "Stopped", false, true},
        {"failed", source, failing, "Append", false, "Convert Failed", false, true},
    };
    // What a run's page shows once it has ended: its output and the named bar.
    struct TEnded {
        QString output;
        int value = -1;
        int maximum = -2;
        bool enabled = false;
    };
    // Next on the summary page, as a person clicks it.
    const auto runToTheEnd = [](TWizardWindow& window, const char* barName) {
        QTest::mouseClick(Control<QPushButton>(window, "btnNext"), Qt::LeftButton);
        const auto* bar = Control<QProgressBar>(window, barName);
        const TEnded ended{Output(window), bar->value(), bar->maximum(), bar->isEnabled()};
        window.close();
        return ended;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        dialogs.Messages.clear();
        TEnded ended;
        RunWizard("TableToTable", [&](TWizardWindow& window) {
            Pick(Control<QComboBox>(window, "cbbSourceTable"), c.source);
            Click(window, "btnNext");
            Pick(Control<QComboBox>(window, "cbbDestTable"), c.target);
            Pick(Control<QComboBox>(window, "cbbLoadType"), QString::fromLatin1(c.loadType));
            if (QString::fromLatin1(c.loadType) == u"Update")
                Pick(Control<QComboBox>(window, "cbbUpdateKey"), QStringLiteral("ID"));
            Click(window, "btnNext");
            Control<TFileNameEdit>(window, "edtLogFile")->SetFileName(dir.File(QStringLiteral("run.log")));
            QTimer stopper;
            QObject::connect(&stopper, &QTimer::timeout, [&] {
                if (Control<QProgressBar>(window, "pbConvert")->value() < 1000)
                    return;
                stopper.stop();
                QTest::mouseClick(Control<QPushButton>(window, "btnStop"), Qt::LeftButton);
            });
            if (c.stop)
                stopper.start(0);
            ended = runToTheEnd(window, "pbConvert");
        });
        EXPECT_TRUE(ended.output.contains(QString::fromLatin1(c.inOutput))) << ended.output.toStdString();
        EXPECT_EQ(ended.value == ended.maximum, c.full) << ended.value << " of " << ended.maximum;
        EXPECT_GT(ended.value, 0);
        EXPECT_EQ(ended.enabled, !c.greyed);
    }

    // Similar tables into one: the failing table is the first of two.
    const QString second = CreateTable(QStringLiteral("p_two"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'ok')").arg(second));
    TEnded set;
    RunWizard("TableSetToTable", [&](TWizardWindow& window) {
        ChooseTablesAndTarget(window, {source, second}, failing);
        Click(window, "btnNext");
        set = runToTheEnd(window, "pbBatch");
    });
    EXPECT_TRUE(set.output.contains(QStringLiteral("Converted 2 tables"))) << set.output.toStdString();
    EXPECT_TRUE(set.output.contains(QStringLiteral("Convert Failed"))) << set.output.toStdString();
    EXPECT_EQ(set.maximum, 2);
    EXPECT_EQ(set.value, 2);
    EXPECT_TRUE(set.enabled);
    ExecTarget(QStringLiteral("drop function if exists \"%1_refuse\"() cascade").arg(failing));
}

// The summary's Log File box takes no typing: it looks read-only, a click
// leaves it unfocused and keys change nothing; "..." chooses the log, which
// the run writes and the saved session keeps.
TEST_F(WizardsDbGuiTest, TheLogFileBoxLooksReadOnlyAndTheLogChosenWithItsButtonIsRunAndSaved)
{
    const QString source = CreateTable(QStringLiteral("l_src"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'one')").arg(source));
    const QString target =
        CreateTargetTable(QStringLiteral("l_dst"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    const QString chosen = dir.File(QStringLiteral("chosen.log"));
    const QString sessionFile = dir.File(QStringLiteral("logged.uld"));
    QString before;
    QString afterTyping;
    bool focused = true;
    bool looksReadOnly = false;
    RunWizard("TableToTable", [&](TWizardWindow& window) {
        Pick(Control<QComboBox>(window, "cbbSourceTable"), source);
        Click(window, "btnNext");
        Pick(Control<QComboBox>(window, "cbbDestTable"), target);
        Click(window, "btnNext");
        auto* logFile = Control<TFileNameEdit>(window, "edtLogFile");
        QLineEdit* box = logFile->Edit();
        before = box->text();
        QApplication::setActiveWindow(&window);
        QTest::mouseClick(box, Qt::LeftButton);
        focused = box->hasFocus();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, QStringLiteral("x.log"));
        QTest::keyClick(box, Qt::Key_Backspace);
        afterTyping = box->text();
        const QPalette look = box->palette();
        looksReadOnly = look.color(QPalette::Base) == look.color(QPalette::Window);
        dialogs.Modals.push_back([&](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(chosen);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(logFile->BrowseButton(), Qt::LeftButton);
        QTest::mouseClick(Control<QPushButton>(window, "btnNext"), Qt::LeftButton);
        dialogs.Modals.push_back([&](QDialog& save) {
            save.findChild<TFileNameEdit*>(QStringLiteral("edtSessionFile"))->SetFileName(sessionFile);
            return TestDialogs::Click(QStringLiteral("btnSave"))(save);
        });
        QTest::mouseClick(Control<QPushButton>(window, "btnSaveConfig"), Qt::LeftButton);
        window.close();
    });
    EXPECT_FALSE(focused);
    EXPECT_EQ(afterTyping, before);
    EXPECT_TRUE(looksReadOnly);
    EXPECT_TRUE(QString::fromUtf8(ReadFileBytes(chosen)).contains(QStringLiteral("End Convert")));
    EXPECT_EQ(TIniFile(sessionFile).ReadString(QStringLiteral("Load"), QStringLiteral("LogFile"), QString()), chosen);
}

// The session boxes' "..." of Save Session and of the batch dialog that
// "Save && Make Batch File" opens look where Open Session looks: in the
// sessions folder, under the sessions' filters; the batch dialog's is an
// open dialog for a session that exists.
TEST_F(WizardsDbGuiTest, TheSessionFileDialogsOfSaveSessionAndTheBatchDialogOpenInTheSessionsFolder)
{
    const QString source = CreateTable(QStringLiteral("f_src"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'one')").arg(source));
    const QString target =
        CreateTargetTable(QStringLiteral("f_dst"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    const QString sessions = QDir(GetProductDocumentsDir()).absolutePath();
    const QString saved = UniqueName(QStringLiteral("job"));
    const auto removeSaved = qScopeGuard([&] {
        for (const char* ext : {"uld", "uld.bak", "log", "sh"})
            QFile::remove(sessions + u'/' + saved + u'.' + QString::fromLatin1(ext));
    });
    struct TSeen {
        QString folder;
        QStringList filters;
        bool open = false;
    };
    QList<TSeen> seen;
    // Notes what a file dialog shows and cancels it.
    const auto look = [&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        seen.append(
            {files.directory().absolutePath(), files.nameFilters(), files.acceptMode() == QFileDialog::AcceptOpen});
        return int(QDialog::Rejected);
    };
    RunWizard("TableToTable", [&](TWizardWindow& window) {
        Pick(Control<QComboBox>(window, "cbbSourceTable"), source);
        Click(window, "btnNext");
        Pick(Control<QComboBox>(window, "cbbDestTable"), target);
        Click(window, "btnNext");
        Click(window, "btnNext");
        dialogs.Modals.push_back([&](QDialog& save) {
            auto* edit = save.findChild<TFileNameEdit*>(QStringLiteral("edtSessionFile"));
            dialogs.Modals.push_front(look);
            QTest::mouseClick(edit->BrowseButton(), Qt::LeftButton);
            edit->Edit()->clear();
            QTest::keyClicks(edit->Edit(), saved);
            dialogs.Modals.push_front([&](QDialog& batch) {
                dialogs.Modals.push_front(look);
                QTest::mouseClick(batch.findChild<TFileNameEdit*>(QStringLiteral("edtSessionFile"))->BrowseButton(),
                                  Qt::LeftButton);
                return TestDialogs::Click(QStringLiteral("btnCancel"))(batch);
            });
            return TestDialogs::Click(QStringLiteral("btnBatch"))(save);
        });
        QTest::mouseClick(Control<QPushButton>(window, "btnSaveConfig"), Qt::LeftButton);
        window.close();
    });
    EXPECT_TRUE(QFileInfo::exists(sessions + u'/' + saved + QStringLiteral(".uld")));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].folder, sessions);
    EXPECT_EQ(seen[0].filters, QStringList{QStringLiteral("Import From Table Session(*.uld)")});
    EXPECT_FALSE(seen[0].open);
    EXPECT_EQ(seen[1].folder, sessions);
    EXPECT_EQ(seen[1].filters,
              (QStringList{"All Session Files (*.uld *.ulq *.uls *.ula)", "Import From Table Session(*.uld)",
                           "Import From Query Session(*.ulq)", "Similar Tables To 1 Table Import Session(*.uls)",
                           "Batch Tables Import Session(*.ula)"}));
    EXPECT_TRUE(seen[1].open);
}

// A slow read of a page (a query's columns and first rows, a view's) leaves
// the wizard painted: its timers fire meanwhile; and input made meanwhile
// is refused, not carried out after it: a Cancel clicked during the read
// leaves the wizard open.
TEST_F(WizardsDbGuiTest, ASlowReadOfAPageLeavesTheWizardPaintedAndRefusesACancelMeanwhile)
{
    // Each its own text: a query read before is not run again.
    const auto slowSql = [](int id) {
        return QStringLiteral("select %1 as \"ID\", pg_sleep(1.5)::text as \"X\"").arg(id);
    };
    const QString slowView = UniqueName(QStringLiteral("slow_view"));
    ExecSql(QStringLiteral("create view \"%1\" as ").arg(slowView) + slowSql(0));
    const auto dropView = qScopeGuard([&] { ExecSql(QStringLiteral("drop view if exists \"%1\"").arg(slowView)); });
    const struct {
        const char* action;
        const char* wizard;
        int id;
        const char* pageAfter;
    } cases[] = {
        {"Show Data of a query", "QueryToTable", 1, "OpenQueryDlg"},
        {"Next from a query typed", "QueryToTable", 2, "SetTableDlg"},
        {"a view picked", "TableToTable", 0, "OpenTableDlg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const std::string action = c.action;
        int ticks = -1;
        bool shownAfter = false;
        QString pageAfter;
        int dataRows = -1;
        RunWizard(c.wizard, [&](TWizardWindow& window) {
            QApplication::setActiveWindow(&window);
            QTimer ticker;
            int counted = 0;
            QObject::connect(&ticker, &QTimer::timeout, [&] { ++counted; });
            // A person's Cancel, half a second into the read.
            QTimer::singleShot(500, &window,
                               [&] { QTest::mouseClick(Control<QPushButton>(window, "btnCancel"), Qt::LeftButton); });
            if (action == "a view picked") {
                Control<QCheckBox>(window, "chkShowViews")->click();
                ticker.start(50);
                ClickEntry(Control<QComboBox>(window, "cbbSourceTable"), slowView);
            } else {
                auto* editor = Control<QsciScintilla>(window, "edtSql");
                editor->setFocus();
                QTest::keyClicks(editor, slowSql(c.id));
                ticker.start(50);
                QTest::mouseClick(
                    Control<QPushButton>(window, action == "Next from a query typed" ? "btnNext" : "btnGetFields"),
                    Qt::LeftButton);
            }
            ticks = counted;
            // Whatever was pending has had its turn.
            QTest::qWait(700);
            shownAfter = window.isVisible();
            pageAfter = PageName(window);
            if (pageAfter != u"SetTableDlg")
                dataRows = Control<QTableWidget>(window, "grdData")->rowCount();
            window.close();
        });
        EXPECT_GE(ticks, 10);
        EXPECT_TRUE(shownAfter);
        EXPECT_EQ(pageAfter, QString::fromLatin1(c.pageAfter));
        if (pageAfter != u"SetTableDlg") {
            EXPECT_EQ(dataRows, 2); // the titles and the one row
        }
    }
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
}

// The window system's close box during a page's read on the worker (Show
// Data, or Next, of a slow query) is refused as Cancel is: the wizard stays
// under its read, which ends as ever; afterwards the close box closes it.
TEST_F(WizardsDbGuiTest, TheCloseBoxDuringAPagesReadIsRefusedAsCancelIsAndClosesTheWizardAfterIt)
{
    const struct {
        const char* button;
        int id;
        const char* pageAfter;
    } cases[] = {
        {"btnGetFields", 7, "OpenQueryDlg"},
        {"btnNext", 8, "SetTableDlg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        bool closedDuring = true, shownAfter = false, closedAfter = false, read = false;
        QString pageAfter;
        int dataRows = -1;
        RunWizard("QueryToTable", [&](TWizardWindow& window) {
            QApplication::setActiveWindow(&window);
            auto* editor = Control<QsciScintilla>(window, "edtSql");
            editor->setFocus();
            QTest::keyClicks(editor, QStringLiteral("select %1 as \"ID\", pg_sleep(1.5)::text as \"X\"").arg(c.id));
            DuringWorkerRun meanwhile([&] {
                CloseBox(window);
                closedDuring = !window.isVisible();
            });
            QTest::mouseClick(Control<QPushButton>(window, c.button), Qt::LeftButton);
            read = meanwhile.Done();
            shownAfter = window.isVisible();
            pageAfter = PageName(window);
            if (pageAfter == u"OpenQueryDlg")
                dataRows = Control<QTableWidget>(window, "grdData")->rowCount();
            CloseBox(window);
            closedAfter = !window.isVisible();
        });
        EXPECT_TRUE(read);
        EXPECT_FALSE(closedDuring);
        EXPECT_TRUE(shownAfter);
        EXPECT_EQ(pageAfter, QString::fromLatin1(c.pageAfter));
        if (pageAfter == u"OpenQueryDlg") {
            EXPECT_EQ(dataRows, 2); // the titles and the one row read
        }
        EXPECT_TRUE(closedAfter);
    }
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
}

// A page's read says that it reads and takes Stop: Show Data, or Next, of a
// query that would take half a minute ends at the click (the query never
// gets past its wait), without an error, the page kept and saying
// "Stopped."; Next then reads the query again (it never ended) and brings
// its columns to the target page.
TEST_F(WizardsDbGuiTest, APagesReadSaysThatItReadsAndItsStopEndsItWithoutAnError)
{
    const QString delay = CreateTable(QStringLiteral("DELAY"), QStringLiteral("\"S\" float"));
    const QString finished = UniqueName(QStringLiteral("FINISHED"));
    ExecSql(QStringLiteral("create sequence \"%1\"").arg(finished));
    const auto dropSequence =
        qScopeGuard([&] { ExecSql(QStringLiteral("drop sequence if exists \"%1\"").arg(finished)); });
    // The sequence moves only once the wait is over.
    const QString query = QStringLiteral("select 9 as \"ID\", (select nextval('\"%1\"') from "
                                         "pg_sleep((select \"S\" from \"%2\")))::text as \"X\"")
                              .arg(finished, delay);
    const auto moved = [&] {
        return FirstColumn(
                   QStringLiteral("select case when is_called then 'moved' else 'still' end from \"%1\"").arg(finished))
            .value(0);
    };
    const auto watcher = ConnectTestDatabase(TestSide::Source);
    const auto waiting = [&] {
        return FirstColumnOf(*watcher,
                             QStringLiteral("select count(*) from pg_stat_activity where state = 'active' "
                                            "and pid <> pg_backend_pid() and query like '%pg_sleep((select%'"))
                   .value(0) != u"0";
    };
    for (const char* button : {"btnGetFields", "btnNext"}) {
        SCOPED_TRACE(button);
        ExecSql(QStringLiteral("delete from \"%1\"").arg(delay));
        ExecSql(QStringLiteral("insert into \"%1\" values (30)").arg(delay));
        struct {
            bool Offered = false, Waited = false, ShownAfter = false, StopAfter = true;
            QString Note, PageAfter, NoteAfter, Moved, PageNext;
            QStringList Columns;
        } seen;
        RunWizard("QueryToTable", [&](TWizardWindow& window) {
            QApplication::setActiveWindow(&window);
            auto* editor = Control<QsciScintilla>(window, "edtSql");
            editor->setFocus();
            QTest::keyClicks(editor, query);
            auto* note = Control<QLabel>(window, "lblReading");
            auto* stop = Control<QPushButton>(window, "btnStopRead");
            DuringWorkerRun meanwhile([&] {
                seen.Offered = QTest::qWaitFor([&] { return stop->isVisible() && stop->isEnabled(); }, 30000);
                seen.Note = VisibleText(*note);
                // Once the query waits in the server.
                seen.Waited = QTest::qWaitFor(waiting, 30000);
                QTest::mouseClick(stop, Qt::LeftButton);
            });
            QTest::mouseClick(Control<QPushButton>(window, button), Qt::LeftButton);
            seen.ShownAfter = window.isVisible();
            seen.PageAfter = PageName(window);
            seen.NoteAfter = note->isVisible() ? note->text() : QString();
            seen.StopAfter = stop->isVisible();
            seen.Moved = moved();
            // The query's read never ended: Next reads it, now quick.
            ExecSql(QStringLiteral("update \"%1\" set \"S\" = 0").arg(delay));
            Click(window, "btnNext");
            seen.PageNext = PageName(window);
            if (seen.PageNext == u"SetTableDlg") {
                QAbstractItemModel* map = Control<QTableView>(window, "grdFields")->model();
                for (int row = 0; row < map->rowCount(); ++row)
                    seen.Columns << map->index(row, 1).data().toString();
            }
            window.close();
        });
        EXPECT_TRUE(seen.Offered);
        EXPECT_EQ(seen.Note, QStringLiteral("Reading... Stop ends it."));
        EXPECT_TRUE(seen.Waited);
        EXPECT_TRUE(seen.ShownAfter);
        EXPECT_EQ(seen.PageAfter, QStringLiteral("OpenQueryDlg"));
        EXPECT_EQ(seen.NoteAfter, QStringLiteral("Stopped."));
        EXPECT_FALSE(seen.StopAfter);
        EXPECT_EQ(seen.Moved, QStringLiteral("still"));
        EXPECT_EQ(seen.PageNext, QStringLiteral("SetTableDlg"));
        EXPECT_EQ(seen.Columns, (QStringList{"ID", "X"}));
        ExecSql(QStringLiteral("alter sequence \"%1\" restart").arg(finished));
    }
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
}

// Escape on the idle convert page is the Close button: it asks to save the
// changed session, and the window closes once answered.
TEST_F(WizardsDbGuiTest, EscapeOnTheConvertPageAsksWhatCloseAsks)
{
    const QString source = CreateTable(QStringLiteral("e_src"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'one')").arg(source));
    const QString target =
        CreateTargetTable(QStringLiteral("e_dst"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    bool shownAfter = true;
    RunWizard("TableToTable", [&](TWizardWindow& window) {
        Pick(Control<QComboBox>(window, "cbbSourceTable"), source);
        Click(window, "btnNext");
        Pick(Control<QComboBox>(window, "cbbDestTable"), target);
        Click(window, "btnNext");
        Click(window, "btnNext");
        EXPECT_TRUE(Output(window).contains(QStringLiteral("End Convert"))) << Output(window).toStdString();
        QTest::keyClick(&window, Qt::Key_Escape);
        shownAfter = window.isVisible();
    });
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].startsWith(QStringLiteral("Save changed session now?\r\n")));
    EXPECT_FALSE(shownAfter);
}

// Close (or Escape) after a run compares the session with its file, which
// reads the copied table again. With another connection holding a lock on
// it, the convert page says that it reads and takes Stop while the wizard
// stays painted; the stopped compare counts the session as changed, so the
// question is asked (No: the file stays as it was) and the wizard closes,
// with no error box.
TEST_F(WizardsDbGuiTest, CloseAfterARunComparesTheSessionWhileThePageSaysThatItReadsAndTakesStop)
{
    const QString columns = QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)");
    const QString source = CreateTable(QStringLiteral("lc_src"), columns);
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'one')").arg(source));
    const QString target = CreateTargetTable(QStringLiteral("lc_dst"), columns);
    const QString file = dir.File(QStringLiteral("locked.uld"));
    TIniFile ini(file);
    for (const QString& key :
         QStringList{"ConvertType=TableToTable", "SourceType=Table", "DestType=Table", "SourceSchema=LVX",
                     "SourceTable=" + source, "DestSchema=LVX", "DestTable=" + target, "LoadType=0"})
        ini.WriteString(QStringLiteral("Load"), key.section(u'=', 0, 0), key.section(u'=', 1));
    const QByteArray saved = ReadFileBytes(file);
    for (const char* how : {"Close", "Escape"}) {
        SCOPED_TRACE(how);
        dialogs.Messages.clear();
        const auto locker = ConnectTestDatabase(TestSide::Target);
        // A compare that waited on the UI thread would wait for good: the
        // server ends the lock's session after a while instead.
        ExecOn(*locker, QStringLiteral("set idle_in_transaction_session_timeout = '30s'"));
        const auto waitsForTheLock = [&] { return SomeSessionWaitsToLock(*locker, QStringLiteral("LVX"), target); };
        struct {
            bool Ran = false, Stopped = false, Offered = false, ShownDuring = false, ShownAfter = true;
            QString Note;
        } seen;
        RunSession(file, [&](TWizardWindow& window) {
            QApplication::setActiveWindow(&window);
            Click(window, "btnNext");
            seen.Ran = Output(window).contains(QStringLiteral("End Convert"));
            auto* note = Control<QLabel>(window, "lblReading");
            auto* stop = Control<QPushButton>(window, "btnStopRead");
            locker->StartTransaction();
            ExecOn(*locker, QStringLiteral("lock table \"LVX\".\"%1\" in access exclusive mode").arg(target));
            // The compare reads more than once; the read that waits for the
            // lock is stopped, once the page offers its Stop.
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (seen.Stopped || !TWorkerRuns::AnyRunning() || !stop->isVisible() || !waitsForTheLock())
                    return;
                seen.Stopped = true;
                seen.Offered = stop->isEnabled();
                seen.Note = VisibleText(*note);
                seen.ShownDuring = window.isVisible();
                QTest::mouseClick(stop, Qt::LeftButton);
            });
            poll.start(50);
            if (QByteArray(how) == "Close")
                QTest::mouseClick(Control<QPushButton>(window, "btnClose"), Qt::LeftButton);
            else
                QTest::keyClick(&window, Qt::Key_Escape);
            seen.ShownAfter = window.isVisible();
            if (seen.ShownAfter)
                window.close();
        });
        try {
            locker->Rollback();
        } catch (const std::exception&) {
            // The server ended the lock's session (see above).
        }
        EXPECT_TRUE(seen.Ran);
        EXPECT_TRUE(seen.Stopped);
        EXPECT_TRUE(seen.Offered);
        EXPECT_EQ(seen.Note, QStringLiteral("Reading... Stop ends it."));
        EXPECT_TRUE(seen.ShownDuring);
        EXPECT_FALSE(seen.ShownAfter);
        EXPECT_EQ(dialogs.Messages, QStringList{QStringLiteral("Save changed session now?\r\n") + file});
        EXPECT_EQ(ReadFileBytes(file), saved);
    }
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
}

TEST_F(WizardsDbGuiTest, ASavedSessionReopensOnItsSummaryAndRunsTheSameHereAndFromTheCommandLine)
{
    const QString source = CreateTable(QStringLiteral("r_src"),
                                       QStringLiteral("\"ID\" integer, \"NAME\" varchar(20), \"NOTE\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'name ' || i, 'note ' || i from generate_series(1, 30) i")
                .arg(source));
    const QString target = CreateTargetTable(
        QStringLiteral("r_dst"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20), \"NOTE\" varchar(20)"));
    auto spoilTarget = [&] {
        ExecTarget(QStringLiteral("delete from \"%1\"").arg(target));
        ExecTarget(QStringLiteral("insert into \"%1\" values (99, 'old', 'old')").arg(target));
    };
    spoilTarget();
    QStringList expected;
    for (int i = 1; i <= 30; ++i)
        expected << QStringLiteral("%1|name %1|<null>").arg(i);
    const QString sessionFile = dir.File(QStringLiteral("job.uld"));

    RunWizard("TableToTable", [&](TWizardWindow& window) {
        Pick(Control<QComboBox>(window, "cbbSourceTable"), source);
        Click(window, "btnNext");
        Pick(Control<QComboBox>(window, "cbbDestTable"), target);
        Pick(Control<QComboBox>(window, "cbbLoadType"), QStringLiteral("Replace"));
        SetIncluded(window, 2, false);
        Click(window, "btnNext");
        Click(window, "btnNext");
        dialogs.Modals.push_back([&](QDialog& save) {
            save.findChild<TFileNameEdit*>(QStringLiteral("edtSessionFile"))
                ->SetFileName(dir.File(QStringLiteral("job")));
            return TestDialogs::Click(QStringLiteral("btnSave"))(save);
        });
        Click(window, "btnSaveConfig");
        Click(window, "btnClose");
    });
    ASSERT_TRUE(QFileInfo::exists(sessionFile));
    EXPECT_EQ(TargetRows(QStringLiteral("select * from \"%1\" order by 1").arg(target)), expected);
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString(); // saved: no question

    // The session stored elsewhere, with a run log not written yet.
    spoilTarget();
    const QString log = dir.File(QStringLiteral("reopened.log"));
    TIniFile(sessionFile).WriteString(QStringLiteral("Load"), QStringLiteral("LogFile"), log);
    QStringList pages;
    RunSession(sessionFile, [&](TWizardWindow& window) {
        pages << PageName(window);
        EXPECT_TRUE(Control<QPlainTextEdit>(window, "memSummary")->toPlainText().contains(target));
        EXPECT_EQ(Control<TFileNameEdit>(window, "edtLogFile")->FileName(), log);
        Click(window, "btnBack");
        pages << PageName(window);
        EXPECT_EQ(Control<QComboBox>(window, "cbbDestTable")->currentText(), target);
        EXPECT_EQ(Control<QComboBox>(window, "cbbLoadType")->currentText(), QStringLiteral("Replace"));
        QAbstractItemModel* map = Control<QTableView>(window, "grdFields")->model();
        EXPECT_EQ(map->index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        Click(window, "btnBack");
        pages << PageName(window);
        EXPECT_EQ(Control<QComboBox>(window, "cbbSourceTable")->currentText(), source);
        // The loaded table's samples show, as for a table picked by hand.
        const auto* samples = Control<QTableWidget>(window, "grdData");
        EXPECT_EQ(samples->rowCount(), 11);
        EXPECT_EQ(samples->item(0, 2) ? samples->item(0, 2)->text() : QString(), QStringLiteral("NAME"));
        EXPECT_EQ(samples->item(1, 2) ? samples->item(1, 2)->text() : QString(), QStringLiteral("name 1"));
        Click(window, "btnNext");
        Click(window, "btnNext");
        EXPECT_FALSE(QFileInfo::exists(log));
        Click(window, "btnNext");
        EXPECT_TRUE(Output(window).contains(QStringLiteral("End Convert")));
        Click(window, "btnClose");
    });
    EXPECT_EQ(pages, (QStringList{"PreviewSummaryDlg", "SetTableDlg", "OpenTableDlg"}));
    EXPECT_TRUE(QFileInfo::exists(log));
    EXPECT_EQ(TargetRows(QStringLiteral("select * from \"%1\" order by 1").arg(target)), expected);
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();

    // The same file from the command line, with both sides' logons in it.
    spoilTarget();
    const auto [exitCode, runLog] = RunFromCommandLine(sessionFile, dir.File(QStringLiteral("cmd.log")));
    EXPECT_EQ(exitCode, 0) << runLog.toStdString();
    EXPECT_EQ(TargetRows(QStringLiteral("select * from \"%1\" order by 1").arg(target)), expected);
}

// "T" and "t" are two tables (and two schemas), ID and id two columns: a
// session opened in the wizard shows the very schema, table and key it names
// on its pages, and copies into that table by that key; the tables beside it
// stay as they were.
TEST_F(WizardsDbGuiTest, AnOpenedSessionShowsAndCopiesTheTableAndKeyOfItsExactNameBesideOnesDifferingOnlyInCase)
{
    const std::vector<TTwin> twins = MakeCaseTwins();
    const struct {
        const char* label;
        int twin; // the table the session names
        int loadType;
        const char* key;
        QStringList copied; // its target rows after the run
    } cases[] = {
        {"t, Replace", 1, 1, "", {"1|1|lower new"}},
        {"T, Replace", 0, 1, "", {"1|1|upper new"}},
        {"DATA of schema t, Replace", 3, 1, "", {"1|1|lower schema new"}},
        {"t, Update by ID", 1, 2, "ID", {"1|1|lower new", "2|1|lower 2 1"}},
        {"t, Update by id", 1, 2, "id", {"1|1|lower new", "1|2|lower 1 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetTwinTargets(twins);
        dialogs.Messages.clear();
        const TTwin& named = twins[c.twin];
        const QStringList others = OtherTwinsRows(twins, named.tag);
        const QString key = QString::fromLatin1(c.key);
        const QString sessionFile = dir.File(QStringLiteral("case%1.uld").arg(&c - cases));
        TIniFile ini(sessionFile);
        for (const auto& [name, value] :
             {std::pair{"ConvertType", QStringLiteral("TableToTable")},
              {"SourceType", QStringLiteral("Table")},
              {"DestType", QStringLiteral("Table")},
              {"SourceSchema", named.schema},
              {"SourceTable", named.table},
              {"DestSchema", named.schema},
              {"DestTable", named.table},
              {"LoadType", QString::number(c.loadType)},
              {"UpdateKey", key},
              {"ErrorsToAllow", QStringLiteral("0")},
              {"DestFields", QStringLiteral("ID;integer;;|id;integer;;|NAME;varchar(20);;")}})
            ini.WriteString(QStringLiteral("Load"), QString::fromLatin1(name), value);

        QStringList shown;
        QString sample;
        QString output;
        RunSession(sessionFile, [&](TWizardWindow& window) {
            Click(window, "btnBack");
            shown << Text(window, "cbbDestSchema") << Text(window, "cbbDestTable");
            if (!key.isEmpty())
                shown << Text(window, "cbbUpdateKey");
            Click(window, "btnBack");
            shown << Text(window, "cbbSourceSchema") << Text(window, "cbbSourceTable");
            const QTableWidgetItem* name = Control<QTableWidget>(window, "grdData")->item(1, 3);
            sample = name ? name->text() : QString();
            Click(window, "btnNext");
            output = NextToTheRun(window);
            window.close();
        });
        QStringList expectedShown{named.schema, named.table};
        if (!key.isEmpty())
            expectedShown << key;
        expectedShown << named.schema << named.table;
        EXPECT_EQ(shown, expectedShown);
        EXPECT_EQ(sample, named.tag + QStringLiteral(" new"));
        EXPECT_TRUE(output.contains(QStringLiteral("End Convert"))) << output.toStdString();
        EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
        EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
        EXPECT_EQ(TwinRows(named), c.copied);
        EXPECT_EQ(OtherTwinsRows(twins, named.tag), others);
    }
}

// A person picks "t" beside "T" and the key id beside ID with the mouse: the
// pages keep them through Show Views, the target's suggestion, Refresh and
// Back, and the copy updates "t" by id.
TEST_F(WizardsDbGuiTest, ATableAndKeyPickedBesideOnesDifferingOnlyInCaseStayPickedAndAreCopied)
{
    const std::vector<TTwin> twins = MakeCaseTwins();
    const TTwin& lower = twins[1];
    const QStringList others = OtherTwinsRows(twins, lower.tag);
    QStringList shown;
    QString output;
    RunWizard("TableToTable", [&](TWizardWindow& window) {
        ClickEntry(Control<QComboBox>(window, "cbbSourceTable"), lower.table);
        shown << Text(window, "cbbSourceTable");
        auto* showViews = Control<QCheckBox>(window, "chkShowViews");
        QTest::mouseClick(showViews, Qt::LeftButton, {}, QPoint(6, showViews->height() / 2));
        shown << Text(window, "cbbSourceTable");
        Click(window, "btnNext");
        ASSERT_EQ(PageName(window), QStringLiteral("SetTableDlg")) << dialogs.Messages.join(u'\n').toStdString();
        shown << Text(window, "cbbDestTable"); // the source's name suggested
        Click(window, "btnRefreshTables");
        shown << Text(window, "cbbDestTable");
        ClickEntry(Control<QComboBox>(window, "cbbLoadType"), QStringLiteral("Update"));
        ClickEntry(Control<QComboBox>(window, "cbbUpdateKey"), QStringLiteral("id"));
        shown << Text(window, "cbbUpdateKey");
        Click(window, "btnNext");
        Click(window, "btnBack");
        shown << Text(window, "cbbDestTable") << Text(window, "cbbUpdateKey");
        Click(window, "btnBack");
        shown << Text(window, "cbbSourceTable");
        Click(window, "btnNext");
        Click(window, "btnNext");
        Click(window, "btnNext");
        output = Output(window);
        window.close();
    });
    EXPECT_EQ(shown,
              (QStringList{lower.table, lower.table, lower.table, lower.table, "id", lower.table, "id", lower.table}));
    EXPECT_TRUE(output.contains(QStringLiteral("End Convert"))) << output.toStdString();
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
    EXPECT_EQ(TwinRows(lower), (QStringList{"1|1|lower new", "1|2|lower 1 2"}));
    EXPECT_EQ(OtherTwinsRows(twins, lower.tag), others);
}

// A key that ID and id both equal without regard to case (Id) is neither
// of them: a session storing it, opened and run from its summary, fails
// naming both; its target page shows the key as stored and refuses it, as
// it refuses the key typed there and left with Enter. No row of any table
// changes.
TEST_F(WizardsDbGuiTest, AKeyThatTwoColumnsMatchWithoutRegardToCaseIsRefusedAndChangesNoRow)
{
    const std::vector<TTwin> twins = MakeCaseTwins();
    const TTwin& upper = twins[0];
    const QStringList before = TwinRows(upper);
    const QStringList others = OtherTwinsRows(twins, upper.tag);
    const QString sessionFile = dir.File(QStringLiteral("alike.uld"));
    TIniFile ini(sessionFile);
    for (const auto& [name, value] : {std::pair{"ConvertType", QStringLiteral("TableToTable")},
                                      {"SourceType", QStringLiteral("Table")},
                                      {"DestType", QStringLiteral("Table")},
                                      {"SourceSchema", upper.schema},
                                      {"SourceTable", upper.table},
                                      {"DestSchema", upper.schema},
                                      {"DestTable", upper.table},
                                      {"LoadType", QStringLiteral("2")},
                                      {"UpdateKey", QStringLiteral("Id")},
                                      {"ErrorsToAllow", QStringLiteral("0")}})
        ini.WriteString(QStringLiteral("Load"), QString::fromLatin1(name), value);

    QString output;
    RunSession(sessionFile, [&](TWizardWindow& window) {
        Click(window, "btnNext");
        output = Output(window);
        window.close();
    });
    EXPECT_TRUE(output.contains(QStringLiteral("Please check Update Key: Id is not one of the written columns; the "
                                               "columns \"ID\" and \"id\" both match it without regard to case.")))
        << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("Succe"))) << output.toStdString();

    QStringList shown;
    QStringList pages;
    RunSession(sessionFile, [&](TWizardWindow& window) {
        Click(window, "btnBack");
        auto* keys = Control<QComboBox>(window, "cbbUpdateKey");
        shown << keys->currentText() << QString::number(keys->currentIndex());
        Click(window, "btnNext");
        pages << PageName(window);
        keys->setFocus();
        QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(keys, QStringLiteral("Id"));
        QTest::keyClick(keys, Qt::Key_Return);
        shown << keys->currentText();
        Click(window, "btnNext");
        pages << PageName(window);
        shown << keys->currentText();
        window.close();
    });
    EXPECT_EQ(shown, (QStringList{"Id", "-1", "Id", "Id"}));
    EXPECT_EQ(pages, (QStringList{"SetTableDlg", "SetTableDlg"}));
    EXPECT_EQ(dialogs.Messages, (QStringList{"Please check Update Key: Id", "Please check Update Key: Id"}));
    EXPECT_EQ(TwinRows(upper), before);
    EXPECT_EQ(OtherTwinsRows(twins, upper.tag), others);
}

TEST_F(WizardsDbGuiTest, AnUnreadableSessionFileIsRefusedBeforeAnyPageShows)
{
    QDir(dir.Path()).mkdir(QStringLiteral("folder.uld"));
    const QString folder = dir.File(QStringLiteral("folder.uld"));
    const QString missing = dir.File(QStringLiteral("missing.uld"));
    EXPECT_EQ(ErrorOf([&] { RunSessionWizard(folder); }),
              QStringLiteral("session file: ") + folder + QStringLiteral(" is a folder, not a session file."));
    EXPECT_EQ(ErrorOf([&] { RunSessionWizard(missing); }),
              QStringLiteral("session file: ") + missing + QStringLiteral(" not exists."));
    EXPECT_TRUE(dialogs.ModalTitles.isEmpty());
}

// " T" and "T" are two tables: a source " T" whose target is to be created
// makes " T" and fills it, leaves the target "T" as it was, and the map and
// its session keep " T" for the next run, here and from the command line.
// Opening a session whose table is gone is refused at once in the window,
// with the side and the table named.
TEST_F(WizardsDbGuiTest, ASessionWhoseSourceTableIsGoneIsRefusedNamingTheTable)
{
    const QString schema = TestDatabaseConfig::Get().User;
    const QString gone = UniqueName(QStringLiteral("w_gone"));
    const QString target = CreateTargetTable(QStringLiteral("w_kept"), QStringLiteral("\"ID\" integer"));
    const QString file = dir.File(QStringLiteral("gone.uld"));
    WriteBytes(file, QStringLiteral("[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n"
                                    "SourceSchema=%1\r\nSourceTable=%2\r\nDestSchema=%1\r\nDestTable=%3\r\n")
                         .arg(schema, gone, target)
                         .toUtf8());
    bool shown = false;
    const QString error = ErrorOf([&] { RunSession(file, [&](TWizardWindow&) { shown = true; }); });
    const QString said = error + dialogs.ExceptionReports.join(u'\n') + dialogs.Messages.join(u'\n');
    EXPECT_TRUE(said.contains(QStringLiteral("Source table \"%1\".\"%2\" can not be read: ").arg(schema, gone)))
        << said.toStdString();
    EXPECT_FALSE(shown);
}

TEST_F(WizardsDbGuiTest, ASourceWithABlankAtItsStartToBeCreatedMakesAndFillsATableOfItsExactName)
{
    const QString plain = UniqueName(QStringLiteral("b_tab"));
    const QString padded = u' ' + plain;
    const auto dropSource = qScopeGuard([&] { ExecSql(QStringLiteral("drop table if exists \"%1\"").arg(padded)); });
    ExecSql(QStringLiteral("create table \"%1\" (\"ID\" integer, \"NAME\" varchar(20))").arg(padded));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'padded ' || i from generate_series(1, 5) i").arg(padded));
    // Only in the target: a table of the name without the blank.
    CreateTargetTable(QStringLiteral("b_tab"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecTarget(QStringLiteral("insert into \"%1\" values (99, 'plain')").arg(plain));
    targetTables << padded;
    const QString sessionFile = dir.File(QStringLiteral("padded.ula"));
    const QStringList copied = SourceRows(QStringLiteral("select * from \"%1\" order by 1").arg(padded));
    auto expectCopied = [&] {
        EXPECT_EQ(TargetRows(QStringLiteral("select * from \"%1\" order by 1").arg(padded)), copied);
        EXPECT_EQ(TargetRows(QStringLiteral("select * from \"%1\"").arg(plain)), QStringList{"99|plain"});
    };

    QStringList mapped;
    RunWizard("TableSetToTableSet", [&](TWizardWindow& window) {
        ChooseTables(window, {padded});
        Click(window, "btnNext");
        Click(window, "btnNext");
        const int row = MapRow(window, padded);
        ASSERT_GE(row, 0);
        PickInCell(*Control<QTableView>(window, "grdTables"), row, 2, QStringLiteral("To Be Created"));
        const QAbstractItemModel* map = Control<QTableView>(window, "grdTables")->model();
        mapped << map->index(row, 2).data().toString();
        Click(window, "btnNext");
        Click(window, "btnNext");
        EXPECT_TRUE(Output(window).contains(QStringLiteral("End Convert"))) << Output(window).toStdString();
        EXPECT_FALSE(Output(window).contains(QStringLiteral("rror"))) << Output(window).toStdString();
        dialogs.Modals.push_back([&](QDialog& save) {
            save.findChild<TFileNameEdit*>(QStringLiteral("edtSessionFile"))->SetFileName(sessionFile);
            return TestDialogs::Click(QStringLiteral("btnSave"))(save);
        });
        Click(window, "btnSaveConfig");
        Click(window, "btnBack");
        Click(window, "btnBack");
        mapped << map->index(row, 2).data().toString();
        Click(window, "btnCancel");
    });
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
    EXPECT_EQ(mapped, (QStringList{QStringLiteral("To Be Created"), padded}));
    expectCopied();

    // The saved session, from the command line, into the table now there.
    ExecTarget(QStringLiteral("insert into \"%1\" values (98, 'stale')").arg(padded));
    const auto [exitCode, runLog] = RunFromCommandLine(sessionFile, dir.File(QStringLiteral("padded.log")));
    EXPECT_EQ(exitCode, 0) << runLog.toStdString();
    expectCopied();
}

} // namespace
