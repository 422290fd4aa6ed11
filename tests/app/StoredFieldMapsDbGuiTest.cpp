#include "conversion/wizard/pages/UStringGrid.h"
#include "core/settings/UIniFile.h"
#include "core/ui/UFileNameEdit.h"

#include "WizardDbKit.h"

#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <Qsci/qsciscintilla.h>

using namespace app_test;

namespace {

// Sessions saved by the wizards with their field maps (a table or query
// copy's DestFields, a many-tables copy's FieldsMaps), run after their
// source table was made again with its columns in another order, or
// without one of them; and sessions written by hand without a field map:
// from the command line and in the wizard.
class StoredFieldMapsDbGuiTest : public WizardDbTest {
protected:
    void SetUp() override
    {
        WizardDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // Texts only, so that a column read into another field is no error
        // of the database and only the rows tell.
        source = MakeSource(QStringLiteral("\"ID\" varchar(20), \"NAME\" varchar(20), \"NOTE\" varchar(20)"));
        // Fields of other names: the wizards pair them by position and
        // store that pairing.
        const QString fields = QStringLiteral("\"K\" varchar(20), \"A\" varchar(20), \"B\" varchar(20)");
        copyTarget = CreateTargetTable(QStringLiteral("sf_copy"), fields);
        queryTarget = CreateTargetTable(QStringLiteral("sf_query"), fields);
        // A many-tables copy pairs the table with the target of its name.
        ExecTarget(QStringLiteral("drop table if exists \"%1\" cascade").arg(source));
        ExecTarget(QStringLiteral("create table \"%1\" (%2)").arg(source, fields));
        targetTables << source;
    }

    // The source table made anew with these columns (of ID, NAME and NOTE)
    // and the same rows: "id 1", "name 1", "note 1" and so on.
    QString MakeSource(const QString& columns) { return MakeTable(QStringLiteral("sf_src"), columns, 1, 12); }
    // The table made anew with these columns and the rows first to last.
    QString MakeTable(const QString& name, const QString& columns, int first, int last)
    {
        const QString table = CreateTable(name, columns);
        QStringList names;
        QStringList values;
        for (const QString& column : {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("NOTE")}) {
            if (columns.contains(u'"' + column + u'"')) {
                names << u'"' + column + u'"';
                values << QStringLiteral("'%1 ' || i").arg(column.toLower());
            }
        }
        ExecSql(QStringLiteral("insert into \"%1\" (%2) select %3 from generate_series(%4, %5) i")
                    .arg(table, names.join(u','), values.join(u','))
                    .arg(first)
                    .arg(last));
        return table;
    }
    // What each target must hold: the source's columns in the fields the
    // wizard paired them with.
    QStringList Expected(int last = 12) const
    {
        QStringList rows;
        for (int i = 1; i <= last; ++i)
            rows << QStringLiteral("id %1|name %1|note %1").arg(i);
        rows.sort();
        return rows;
    }
    QStringList Targets(const QString& table)
    {
        QStringList rows = TargetRows(QStringLiteral("select \"K\", \"A\", \"B\" from \"%1\"").arg(table));
        rows.sort();
        return rows;
    }
    void EmptyTargets()
    {
        for (const QString& table : {copyTarget, queryTarget, source})
            ExecTarget(QStringLiteral("delete from \"%1\"").arg(table));
    }
    // The columns of the summary's preview in sight, each "title=first value".
    static QStringList PreviewInSight(TWizardWindow& window)
    {
        const auto* grid = Control<QTableWidget>(window, "grdPreview");
        QStringList shown;
        for (int column = 1; column < grid->columnCount(); ++column) {
            if (grid->columnWidth(column) > 0 && !grid->isColumnHidden(column))
                shown << StringGrid::Cell(*grid, column, 0) + u'=' + StringGrid::Cell(*grid, column, 1);
        }
        return shown;
    }
    // From a source page: Next, the target table with Replace, the summary
    // and the run, whose output must hold done.
    void RunInto(TWizardWindow& window, const QString& target, const QString& done)
    {
        Click(window, "btnNext");
        Pick(Control<QComboBox>(window, "cbbDestTable"), target);
        Pick(Control<QComboBox>(window, "cbbLoadType"), QStringLiteral("Replace"));
        Click(window, "btnNext");
        Click(window, "btnNext");
        EXPECT_TRUE(Output(window).contains(done)) << Output(window).toStdString();
    }
    // From the source page of a copy into one table: the run, the session
    // saved as the file, Close.
    void RunAndSave(TWizardWindow& window, const QString& target, const QString& file)
    {
        RunInto(window, target, QStringLiteral("End Convert"));
        SaveSession(window, file);
        Click(window, "btnClose");
    }
    // A new Similar Tables To 1 Table wizard that replaces the target's
    // rows by those of the tables; afterRun works its window once the run
    // succeeded.
    void RunSimilarTables(const QStringList& tables, const QString& target,
                          const std::function<void(TWizardWindow&)>& afterRun)
    {
        RunWizard("TableSetToTable", [&](TWizardWindow& window) {
            Click(window, "btnSelectNone");
            auto* grid = Control<QTableWidget>(window, "grdTableList");
            for (int row = 0; row < grid->rowCount(); ++row) {
                if (tables.contains(grid->item(row, 1)->text()))
                    grid->item(row, 0)->setCheckState(Qt::Checked);
            }
            RunInto(window, target, QStringLiteral("Succeeded 2 tables"));
            afterRun(window);
        });
    }
    // Runs the session file as the command line does; its exit code and
    // run log.
    std::pair<int, QString> RunProgram(const QString& sessionFile)
    {
        return RunFromCommandLine(sessionFile, dir.File(QStringLiteral("run%1.log").arg(++runs)));
    }
    // Opens the session file in its wizard and runs it; the run's output.
    QString RunInWizard(const QString& sessionFile)
    {
        QString output;
        RunSession(sessionFile, [&](TWizardWindow& window) {
            Click(window, "btnNext");
            output = Output(window);
            Click(window, "btnClose");
        });
        return output;
    }

    QString source;
    QString copyTarget;
    QString queryTarget;
    QString copySession = dir.File(QStringLiteral("copy.uld"));
    QString querySession = dir.File(QStringLiteral("query.ulq"));
    QString tablesSession = dir.File(QStringLiteral("tables.ula"));
    int runs = 0;
};

TEST_F(StoredFieldMapsDbGuiTest, EachStoredFieldKeepsItsColumnByNameAndAColumnGoneFailsItsItemNamingIt)
{
    RunWizard("TableToTable", [&](TWizardWindow& window) {
        Pick(Control<QComboBox>(window, "cbbSourceTable"), source);
        RunAndSave(window, copyTarget, copySession);
    });
    // "select *": the query's columns are the table's, in its order.
    RunWizard("QueryToTable", [&](TWizardWindow& window) {
        auto* editor = Control<QsciScintilla>(window, "edtSql");
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("select * from \"%1\"").arg(source));
        RunAndSave(window, queryTarget, querySession);
    });
    RunWizard("TableSetToTableSet", [&](TWizardWindow& window) {
        Click(window, "btnSelectNone");
        auto* tables = Control<QTableWidget>(window, "grdTableList");
        for (int row = 0; row < tables->rowCount(); ++row) {
            if (tables->item(row, 1)->text() == source)
                tables->item(row, 0)->setCheckState(Qt::Checked);
        }
        Click(window, "btnNext");
        Click(window, "btnNext");
        Click(window, "btnNext");
        Click(window, "btnNext");
        EXPECT_TRUE(Output(window).contains(QStringLiteral("End Convert"))) << Output(window).toStdString();
        SaveSession(window, tablesSession);
        Click(window, "btnClose");
    });
    ASSERT_TRUE(QFileInfo::exists(copySession));
    ASSERT_TRUE(QFileInfo::exists(querySession));
    ASSERT_TRUE(QFileInfo::exists(tablesSession));
    ASSERT_EQ(Targets(copyTarget), Expected());
    ASSERT_EQ(Targets(queryTarget), Expected());
    ASSERT_EQ(Targets(source), Expected());

    // The same table with its columns in another order: from the command
    // line, and in the wizard.
    MakeSource(QStringLiteral("\"NOTE\" varchar(20), \"ID\" varchar(20), \"NAME\" varchar(20)"));
    for (const auto& [session, target] :
         {std::pair{copySession, copyTarget}, std::pair{querySession, queryTarget}, std::pair{tablesSession, source}}) {
        EmptyTargets();
        const auto [code, log] = RunProgram(session);
        EXPECT_EQ(code, 0) << log.toStdString();
        EXPECT_EQ(Targets(target), Expected()) << session.toStdString();
        EmptyTargets();
        const QString output = RunInWizard(session);
        EXPECT_TRUE(output.contains(QStringLiteral("End Convert"))) << output.toStdString();
        EXPECT_EQ(Targets(target), Expected()) << session.toStdString();
    }

    // Without the column NOTE: each item fails, naming it, and writes nothing.
    MakeSource(QStringLiteral("\"NAME\" varchar(20), \"ID\" varchar(20)"));
    EmptyTargets();
    const QString copyFailure =
        QStringLiteral("The source %1 has no column NOTE any more, which the session's field list names; map the "
                       "fields in the wizard and save the session.")
            .arg(source);
    const QString queryFailure = QStringLiteral("The source Data has no column NOTE any more, which the session's "
                                                "field list names; map the fields in the wizard and save the session.");
    const QString tablesFailure =
        QStringLiteral("FieldsMaps[%1]: the source %1 has no column NOTE any more; map its fields again and save the "
                       "session.")
            .arg(source);
    for (const auto& [session, failure] : {std::pair{copySession, copyFailure}, std::pair{querySession, queryFailure},
                                           std::pair{tablesSession, tablesFailure}}) {
        const auto [code, log] = RunProgram(session);
        EXPECT_EQ(code, 1) << log.toStdString();
        EXPECT_TRUE(log.contains(failure)) << log.toStdString();
        const QString output = RunInWizard(session);
        EXPECT_TRUE(output.contains(failure)) << output.toStdString();
    }
    EXPECT_EQ(Targets(copyTarget), QStringList());
    EXPECT_EQ(Targets(queryTarget), QStringList());
    EXPECT_EQ(Targets(source), QStringList());

    // Mapped again on the target page, the copy runs as now mapped.
    QString output;
    RunSession(copySession, [&](TWizardWindow& window) {
        Click(window, "btnBack");
        QAbstractItemModel* map = Control<QTableView>(window, "grdFields")->model();
        ASSERT_EQ(map->rowCount(), 2);
        EXPECT_EQ(map->index(0, 2).data().toString(), QStringLiteral("A"));
        EXPECT_EQ(map->index(1, 2).data().toString(), QStringLiteral("K"));
        map->setData(map->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
        Click(window, "btnNext");
        Click(window, "btnNext");
        output = Output(window);
        Click(window, "btnClose");
    });
    EXPECT_FALSE(output.contains(QStringLiteral("NOTE"))) << output.toStdString();
    QStringList ids;
    for (int i = 1; i <= 12; ++i)
        ids << QStringLiteral("id %1|<null>|<null>").arg(i);
    ids.sort();
    EXPECT_EQ(Targets(copyTarget), ids);
}

// A similar-tables session keeps the first table's column choice and its
// field list by the columns' names: every table of the set fills the
// fields of its columns' names, whatever the order its columns stand in
// now, and a column gone from the first table fails the run, naming it.
TEST_F(StoredFieldMapsDbGuiTest, ASimilarTablesSessionKeepsEachFieldWithItsColumnByName)
{
    const QString all = QStringLiteral("\"ID\" varchar(20), \"NAME\" varchar(20), \"NOTE\" varchar(20)");
    const QString second = MakeTable(QStringLiteral("sf_two"), all, 13, 15);
    const QString setSession = dir.File(QStringLiteral("set.uls"));
    RunSimilarTables({source, second}, copyTarget, [&](TWizardWindow& window) {
        SaveSession(window, setSession);
        Click(window, "btnClose");
    });
    ASSERT_TRUE(QFileInfo::exists(setSession));
    ASSERT_EQ(Targets(copyTarget), Expected(15));

    // Both tables made again with their columns in other orders.
    MakeSource(QStringLiteral("\"NOTE\" varchar(20), \"ID\" varchar(20), \"NAME\" varchar(20)"));
    MakeTable(QStringLiteral("sf_two"),
              QStringLiteral("\"NAME\" varchar(20), \"NOTE\" varchar(20), \"ID\" varchar(20)"), 13, 15);
    EmptyTargets();
    const auto [code, log] = RunProgram(setSession);
    EXPECT_EQ(code, 0) << log.toStdString();
    EXPECT_EQ(Targets(copyTarget), Expected(15));
    EmptyTargets();
    QString output = RunInWizard(setSession);
    EXPECT_TRUE(output.contains(QStringLiteral("Succeeded 2 tables"))) << output.toStdString();
    EXPECT_EQ(Targets(copyTarget), Expected(15));

    // The first table without the column NOTE: no table is copied without it.
    MakeSource(QStringLiteral("\"NAME\" varchar(20), \"ID\" varchar(20)"));
    EmptyTargets();
    const QString failure =
        QStringLiteral("The source %1 has no column NOTE any more, which the session's field list names; map the "
                       "fields in the wizard and save the session.")
            .arg(source);
    const auto [failedCode, failedLog] = RunProgram(setSession);
    EXPECT_EQ(failedCode, 1) << failedLog.toStdString();
    EXPECT_EQ(failedLog.count(failure), 2) << failedLog.toStdString();
    output = RunInWizard(setSession);
    EXPECT_EQ(output.count(failure), 2) << output.toStdString();
    EXPECT_EQ(Targets(copyTarget), QStringList());
}

// Similar tables into one whose second table has its columns in another
// order ("B", "A" beside the first's "A", "B"), saved as the wizard closes
// after its first run (Escape, Yes): the file names each field's column as
// the first table pairs them, and the session opened again shows that
// pairing and copies every row as the first run did, in the wizard and from
// the command line. Texts would land in the wrong fields silently; an
// integer beside a text would be rejected row by row.
TEST_F(StoredFieldMapsDbGuiTest, ASimilarTablesSessionSavedAsTheWizardClosesCopiesAsItsFirstRunDid)
{
    const struct {
        const char* label;
        QString typeA;
        QString valueA; // of the row number i
    } cases[] = {
        {"two texts", QStringLiteral("varchar(20)"), QStringLiteral("'a ' || i")},
        {"an integer beside a text", QStringLiteral("integer"), QStringLiteral("i")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString a = QStringLiteral("\"A\" ") + c.typeA;
        const QString b = QStringLiteral("\"B\" varchar(20)");
        const QString first = CreateTable(QStringLiteral("sv_one"), a + u',' + b);
        const QString second = CreateTable(QStringLiteral("sv_two"), b + u',' + a);
        const QString target = CreateTargetTable(QStringLiteral("sv_all"), a + u',' + b);
        for (const auto& [table, from] : {std::pair{first, 1}, std::pair{second, 6}}) {
            ExecSql(
                QStringLiteral("insert into \"%1\" (\"A\", \"B\") select %2, 'b ' || i from generate_series(%3, %4) i")
                    .arg(table, c.valueA)
                    .arg(from)
                    .arg(from + 4));
        }
        const QString rows = QStringLiteral("select \"A\", \"B\" from \"%1\" order by 2").arg(target);
        const QStringList expected =
            SourceRows(QStringLiteral("select \"A\", \"B\" from \"%1\" union all select \"A\", "
                                      "\"B\" from \"%2\" order by 2")
                           .arg(first, second));
        ASSERT_EQ(expected.size(), 10);
        const QString file = dir.File(QStringLiteral("sv.uls"));
        QFile::remove(file);

        dialogs.Messages.clear();
        RunSimilarTables({first, second}, target, [&](TWizardWindow& window) {
            dialogs.Answers.push_back(mrYes);
            dialogs.Modals.push_back([file](QDialog& save) {
                save.findChild<TFileNameEdit*>(QStringLiteral("edtSessionFile"))->SetFileName(file);
                return TestDialogs::Click(QStringLiteral("btnSave"))(save);
            });
            QTest::keyClick(&window, Qt::Key_Escape);
        });
        ASSERT_EQ(TargetRows(rows), expected);
        ASSERT_TRUE(QFileInfo::exists(file)) << dialogs.Messages.join(u'\n').toStdString();
        // Each stored column name stands beside the field the first run filled from it.
        const TIniFile ini(file);
        EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("SelectedFields"), QString()),
                  QStringLiteral("A,B"));
        EXPECT_TRUE(ini.ReadString(QStringLiteral("Load"), QStringLiteral("DestFields"), QString())
                        .startsWith(QStringLiteral("A;")));

        ExecTarget(QStringLiteral("delete from \"%1\"").arg(target));
        QStringList preview;
        QString output;
        RunSession(file, [&](TWizardWindow& window) {
            preview = PreviewInSight(window);
            Click(window, "btnNext");
            output = Output(window);
            Click(window, "btnClose");
        });
        EXPECT_EQ(preview, (QStringList{QStringLiteral("A=") + expected[0].section(u'|', 0, 0), "B=b 1"}));
        EXPECT_TRUE(output.contains(QStringLiteral("Succeeded 2 tables"))) << output.toStdString();
        EXPECT_EQ(TargetRows(rows), expected);

        ExecTarget(QStringLiteral("delete from \"%1\"").arg(target));
        const auto [code, log] = RunProgram(file);
        EXPECT_EQ(code, 0) << log.toStdString();
        EXPECT_EQ(TargetRows(rows), expected);
    }
}

// A session written by hand as the README shows it, without a field list
// (DestFields), into a table whose fields stand in another order and one in
// another case: the wizard opened on it pairs each column with the field of
// its name as the command line does, shows that pairing in its preview and
// on the target page, takes Next, and copies the same rows the command line
// copies from the same file. For a table's Replace and Update by key, a
// query's Replace, and a session with a field list but no column choice
// (Columns): every column is read, so the preview shows every column.
TEST_F(StoredFieldMapsDbGuiTest, AHandWrittenSessionOpensInTheWizardPairedShownAndCopiedAsOnTheCommandLine)
{
    const QString named = CreateTargetTable(
        QStringLiteral("hw_copy"), QStringLiteral("\"NOTE\" varchar(20), \"id\" varchar(20), \"NAME\" varchar(20)"));
    const QString query = QStringLiteral("select \"NOTE\", \"NAME\", \"ID\" from \"%1\"").arg(source);
    // Each target's rows, its fields in the order of the source's columns.
    const QString namedRows = QStringLiteral("select \"id\", \"NAME\", \"NOTE\" from \"%1\"").arg(named);
    const QString copyRows = QStringLiteral("select \"K\", \"A\", \"B\" from \"%1\"").arg(copyTarget);
    const QStringList readme{"SourceSchema=LVX", "DestSchema=LVX", "DestType=Table", "ErrorsToAllow=0"};
    const QStringList table =
        QStringList{"ConvertType=TableToTable", "SourceType=Table", "SourceTable=" + source} + readme;
    QStringList updated; // the rows an update by id leaves: the source's, and one it has no row for
    for (int i = 1; i <= 12; ++i)
        updated << QStringLiteral("id %1|name %1|note %1").arg(i);
    updated << QStringLiteral("id 99|old|old");
    updated.sort();
    const struct {
        const char* label;
        const char* file;
        QString select; // the target's rows
        QStringList keys;
        QStringList fields; // the table field of each source column, on the target page and over the preview
        QStringList rows;   // the target's rows after the run
    } cases[] = {
        {"a table, Replace",
         "replace.uld",
         namedRows,
         table + QStringList{"DestTable=" + named, "LoadType=1"},
         {"id", "NAME", "NOTE"},
         Expected()},
        {"a table, Update by key",
         "update.uld",
         namedRows,
         table + QStringList{"DestTable=" + named, "LoadType=2", "UpdateKey=id"},
         {"id", "NAME", "NOTE"},
         updated},
        {"a query, Replace",
         "query.ulq",
         namedRows,
         QStringList{"ConvertType=QueryToTable", "SourceType=Query", "Sql=" + query, "DestTable=" + named,
                     "LoadType=1"} +
             readme,
         {"NOTE", "NAME", "id"},
         Expected()},
        {"a field list, no column choice",
         "fields.uld",
         copyRows,
         table + QStringList{"DestTable=" + copyTarget, "LoadType=1",
                             "DestFields=K;varchar(20);;|A;varchar(20);;|B;varchar(20);;"},
         {"K", "A", "B"},
         Expected()},
    };
    const auto rows = [&](const QString& select) {
        QStringList all = TargetRows(select);
        all.sort();
        return all;
    };
    const auto resetTargets = [&] {
        EmptyTargets();
        ExecTarget(QStringLiteral("delete from \"%1\"").arg(named));
        ExecTarget(QStringLiteral("insert into \"%1\" (\"id\", \"NAME\", \"NOTE\") select 'id ' || i, 'old', 'old' "
                                  "from generate_series(1, 12) i union all select 'id 99', 'old', 'old'")
                       .arg(named));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        dialogs.Messages.clear();
        const QString file = dir.File(QString::fromLatin1(c.file));
        TIniFile ini(file);
        for (const QString& key : c.keys)
            ini.WriteString(QStringLiteral("Load"), key.section(u'=', 0, 0), key.section(u'=', 1));

        resetTargets();
        QStringList preview; // the titles of the preview's columns in sight
        QStringList firstRow;
        QStringList fields;
        QString output;
        RunSession(file, [&](TWizardWindow& window) {
            const auto* grid = Control<QTableWidget>(window, "grdPreview");
            for (int column = 1; column < grid->columnCount(); ++column) {
                if (grid->columnWidth(column) == 0 || grid->isColumnHidden(column))
                    continue;
                preview << StringGrid::Cell(*grid, column, 0);
                firstRow << StringGrid::Cell(*grid, column, 1);
            }
            Click(window, "btnBack");
            const QAbstractItemModel* map = Control<QTableView>(window, "grdFields")->model();
            for (int row = 0; row < map->rowCount(); ++row)
                fields << map->index(row, 2).data().toString();
            output = NextToTheRun(window);
            window.close();
        });
        EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
        EXPECT_EQ(preview, c.fields);
        EXPECT_EQ(firstRow.size(), 3);
        EXPECT_FALSE(firstRow.contains(QString())) << firstRow.join(u'|').toStdString();
        EXPECT_EQ(fields, c.fields);
        EXPECT_TRUE(output.contains(QStringLiteral("End Convert"))) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("Failed"))) << output.toStdString();
        EXPECT_EQ(rows(c.select), c.rows);

        resetTargets();
        const auto [code, log] = RunProgram(file);
        EXPECT_EQ(code, 0) << log.toStdString();
        EXPECT_EQ(rows(c.select), c.rows);
    }
}

// A query whose result has two columns of one name ("ID" + 10 as "ID"
// beside "ID"), written by hand as the wizard writes it when only NAME and
// the second ID are ticked: the second ID's values go into its field, in
// the wizard (its preview and target page show that pairing) and from the
// command line. A stored choice whose column the query no longer gives
// fails the item naming it, and no other ID fills its field.
TEST_F(StoredFieldMapsDbGuiTest, AQuerysSecondColumnOfARepeatedNameChosenAloneFillsItsFieldWithItsOwnValues)
{
    const QString numbers =
        CreateTable(QStringLiteral("rep_src"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'n1'), (2, 'n2')").arg(numbers));
    const QString target =
        CreateTargetTable(QStringLiteral("rep_dst"), QStringLiteral("\"B\" varchar(20), \"C\" integer"));
    const QString rows = QStringLiteral("select \"B\", \"C\" from \"%1\" order by 1").arg(target);
    const QString twice = QStringLiteral("select \"ID\", \"NAME\", \"ID\" + 10 as \"ID\" from \"%1\"").arg(numbers);
    const QStringList keys = {"ConvertType=QueryToTable", "SourceType=Query", "DestType=Table",  "DestSchema=LVX",
                              "DestTable=" + target,      "LoadType=1",       "ErrorsToAllow=0", "DestFields=B;;|C;;"};
    const auto write = [&](const QString& name, const QStringList& more) {
        const QString file = dir.File(name);
        TIniFile ini(file);
        for (const QString& key : keys + more)
            ini.WriteString(QStringLiteral("Load"), key.section(u'=', 0, 0), key.section(u'=', 1));
        return file;
    };

    const QString chosen =
        write(QStringLiteral("second.ulq"), {"Sql=" + twice, "Columns=2|3", "SelectedFields=NAME,ID"});
    const auto [code, log] = RunProgram(chosen);
    EXPECT_EQ(code, 0) << log.toStdString();
    EXPECT_EQ(TargetRows(rows), (QStringList{"n1|11", "n2|12"}));

    ExecTarget(QStringLiteral("delete from \"%1\"").arg(target));
    dialogs.Messages.clear();
    QStringList preview; // the preview's columns in sight: title=first value
    QStringList map;     // the target page's rows: included, column, field
    QString output;
    RunSession(chosen, [&](TWizardWindow& window) {
        preview = PreviewInSight(window);
        Click(window, "btnBack");
        const QAbstractItemModel* fields = Control<QTableView>(window, "grdFields")->model();
        for (int row = 0; row < fields->rowCount(); ++row) {
            const bool included = fields->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
            map << QStringLiteral("%1 %2 %3")
                       .arg(included ? QStringLiteral("+") : QStringLiteral("-"))
                       .arg(fields->index(row, 1).data().toString(), fields->index(row, 2).data().toString());
        }
        output = NextToTheRun(window);
        window.close();
    });
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
    EXPECT_EQ(preview, (QStringList{"B=n1", "C=11"}));
    EXPECT_EQ(map, (QStringList{"- ID ", "+ NAME B", "+ ID C"}));
    EXPECT_TRUE(output.contains(QStringLiteral("End Convert"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("Failed"))) << output.toStdString();
    EXPECT_EQ(TargetRows(rows), (QStringList{"n1|11", "n2|12"}));

    // The query changed by hand: it gives one ID now, and the file chose two.
    const QString gone =
        write(QStringLiteral("gone.ulq"), {"Sql=" + QStringLiteral("select \"NAME\", \"ID\" from \"%1\"").arg(numbers),
                                           "Columns=1|3", "SelectedFields=ID,ID"});
    ExecTarget(QStringLiteral("delete from \"%1\"").arg(target));
    const QString failure = QStringLiteral("The source Data has no column ID (the 2nd of that name) any more");
    const auto [goneCode, goneLog] = RunProgram(gone);
    EXPECT_EQ(goneCode, 1) << goneLog.toStdString();
    EXPECT_TRUE(goneLog.contains(failure)) << goneLog.toStdString();
    const QString goneOutput = RunInWizard(gone);
    EXPECT_TRUE(goneOutput.contains(failure)) << goneOutput.toStdString();
    EXPECT_EQ(TargetRows(rows), QStringList());
}

} // namespace
