#include "core/ui/UFileNameEdit.h"
#include "database/db2/UDB2DBLogonOption.h"

#include "WizardDbKit.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableView>
#include <QTableWidget>

using namespace app_test;

namespace {

// Sessions saved by the wizards with their field maps (a table copy's
// DestFields, a many-tables copy's FieldsMaps), run after their source
// table was made again with its columns in another order, or without one
// of them: from the command line and in the wizard.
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
        for (const QString& table : {copyTarget, source})
            ExecTarget(QStringLiteral("delete from \"%1\"").arg(table));
    }
    static QString Output(TWizardWindow& window) { return Control<QPlainTextEdit>(window, "memOutput")->toPlainText(); }
    // Saves the wizard's session from its convert page as the file.
    void SaveSession(TWizardWindow& window, const QString& file)
    {
        dialogs.Modals.push_back([file](QDialog& save) {
            save.findChild<TFileNameEdit*>(QStringLiteral("edtSessionFile"))->SetFileName(file);
            return TestDialogs::Click(QStringLiteral("btnSave"))(save);
        });
        Click(window, "btnSaveConfig");
    }
    // Runs the session file as the command line does; its exit code and
    // run log.
    std::pair<int, QString> RunProgram(const QString& sessionFile)
    {
        const TestDatabaseConfig& config = TestDatabaseConfig::Get();
        for (const auto& [section, dsn] :
             {std::pair{"SourceDB", config.SourceDsn}, std::pair{"TargetDB", config.TargetDsn}}) {
            TDB2DBLogonOption logon;
            logon.Username = config.User;
            logon.Password = config.Password;
            logon.Database = dsn;
            logon.Protocol = QStringLiteral("Standard");
            logon.UseUnicode = QStringLiteral("True");
            logon.SaveToIni(sessionFile, QString::fromLatin1(section));
        }
        const QString log = dir.File(QStringLiteral("run%1.log").arg(++runs));
        QProcess program;
        program.start(QStringLiteral(LVX_PROGRAM),
                      {QStringLiteral("session=") + sessionFile, QStringLiteral("logfile=") + log});
        EXPECT_TRUE(program.waitForFinished(120000));
        return {program.exitCode(), QString::fromUtf8(ReadFileBytes(log))};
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
    QString copySession = dir.File(QStringLiteral("copy.uld"));
    QString tablesSession = dir.File(QStringLiteral("tables.ula"));
    int runs = 0;
};

TEST_F(StoredFieldMapsDbGuiTest, EachStoredFieldKeepsItsColumnByNameAndAColumnGoneFailsItsItemNamingIt)
{
    RunWizard("TableToTable", [&](TWizardWindow& window) {
        Pick(Control<QComboBox>(window, "cbbSourceTable"), source);
        Click(window, "btnNext");
        Pick(Control<QComboBox>(window, "cbbDestTable"), copyTarget);
        Pick(Control<QComboBox>(window, "cbbLoadType"), QStringLiteral("Replace"));
        Click(window, "btnNext");
        Click(window, "btnNext");
        EXPECT_TRUE(Output(window).contains(QStringLiteral("End Convert"))) << Output(window).toStdString();
        SaveSession(window, copySession);
        Click(window, "btnClose");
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
    ASSERT_TRUE(QFileInfo::exists(tablesSession));
    ASSERT_EQ(Targets(copyTarget), Expected());
    ASSERT_EQ(Targets(source), Expected());

    // The same table with its columns in another order: from the command
    // line, and in the wizard.
    MakeSource(QStringLiteral("\"NOTE\" varchar(20), \"ID\" varchar(20), \"NAME\" varchar(20)"));
    for (const auto& [session, target] : {std::pair{copySession, copyTarget}, std::pair{tablesSession, source}}) {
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
    const QString tablesFailure =
        QStringLiteral("FieldsMaps[%1]: the source %1 has no column NOTE any more; map its fields again and save the "
                       "session.")
            .arg(source);
    for (const auto& [session, failure] :
         {std::pair{copySession, copyFailure}, std::pair{tablesSession, tablesFailure}}) {
        const auto [code, log] = RunProgram(session);
        EXPECT_EQ(code, 1) << log.toStdString();
        EXPECT_TRUE(log.contains(failure)) << log.toStdString();
        const QString output = RunInWizard(session);
        EXPECT_TRUE(output.contains(failure)) << output.toStdString();
    }
    EXPECT_EQ(Targets(copyTarget), QStringList());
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
    RunWizard("TableSetToTable", [&](TWizardWindow& window) {
        Click(window, "btnSelectNone");
        auto* tables = Control<QTableWidget>(window, "grdTableList");
        for (int row = 0; row < tables->rowCount(); ++row) {
            if (tables->item(row, 1)->text() == source || tables->item(row, 1)->text() == second)
                tables->item(row, 0)->setCheckState(Qt::Checked);
        }
        Click(window, "btnNext");
        Pick(Control<QComboBox>(window, "cbbDestTable"), copyTarget);
        Pick(Control<QComboBox>(window, "cbbLoadType"), QStringLiteral("Replace"));
        Click(window, "btnNext");
        Click(window, "btnNext");
        EXPECT_TRUE(Output(window).contains(QStringLiteral("Succeeded 2 tables"))) << Output(window).toStdString();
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

} // namespace
