// The SQL examples of the help pages beside the built program, run in an
// SQL window as a user who copies them from the help runs them.
#include "app/datagrid/UDataSetModel.h"
#include "app/datagrid/UPanDBGrid.h"
#include "app/sqlwindow/USqlForm.h"
#include "core/ui/UUIUtil.h"

#include "TestDatabase.h"
#include "TestDatabaseSides.h"
#include "TestDialogs.h"
#include "TestUtil.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct THelpExample {
    QString Page;
    QString Sql;
};

// Every <pre class="sql"> of the help pages, as the browser shows it.
QList<THelpExample> SqlExamples(const QString& help)
{
    static const QRegularExpression example(QStringLiteral(R"(<pre class="sql">(.*?)</pre>)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QList<THelpExample> examples;
    QDirIterator it(help, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString page = it.next();
        const QString text = QString::fromUtf8(ReadFileBytes(page));
        for (const QRegularExpressionMatch& match : example.globalMatch(text)) {
            QString sql = match.captured(1);
            sql.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            examples.push_back({QDir(help).relativeFilePath(page), sql});
        }
    }
    return examples;
}

class HelpPagesDbGuiTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        sides = std::make_unique<TestDatabaseSides>();
    }
    void TearDown() override
    {
        sides.reset();
        DbTest::TearDown();
    }

    TestDialogs dialogs;
    std::unique_ptr<TestDatabaseSides> sides;
};

// Each example, put into a target-side SQL window and run with the tool
// bar's Run, runs without an error and shows its result. Every "Set Value"
// is answered with 3, a value each example's macros take.
TEST_F(HelpPagesDbGuiTest, EverySqlExampleOfTheHelpRunsInTheSqlWindowAsWritten)
{
    const QString help = HelpFolderOf(QFileInfo(QStringLiteral(LVX_PROGRAM)).absolutePath());
    const QList<THelpExample> examples = SqlExamples(help);
    ASSERT_FALSE(examples.isEmpty()) << help.toStdString();
    EXPECT_TRUE(std::any_of(examples.begin(), examples.end(),
                            [](const THelpExample& e) { return e.Page == QStringLiteral("sqlwindow.html"); }));
    for (const THelpExample& example : examples) {
        SCOPED_TRACE((example.Page + u'\n' + example.Sql).toStdString());
        TSqlForm form;
        form.SetDBObject(sides->Target.get());
        form.show();
        form.edtSql->setText(example.Sql);
        dialogs.Modals.clear();
        QStringList asked;
        for (int i = 0; i < 10; ++i)
            dialogs.Modals.push_back([&asked](QDialog& dialog) {
                auto& input = dynamic_cast<QInputDialog&>(dialog);
                asked << input.labelText();
                input.setTextValue(QStringLiteral("3"));
                return int(QDialog::Accepted);
            });
        QTest::mouseClick(form.tbRun, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Running(); }, 60000));

        const QString messages = form.memInfo->toPlainText();
        EXPECT_NE(form.memInfo->palette().color(QPalette::Text), QColor(Qt::red)) << messages.toStdString();
        EXPECT_EQ(dialogs.ExceptionReports, QStringList());
        const bool rows = form.pnlGrid->isVisibleTo(&form) && form.SqlGrid->DataModel()->rowCount() > 0;
        EXPECT_TRUE(rows || messages.contains(QStringLiteral(" Affected"))) << messages.toStdString();
        EXPECT_LE(asked.size(), 9) << "more questions than the test answers";
    }
}

} // namespace
