// The SQL window on the test database: queries fill the grid, scripts count
// what they changed, errors show red, edits are written back, and a run on
// the stack keeps the window open.
#include "app/datagrid/UDataSetModel.h"
#include "app/datagrid/UPanDBGrid.h"
#include "app/datagrid/UStatementRun.h"
#include "app/forms/UDBConvertFormManager.h"
#include "app/sides/USourceSqlWindow.h"
#include "app/sides/UTargetSqlWindow.h"
#include "app/sqlwindow/USqlForm.h"
#include "app/sqlwindow/USqlWindows.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"
#include "platform/settings/MruList.h"

#include "TestDatabase.h"
#include "TestDatabaseSides.h"
#include "TestDialogs.h"
#include "TestUtil.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFont>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

// Gives each test a window that is bound to the source side of the test database and not yet
// shown. Tests that need focus, clicks or a close event show it themselves.
class SqlFormDbGuiTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        sides = std::make_unique<TestDatabaseSides>();
        form = std::make_unique<TSqlForm>();
        form->SetDBObject(sides->Source.get());
    }
    void TearDown() override
    {
        // The window was given a plain pointer to the source side, so it goes first. A test may
        // already have reset it, which makes this call do nothing.
        form.reset();
        sides.reset();
        DbTest::TearDown();
    }

    void Run(const QString& sql)
    {
        // Setting the text also ends any selection, so the whole text runs. The trigger returns
        // when the run is over, which is why tests can check the result on the next line.
        form->edtSql->setText(sql);
        form->actRunSql->trigger();
    }
    // Calls `work` whenever the messages pane shows a script's progress
    // ("Executing... 1000 Affected"), which it does halfway through a run.
    void OnProgress(const std::function<void()>& work)
    {
        QObject::connect(form->memInfo, &QPlainTextEdit::textChanged, form.get(), [this, work] {
            if (form->memInfo->toPlainText().startsWith(QStringLiteral("Executing... ")))
                work();
        });
    }
    // An empty pane still gives one element, the empty string, so element 0 can be read without a
    // check. Size 1 therefore does not prove that there is a message.
    QStringList Messages() const { return form->memInfo->toPlainText().split(u'\n'); }
    QColor MessagesColour() const { return form->memInfo->palette().color(QPalette::Text); }
    TDataSetModel& Grid() const { return *form->SqlGrid->DataModel(); }
    // The status bar's word on why the result is read-only.
    QString StatusReason() const
    {
        // A status bar without the label counts as one that gives no reason.
        const auto* label = form->SqlStatusBar->findChild<QLabel*>(QStringLiteral("StatusReason"));
        return label ? label->text() : QString();
    }
    // A table of ID (the key) and NAME with the rows "1|one" to "n|...".
    QString KeyedTable(int rows)
    {
        const QString table = CreateTable(QStringLiteral("KEYED"),
                                          QStringLiteral("\"ID\" integer not null primary key, \"NAME\" varchar(20)"));
        // The number fills both places marked %2, so row 2 is "2|name 2". Tests rely on these
        // texts to recognise a row.
        for (int i = 1; i <= rows; ++i)
            ExecSql(QStringLiteral("insert into \"%1\" values (%2, 'name %2')").arg(table).arg(i));
        return table;
    }
    // Answers the next "Set Value" question with the text (a null text cancels).
    void AnswerValue(const QString& text)
    {
        // Handlers are queued and taken one per dialog, so this has to be called before the run
        // that asks, once for each question expected. What was asked is kept as "title:label" for
        // the test to compare.
        dialogs.Modals.push_back([this, text](QDialog& dialog) {
            auto& input = dynamic_cast<QInputDialog&>(dialog);
            asked << input.windowTitle() + u':' + input.labelText();
            // Null and empty are different here: QString() cancels, while an empty text that is
            // not null is accepted as the value.
            if (text.isNull())
                return int(QDialog::Rejected);
            input.setTextValue(text);
            return int(QDialog::Accepted);
        });
    }

    // Whether a statement holding `text` is active in the server on another
    // connection than the test's own: executing, or waiting for a lock.
    bool ServerRuns(const QString& text)
    {
        QString literal = text;
        // The text is put into an SQL literal, so its quotes are doubled.
        literal.replace(u'\'', QStringLiteral("''"));
        // This query contains the searched text itself and would find itself; leaving out the
        // test's own backend prevents that.
        return FirstColumn(QStringLiteral("select count(*) from pg_stat_activity where state = 'active'"
                                          " and pid <> pg_backend_pid() and position('%1' in query) > 0")
                               .arg(literal)) != QStringList{"0"};
    }
    // F5 in the editor of the active window (after a dialog closed, the
    // window system activates the window again; offscreen, the test does).
    void PressF5()
    {
        form->activateWindow();
        // A failed assertion leaves this helper only. The test goes on without the key press and
        // fails at its later checks.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form->edtSql, Qt::Key_F5);
    }
    // Answers the next "Set Value" question as a person does: the dialog
    // shows itself modally and `hands` types into it and clicks or presses
    // a key there.
    void AnswerValueByHand(std::function<void(QInputDialog&)> hands)
    {
        dialogs.Modals.push_back([this, hands](QDialog& dialog) {
            auto& input = dynamic_cast<QInputDialog&>(dialog);
            asked << input.windowTitle() + u':' + input.labelText();
            // The timer fires once exec() below turns its event loop, so the dialog is already
            // open when the hands act. The dialog is the timer's context, so a dialog that is gone
            // gets no late call.
            QTimer::singleShot(0, &input, [&input, hands] { hands(input); });
            // Hands that left it unanswered fail the test, never hang it.
            QTimer::singleShot(60000, &input, [&input] {
                ADD_FAILURE() << "\"Set Value\" was left unanswered";
                input.reject();
            });
            return input.exec();
        });
    }

    // Declared first and therefore destroyed last, after the window that may still put up a
    // dialog.
    TestDialogs dialogs;
    std::unique_ptr<TestDatabaseSides> sides;
    std::unique_ptr<TSqlForm> form;
    QStringList asked;
};

TEST_F(SqlFormDbGuiTest, ASelectWithBlanksAndMixedCaseFillsTheGridAndTheStatus)
{
    const QString table = KeyedTable(42);
    // Leading blanks, a line break and odd letter case must not keep the text from being taken as
    // a query; if it ran as a script the status would carry no record count.
    Run(QStringLiteral("  \n SeLect * from \"%1\" order by 1").arg(table));
    EXPECT_TRUE(form->pnlGrid->isVisibleTo(form.get()));
    EXPECT_FALSE(form->pnlInfo->isVisibleTo(form.get()));
    EXPECT_EQ(Grid().columnCount(), 2);
    EXPECT_EQ(Grid().headerData(1, Qt::Horizontal).toString(), QStringLiteral("NAME"));
    EXPECT_EQ(Grid().data(Grid().index(0, 1)).toString(), QStringLiteral("name 1"));
    // Forty-two rows fit into the grid's first block, so the count is final and has no "at least"
    // before it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^42 record\\(s\\)  \\d+(\\.\\d+)? second\\(s\\)$"))
                    .match(form->StatusPanel->text())
                    .hasMatch())
        << form->StatusPanel->text().toStdString();
    EXPECT_TRUE(form->memInfo->toPlainText().isEmpty());

    // A text that begins with "with" runs as a script; its rows fill the grid too.
    Run(QStringLiteral("with x as (select * from \"%1\") select * from x").arg(table));
    EXPECT_TRUE(form->pnlGrid->isVisibleTo(form.get()));
    EXPECT_EQ(Grid().rowCount(), 42);
    // Rows that come from a script are shown but cannot be edited, although they come from a
    // single table with a key.
    EXPECT_FALSE(Grid().CanModify());
    EXPECT_TRUE(form->StatusPanel->text().endsWith(QStringLiteral(" second(s)")));
}

TEST_F(SqlFormDbGuiTest, ASelectRunsOnceAndItsRecordCountIsTheRowsReadSoFar)
{
    // A sequence and a function that writes: every call of the statement leaves a trace.
    const QString sequence = UniqueName(QStringLiteral("SEQ"));
    const QString function = UniqueName(QStringLiteral("WRITES"));
    const QString calls = CreateTable(QStringLiteral("CALLS"), QStringLiteral("\"N\" integer"));
    ExecSql(QStringLiteral("drop sequence if exists \"%1\"").arg(sequence));
    ExecSql(QStringLiteral("create sequence \"%1\"").arg(sequence));
    ExecSql(QStringLiteral("create or replace function \"%1\"() returns integer language sql as "
                           "'insert into \"%2\" values (1) returning 1'")
                .arg(function, calls));
    // The guard runs when the test body is left, also by a failed assertion, and before TearDown.
    // That is why it closes the window itself.
    const auto dropThem = qScopeGuard([&] {
        form.reset(); // its open result holds the sequence
        ExecSql(QStringLiteral("drop function if exists \"%1\"()").arg(function));
        ExecSql(QStringLiteral("drop sequence if exists \"%1\"").arg(sequence));
    });
    form->show();
    auto runByButton = [&](const QString& sql) {
        form->edtSql->setText(sql);
        QTest::mouseClick(form->tbRun, Qt::LeftButton);
    };
    // The groups are, in order, the "at least " prefix, the count and the seconds. An exact count
    // leaves the first group empty.
    const QRegularExpression status(
        QStringLiteral("^(at least )?(\\d+) record\\(s\\)  (\\d+(\\.\\d+)?) second\\(s\\)$"));

    runByButton(QStringLiteral("select nextval('\"%1\"')").arg(sequence));
    ASSERT_EQ(Grid().rowCount(), 1) << form->memInfo->toPlainText().toStdString();
    EXPECT_EQ(Grid().CellText(0, 0), QStringLiteral("1"));
    EXPECT_TRUE(status.match(form->StatusPanel->text()).hasMatch()) << form->StatusPanel->text().toStdString();
    EXPECT_TRUE(form->StatusPanel->text().startsWith(QStringLiteral("1 record(s)  ")));
    // The window's run took the value 1. Had it executed the statement a second time, for instance
    // to count the rows, the test's own call would get 3 or more.
    EXPECT_EQ(FirstColumn(QStringLiteral("select nextval('\"%1\"')").arg(sequence)), QStringList{"2"});

    runByButton(QStringLiteral("select \"%1\"()").arg(function));
    ASSERT_EQ(Grid().rowCount(), 1) << form->memInfo->toPlainText().toStdString();
    // One row in the table means one call of the writing function.
    EXPECT_EQ(FirstColumn(QStringLiteral("select count(*) from \"%1\"").arg(calls)), QStringList{"1"});

    // A result larger than the grid's first block: the count says what is
    // read so far until the rest is read (the navigator's Last).
    runByButton(QStringLiteral("select nextval('\"%1\"') from generate_series(1, 250)").arg(sequence));
    QRegularExpressionMatch partial = status.match(form->StatusPanel->text());
    ASSERT_TRUE(partial.hasMatch()) << form->StatusPanel->text().toStdString();
    EXPECT_EQ(partial.captured(1), QStringLiteral("at least "));
    // The number in the status has to be the rows the grid holds at that moment, not an estimate.
    EXPECT_EQ(partial.captured(2).toInt(), Grid().rowCount());
    EXPECT_LT(Grid().rowCount(), 250);
    QCoreApplication::processEvents(); // the grid laid out, as a person sees it before clicking
    QTest::mouseClick(form->dbnvgr1->Button(nbLast), Qt::LeftButton);
    const QRegularExpressionMatch whole = status.match(form->StatusPanel->text());
    ASSERT_TRUE(whole.hasMatch()) << form->StatusPanel->text().toStdString();
    EXPECT_EQ(whole.captured(1), QString());
    EXPECT_EQ(whole.captured(2), QStringLiteral("250"));
    EXPECT_EQ(whole.captured(3), partial.captured(3)); // the run's time stays
    EXPECT_EQ(Grid().CellText(249, 0), QStringLiteral("252"));
    EXPECT_EQ(FirstColumn(QStringLiteral("select nextval('\"%1\"')").arg(sequence)), QStringList{"253"});
}

TEST_F(SqlFormDbGuiTest, AScriptOfSingleRowStatementsShowsItsProgressByTheThousand)
{
    const QString table = CreateTable(QStringLiteral("MANY"), QStringLiteral("\"N\" integer"));
    QString script;
    // With 2500 statements the progress text appears at 1000 and 2000. The last 500 are seen only
    // in the final count.
    for (int i = 0; i < 2500; ++i)
        script += QStringLiteral("insert into \"%1\" values (%2);\n").arg(table).arg(i);
    QStringList progress;
    OnProgress([&] { progress << form->memInfo->toPlainText(); });
    Run(script);
    EXPECT_EQ(progress, (QStringList{"Executing... 1000 Affected", "Executing... 2000 Affected"}));
    const QStringList lines = Messages();
    ASSERT_EQ(lines.size(), 2) << form->memInfo->toPlainText().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("2500 Affected"));
    // The time line ends with a blank after the full stop, and the pattern insists on it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)? seconds\\. $")).match(lines[1]).hasMatch());
    EXPECT_EQ(form->AffectedTotal, 2500);
    EXPECT_EQ(MessagesColour(), QColor(Qt::black));
    EXPECT_FALSE(form->pnlGrid->isVisibleTo(form.get()));
}

TEST_F(SqlFormDbGuiTest, AFailingStatementShowsRedStopsTheScriptAndKeepsWhatRanBefore)
{
    const QString table = CreateTable(QStringLiteral("STOP"), QStringLiteral("\"N\" integer"));
    Run(QStringLiteral("insert into \"%1\" values (1);\ninsert into \"NO_SUCH_TABLE_X\" values (2);\n"
                       "insert into \"%1\" values (3);")
            .arg(table));
    EXPECT_EQ(MessagesColour(), QColor(Qt::red));
    // The driver's message (of one or more lines), an empty line, the count and the time.
    const QStringList lines = Messages();
    // The shortest report has four lines: message, empty line, count, time. The driver's message
    // may take more than one, so the lines after it are counted from the end.
    ASSERT_GE(lines.size(), 4) << form->memInfo->toPlainText().toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("NO_SUCH_TABLE_X"))) << lines[0].toStdString();
    EXPECT_EQ(lines[lines.size() - 3], QString());
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("1 Affected"));
    // The first insert stays and the third never runs: the script is not one transaction, and it
    // ends at the first failure.
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"N\" from \"%1\"").arg(table)), QStringList{"1"});

    // A query that fails to open: red, then no rows affected.
    Run(QStringLiteral("select * from \"NO_SUCH_TABLE_X\""));
    EXPECT_EQ(MessagesColour(), QColor(Qt::red));
    EXPECT_TRUE(Messages()[0].contains(QStringLiteral("NO_SUCH_TABLE_X")));
    // For a query the count line is there too, just before the time, and says zero.
    EXPECT_EQ(Messages()[Messages().size() - 2], QStringLiteral("0 Affected"));
    // The next good run is black again.
    Run(QStringLiteral("select * from \"%1\"").arg(table));
    EXPECT_EQ(MessagesColour(), QColor(Qt::black));
}

TEST_F(SqlFormDbGuiTest, DefinesAndMacrosApplyToTheRunNotToTheEditor)
{
    const QString table = KeyedTable(3);
    // The DEFINE stands in a comment and gives t its value, so &&t is filled in without a
    // question. &id has no value and is asked for.
    const QString sql = QStringLiteral("-- DEFINE t=\"%1\"\nselect * from \"&&t\" where \"ID\" = &id").arg(table);
    AnswerValue(QStringLiteral("2"));
    Run(sql);
    EXPECT_EQ(asked, QStringList{"Set Value:Enter value for \"id\""});
    ASSERT_EQ(Grid().rowCount(), 1) << form->memInfo->toPlainText().toStdString();
    EXPECT_EQ(Grid().CellText(0, 1), QStringLiteral("name 2"));
    // The replaced text is what runs; the editor must still show the macros, or a second run would
    // not ask again.
    EXPECT_EQ(form->edtSql->text(), sql);

    // Cancelled, nothing runs: the result of before stays.
    AnswerValue(QString());
    Run(sql);
    // The same macro is asked for again on the second run, so the earlier answer 2 was not
    // remembered.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(MessagesColour(), QColor(Qt::black));
    EXPECT_EQ(Grid().rowCount(), 1);

    // With a selection only the selection runs.
    form->edtSql->setText(
        QStringLiteral("insert into \"%1\" values (9, 'nine');\nselect * from \"%1\" where \"ID\" = 1").arg(table));
    form->edtSql->setSelection(1, 0, 1, 1000);
    form->actRunSql->trigger();
    EXPECT_EQ(Grid().rowCount(), 1);
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"ID\" from \"%1\" order by 1").arg(table)),
              (QStringList{"1", "2", "3"}));

    // Text typed over a Select All is no selection any more: it runs whole.
    form->edtSql->selectAll();
    // Typing replaces the selected text and leaves nothing selected. A run that still went by the
    // old selection would execute the wrong piece or nothing.
    QTest::keyClicks(form->edtSql, QStringLiteral("insert into \"%1\" values (4, 'four')").arg(table));
    form->actRunSql->trigger();
    EXPECT_EQ(Messages().value(0), QStringLiteral("1 Affected"));
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"ID\" from \"%1\" order by 1").arg(table)),
              (QStringList{"1", "2", "3", "4"}));
}

TEST_F(SqlFormDbGuiTest, GridEditsAreWrittenByPostAndAChangeHittingTwoRowsIsRolledBack)
{
    const QString table = KeyedTable(3);
    Run(QStringLiteral("select * from \"%1\" order by 1").arg(table));
    ASSERT_TRUE(Grid().CanModify());
    EXPECT_TRUE(form->dbnvgr1->Button(nbInsert)->isEnabled());
    EXPECT_TRUE(Grid().flags(Grid().index(0, 1)) & Qt::ItemIsEditable);
    Grid().setData(Grid().index(0, 1), QStringLiteral("first"));
    form->SqlGrid->setCurrentIndex(Grid().index(2, 0));
    // The answer has to wait in the queue before the button is clicked, because the question is
    // put during the click.
    dialogs.Answers.push_back(mrOk); // "Delete record?"
    form->dbnvgr1->BtnClick(nbDelete);
    form->dbnvgr1->BtnClick(nbInsert);
    // The new row's place is not assumed; it is read from the grid, which moves its current cell
    // there.
    const int inserted = form->SqlGrid->currentIndex().row();
    Grid().setData(Grid().index(inserted, 0), QStringLiteral("7"));
    Grid().setData(Grid().index(inserted, 1), QStringLiteral("seven"));
    EXPECT_TRUE(form->dbnvgr1->Button(nbPost)->isEnabled());
    // One Post writes all three pending changes: the changed name, the deleted record 3 and the
    // new record 7.
    form->dbnvgr1->Button(nbPost)->click();
    EXPECT_FALSE(form->qrySql().UpdatesPending());
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"ID\" || '|' || \"NAME\" from \"%1\" order by 1").arg(table)),
              (QStringList{"1|first", "2|name 2", "7|seven"}));
    EXPECT_EQ(dialogs.Messages, QStringList{"Delete record?"});

    // Twins without a key: the change would hit both, so nothing is written,
    // the edit stays, and the message shows red beside the grid.
    const QString twins = CreateTable(QStringLiteral("TWINS"), QStringLiteral("\"NAME\" varchar(20)"));
    // Both rows hold the same value and there is no key, so any condition built from the old
    // values matches two rows.
    ExecSql(QStringLiteral("insert into \"%1\" values ('twin'), ('twin')").arg(twins));
    Run(QStringLiteral("select * from \"%1\"").arg(twins));
    Grid().setData(Grid().index(0, 0), QStringLiteral("one"));
    form->dbnvgr1->Button(nbPost)->click();
    // The change stays pending after the rollback, so the user can still correct or drop it.
    EXPECT_TRUE(form->qrySql().UpdatesPending());
    EXPECT_EQ(MessagesColour(), QColor(Qt::red));
    EXPECT_TRUE(form->pnlInfo->isVisibleTo(form.get()));
    EXPECT_TRUE(form->pnlGrid->isVisibleTo(form.get()));
    EXPECT_TRUE(form->memInfo->toPlainText().contains(QStringLiteral("not one")));
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"NAME\" from \"%1\"").arg(twins)), (QStringList{"twin", "twin"}));
}

// The window's grid and navigator as a person drives them: the mouse
// through the window system (a double click is press, release, press,
// release, as a real mouse sends it), keys into the focused widget.
class GridHands {
public:
    explicit GridHands(TSqlForm& form) : m_form(form)
    {
        // The size leaves room for several rows and the navigator, and the window must be active
        // because keys go to the focused widget, which an inactive window does not have.
        form.resize(900, 600);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // The event goes to the window, not to the grid, so Qt finds the widget under the point as it
    // does for a real mouse. A disabled or covered control therefore gets no click.
    void DoubleClick(int row, int column) { QTest::mouseDClick(Window(), Qt::LeftButton, {}, Cell(row, column)); }
    void Click(int row, int column) { QTest::mouseClick(Window(), Qt::LeftButton, {}, Cell(row, column)); }
    // The open cell editor; none when no cell is being edited.
    QLineEdit* Editor() const
    {
        // A focused line edit counts only when it sits inside the grid's viewport, so an input
        // field elsewhere is not mistaken for a cell editor.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return editor && m_form.SqlGrid->viewport()->isAncestorOf(editor) ? editor : nullptr;
    }
    // The text goes to whatever has the focus. After a double click on a cell that is the cell's
    // editor, so the click has to come first.
    void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // The delegate ends an edit by a queued call, as the event loop runs it.
    void Key(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
    }
    // Types the text over the cell's value and leaves the cell with Return.
    void Edit(int row, int column, const QString& text)
    {
        // The cell must be editable: without an open editor Editor() is null and the next line has
        // nothing to select in.
        DoubleClick(row, column);
        Editor()->selectAll();
        Type(text);
        Key(Qt::Key_Return);
    }
    QToolButton* Button(TNavigateBtn button) const { return m_form.dbnvgr1->Button(button); }
    void Press(TNavigateBtn button)
    {
        QApplication::processEvents(); // the window laid out as shown
        QToolButton* widget = Button(button);
        QTest::mouseClick(Window(), Qt::LeftButton, {}, widget->mapTo(&m_form, widget->rect().center()));
    }

private:
    // The native window exists once the widget has been shown, which the constructor does.
    QWindow* Window() const { return m_form.windowHandle(); }
    // The centre of a cell in the window, scrolled into sight first.
    QPoint Cell(int row, int column) const
    {
        QApplication::processEvents(); // the grid laid out as shown
        const QModelIndex index = m_form.SqlGrid->model()->index(row, column);
        // visualRect gives a usable place only for a cell in sight, so the scroll comes before the
        // mapping to window coordinates.
        m_form.SqlGrid->scrollTo(index);
        return m_form.SqlGrid->viewport()->mapTo(&m_form, m_form.SqlGrid->visualRect(index).center());
    }

    TSqlForm& m_form;
};

TEST_F(SqlFormDbGuiTest, CancelOrEscapeInSetValueRunsNothingOfTheTextWhileOkWithNothingTypedGivesTheEmptyValue)
{
    const QString table = KeyedTable(4);
    const QString sequence = UniqueName(QStringLiteral("SEQ"));
    ExecSql(QStringLiteral("create sequence \"%1\"").arg(sequence));
    const auto dropSequence = qScopeGuard([&] { ExecSql(QStringLiteral("drop sequence \"%1\"").arg(sequence)); });
    const auto edit = [](QInputDialog& dialog) { return dialog.findChild<QLineEdit*>(); };
    const auto click = [](QInputDialog& dialog, QDialogButtonBox::StandardButton button) {
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(button), Qt::LeftButton);
    };
    const std::function<void(QInputDialog&)> cancel = [&](QInputDialog& dialog) {
        // Text is typed before Cancel on purpose. It would make a usable condition, so a Cancel
        // that still took the field's content would let the statement run.
        QTest::keyClicks(edit(dialog), QStringLiteral("1 = 1"));
        click(dialog, QDialogButtonBox::Cancel);
    };
    const std::function<void(QInputDialog&)> escape = [&](QInputDialog& dialog) {
        QTest::keyClick(edit(dialog), Qt::Key_Escape);
    };
    const auto typed = [&](const QString& text) {
        // The text is copied into the function because the function is called long after typed()
        // has returned. The two helpers are taken by reference and live as long as the test.
        return std::function<void(QInputDialog&)>([&, text](QInputDialog& dialog) {
            QTest::keyClicks(edit(dialog), text);
            click(dialog, QDialogButtonBox::Ok);
        });
    };
    GridHands hands(*form);
    const QString sql = QStringLiteral("select \"ID\" from \"%1\" order by 1").arg(table);
    // A case lists one answer for each question in order. In "the second of two" the first macro
    // gets a value and the second is escaped, and still no part of the text may run; after the
    // DEFINE the second delete has no open macro and must stay unrun as well.
    const struct {
        const char* Name;
        QString Sql;
        std::vector<std::function<void(QInputDialog&)>> Answers;
        QString Cancelled; // the macro whose question ends the run
    } cases[] = {
        {"Cancel", QStringLiteral("delete from \"%1\" &cond").arg(table), {cancel}, QStringLiteral("cond")},
        {"Escape", QStringLiteral("delete from \"%1\" &cond").arg(table), {escape}, QStringLiteral("cond")},
        {"the second of two",
         QStringLiteral("update \"%1\" set \"NAME\" = &name &cond").arg(table),
         {typed(QStringLiteral("'gone'")), escape},
         QStringLiteral("cond")},
        {"after a DEFINE",
         QStringLiteral("-- DEFINE t=\"%1\"\ndelete from &&t &cond;\ndelete from &&t").arg(table),
         {cancel},
         QStringLiteral("cond")},
        {"a query", QStringLiteral("select nextval('\"%1\"') &x").arg(sequence), {escape}, QStringLiteral("x")},
    };
    for (const auto& c : cases) {
        // A result shown before stays shown, beside the word that nothing ran.
        Run(sql);
        ASSERT_EQ(Grid().rowCount(), 4) << c.Name;
        const QString status = form->StatusPanel->text();
        asked.clear();
        for (const auto& answer : c.Answers)
            AnswerValueByHand(answer);
        form->edtSql->setText(c.Sql);
        PressF5();
        // Every queued answer was used and no further question came.
        EXPECT_EQ(asked.size(), static_cast<qsizetype>(c.Answers.size())) << c.Name;
        EXPECT_EQ(asked.value(asked.size() - 1), QStringLiteral("Set Value:Enter value for \"%1\"").arg(c.Cancelled))
            << c.Name;
        // None of the updates and deletes took effect, not even the statements whose macros were
        // all answered.
        EXPECT_EQ(FirstColumn(QStringLiteral("select \"ID\" || \"NAME\" from \"%1\" order by 1").arg(table)),
                  (QStringList{"1name 1", "2name 2", "3name 3", "4name 4"}))
            << c.Name;
        EXPECT_EQ(
            Messages(),
            QStringList{QStringLiteral("Cancelled: no value was set for \"%1\", so nothing was run.").arg(c.Cancelled)})
            << c.Name;
        EXPECT_TRUE(form->pnlInfo->isVisibleTo(form.get())) << c.Name;
        EXPECT_TRUE(form->pnlGrid->isVisibleTo(form.get())) << c.Name;
        EXPECT_EQ(Grid().rowCount(), 4) << c.Name;
        EXPECT_EQ(form->StatusPanel->text(), status) << c.Name;
        EXPECT_FALSE(form->Running()) << c.Name;
        EXPECT_TRUE(dialogs.Messages.isEmpty()) << c.Name << dialogs.Messages.join(u'\n').toStdString();
    }
    // The query's statement never reached the server.
    EXPECT_EQ(FirstColumn(QStringLiteral("select is_called::text from \"%1\"").arg(sequence)), QStringList{"false"});

    // OK with nothing typed: the macro is empty and the run goes on.
    AnswerValueByHand(typed(QString()));
    // With an empty macro the text ends after "= 1", so exactly record 1 is deleted.
    form->edtSql->setText(QStringLiteral("delete from \"%1\" where \"ID\" = 1 &cond").arg(table));
    PressF5();
    EXPECT_EQ(Messages().value(0), QStringLiteral("1 Affected"));
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"ID\" from \"%1\" order by 1").arg(table)),
              (QStringList{"2", "3", "4"}));
}

TEST_F(SqlFormDbGuiTest, AnEditorOpenedAndLeftUnchangedEditsNothingAndANullStaysNull)
{
    const QString table = CreateTable(QStringLiteral("UNTOUCHED"),
                                      QStringLiteral("\"ID\" integer not null primary key, \"TXT\" varchar(20),"
                                                     " \"NUM\" decimal(9,2), \"DAY\" date"));
    // The records cover three states in each column: NULL, an ordinary value, and an empty or zero
    // value, which is easily confused with NULL. The last date is NULL because a date has no empty
    // value.
    ExecSql(QStringLiteral("insert into \"%1\" values (1, null, null, null), (2, 'two', 2.50, '2024-03-04'),"
                           " (3, '', 0, null)")
                .arg(table));
    // Each value with NULL shown as "null" and a text in brackets, so '' is "[]".
    const QString rows = QStringLiteral("select \"ID\" || '|' || coalesce('[' || \"TXT\" || ']', 'null') || '|' ||"
                                        " coalesce(cast(\"NUM\" as varchar(20)), 'null') || '|' ||"
                                        " coalesce(cast(\"DAY\" as varchar(10)), 'null') from \"%1\" order by \"ID\"")
                             .arg(table);
    const QStringList before = {"1|null|null|null", "2|[two]|2.50|2024-03-04", "3|[]|0.00|null"};
    ASSERT_EQ(FirstColumn(rows), before);
    GridHands hands(*form);
    Run(QStringLiteral("select * from \"%1\" order by \"ID\"").arg(table));
    ASSERT_EQ(Grid().rowCount(), 3);
    ASSERT_TRUE(Grid().CanModify());

    // One way to leave an open editor. The row is passed along for the way that clicks on another
    // cell and must not hit the same one.
    struct Leave {
        const char* name;
        std::function<void(int row)> act;
    };
    const std::vector<Leave> leaves = {
        {"Enter", [&](int) { hands.Key(Qt::Key_Return); }},
        {"Escape", [&](int) { hands.Key(Qt::Key_Escape); }},
        {"a click on another cell", [&](int row) { hands.Click((row + 1) % 3, 0); }},
        {"a letter typed and erased, then Enter",
         [&](int) {
             // End drops the selection that an opened editor starts with, so the 9 is added and
             // then erased, and the text is again what it was. Without it the 9 would replace the
             // value.
             hands.Key(Qt::Key_End);
             hands.Type(QStringLiteral("9"));
             hands.Key(Qt::Key_Backspace);
             hands.Key(Qt::Key_Return);
         }},
        {"Post with the editor open", [&](int) { hands.Press(nbPost); }},
    };
    // Three records, three columns and five ways to leave make 45 visits; one is skipped because
    // it is a real edit, which leaves 44.
    for (int row = 0; row < 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            for (const Leave& leave : leaves) {
                // Text typed into a NULL text cell and erased is an empty text
                // (TextTypedIntoANullCellAndErasedIsAnEmptyText...): an edit.
                if (row == 0 && column == 1 && std::string(leave.name).starts_with("a letter typed"))
                    continue;
                const std::string what =
                    "row " + std::to_string(row + 1) + " column " + std::to_string(column) + " left by " + leave.name;
                hands.DoubleClick(row, column);
                ASSERT_NE(hands.Editor(), nullptr) << what;
                leave.act(row);
                EXPECT_EQ(hands.Editor(), nullptr) << what;
                // Closing the editor writes its text back into the model, so the model has to see
                // that a value did not change, and that NULL opened as an empty text is still
                // NULL.
                EXPECT_FALSE(form->qrySql().UpdatesPending()) << what;
                EXPECT_FALSE(hands.Button(nbPost)->isEnabled()) << what;
                hands.Press(nbPost); // as a person tries it: nothing to write
            }
        }
    }
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
    EXPECT_EQ(FirstColumn(rows), before);

    // A typed value is an edit: into a NULL text, a NULL number, over a date.
    hands.DoubleClick(0, 1);
    hands.Type(QStringLiteral("typed"));
    hands.Key(Qt::Key_Return);
    EXPECT_TRUE(hands.Button(nbPost)->isEnabled());
    hands.DoubleClick(0, 2);
    hands.Type(QStringLiteral("7.5"));
    // The number's editor is left by a click elsewhere and not by Return, so the edit is also
    // taken over when the focus moves away.
    hands.Click(2, 0);
    hands.DoubleClick(1, 3);
    hands.Editor()->selectAll();
    hands.Type(QStringLiteral("2024-12-31"));
    hands.Press(nbPost); // ends the open edit and writes all three
    EXPECT_FALSE(form->qrySql().UpdatesPending());
    // The typed 7.5 comes back as 7.50 because the column has two decimals. The cells that were
    // not typed into are as before.
    EXPECT_EQ(FirstColumn(rows), (QStringList{"1|[typed]|7.50|null", "2|[two]|2.50|2024-12-31", "3|[]|0.00|null"}));
}

TEST_F(SqlFormDbGuiTest, PostWritesTheEditedRowsWithoutReadingTheRestOfTheResult)
{
    const QString table = CreateTable(QStringLiteral("LARGE"),
                                      QStringLiteral("\"ID\" integer not null primary key, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'n' || i from generate_series(1, 3000) i").arg(table));
    GridHands hands(*form);

    // Row 2500 of this result cannot be read: the rows before it can still be edited.
    Run(QStringLiteral("select \"ID\", \"NAME\", 1 / (\"ID\" - 2500) as \"FAILS\" from \"%1\"").arg(table));
    const int shown = Grid().rowCount();
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, 2500);
    ASSERT_TRUE(Grid().CanModify());
    // The query has no order, so the record that was edited is identified by the ID the grid
    // shows.
    const QString id = Grid().CellText(0, 0);
    hands.DoubleClick(0, 1);
    hands.Type(QStringLiteral("edited"));
    hands.Key(Qt::Key_Return);
    hands.Press(nbPost);
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
    EXPECT_FALSE(form->qrySql().UpdatesPending());
    // As many rows are held as before the Post, so writing has fetched no further ones.
    EXPECT_EQ(form->qrySql().KeptRecordCount(), shown);
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"NAME\" from \"%1\" where \"ID\" = %2").arg(table, id)),
              QStringList{"edited"});

    // Written while the rest is unread, the rest reads on afterwards.
    Run(QStringLiteral("select * from \"%1\" order by \"ID\"").arg(table));
    ASSERT_LT(Grid().rowCount(), 3000);
    hands.DoubleClick(0, 1);
    hands.Type(QStringLiteral("first"));
    hands.Key(Qt::Key_Return);
    hands.Press(nbPost);
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
    EXPECT_LT(form->qrySql().KeptRecordCount(), 3000);
    // The result must still be open after the Post: Last reads the remaining rows from it, and the
    // edited first row keeps its new value among them.
    hands.Press(nbLast);
    EXPECT_EQ(Grid().rowCount(), 3000);
    EXPECT_EQ(Grid().CellText(0, 1), QStringLiteral("first"));
    EXPECT_EQ(Grid().CellText(2999, 1), QStringLiteral("n3000"));
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"NAME\" from \"%1\" where \"ID\" = 1").arg(table)),
              QStringList{"first"});
}

TEST_F(SqlFormDbGuiTest, AResultThatCannotBeWrittenSaysWhyInTheStatusLine)
{
    const QString table = KeyedTable(2);
    const QString lobs = CreateTable(QStringLiteral("RO_LOBS"), QStringLiteral("\"PIC\" blob"));
    ExecSql(QStringLiteral("insert into \"%1\" values ('\\x01')").arg(lobs));
    const QString noBaseTable =
        QStringLiteral("Read only: the database driver names no table for the columns of this result.");
    const QString notOneTable = QStringLiteral("Read only: this result is not read from one table alone.");
    // Each case pairs a query with the reason it gives. The large-object table has no key and one
    // blob column, so there is nothing in it that can be written, while the last query is editable
    // and gives no reason.
    const struct {
        QString Sql;
        QString Reason;
    } cases[] = {
        // Columns the driver describes without a base table.
        {QStringLiteral("select \"ID\" + 1 as \"NEXT\", upper(\"NAME\") from \"%1\"").arg(table), noBaseTable},
        {QStringLiteral("select 1 + 1"), notOneTable},
        {QStringLiteral("select * from \"%1\" a join \"%1\" b on a.\"ID\" = b.\"ID\"").arg(table), notOneTable},
        {QStringLiteral("select distinct \"NAME\" from \"%1\"").arg(table), notOneTable},
        {QStringLiteral("select * from \"%1\"").arg(lobs),
         QStringLiteral("Read only: no column of this result can be written to its table.")},
        // Editable: no reason.
        {QStringLiteral("select * from \"%1\"").arg(table), QString()},
    };
    for (const auto& c : cases) {
        Run(c.Sql);
        ASSERT_TRUE(form->pnlGrid->isVisibleTo(form.get())) << c.Sql.toStdString();
        // Being editable and showing a reason exclude each other, so an empty reason stands for a
        // result that can be changed.
        EXPECT_EQ(Grid().CanModify(), c.Reason.isEmpty()) << c.Sql.toStdString();
        EXPECT_EQ(StatusReason(), c.Reason) << c.Sql.toStdString();
        EXPECT_TRUE(form->StatusPanel->text().endsWith(QStringLiteral(" second(s)"))) << c.Sql.toStdString();
    }
    // A run without a result says nothing about one.
    Run(QStringLiteral("select * from \"%1\" a join \"%1\" b on a.\"ID\" = b.\"ID\"").arg(table));
    // The query before left a reason in the status bar. The update has no result, so the reason
    // must go with the old one.
    Run(QStringLiteral("update \"%1\" set \"NAME\" = \"NAME\"").arg(table));
    EXPECT_EQ(StatusReason(), QString());
}

TEST_F(SqlFormDbGuiTest, EditsNotYetWrittenAreAskedForBeforeRunningAgainOrClosing)
{
    const QString table = KeyedTable(2);
    const QString select = QStringLiteral("select * from \"%1\" order by 1").arg(table);
    Run(select);
    auto edit = [&](const QString& name) { Grid().setData(Grid().index(0, 1), name); };
    edit(QStringLiteral("kept"));

    // Cancel: nothing runs, the edit stays.
    Run(select);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].contains(QStringLiteral("Write them now?")));
    EXPECT_EQ(Grid().CellText(0, 1), QStringLiteral("kept"));
    // No: the run drops it.
    dialogs.Answers.push_back(mrNo);
    // The values are read again from the database, where the name was never changed.
    Run(select);
    EXPECT_EQ(Grid().CellText(0, 1), QStringLiteral("name 1"));
    // Yes: written first, then the run reads it back.
    edit(QStringLiteral("written"));
    dialogs.Answers.push_back(mrYes);
    // Yes writes before the run starts, so the same query now returns the new name; the other way
    // round the grid would show the old one.
    Run(select);
    EXPECT_EQ(Grid().CellText(0, 1), QStringLiteral("written"));

    // Closing: Cancel keeps the window, Yes that fails keeps it too, No closes.
    form->show();
    edit(QStringLiteral("again"));
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    // Deleted over the test's own connection, so the window's update finds no row to change and
    // the write has to fail.
    ExecSql(QStringLiteral("delete from \"%1\" where \"ID\" = 1").arg(table)); // the row is gone meanwhile
    dialogs.Answers.push_back(mrYes);
    // A failed write must keep the window open, or the edits would be lost along with it.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(MessagesColour(), QColor(Qt::red));
    dialogs.Answers.push_back(mrNo);
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    // A closed window holds no open result.
    EXPECT_FALSE(form->qrySql().Active());
}

TEST_F(SqlFormDbGuiTest, WhileARunIsOnTheStackTheWindowRefusesToCloseAndRunsNothingElse)
{
    const QString table = CreateTable(QStringLiteral("BUSY"), QStringLiteral("\"N\" integer"));
    QString script;
    // A thousand statements give exactly one progress text, at the thousandth, so the checks
    // inside run once.
    for (int i = 0; i < 1000; ++i)
        script += QStringLiteral("insert into \"%1\" values (%2);\n").arg(table).arg(i);
    form->show();
    int checks = 0;
    // This is called from within the run, between its start and its return, which is the state the
    // checks are about.
    OnProgress([&] {
        ++checks;
        EXPECT_TRUE(form->Running());
        EXPECT_FALSE(form->actRunSql->isEnabled());
        EXPECT_FALSE(form->actClear->isEnabled());
        EXPECT_FALSE(form->tbLoad->isEnabled());
        EXPECT_TRUE(form->SqlGrid->DataModel()->ReadOnly());
        EXPECT_FALSE(form->close());
        EXPECT_TRUE(form->isVisible());
        form->RunSql(); // refused: nothing starts within the run
    });
    Run(script);
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(form->Running());
    EXPECT_TRUE(form->actRunSql->isEnabled());
    // All rows of the outer run are there and none twice, so the inner RunSql call did nothing.
    EXPECT_EQ(FirstColumn(QStringLiteral("select count(*) from \"%1\"").arg(table)), QStringList{"1000"});
    EXPECT_TRUE(form->close());
}

TEST_F(SqlFormDbGuiTest, SqlFilesAreSavedAsUtf8AndReadInTheirEncoding)
{
    TestDir dir;
    const QString path = dir.File(QStringLiteral("query.sql"));
    // Answers the next file dialog with this path, for saving as well as loading. It has to be
    // queued before the button is clicked.
    auto choose = [&](const QString& file) {
        dialogs.Modals.push_back([file](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(file);
            return int(QDialog::Accepted);
        });
    };
    // Nothing to save: no dialog.
    form->edtSql->clear();
    form->tbSave->click();
    EXPECT_TRUE(dialogs.ModalTitles.isEmpty());

    const QString text = QStringLiteral("select 'café' from sysibm.sysdummy1\n-- €");
    form->edtSql->setText(text);
    choose(path);
    form->tbSave->click();
    EXPECT_EQ(dialogs.Messages, QStringList{QStringLiteral("Sql File \"%1\" Saved").arg(path)});
    // Saving turns each line feed into a Windows line end and adds one after the last line. The
    // bytes start with the text itself, without a byte-order mark.
    EXPECT_EQ(ReadFileBytes(path), text.toUtf8().replace("\n", "\r\n") + "\r\n");

    form->edtSql->clear();
    choose(path);
    form->tbLoad->click();
    // Loading undoes both changes, so a save and a load give the same editor text.
    EXPECT_EQ(form->edtSql->text(), text);
    EXPECT_EQ(TMruList(QStringLiteral("Software\\Quillmar\\Lantrovex\\SqlFileList")).Items().first(), path);

    // A file written on Windows.
    const QString windows = dir.File(QStringLiteral("windows.sql"));
    // The byte E9 followed by a quote is not valid UTF-8, but in the Windows Western code page it
    // is the letter é. The file has to be read in that way, and its last line end is dropped.
    WriteBytes(windows, "select 'caf\xE9' from t\r\n");
    form->LoadSqlFile(windows);
    EXPECT_EQ(form->edtSql->text(), QStringLiteral("select 'café' from t"));
}

TEST_F(SqlFormDbGuiTest, ClobCellsOpenTheViewerAndBlobCellsDoNot)
{
    const QString table = CreateTable(QStringLiteral("LOBS"), QStringLiteral("\"TXT\" clob, \"PIC\" blob"));
    ExecSql(QStringLiteral("insert into \"%1\" values ('a long text', '\\x0102')").arg(table));
    Run(QStringLiteral("select * from \"%1\"").arg(table));
    ASSERT_EQ(Grid().rowCount(), 1);
    // Either marker is accepted, as it depends on the field type the driver reports for the clob.
    EXPECT_TRUE((QStringList{"(MEMO)", "(WIDEMEMO)"}).contains(Grid().data(Grid().index(0, 0)).toString()));
    EXPECT_EQ(Grid().data(Grid().index(0, 1)).toString(), QStringLiteral("(BLOB)"));
    QString shown;
    // Reads the viewer's text while it is open and then dismisses it; after the click returns the
    // dialog is over.
    dialogs.Modals.push_back([&](QDialog& dialog) {
        shown = dialog.findChild<QPlainTextEdit*>(QStringLiteral("memLog"))->toPlainText();
        return int(QDialog::Rejected);
    });
    form->SqlGrid->CellClick(Grid().index(0, 0));
    EXPECT_EQ(dialogs.ModalTitles, QStringList{"Text"});
    EXPECT_EQ(shown, QStringLiteral("a long text"));
    form->SqlGrid->CellClick(Grid().index(0, 1));
    // Still the one title from the clob cell, so the click on the blob cell opened nothing.
    EXPECT_EQ(dialogs.ModalTitles.size(), 1);
}

TEST_F(SqlFormDbGuiTest, TheOpenersShowTheWindowsOfTheirSides)
{
    const QString table = KeyedTable(2);
    // Sets the openers for the whole process, not just for this test, which is why they are taken
    // out again at the end.
    InstallSqlWindowOpeners();
    QString modalCaption;
    int modalRows = -1;
    // The handler is queued first because the modal opener does not return until the window is
    // closed. Caption and rows are copied out while the window exists.
    dialogs.Modals.push_back([&](QDialog& dialog) {
        auto& window = dynamic_cast<TSqlForm&>(dialog);
        modalCaption = window.windowTitle();
        modalRows = window.SqlGrid->DataModel()->rowCount();
        return int(QDialog::Accepted);
    });
    OpenTargetSqlWindow(QStringLiteral("select * from sysibm.sysdummy1"), TTargetSqlWindowMode::Modal);
    EXPECT_EQ(modalCaption, QStringLiteral("Query"));
    EXPECT_EQ(modalRows, 1);

    OpenSourceSqlWindow(QStringLiteral("select * from \"%1\"").arg(table));
    TSqlForm* window = nullptr;
    // The opener returns no window, so the test looks for a visible one. The fixture's own window
    // is a top-level widget of the same type but is not shown in this test.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<TSqlForm*>(top); candidate && candidate->isVisible())
            window = candidate;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->SqlGrid->DataModel()->rowCount(), 2);
    QPointer<TSqlForm> closed = window;
    window->close();
    // No event loop runs between the close and the check, so the posted deletion is delivered by
    // hand. A null pointer afterwards shows that the window deletes itself when closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    SetSourceSqlWindowOpener(nullptr);
    SetTargetSqlWindowOpener(nullptr);
}

TEST_F(SqlFormDbGuiTest, AsAChildOfTheMainWindowItRunsAndClosesOnlyWhenItAgrees)
{
    const QString table = KeyedTable(2);
    QWidget mainWindow;
    auto* tabs = new QTabBar(&mainWindow);
    auto* area = new QMdiArea(&mainWindow);
    mainWindow.show();
    // The manager receives a factory and so creates the child windows on its own. The area and the
    // tab bar belong to the main window, which is declared earlier and outlives the manager.
    TDBConvertFormManager manager(area, tabs, [] { return new TSqlForm; });
    auto* child = dynamic_cast<TSqlForm*>(manager.ViewSourceTableData(
        QStringLiteral("select * from \"%1\" order by 1").arg(table), QStringLiteral("Source")));
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->isWindow());
    ASSERT_EQ(child->SqlGrid->DataModel()->rowCount(), 2);
    // The edit makes the child refuse a plain close, and that refusal has to reach the surrounding
    // subwindow.
    child->SqlGrid->DataModel()->setData(child->SqlGrid->DataModel()->index(0, 1), QStringLiteral("edited"));
    QPointer<QMdiSubWindow> sub = area->subWindowList().first();
    EXPECT_FALSE(sub->close()); // the question answered Cancel
    EXPECT_EQ(dialogs.Messages.size(), 1);
    dialogs.Answers.push_back(mrNo);
    sub->close();
    // Deleting the window can post further deletions and events, so the queue is worked through
    // more than once before the area is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    // The question was answered No, so the edit is gone and the table is unchanged.
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"NAME\" from \"%1\" order by 1").arg(table)),
              (QStringList{"name 1", "name 2"}));
}

// Counts the ticks of a timer that come while the window has a statement
// running: only an event loop that turns during the statement gets any.
class RunTicks : public QObject {
public:
    explicit RunTicks(TSqlForm& form, std::function<void()> firstTick = {})
        : m_form(form), m_first(std::move(firstTick))
    {
        // Short against the statements that the tests slow down: 0.3 seconds in the server leave
        // room for about fifteen ticks.
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (!m_form.Runner().Running())
                return;
            // The count goes up before the callback runs. If the callback turns the event loop
            // itself, a nested tick already sees 2 and does not call it again.
            if (++Count == 1 && m_first)
                m_first();
        });
        m_timer.start();
    }
    int Count = 0;

private:
    TSqlForm& m_form;
    std::function<void()> m_first;
    QTimer m_timer;
};

// Clicks the window's Stop, as a person does, once `ready` says so while a
// statement of the window runs (asked every 20 ms meanwhile).
class StopWhen : public QObject {
public:
    StopWhen(TSqlForm& form, std::function<bool()> ready) : m_form(form), m_ready(std::move(ready))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // The condition may ask the server, so it comes last: it is not evaluated after the
            // click or when no statement runs.
            if (Clicked || !m_form.Runner().Running() || !m_ready())
                return;
            // Set before the click, so a tick that comes while the click is being handled does not
            // click again.
            Clicked = true;
            QTest::mouseClick(m_form.tbBreak, Qt::LeftButton);
        });
        m_timer.start();
    }
    bool Clicked = false;

private:
    TSqlForm& m_form;
    std::function<bool()> m_ready;
    QTimer m_timer;
};

// Holds the work of the window's runs at one call that waits for the
// server (TUniConnection::AroundExecuting) and there clicks Stop as a
// person does; then lets the work go on. Held before the call, the Stop
// comes between two calls; held once the call returned, the cancel reaches
// a statement whose call is over.
class StopAtCall : public QObject {
public:
    StopAtCall(TSqlForm& form, TUniConnection& connection) : m_form(form), m_connection(connection)
    {
        // The hook is called on the worker, while this object's timer runs on the window's thread.
        // The two semaphores pass control: one says the worker has arrived, the other lets it go
        // on.
        m_connection.AroundExecuting = [this](bool returned) { Around(returned); };
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Asks without waiting. Blocking here would stop the event loop that has to deliver
            // the click.
            if (!m_arrived.tryAcquire())
                return;
            QTest::mouseClick(m_form.tbBreak, Qt::LeftButton);
            m_proceed.release();
        });
        m_timer.start();
    }
    // The hook captures this object and the connection lives longer, so it must be removed.
    ~StopAtCall() override { m_connection.AroundExecuting = nullptr; }
    // Holds the work at the `call`-th call from now (1 for the next one),
    // before it or once it returned.
    void At(int call, bool returned = false)
    {
        // Called between runs, when no worker is counting. At(0) switches the hold off: calls are
        // counted up from 1 before the comparison, so none is ever number 0. It also clears
        // Held(), which has to be read before.
        m_count = 0;
        m_held = false;
        m_returned = returned;
        m_call = call;
    }
    bool Held() const { return m_held; }

private:
    // On the worker.
    void Around(bool returned)
    {
        // Counted on the way in only, so the hook before a call and the hook after it see the same
        // number, and the flag picks one of the two.
        if (!returned)
            ++m_count;
        if (m_held || m_count != m_call || returned != m_returned)
            return;
        m_held = true;
        m_arrived.release();
        // Waits up to a minute, so a Stop that never comes ends in a failed test and not in a
        // hang.
        if (!m_proceed.tryAcquire(1, 60000))
            ADD_FAILURE() << "Stop was not clicked while the work was held";
    }

    TSqlForm& m_form;
    TUniConnection& m_connection;
    // Atomic because the window's thread sets and reads these while the worker counts and
    // compares.
    std::atomic<int> m_count{0};
    std::atomic<int> m_call{0};
    std::atomic<bool> m_returned{false};
    std::atomic<bool> m_held{false};
    QSemaphore m_arrived;
    QSemaphore m_proceed;
    QTimer m_timer;
};

TEST_F(SqlFormDbGuiTest, RefreshLastAndPostRunOnTheWorkerLikeRunWhileInputIsRefused)
{
    const QString table =
        CreateTable(QStringLiteral("SLOW"), QStringLiteral("\"ID\" integer primary key, \"N\" integer"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, i from generate_series(1, 1300) i").arg(table));
    // Every update of a row waits a while in the server.
    const QString function = UniqueName(QStringLiteral("SLOW_UPDATE"));
    ExecSql(QStringLiteral("create or replace function \"%1\"() returns trigger language plpgsql as "
                           "'begin perform pg_sleep(0.3); return new; end'")
                .arg(function));
    ExecSql(QStringLiteral("create trigger \"%1\" before update on \"%2\" for each row execute function \"%1\"()")
                .arg(function, table));
    // The form's open result is closed first. The table has to go before the function, because its
    // trigger depends on it.
    const auto dropFunction = qScopeGuard([&] {
        form.reset();
        ExecSql(QStringLiteral("drop table if exists \"%1\"").arg(table));
        ExecSql(QStringLiteral("drop function if exists \"%1\"()").arg(function));
    });
    // Rows after the first thousand (the driver's first block) come slowly.
    const QString slowRest =
        QStringLiteral("select \"ID\", \"N\", pg_sleep(case when \"ID\" > 1000 then 0.001 else 0 end)"
                       " as \"S\" from \"%1\" order by \"ID\"")
            .arg(table);
    // Here the wait is a one-row table in the from clause. It is evaluated once, so the query
    // starts late but its rows are not slowed down.
    const QString slowStart =
        QStringLiteral("select \"ID\", \"N\" from \"%1\", pg_sleep(0.3) order by \"ID\"").arg(table);
    GridHands hands(*form);
    // Act starts the operation through the navigator and Check looks at its outcome; the steps
    // common to all three are in the loop. For Post the shown value is already 17, since the grid
    // displays the edit before it is written.
    const struct {
        const char* Name;
        QString Sql;
        std::function<void()> Act;
        std::function<void()> Check;
        QString Shown; // the first row's N while the statement runs: as before it
    } cases[] = {
        {"Refresh", slowStart, [&] { hands.Press(nbRefresh); },
         [&] { EXPECT_EQ(Grid().CellText(0, 1), QStringLiteral("1")); }, QStringLiteral("1")},
        {"Last", slowRest, [&] { hands.Press(nbLast); },
         [&] {
             EXPECT_EQ(Grid().rowCount(), 1300);
             EXPECT_EQ(form->SqlGrid->currentIndex().row(), 1299);
         },
         QStringLiteral("1")},
        {"Post", QStringLiteral("select \"ID\", \"N\" from \"%1\" order by \"ID\"").arg(table),
         [&] {
             hands.Edit(0, 1, QStringLiteral("17"));
             hands.Press(nbPost);
         },
         [&] {
             EXPECT_FALSE(form->qrySql().UpdatesPending());
             EXPECT_EQ(FirstColumn(QStringLiteral("select \"N\" from \"%1\" where \"ID\" = 1").arg(table)),
                       QStringList{"17"});
         },
         QStringLiteral("17")},
    };
    for (const auto& c : cases) {
        Run(c.Sql);
        ASSERT_TRUE(form->pnlGrid->isVisibleTo(form.get())) << c.Name << form->memInfo->toPlainText().toStdString();
        const QString text = form->edtSql->text();
        bool logoffAllowed = true;
        QObject::connect(form.get(), &TSqlForm::RunningChanged, form.get(), [&] {
            if (form->Running())
                logoffAllowed = false; // what the main window reads to refuse logoff and exit
        });
        // Runs inside the statement, on the first tick that finds one running, so its checks
        // describe the window while the worker is busy.
        RunTicks ticks(*form, [&] {
            EXPECT_TRUE(form->actPause->isEnabled()) << c.Name;
            EXPECT_TRUE(form->StatusPanel->text().contains(QStringLiteral("Stop"))) << c.Name;
            // The rows in sight stay painted, never blank while the worker reads.
            const QAbstractItemModel* shown = form->SqlGrid->model();
            EXPECT_EQ(shown->index(0, 1).data().toString(), c.Shown) << c.Name;
            EXPECT_EQ(shown->headerData(1, Qt::Horizontal).toString(), QStringLiteral("N")) << c.Name;
            EXPECT_FALSE(shown->flags(shown->index(0, 1)) & Qt::ItemIsEditable) << c.Name;
            // Typed and clicked meanwhile: refused, never done afterwards.
            QTest::keyClicks(form->edtSql, QStringLiteral("typed"));
            QTest::mouseClick(form->tbRun, Qt::LeftButton);
        });
        c.Act();
        // Delivers whatever is still queued. Input that had merely been held back would arrive now
        // and change the editor or start a run.
        QCoreApplication::processEvents();
        EXPECT_GT(ticks.Count, 0) << c.Name;
        EXPECT_FALSE(logoffAllowed) << c.Name;
        EXPECT_FALSE(form->Running()) << c.Name;
        EXPECT_EQ(form->edtSql->text(), text) << c.Name;
        EXPECT_TRUE(dialogs.Messages.isEmpty()) << c.Name << dialogs.Messages.join(u'\n').toStdString();
        c.Check();
        // The lambda refers to a variable of this round, so the connection must not live into the
        // next one.
        QObject::disconnect(form.get(), &TSqlForm::RunningChanged, form.get(), nullptr);
    }
}

TEST_F(SqlFormDbGuiTest, StopEndsTheRunningStatementAndTheWindowSaysMeanwhileThatStopDoesIt)
{
    const QString table = CreateTable(QStringLiteral("STOPPED"), QStringLiteral("\"N\" integer"));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const struct {
        const char* Name;
        QString Sql;
        QString Report; // the line before the driver's message
    } cases[] = {
        {"a query", QStringLiteral("select pg_sleep(15) as \"%1\"").arg(table), QString()},
        {"a script",
         QStringLiteral("insert into \"%1\" values (1);\nselect pg_sleep(15) as \"%1\";\n"
                        "insert into \"%1\" values (2);")
             .arg(table),
         QStringLiteral("Statement 1 ran and was committed; statement 2 (line 2) failed: ")},
    };
    for (const auto& c : cases) {
        dialogs.Messages.clear();
        QString status;
        QString refused;
        bool closed = true;
        // The first tick does what an impatient user would: it clicks into the window and tries to
        // close it. The results are kept for checking after the run.
        RunTicks ticks(*form, [&] {
            status = form->StatusPanel->text();
            QTest::mouseClick(form->memInfo->viewport(), Qt::LeftButton);
            refused = StatusReason();
            closed = form->close(); // the close box, as the window system sends it
            EXPECT_TRUE(form->tbBreak->isEnabled()) << c.Name;
        });
        // Stop once the statement sleeps in the server: the driver ends it.
        const StopWhen stop(
            *form, [&] { return ticks.Count > 0 && ServerRuns(QStringLiteral("pg_sleep(15) as \"%1\"").arg(table)); });
        form->edtSql->setText(c.Sql);
        QTest::mouseClick(form->tbRun, Qt::LeftButton);
        EXPECT_TRUE(stop.Clicked) << c.Name;
        EXPECT_GE(ticks.Count, 1) << c.Name;
        EXPECT_FALSE(form->Running()) << c.Name;
        EXPECT_EQ(status, QStringLiteral("Executing... Stop ends the statement.")) << c.Name;
        // The refusal is told while the statement runs, and only then.
        EXPECT_EQ(refused, QStringLiteral("Input is refused while the statement runs: Stop ends it.")) << c.Name;
        EXPECT_EQ(StatusReason(), QString()) << c.Name;
        EXPECT_FALSE(closed) << c.Name;
        EXPECT_TRUE(form->isVisible()) << c.Name;
        // The attempt to close gives the one dialog. The refused click is answered in the status
        // bar, and the stop itself in the messages pane.
        EXPECT_EQ(dialogs.Messages, QStringList{TStatementRun::RunningNotice()}) << c.Name;
        // The driver's word on the cancel, red; the window ready again.
        const QString messages = form->memInfo->toPlainText();
        EXPECT_TRUE(messages.contains(QStringLiteral("canceling statement due to user request")))
            << messages.toStdString();
        // For the single query the expected report is empty and this check is met by any text; for
        // the script it demands the line on statement 1 and statement 2.
        EXPECT_TRUE(messages.startsWith(c.Report)) << messages.toStdString();
        EXPECT_FALSE(messages.contains(QStringLiteral("Executing"))) << messages.toStdString();
        EXPECT_EQ(MessagesColour(), QColor(Qt::red)) << c.Name;
        EXPECT_FALSE(form->tbBreak->isEnabled()) << c.Name;
        EXPECT_TRUE(form->actRunSql->isEnabled()) << c.Name;
    }
    // The statement after the stopped one never ran.
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"N\" from \"%1\"").arg(table)), QStringList{"1"});
}

TEST_F(SqlFormDbGuiTest, StopDuringRefreshOrLastEndsTheReadWithoutAnErrorReport)
{
    // The first run of the Refresh case is quick; DELAY then makes its
    // second run wait in the server.
    const QString delay = CreateTable(QStringLiteral("DELAY"), QStringLiteral("\"S\" float"));
    // With 0 the first run returns at once. Set to 15 after that run, the same query text waits
    // fifteen seconds when Refresh runs it again.
    ExecSql(QStringLiteral("insert into \"%1\" values (0)").arg(delay));
    const QString table =
        CreateTable(QStringLiteral("ROWS"), QStringLiteral("\"ID\" integer primary key, \"N\" integer"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, i from generate_series(1, 1300) i").arg(table));
    GridHands hands(*form);
    const struct {
        const char* Name;
        QString Sql;
        TNavigateBtn Button;
        std::function<void()> Check;
    } cases[] = {
        // The rows shown before come back, to be read on as before.
        {"Refresh",
         QStringLiteral("select \"ID\" from \"%1\", pg_sleep((select \"S\" from \"%2\")) order by 1").arg(table, delay),
         nbRefresh,
         [&] {
             // One hundred rows are the grid's first block. They are the old rows put back, and
             // more can still be read although the new execution was ended.
             EXPECT_EQ(Grid().rowCount(), 100);
             EXPECT_EQ(Grid().CellText(99, 0), QStringLiteral("100"));
             EXPECT_TRUE(hands.Button(nbRefresh)->isEnabled());
             EXPECT_TRUE(Grid().canFetchMore(QModelIndex()));
         }},
        // Rows after the driver's first block are read, slowly, by Last only;
        // the rows read stay, and nothing reads on by itself.
        {"Last",
         QStringLiteral("select \"ID\", pg_sleep(case when \"ID\" > 1000 then 0.005 else 0 end) as \"W\" "
                        "from \"%1\" order by \"ID\"")
             .arg(table),
         nbLast,
         [&] {
             EXPECT_GE(Grid().rowCount(), 100);
             EXPECT_LT(Grid().rowCount(), 1300);
             // A grid that still offered more rows would fetch again on the next scroll or repaint
             // and so undo the Stop.
             EXPECT_FALSE(Grid().canFetchMore(QModelIndex()));
         }},
    };
    for (const auto& c : cases) {
        // Back to no delay, as the previous case has left it at 15 and the run below is meant to
        // be quick.
        ExecSql(QStringLiteral("update \"%1\" set \"S\" = 0").arg(delay));
        Run(c.Sql);
        ASSERT_TRUE(form->pnlGrid->isVisibleTo(form.get())) << c.Name << form->memInfo->toPlainText().toStdString();
        ExecSql(QStringLiteral("update \"%1\" set \"S\" = 15").arg(delay));
        dialogs.Messages.clear();
        RunTicks ticks(*form, [&] { QTest::mouseClick(form->tbBreak, Qt::LeftButton); });
        hands.Press(c.Button);
        QCoreApplication::processEvents();
        EXPECT_GE(ticks.Count, 1) << c.Name;
        EXPECT_FALSE(form->Running()) << c.Name;
        // The user's own Stop is no failure to report.
        EXPECT_TRUE(dialogs.Messages.isEmpty()) << c.Name << dialogs.Messages.join(u'\n').toStdString();
        EXPECT_EQ(form->StatusPanel->text(), QStringLiteral("Stopped.")) << c.Name;
        EXPECT_TRUE(form->actRunSql->isEnabled()) << c.Name;
        EXPECT_FALSE(form->tbBreak->isEnabled()) << c.Name;
        c.Check();
    }
}

TEST_F(SqlFormDbGuiTest, AStoppedPostSaysSoAndKeepsTheEditsUnposted)
{
    const QString table = KeyedTable(3);
    GridHands hands(*form);
    Run(QStringLiteral("select * from \"%1\" order by 1").arg(table));
    ASSERT_EQ(Grid().rowCount(), 3);
    hands.Edit(0, 1, QStringLiteral("edited"));
    ASSERT_TRUE(form->qrySql().UpdatesPending());
    // Another session holds the row: the update waits until Stop ends it.
    const auto other = ConnectTestDatabase();
    other->StartTransaction();
    // The row lock lasts until this transaction ends, so the update of the window has to wait in
    // the server for as long as the test wants.
    ExecOn(*other, QStringLiteral("select * from \"%1\" where \"ID\" = 1 for update").arg(table));
    // Clicks once the update itself is seen in the server, waiting for the lock, and not while the
    // Post is still being prepared.
    const StopWhen stop(*form, [&] { return ServerRuns(QStringLiteral("\"%1\" set \"NAME\"").arg(table)); });
    // Should Stop never come, the lock goes after a while: the test fails, never hangs.
    QTimer release;
    release.setSingleShot(true);
    QObject::connect(&release, &QTimer::timeout, [&] { other->Rollback(); });
    release.start(60000);
    hands.Press(nbPost);
    // The timer is stopped before the rollback so that the transaction is not ended a second time
    // from its callback.
    release.stop();
    other->Rollback();
    EXPECT_TRUE(stop.Clicked);
    EXPECT_FALSE(form->Running());
    EXPECT_EQ(Messages().value(0), TUniQuery::StoppedWritingText()) << form->memInfo->toPlainText().toStdString();
    EXPECT_EQ(form->StatusPanel->text(), QStringLiteral("Stopped."));
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(form->qrySql().UpdatesPending());
    // The grid still shows the edit while the table has the old value: the stop undid the writing,
    // not the user's work.
    EXPECT_EQ(Grid().CellText(0, 1), QStringLiteral("edited"));
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"NAME\" from \"%1\" where \"ID\" = 1").arg(table)),
              QStringList{"name 1"});
    // Posted again, the edits are written.
    hands.Press(nbPost);
    // The lock is gone and the kept edit is still complete, so the same button now succeeds
    // without further typing.
    EXPECT_FALSE(form->qrySql().UpdatesPending());
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"NAME\" from \"%1\" where \"ID\" = 1").arg(table)),
              QStringList{"edited"});
}

TEST_F(SqlFormDbGuiTest, AStopBetweenTwoCallsOfARunEndsItThereAndNoLaterCallStarts)
{
    const QString table =
        CreateTable(QStringLiteral("GAPS"), QStringLiteral("\"ID\" integer primary key, \"NAME\" varchar(20)"));
    ExecSql(QStringLiteral("insert into \"%1\" select i, 'name ' || i from generate_series(1, 300) i").arg(table));
    const QString written = CreateTable(QStringLiteral("GAPS_W"), QStringLiteral("\"N\" integer"));
    // A statement that ran leaves its mark in the sequence.
    const QString sequence = UniqueName(QStringLiteral("GAPS_SEQ"));
    ExecSql(QStringLiteral("create sequence \"%1\"").arg(sequence));
    const auto dropSequence = qScopeGuard([&] { ExecSql(QStringLiteral("drop sequence \"%1\"").arg(sequence)); });
    const auto sequenceAt = [&] {
        // Gives the last value and whether it was ever drawn: "1 false" for a new sequence, "300
        // true" after a query that drew a value for each of 300 rows.
        return FirstColumn(QStringLiteral("select last_value || ' ' || is_called from \"%1\"").arg(sequence));
    };
    const QString rows = QStringLiteral("select \"ID\", \"NAME\" from \"%1\" order by 1").arg(table);
    const QString names =
        QStringLiteral("select \"ID\" || \"NAME\" from \"%1\" where \"ID\" <= 2 order by \"ID\"").arg(table);
    GridHands hands(*form);
    StopAtCall stop(*form, sides->Source->GetConnection());
    const auto run = [&](const QString& sql) {
        form->edtSql->setText(sql);
        QTest::mouseClick(form->tbRun, Qt::LeftButton);
    };
    // Before sets up the window without being held, Act is the run that is held at the given call,
    // and Check looks at what the Stop left. Post comes last because its edits stay pending: a run
    // after it is first asked about them.
    const struct {
        const char* Name;
        std::function<void()> Before; // the window as the user left it
        int Call;                     // the call of the run held (1: its first)
        bool Returned;                // held once the call returned
        std::function<void()> Act;
        std::function<void()> Check;
    } cases[] = {
        {"a query, before its statement starts", [] {}, 1, false,
         [&] { run(QStringLiteral("select nextval('\"%1\"') as \"N\", pg_sleep(15)").arg(sequence)); },
         [&] {
             // The sequence is untouched, so the Stop ended the run without sending the statement.
             EXPECT_EQ(sequenceAt(), QStringList{"1 false"}); // it never ran
             EXPECT_EQ(Messages().value(0), TUniConnection::NotStartedText());
         }},
        // Its statement ran (1) and gave the first row (2); the next rows are not read.
        {"a query, between its statement and the reading of its first rows", [] {}, 3, false, [&] { run(rows); },
         [&] {
             EXPECT_TRUE(form->pnlGrid->isVisibleTo(form.get()));
             // Two calls went through, the execution and the first fetch. The held third would
             // have been the second row.
             EXPECT_EQ(Grid().rowCount(), 1);
             EXPECT_FALSE(Grid().canFetchMore(QModelIndex()));
         }},
        {"a script, between two statements", [] {}, 2, false,
         [&] {
             run(QStringLiteral("insert into \"%1\" values (1);\ninsert into \"%1\" values (2);\n"
                                "insert into \"%1\" values (3);")
                     .arg(written));
         },
         [&] {
             // The second call is the second insert. The first is committed already, and the
             // report counts the two that are left.
             EXPECT_EQ(FirstColumn(QStringLiteral("select \"N\" from \"%1\"").arg(written)), QStringList{"1"});
             EXPECT_EQ(Messages().value(0),
                       QStringLiteral("Statement 1 ran and was committed; statements 2 to 3 were not run: stopped."));
         }},
        // The rows shown come back as they were, the statement never ran.
        {"Refresh, between closing the result and opening it again",
         [&] {
             run(QStringLiteral("select \"ID\", nextval('\"%1\"') as \"N\" from \"%2\" order by 1")
                     .arg(sequence, table));
         },
         1, false, [&] { hands.Press(nbRefresh); },
         [&] {
             // The first run drew 300 values. A second execution would have moved the sequence
             // beyond that, so Refresh never reached the server.
             EXPECT_EQ(sequenceAt(), QStringList{"300 true"});
             EXPECT_EQ(Grid().rowCount(), 100);
             EXPECT_EQ(Grid().CellText(99, 1), QStringLiteral("100"));
             EXPECT_TRUE(hands.Button(nbRefresh)->isEnabled());
         }},
        {"Last, between two fetches", [&] { run(rows); }, 50, false, [&] { hands.Press(nbLast); },
         [&] {
             // The run starts with 100 rows in the grid and each call fetches one more. Held
             // before call 50, 49 have been added, which makes 149.
             EXPECT_EQ(Grid().rowCount(), 149);
             EXPECT_FALSE(Grid().canFetchMore(QModelIndex()));
         }},
        // The cancel reaches a fetch whose call is over: no fetch follows on
        // its cursor, now closed, in the run or after it.
        {"Last, the cancel reaching a fetch just returned", [&] { run(rows); }, 50, true, [&] { hands.Press(nbLast); },
         [&] {
             // The fiftieth fetch had already returned when it was held, so its row counts: 100 +
             // 50 = 150.
             EXPECT_EQ(Grid().rowCount(), 150);
             EXPECT_FALSE(Grid().canFetchMore(QModelIndex()));
         }},
        {"Post, between writing two rows",
         [&] {
             run(rows);
             hands.Edit(0, 1, QStringLiteral("first"));
             hands.Edit(1, 1, QStringLiteral("second"));
         },
         2, false, [&] { hands.Press(nbPost); },
         [&] {
             // The first row's update had gone through when the Stop came before the second. It
             // must be rolled back with the rest, and both edits stay pending.
             EXPECT_EQ(FirstColumn(names), (QStringList{"1name 1", "2name 2"})); // nothing written
             EXPECT_TRUE(form->qrySql().UpdatesPending());
             EXPECT_EQ(Grid().CellText(0, 1), QStringLiteral("first"));
             EXPECT_TRUE(Messages().contains(TUniQuery::StoppedWritingText()))
                 << form->memInfo->toPlainText().toStdString();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Before();
        ASSERT_FALSE(form->Running());
        dialogs.Messages.clear();
        // Armed only after Before is done, so its calls are not counted and call 1 is the first
        // one of Act.
        stop.At(c.Call, c.Returned);
        c.Act();
        QCoreApplication::processEvents();
        EXPECT_TRUE(stop.Held());
        // Held() was read first because this resets it. From here the checks and the next Before
        // run freely.
        stop.At(0);
        EXPECT_FALSE(form->Running());
        // The user's own Stop is no failure to report.
        EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
        EXPECT_EQ(form->StatusPanel->text(), QStringLiteral("Stopped."));
        EXPECT_TRUE(form->actRunSql->isEnabled());
        c.Check();
    }
    // The connection runs statements again (the edits kept are dropped).
    dialogs.Answers.push_back(mrNo);
    run(rows);
    dialogs.Messages.clear();
    EXPECT_EQ(Grid().rowCount(), 100);
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
}

TEST_F(SqlFormDbGuiTest, AFailureRaisedFromTheWorkerClearsExecutingAndIsReportedAsItWas)
{
    form->SetDBObject(nullptr); // the script has no connection to run on
    Run(QStringLiteral("insert into \"X\" values (1)"));
    EXPECT_FALSE(form->Running());
    EXPECT_FALSE(form->memInfo->toPlainText().contains(QStringLiteral("Executing")))
        << form->memInfo->toPlainText().toStdString();
    // There is no statement to blame, so the failure is shown as a dialog, and the pane is cleared
    // of its progress text.
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].contains(QStringLiteral("Connection is not defined")));
    EXPECT_TRUE(form->actRunSql->isEnabled());
}

TEST_F(SqlFormDbGuiTest, AScriptThatFailsMidwayNamesTheStatementMarksItAndSaysWhatRanAndWhatDidNot)
{
    const QString table = CreateTable(QStringLiteral("MIDWAY"), QStringLiteral("\"N\" integer"));
    // Defined values and a macro change the statements' lengths before they run.
    const QString text = QStringLiteral("values (0);\n"
                                        "-- DEFINE t=\"%1\"\n"
                                        "insert into \"&&t\" values (1);\n"
                                        "insert into \"&&t\" values (&two);\n"
                                        "\n"
                                        "insert into \"NO_SUCH_TABLE_X\"\n"
                                        "  values (3);\n"
                                        "insert into \"&&t\" values (4);\n"
                                        "insert into \"&&t\" values (5);")
                             .arg(table);
    form->show();
    const struct {
        const char* Name;
        bool Selected; // from the end of the first line on; else the whole text runs
        QString Report;
    } cases[] = {
        {"the whole text", false,
         QStringLiteral("Statements 1 to 3 ran and were committed; statement 4 (line 6) failed: ")},
        {"a selection after the first statement", true,
         QStringLiteral("Statements 1 to 2 ran and were committed; statement 3 (line 6) failed: ")},
    };
    for (const auto& c : cases) {
        ExecSql(QStringLiteral("delete from \"%1\"").arg(table));
        form->edtSql->setText(text);
        const int last = form->edtSql->lines() - 1;
        if (c.Selected)
            form->edtSql->setSelection(0, 11, last, form->edtSql->text(last).size());
        AnswerValue(QStringLiteral("2"));
        QTest::mouseClick(form->tbRun, Qt::LeftButton);
        const QString messages = form->memInfo->toPlainText();
        EXPECT_TRUE(messages.startsWith(c.Report)) << c.Name << ": " << messages.toStdString();
        EXPECT_TRUE(messages.contains(QStringLiteral("NO_SUCH_TABLE_X"))) << messages.toStdString();
        // The whole text leaves statements 5 to 6 and the selection 4 to 5. The pattern takes
        // either and requires the empty line before the driver's message.
        EXPECT_TRUE(
            messages.contains(QRegularExpression(QStringLiteral("; statements \\d to \\d were not run\\.\n\n"))))
            << messages.toStdString();
        EXPECT_EQ(MessagesColour(), QColor(Qt::red));
        EXPECT_EQ(FirstColumn(QStringLiteral("select \"N\" from \"%1\" order by 1").arg(table)),
                  (QStringList{"1", "2"}));
        // The cursor at the failed statement's start, the statement marked (and nothing else).
        int line = -1;
        int index = -1;
        form->edtSql->getCursorPosition(&line, &index);
        // The position must be found in the text as typed. The macros before it are replaced by
        // texts of other lengths, so an offset in the executed text would point elsewhere.
        EXPECT_EQ(line, 5) << c.Name;
        EXPECT_EQ(index, 0) << c.Name;
        auto marked = [&](int atLine, int atIndex) {
            const long position = form->edtSql->positionFromLineIndex(atLine, atIndex);
            // Asks the editor for the indicator's value at one character; zero means that the
            // character is not marked.
            return form->edtSql->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                               form->FailedStatementIndicator(), position) != 0;
        };
        EXPECT_TRUE(marked(5, 0)) << c.Name;
        // In "  values (3);" the closing parenthesis is at index 11 and the semicolon at 12, so
        // the mark covers the statement without its separator.
        EXPECT_TRUE(marked(6, 11)) << c.Name;  // the ")" that ends the statement on its second line
        EXPECT_FALSE(marked(6, 12)) << c.Name; // the ";" after it
        EXPECT_FALSE(marked(3, 0)) << c.Name;
        EXPECT_FALSE(marked(7, 0)) << c.Name;
        // The next run takes the mark away: the first line alone now.
        form->edtSql->setSelection(0, 0, 0, 11);
        QTest::mouseClick(form->tbRun, Qt::LeftButton);
        EXPECT_EQ(MessagesColour(), QColor(Qt::black));
        EXPECT_FALSE(marked(5, 0)) << c.Name;
    }
}

TEST_F(SqlFormDbGuiTest, NullShowsGreyItalicApartFromAnEmptyTextAndCopiesAsAnEmptyField)
{
    const QString table =
        CreateTable(QStringLiteral("NULLS"), QStringLiteral("\"ID\" integer, \"TXT\" varchar(20), \"NUM\" integer"));
    // Record 3 holds the very text that is displayed for NULL. Only the role, the font and the
    // colour can tell the two apart.
    ExecSql(QStringLiteral("insert into \"%1\" values (1, null, null), (2, '', 0), (3, '(NULL)', 3)").arg(table));
    GridHands hands(*form);
    Run(QStringLiteral("select * from \"%1\" order by 1").arg(table));
    ASSERT_EQ(Grid().rowCount(), 3);
    const struct {
        int Row;
        int Column;
        QString Shown;
        bool Null;
    } cells[] = {
        {0, 1, QStringLiteral("(NULL)"), true}, {0, 2, QStringLiteral("(NULL)"), true},  {1, 1, QString(), false},
        {1, 2, QStringLiteral("0"), false},     {2, 1, QStringLiteral("(NULL)"), false},
    };
    for (const auto& c : cells) {
        const QModelIndex index = Grid().index(c.Row, c.Column);
        const std::string where = "row " + std::to_string(c.Row) + " column " + std::to_string(c.Column);
        EXPECT_EQ(Grid().data(index).toString(), c.Shown) << where;
        EXPECT_EQ(Grid().data(index, TDataSetModel::NullRole).toBool(), c.Null) << where;
        EXPECT_EQ(Grid().data(index, Qt::FontRole).value<QFont>().italic(), c.Null) << where;
        // Other cells give no colour of their own and so keep the view's usual one.
        EXPECT_EQ(Grid().data(index, Qt::ForegroundRole).isValid(), c.Null) << where;
        // Its editor opens on the value itself: empty for NULL.
        EXPECT_EQ(Grid().data(index, Qt::EditRole).toString(), c.Null ? QString() : c.Shown) << where;
    }
    // Copied, a NULL is an empty field: the row of record 1 by its number.
    QCoreApplication::processEvents();
    const QHeaderView* numbers = form->SqlGrid->verticalHeader();
    QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {},
                      QPoint(numbers->width() / 2, numbers->sectionViewportPosition(0) + numbers->sectionSize(0) / 2));
    form->actCopyGrid->trigger();
    // Three fields need two tabs. The two NULL fields are empty and do not carry the text shown in
    // the grid.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1\t\t"));
}

TEST_F(SqlFormDbGuiTest, TextTypedIntoANullCellAndErasedIsAnEmptyTextWhileANumberStaysNull)
{
    const QString table = CreateTable(
        QStringLiteral("ERASED"), QStringLiteral("\"ID\" integer primary key, \"TXT\" varchar(20), \"NUM\" integer"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, null, null)").arg(table));
    GridHands hands(*form);
    Run(QStringLiteral("select * from \"%1\"").arg(table));
    // The text column and the number column get the same keys. An empty text is a value for the
    // first, but no number can be made of it, so the second stays NULL.
    for (const int column : {1, 2}) {
        hands.DoubleClick(0, column);
        hands.Type(QStringLiteral("x"));
        hands.Key(Qt::Key_Backspace);
        hands.Key(Qt::Key_Return);
    }
    // The text cell alone has changed, from NULL to an empty text, and that is enough for Post to
    // be offered.
    EXPECT_TRUE(hands.Button(nbPost)->isEnabled());
    hands.Press(nbPost);
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
    EXPECT_EQ(FirstColumn(QStringLiteral("select coalesce('[' || \"TXT\" || ']', 'null') || '|' || "
                                         "coalesce(cast(\"NUM\" as varchar(10)), 'null') from \"%1\"")
                              .arg(table)),
              QStringList{"[]|null"});
}

TEST_F(SqlFormDbGuiTest, APostOfAValueOfTheWrongTypeNamesTheRecordAndTheColumn)
{
    const QString table =
        CreateTable(QStringLiteral("TYPED"),
                    QStringLiteral("\"ID\" integer primary key, \"TXT\" varchar(20), \"NUM\" decimal(9,2)"));
    ExecSql(QStringLiteral("insert into \"%1\" values (1, 'a', 1), (2, 'b', 2), (3, 'c', 3)").arg(table));
    GridHands hands(*form);
    Run(QStringLiteral("select * from \"%1\" order by 1").arg(table));
    hands.DoubleClick(0, 1);
    hands.Type(QStringLiteral("fine"));
    hands.Key(Qt::Key_Return);
    // A date typed into a decimal column is accepted by the editor and the grid. It is refused
    // when it is posted.
    hands.Edit(1, 2, QStringLiteral("2024-03-04"));
    hands.Press(nbPost);
    const QString messages = form->memInfo->toPlainText();
    // The message names the record by its number in the grid, counted from one: row index 1 is
    // record 2.
    EXPECT_TRUE(messages.startsWith(QStringLiteral("Record 2, column \"NUM\": "))) << messages.toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("2024-03-04"))) << messages.toStdString();
    EXPECT_EQ(MessagesColour(), QColor(Qt::red));
    // Nothing was written, the edits wait.
    EXPECT_TRUE(form->qrySql().UpdatesPending());
    // The valid edit in record 1 was not written either. A Post takes effect as a whole or not at
    // all.
    EXPECT_EQ(FirstColumn(QStringLiteral("select \"TXT\" || \"NUM\" from \"%1\" order by 1").arg(table)),
              (QStringList{"a1.00", "b2.00", "c3.00"}));
}

} // namespace
