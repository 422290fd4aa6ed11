#include "conversion/wizard/UConvertDlg.h"
#include "conversion/wizard/USummaryDlg.h"
#include "database/UCreateTableDlg.h"

#include "WizardDbKit.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <Qsci/qsciscintilla.h>

using namespace app_test;

namespace {

class WizardsDbGuiTest : public WizardDbTest {
protected:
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
    static QString Output(TWizardWindow& window) { return Control<QPlainTextEdit>(window, "memOutput")->toPlainText(); }
    // The Include box of a field-map row, as the user clicks it.
    static void SetIncluded(TWizardWindow& window, int row, bool included)
    {
        QAbstractItemModel* model = Control<QTableView>(window, "grdFields")->model();
        model->setData(model->index(row, 0), included ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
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
    QStringList expected;
    for (int i = 1; i <= 25; ++i)
        expected << QStringLiteral("%1|name %1|kept %1").arg(i);
    EXPECT_EQ(TargetRows(QStringLiteral("select * from \"%1\" order by 1").arg(target)), expected);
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

TEST_F(WizardsDbGuiTest, TableSetToTableSetReplacesOneTableAndCreatesTheOther)
{
    const QString kept = CreateTable(QStringLiteral("n_kept"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    const QString made = CreateTable(QStringLiteral("n_made"), QStringLiteral("\"ID\" integer, \"NOTE\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'kept ' || i from generate_series(1, 6) i").arg(kept));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'made ' || i from generate_series(1, 4) i").arg(made));
    CreateTargetTable(QStringLiteral("n_kept"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(20)"));
    ExecTarget(QStringLiteral("insert into \"%1\" values (99, 'old')").arg(kept));
    ExecTarget(QStringLiteral("drop table if exists \"%1\"").arg(made));
    targetTables << made;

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

} // namespace
