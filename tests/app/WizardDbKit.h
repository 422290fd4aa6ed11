#pragma once

// The copy wizards on the test database, as the window mode runs them: the
// product's application object (its session object factory and session
// manager) with both sides logged on, the dialogs answered by the test, and
// helpers that drive a wizard's window by its controls.
//
//     RunWizard("TableToTable", [&](TWizardWindow& window) {
//         Pick(Control<QComboBox>(window, "cbbSourceTable"), table);
//         Click(window, "btnNext");
//         ...
//     });

#include "app/product/UBrennmox.h"
#include "conversion/wizard/pages/UWizardDlg.h"
#include "conversion/wizard/pages/UWizardWindow.h"
#include "conversion/wizard/wizards/UConvertWizard.h"
#include "core/ui/UFileNameEdit.h"
#include "database/db2/UDB2Classes.h"
#include "database/db2/UDB2DBLogonOption.h"
#include "database/logon/UDBObjectFactory.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"

#include "TestDatabase.h"
#include "TestDialogs.h"
#include "TestUtil.h"
#include "WizardDriver.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableView>
#include <gtest/gtest.h>

namespace app_test {

using namespace wizard_driver;

class TTestBrennmox : public TBrennmox {
    LVX_CLASS(TTestBrennmox)
public:
    void RunGui() override {}
};

class WizardDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterDB2Classes();
        app = std::make_unique<TTestBrennmox>();
        app->Initialize();
        app->GuiMode = true;
        ConnectTestFactory(*app->SourceDBFactory, TestSide::Source);
        ConnectTestFactory(*app->TargetDBFactory, TestSide::Target);
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Lantrovex"));
    }
    void TearDown() override
    {
        if (app) {
            for (const QString& table : targetTables)
                ExecTarget(QStringLiteral("drop table if exists \"%1\" cascade").arg(table));
            for (const QString& schema : schemas) {
                const QString drop = QStringLiteral("drop schema if exists \"%1\" cascade").arg(schema);
                ExecSql(drop);
                ExecTarget(drop);
            }
        }
        app.reset();
        DbTest::TearDown();
    }

    void ExecTarget(const QString& sql) { ExecOn(app->TargetDBFactory->GetConnection(), sql); }
    // A target table of the test, dropped after it.
    QString CreateTargetTable(const QString& name, const QString& columns)
    {
        const QString table = UniqueName(name);
        ExecTarget(QStringLiteral("drop table if exists \"%1\" cascade").arg(table));
        ExecTarget(QStringLiteral("create table \"%1\" (%2)").arg(table, columns));
        targetTables << table;
        return table;
    }
    // The schema of exactly that name, made anew on both sides and dropped
    // after the test with all it holds.
    QString MakeSchema(const QString& schema)
    {
        for (const QString& sql :
             {QStringLiteral("drop schema if exists \"%1\" cascade"), QStringLiteral("create schema \"%1\"")}) {
            ExecSql(sql.arg(schema));
            ExecTarget(sql.arg(schema));
        }
        schemas << schema;
        return schema;
    }
    // Every row of the query, its values joined by "|" (NULL as "<null>").
    static QStringList Rows(TUniConnection& connection, const QString& sql)
    {
        TUniQuery query(&connection);
        query.SetSQL(sql);
        QStringList rows;
        for (query.Open(); !query.Eof(); query.Next()) {
            QStringList values;
            for (int i = 0; i < query.FieldCount(); ++i)
                values << (query.Fields(i).IsNull() ? QStringLiteral("<null>") : query.Fields(i).AsString());
            rows << values.join(u'|');
        }
        return rows;
    }
    QStringList SourceRows(const QString& sql) { return Rows(app->SourceDBFactory->GetConnection(), sql); }
    QStringList TargetRows(const QString& sql) { return Rows(app->TargetDBFactory->GetConnection(), sql); }

    // Runs a new wizard of the convert type; drive works its window.
    int RunWizard(const char* convertType, const std::function<void(TWizardWindow&)>& drive)
    {
        dialogs.Modals.push_back(Driver(drive));
        return RunConvertWizard(QString::fromLatin1(convertType));
    }
    // Opens a session file in its wizard; drive works its window.
    int RunSession(const QString& fileName, const std::function<void(TWizardWindow&)>& drive)
    {
        dialogs.Modals.push_back(Driver(drive));
        return RunSessionWizard(fileName);
    }

    // Saves the wizard's session from its convert page as the file.
    void SaveSession(TWizardWindow& window, const QString& file)
    {
        dialogs.Modals.push_back([file](QDialog& save) {
            save.findChild<TFileNameEdit*>(QStringLiteral("edtSessionFile"))->SetFileName(file);
            return TestDialogs::Click(QStringLiteral("btnSave"))(save);
        });
        Click(window, "btnSaveConfig");
    }
    // The text of the run page's output.
    static QString Output(TWizardWindow& window) { return Control<QPlainTextEdit>(window, "memOutput")->toPlainText(); }
    // Next from the target page, through the summary when it shows, to the
    // run (of one item or of many); the run's output, or nothing when a page
    // held the wizard back.
    static QString NextToTheRun(TWizardWindow& window)
    {
        Click(window, "btnNext");
        if (PageName(window) == u"PreviewSummaryDlg")
            Click(window, "btnNext");
        return PageName(window).startsWith(u"Output") ? Output(window) : QString();
    }
    // A label's text as a person sees it: empty when it is not shown, marked
    // when it has too little room to show it whole.
    static QString VisibleText(const QLabel& label)
    {
        if (!label.isVisible())
            return {};
        const bool whole = label.contentsRect().width() >= label.fontMetrics().horizontalAdvance(label.text());
        return whole ? label.text() : QStringLiteral("(cut short) ") + label.text();
    }
    // The row of the "Map Items" grid whose source item is the name; -1
    // when none is.
    static int MapRow(TWizardWindow& window, const QString& source)
    {
        const QAbstractItemModel* map = Control<QTableView>(window, "grdTables")->model();
        for (int row = 0; row < map->rowCount(); ++row) {
            if (map->index(row, 1).data().toString() == source)
                return row;
        }
        return -1;
    }

    TestDialogs dialogs;
    std::unique_ptr<TTestBrennmox> app;
    QStringList targetTables;
    // Schemas made by MakeSchema.
    QStringList schemas;
    TestDir dir;
};

// Runs a session file as the command line does, with both sides' logons
// of the test database written into it first, as the batch dialog writes
// them; its exit code and its run log (written to logFile).
inline std::pair<int, QString> RunFromCommandLine(const QString& sessionFile, const QString& logFile)
{
    const TestDatabaseConfig& config = TestDatabaseConfig::Get();
    for (const auto& [section, dsn] :
         {std::pair{"SourceDB", config.SourceDsn}, std::pair{"TargetDB", config.TargetDsn}}) {
        TestLogonOption(dsn)->SaveToIni(sessionFile, QString::fromLatin1(section));
    }
    QProcess program;
    program.start(QStringLiteral(LVX_PROGRAM),
                  {QStringLiteral("session=") + sessionFile, QStringLiteral("logfile=") + logFile});
    EXPECT_TRUE(program.waitForFinished(120000));
    return {program.exitCode(), QString::fromUtf8(ReadFileBytes(logFile))};
}

} // namespace app_test
