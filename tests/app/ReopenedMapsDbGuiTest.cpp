#include "app/fieldmap/UMapFieldsDlg.h"
#include "conversion/engine/UGridBatchOutputer.h"

#include "GridCellPicker.h"
#include "WizardDbKit.h"

#include <QFileInfo>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <Qsci/qsciscintilla.h>

using namespace app_test;
using namespace grid_cell_picker;

namespace {

class ReopenedMapsDbGuiTest : public WizardDbTest {
protected:
    // From the source page of Tables To Tables: S3 into S3T, on to the Map
    // Items page.
    void ToTheMapItems(TWizardWindow& window)
    {
        Pick(Control<QComboBox>(window, "cbbSourceSchema"), s3);
        Click(window, "btnNext");
        Pick(Control<QComboBox>(window, "cbbDestSchema"), s3t);
        Click(window, "btnNext");
    }
    // The pairs a Map Fields dialog shows, "column=field".
    static QStringList DialogMap(QDialog& dialog)
    {
        const QAbstractItemModel* fields = static_cast<TMapFieldsDlg&>(dialog).grdFields->model();
        QStringList map;
        for (int row = 0; row < fields->rowCount(); ++row)
            map << fields->index(row, 1).data().toString() + u'=' + fields->index(row, 2).data().toString();
        return map;
    }
    // The "Map Items" grid's destination of each row, "source=dest".
    static QStringList Pairs(TWizardWindow& window)
    {
        const QAbstractItemModel* map = Control<QTableView>(window, "grdTables")->model();
        QStringList pairs;
        for (int row = 0; row < map->rowCount(); ++row)
            pairs << map->index(row, 1).data().toString() + u'=' + map->index(row, 2).data().toString();
        return pairs;
    }
    // Clicks the "Fields" cell of the row of the "Map Items" grid.
    static void ClickFields(TWizardWindow& window, int row)
    {
        auto* grid = Control<QTableView>(window, "grdTables");
        QApplication::setActiveWindow(grid->window());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 3)).center());
    }
    // The target page's field map, "column=field" of each included row.
    static QStringList FieldMap(TWizardWindow& window)
    {
        const QAbstractItemModel* map = Control<QTableView>(window, "grdFields")->model();
        QStringList pairs;
        for (int row = 0; row < map->rowCount(); ++row) {
            if (map->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                pairs << map->index(row, 1).data().toString() + u'=' + map->index(row, 2).data().toString();
        }
        return pairs;
    }
    // The target page's choices of the "Table Field" column.
    static QStringList FieldChoices(TWizardWindow& window)
    {
        return Control<QTableView>(window, "grdFields")
            ->model()
            ->headerData(2, Qt::Horizontal, GridPickListRole)
            .toStringList();
    }
    // The source schema S3 with the tables T1, T2 and T3 ("ID", "NAME"; rows
    // "<table> 1" to "<table> 4"), and the target schema S3T with tables of
    // the same names ("ID", "NAME", "TITLE").
    void MakeS3()
    {
        s3 = MakeSchema(UniqueName(QStringLiteral("s3")));
        s3t = MakeSchema(UniqueName(QStringLiteral("s3t")));
        for (const char* table : {"T1", "T2", "T3"}) {
            ExecSql(QStringLiteral("create table \"%1\".\"%2\" (\"ID\" integer, \"NAME\" varchar(20))").arg(s3, table));
            ExecSql(QStringLiteral("insert into \"%1\".\"%2\" select i, '%2 ' || i from generate_series(1, 4) i")
                        .arg(s3, table));
            ExecTarget(QStringLiteral("create table \"%1\".\"%2\" (\"ID\" integer, \"NAME\" varchar(20), \"TITLE\" "
                                      "varchar(20))")
                           .arg(s3t, table));
        }
    }
    // The rows of a target table, sorted.
    QStringList Target(const QString& schema, const QString& table, const QString& columns)
    {
        QStringList rows = TargetRows(QStringLiteral("select %1 from \"%2\".\"%3\"").arg(columns, schema, table));
        rows.sort();
        return rows;
    }

    QString s3;
    QString s3t;
};

// Tables To Tables from a schema into another whose tables exist, one pair
// mapped in Map Fields to a field of another name, run and saved: the
// session opened again shows each pair's target on the Map Items page, and
// a run of it, here and from the command line, fills the fields as mapped.
TEST_F(ReopenedMapsDbGuiTest, AReopenedTablesToTablesSessionShowsEachStoredTargetAndCopiesByItsStoredMap)
{
    MakeS3();
    const QString file = dir.File(QStringLiteral("s3.ula"));
    QStringList mapped;
    RunWizard("TableSetToTableSet", [&](TWizardWindow& window) {
        ToTheMapItems(window);
        mapped = Pairs(window);
        const int row = MapRow(window, QStringLiteral("T2"));
        ASSERT_GE(row, 0);
        dialogs.Modals.push_back([&](QDialog& dialog) {
            auto& mapDialog = static_cast<TMapFieldsDlg&>(dialog);
            mapDialog.show();
            PickInCell(*mapDialog.grdFields, 1, 2, QStringLiteral("TITLE"));
            return TestDialogs::Click(QStringLiteral("OKBtn"))(dialog);
        });
        ClickFields(window, row);
        Click(window, "btnNext");
        Click(window, "btnNext");
        EXPECT_TRUE(Output(window).contains(QStringLiteral("Succeeded 3 tables"))) << Output(window).toStdString();
        SaveSession(window, file);
        Click(window, "btnClose");
    });
    EXPECT_EQ(mapped, (QStringList{"T1=T1", "T2=T2", "T3=T3"}));
    ASSERT_TRUE(QFileInfo::exists(file));
    const QStringList t2{"1|<null>|T2 1", "2|<null>|T2 2", "3|<null>|T2 3", "4|<null>|T2 4"};
    const QString columns = QStringLiteral("\"ID\", \"NAME\", \"TITLE\"");
    ASSERT_EQ(Target(s3t, QStringLiteral("T2"), columns), t2);
    ASSERT_EQ(Target(s3t, QStringLiteral("T1"), columns),
              (QStringList{"1|T1 1|<null>", "2|T1 2|<null>", "3|T1 3|<null>", "4|T1 4|<null>"}));

    // Opened again: Back to the map, back to the schemas and on again, the
    // stored map of T2 in Map Fields (Cancel), and the run.
    ExecTarget(QStringLiteral("delete from \"%1\".\"T2\"").arg(s3t));
    QStringList reopened;
    QStringList schemasShown;
    QStringList t2Map;
    QString output;
    RunSession(file, [&](TWizardWindow& window) {
        Click(window, "btnBack");
        reopened << Pairs(window).join(u',');
        Click(window, "btnBack");
        schemasShown << Control<QComboBox>(window, "cbbDestSchema")->currentText();
        Click(window, "btnBack");
        schemasShown << Control<QComboBox>(window, "cbbSourceSchema")->currentText();
        Click(window, "btnNext");
        Click(window, "btnNext");
        reopened << Pairs(window).join(u',');
        dialogs.Modals.push_back([&](QDialog& dialog) {
            t2Map = DialogMap(dialog);
            return TestDialogs::Click(QStringLiteral("CancelBtn"))(dialog);
        });
        ClickFields(window, MapRow(window, QStringLiteral("T2")));
        Click(window, "btnNext");
        Click(window, "btnNext");
        output = Output(window);
        Click(window, "btnClose");
    });
    EXPECT_EQ(reopened, (QStringList{"T1=T1,T2=T2,T3=T3", "T1=T1,T2=T2,T3=T3"}));
    EXPECT_EQ(schemasShown, (QStringList{s3t, s3}));
    EXPECT_EQ(t2Map, (QStringList{"ID=ID", "NAME=TITLE"}));
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Succeeded 3 tables"))) << output.toStdString();
    EXPECT_EQ(Target(s3t, QStringLiteral("T2"), columns), t2);
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();

    ExecTarget(QStringLiteral("delete from \"%1\".\"T2\"").arg(s3t));
    const auto [code, log] = RunFromCommandLine(file, dir.File(QStringLiteral("s3.log")));
    EXPECT_EQ(code, 0) << log.toStdString();
    EXPECT_EQ(Target(s3t, QStringLiteral("T2"), columns), t2);
}

// A saved copy into MIX_T whose field map leaves NOTE out (made after SIM_ALL
// was chosen, Next and Back), opened again: Back on its target page, another
// table chosen in the combo box gets the map a new wizard makes for it (every
// column paired with a field of that table, any of its fields offered), and
// so does MIX_T chosen again; no error shows, Next takes the page and the run
// fills the table chosen last as its map says. For a table copy, a query copy
// and similar tables into one.
TEST_F(ReopenedMapsDbGuiTest, ATargetTableChosenInAnOpenedSessionGetsTheMapANewWizardMakesForItEveryTime)
{
    const QString mix = CreateTable(QStringLiteral("mix"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20), "
                                                                          "\"NOTE\" varchar(20), \"TS\" timestamp"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'name ' || i, 'note ' || i, timestamp '2024-01-02 03:04:05' "
                           "+ i * interval '1 day' from generate_series(1, 3) i")
                .arg(mix));
    const QString mixT = CreateTargetTable(QStringLiteral("mix_t"), QStringLiteral("\"ID\" integer, \"NAME\" "
                                                                                   "varchar(20), \"NOTE\" varchar(20), "
                                                                                   "\"TS\" timestamp"));
    // No NAME; a TS of its own.
    const QString simAll = CreateTargetTable(QStringLiteral("sim_all"), QStringLiteral("\"ID\" integer, \"TS\" "
                                                                                       "timestamp, \"LABEL\" "
                                                                                       "varchar(20), \"NOTE\" "
                                                                                       "varchar(20)"));
    const QStringList intoMixT{"ID=ID", "NAME=NAME", "NOTE=NOTE", "TS=TS"};
    const QStringList intoSimAll{"ID=ID", "NAME=LABEL", "NOTE=NOTE", "TS=TS"};
    const struct {
        const char* file;
        const char* convertType;
        std::function<void(TWizardWindow&)> chooseSource;
    } cases[] = {
        {"mix.uld", "TableToTable",
         [&](TWizardWindow& window) { Pick(Control<QComboBox>(window, "cbbSourceTable"), mix); }},
        {"mix.ulq", "QueryToTable",
         [&](TWizardWindow& window) {
             Control<QsciScintilla>(window, "edtSql")->setText(QStringLiteral("select * from \"%1\"").arg(mix));
         }},
        {"mix.uls", "TableSetToTable",
         [&](TWizardWindow& window) {
             Click(window, "btnSelectNone");
             auto* grid = Control<QTableWidget>(window, "grdTableList");
             for (int row = 0; row < grid->rowCount(); ++row) {
                 if (grid->item(row, 1)->text() == mix)
                     grid->item(row, 0)->setCheckState(Qt::Checked);
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = dir.File(QString::fromLatin1(c.file));
        QStringList newMaps;
        RunWizard(c.convertType, [&](TWizardWindow& window) {
            c.chooseSource(window);
            Click(window, "btnNext");
            ClickEntry(Control<QComboBox>(window, "cbbDestTable"), simAll);
            newMaps << FieldMap(window).join(u',');
            // Next stores SIM_ALL's map; Back, and another table.
            Click(window, "btnNext");
            Click(window, "btnBack");
            ClickEntry(Control<QComboBox>(window, "cbbDestTable"), mixT);
            newMaps << FieldMap(window).join(u',');
            // Left out of the stored map.
            auto* fields = Control<QTableView>(window, "grdFields")->model();
            fields->setData(fields->index(2, 0), Qt::Unchecked, Qt::CheckStateRole);
            const QString ran = NextToTheRun(window);
            EXPECT_TRUE(ran.contains(QStringLiteral("End Convert"))) << ran.toStdString();
            EXPECT_FALSE(ran.contains(QStringLiteral("Failed"))) << ran.toStdString();
            if (!ran.isEmpty())
                SaveSession(window, file);
            window.close();
        });
        EXPECT_EQ(newMaps, (QStringList{intoSimAll.join(u','), intoMixT.join(u',')}));
        ASSERT_TRUE(QFileInfo::exists(file));
        ExecTarget(QStringLiteral("delete from \"%1\"").arg(simAll));

        dialogs.Messages.clear();
        dialogs.ExceptionReports.clear();
        QStringList maps;
        QStringList choices;
        QString output;
        RunSession(file, [&](TWizardWindow& window) {
            Click(window, "btnBack");
            maps << FieldMap(window).join(u',');
            choices << FieldChoices(window).join(u',');
            for (const QString& table : {simAll, mixT, simAll}) {
                ClickEntry(Control<QComboBox>(window, "cbbDestTable"), table);
                maps << FieldMap(window).join(u',');
                choices << FieldChoices(window).join(u',');
            }
            output = NextToTheRun(window);
            window.close();
        });
        EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
        EXPECT_EQ(dialogs.Messages.filter(QStringLiteral("please config")), QStringList());
        EXPECT_EQ(maps, (QStringList{"ID=ID,NAME=NAME,TS=TS", intoSimAll.join(u','), intoMixT.join(u','),
                                     intoSimAll.join(u',')}));
        const QString mixFields = QStringLiteral("ID,NAME,NOTE,TS");
        const QString simFields = QStringLiteral("ID,TS,LABEL,NOTE");
        EXPECT_EQ(choices, (QStringList{mixFields, simFields, mixFields, simFields}));
        EXPECT_TRUE(output.contains(QStringLiteral("End Convert"))) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("Failed"))) << output.toStdString();
        EXPECT_EQ(TargetRows(QStringLiteral("select \"ID\", \"LABEL\", \"NOTE\" from \"%1\" order by 1").arg(simAll)),
                  (QStringList{"1|name 1|note 1", "2|name 2|note 2", "3|name 3|note 3"}));
    }
}

// A saved Tables To Tables session and a saved similar-tables session of
// S3's T1, T2 and T3, run after T2 was renamed: in the window as on the
// command line the item of T2 fails naming the side and the table in the
// database's words, and the other tables are copied.
TEST_F(ReopenedMapsDbGuiTest, ASourceTableGoneSinceTheSessionWasSavedFailsItsItemInTheWindowAsOnTheCommandLine)
{
    MakeS3();
    ExecTarget(QStringLiteral("create table \"%1\".\"ALL\" (\"ID\" integer, \"NAME\" varchar(20))").arg(s3t));
    const struct {
        const char* file;
        const char* convertType;
        std::function<void(TWizardWindow&)> toSummary; // from the source page
        QString rows;                                  // of the copied tables
    } cases[] = {
        {"s3.ula", "TableSetToTableSet",
         [&](TWizardWindow& window) {
             ToTheMapItems(window);
             Click(window, "btnNext");
         },
         QStringLiteral("select \"ID\", \"NAME\" from \"%1\".\"T1\" union all select \"ID\", \"NAME\" from "
                        "\"%1\".\"T3\"")
             .arg(s3t)},
        {"s3.uls", "TableSetToTable",
         [&](TWizardWindow& window) {
             Pick(Control<QComboBox>(window, "cbbSourceSchema"), s3);
             Click(window, "btnNext");
             Pick(Control<QComboBox>(window, "cbbDestSchema"), s3t);
             Pick(Control<QComboBox>(window, "cbbDestTable"), QStringLiteral("ALL"));
             Click(window, "btnNext");
         },
         QStringLiteral("select \"ID\", \"NAME\" from \"%1\".\"ALL\"").arg(s3t)},
    };
    const QString gone = QStringLiteral("Source table \"%1\".\"T2\" can not be read: ").arg(s3);
    const QString counts = QStringLiteral("Succeeded 2 tables");
    const QString failed = QStringLiteral("Failed (partly) 1 tables");
    const QStringList copied{"1|T1 1", "1|T3 1", "2|T1 2", "2|T3 2", "3|T1 3", "3|T3 3", "4|T1 4", "4|T3 4"};
    const auto rows = [&](const QString& sql) {
        QStringList all = TargetRows(sql);
        all.sort();
        return all;
    };
    const auto emptyTargets = [&] {
        for (const char* table : {"T1", "T2", "T3", "ALL"})
            ExecTarget(QStringLiteral("delete from \"%1\".\"%2\"").arg(s3t, table));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ExecSql(QStringLiteral("alter table if exists \"%1\".\"T2_OLD\" rename to \"T2\"").arg(s3));
        const QString file = dir.File(QString::fromLatin1(c.file));
        RunWizard(c.convertType, [&](TWizardWindow& window) {
            c.toSummary(window);
            Click(window, "btnNext");
            EXPECT_TRUE(Output(window).contains(QStringLiteral("Succeeded 3 tables"))) << Output(window).toStdString();
            SaveSession(window, file);
            Click(window, "btnClose");
        });
        ASSERT_TRUE(QFileInfo::exists(file));
        ExecSql(QStringLiteral("alter table \"%1\".\"T2\" rename to \"T2_OLD\"").arg(s3));

        emptyTargets();
        const auto [code, log] =
            RunFromCommandLine(file, dir.File(QString::fromLatin1(c.file) + QStringLiteral(".log")));
        EXPECT_EQ(code, 1) << log.toStdString();
        EXPECT_TRUE(log.contains(gone)) << log.toStdString();
        EXPECT_TRUE(log.contains(counts) && log.contains(failed)) << log.toStdString();
        EXPECT_EQ(rows(c.rows), copied);

        emptyTargets();
        dialogs.ExceptionReports.clear();
        QString output;
        RunSession(file, [&](TWizardWindow& window) {
            Click(window, "btnNext");
            output = Output(window);
            window.close();
        });
        EXPECT_TRUE(output.contains(gone)) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("not among the chosen items"))) << output.toStdString();
        EXPECT_TRUE(output.contains(counts) && output.contains(failed)) << output.toStdString();
        EXPECT_EQ(rows(c.rows), copied);
        EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
    }
}

// On the Map Items page a person picks another target for a pair, after its
// map was made for the first: the pair's map is made for the table picked,
// as for a pair the page paired itself, and the run fills that table; a pair
// picked "To Be Created" and back keeps no map made for another table.
TEST_F(ReopenedMapsDbGuiTest, ATargetPickedForAPairGetsTheMapMadeForThatTable)
{
    MakeS3();
    ExecTarget(QStringLiteral("create table \"%1\".\"OTHER\" (\"ID\" integer, \"LABEL\" varchar(20))").arg(s3t));
    QStringList maps;
    QString output;
    RunWizard("TableSetToTableSet", [&](TWizardWindow& window) {
        ToTheMapItems(window);
        auto* grid = Control<QTableView>(window, "grdTables");
        const auto shownMap = [&](const QString& source) {
            dialogs.Modals.push_back([&](QDialog& dialog) {
                maps << DialogMap(dialog).join(u',');
                return TestDialogs::Click(QStringLiteral("CancelBtn"))(dialog);
            });
            ClickFields(window, MapRow(window, source));
        };
        PickInCell(*grid, MapRow(window, QStringLiteral("T1")), 2, QStringLiteral("OTHER"));
        shownMap(QStringLiteral("T1"));
        // Via "To Be Created" back to a table of its own name.
        PickInCell(*grid, MapRow(window, QStringLiteral("T2")), 2, QStringLiteral("OTHER"));
        PickInCell(*grid, MapRow(window, QStringLiteral("T2")), 2, QStringLiteral("To Be Created"));
        PickInCell(*grid, MapRow(window, QStringLiteral("T2")), 2, QStringLiteral("T2"));
        shownMap(QStringLiteral("T2"));
        // To Be Created, where its table exists: the run writes it by name.
        PickInCell(*grid, MapRow(window, QStringLiteral("T3")), 2, QStringLiteral("OTHER"));
        PickInCell(*grid, MapRow(window, QStringLiteral("T3")), 2, QStringLiteral("To Be Created"));
        Click(window, "btnNext");
        Click(window, "btnNext");
        output = Output(window);
        window.close();
    });
    EXPECT_EQ(maps, (QStringList{"ID=ID,NAME=LABEL", "ID=ID,NAME=NAME"}));
    EXPECT_TRUE(output.contains(QStringLiteral("Succeeded 3 tables"))) << output.toStdString();
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
    EXPECT_EQ(Target(s3t, QStringLiteral("OTHER"), QStringLiteral("\"ID\", \"LABEL\"")),
              (QStringList{"1|T1 1", "2|T1 2", "3|T1 3", "4|T1 4"}));
    for (const QString& table : {QStringLiteral("T2"), QStringLiteral("T3")}) {
        QStringList rows;
        for (int i = 1; i <= 4; ++i)
            rows << QStringLiteral("%1|%2 %1").arg(i).arg(table);
        EXPECT_EQ(Target(s3t, table, QStringLiteral("\"ID\", \"NAME\"")), rows);
    }
}

} // namespace
