/*
 * Drives the batch file dialog, the task form and the task list through their own widgets and
 * checks what reaches the script, the session file and the crontab. The fixture points Crontab at
 * a shell script in the test folder, which keeps its table in a plain file that the tests seed and
 * read back. A test queues handlers in dialogs.Modals before it triggers the code; they are used
 * in the order the dialogs open, and what a handler returns serves as that dialog's result.
 * Messages and titles gather in the same object, and Answers supplies the replies to questions.
 * The later tests start real processes and follow them through marker files and /proc, so they
 * depend on Linux.
 */
#include "TestDialogs.h"
#include "TestUtil.h"
#include "conversion/batch/UBatchOptions.h"
#include "conversion/batch/ULogonBatchFileCreateDlg.h"
#include "conversion/batch/ULogonBatchFileCreator.h"
#include "conversion/batch/ULogonBatchOptions.h"
#include "conversion/batch/UTaskListForm.h"
#include "core/ui/UFileNameEdit.h"
#include "core/ui/UTextViewDlg.h"
#include "database/db2/UDB2DBLogonOption.h"
#include "platform/scheduler/Crontab.h"
#include "platform/scheduler/ShellScript.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <iterator>

namespace {

// Finds a widget by its object name, so renaming a widget in a form breaks the tests that use it.
// A child of another type counts as not found.
template <class T>
T* Child(QObject& owner, const char* name)
{
    T* child = owner.findChild<T*>(QString::fromUtf8(name));
    // EXPECT and not ASSERT, because gtest's ASSERT macros need a function returning void. The
    // name is logged before the caller uses the pointer, which tells which lookup went wrong.
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// click() runs the connected slots before it returns and needs no visible window, but does nothing
// on a disabled button. Tests that depend on the window being open use QTest::mouseClick instead.
void Click(QObject& owner, const char* name)
{
    Child<QPushButton>(owner, name)->click();
}

// The process has not ended: it is there, and no zombie waiting for its
// parent (or init) to reap it.
bool ProcessLives(pid_t pid)
{
    // The state letter in stat follows the command name in parentheses, as in "123 (sh) Z 1", so
    // the pattern matches a zombie. An empty result means that the process is gone altogether.
    // kill(pid, 0) would not do here, as it also succeeds on a zombie.
    const QByteArray stat = ReadFileBytes(QStringLiteral("/proc/%1/stat").arg(pid));
    return !stat.isEmpty() && !stat.contains(") Z ");
}

// The dialogs on a stand-in crontab that keeps its table beside itself.
class BatchDialogGuiTest : public ::testing::Test {
protected:
    BatchDialogGuiTest()
    {
        WriteBytes(
            dir.File(QStringLiteral("crontab")),
            "#!/bin/sh\n"
            "t=\"$(dirname \"$0\")/table\"\n"
            "if [ \"$1\" = -l ]; then [ -f \"$t\" ] && exec cat \"$t\"; echo 'no crontab for tester' >&2; exit 1; fi\n"
            "[ -f \"$t.refuse\" ] && { echo 'crontab: bad minute' >&2; exit 1; }\n"
            "cat > \"$t\"\n");
        QFile::setPermissions(dir.File(QStringLiteral("crontab")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        Crontab::SetDefaultProgram(dir.File(QStringLiteral("crontab")));
        // The quote inside the password puts the masking to the test: a mask that ended at the
        // quote would leave "cret" readable.
        FillLogon(source, QStringLiteral("se\"cret"));
    }
    // The default program is static state that outlives the fixture, so the plain name goes back
    // for whatever runs next in this process.
    ~BatchDialogGuiTest() override { Crontab::SetDefaultProgram(QStringLiteral("crontab")); }

    static void FillLogon(TDB2DBLogonOption& logon, const QString& password)
    {
        logon.Username = QStringLiteral("db2inst1");
        logon.Password = password;
        logon.Database = QStringLiteral("SAMPLE");
    }
    // Tests take an empty result as proof that nothing was scheduled.
    QByteArray Table() const { return ReadFileBytes(dir.File(QStringLiteral("table"))); }
    // Gives the path alone and creates nothing; tests that need the file call WriteSession first.
    // The folder ends in .uld as well, so a proposal that replaced the ending throughout the path
    // would yield a.log/daily.log and fail.
    QString Session() const { return dir.File(QStringLiteral("a.uld/daily.uld")); }
    // The session as the wizard saved it, before the dialog adds the logons.
    void WriteSession() const
    {
        // The folder has to exist before the file can be written. The text has no [SourceDB]
        // section, so finding one later shows that the dialog added the logons.
        QDir().mkpath(dir.File(QStringLiteral("a.uld")));
        WriteBytes(Session(), "[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n");
    }

    TestDir dir;
    TestDialogs dialogs;
    // Creators hold a pointer to this logon. They are locals of the test bodies, so the fixture's
    // member outlives them.
    TDB2DBLogonOption source;
};

TEST_F(BatchDialogGuiTest, TheSessionFileProposesLogAndScriptAndTaskRenamesItsLabel)
{
    TLogonBatchFileCreateDlg dialog;
    // No session file exists on disk here, so the proposed names have to come from the path alone:
    // daily.uld gives daily.log and daily.sh in the same folder.
    dialog.SetSessionFile(Session());
    EXPECT_EQ(Child<TFileNameEdit>(dialog, "edtLogFile")->FileName(), dir.File(QStringLiteral("a.uld/daily.log")));
    EXPECT_EQ(Child<TFileNameEdit>(dialog, "edtBatchFile")->FileName(), dir.File(QStringLiteral("a.uld/daily.sh")));
    EXPECT_EQ(Child<QLabel>(dialog, "lblSessionFile")->text(), QStringLiteral("Session File"));
    // Passed in capitals and expected back as "task" below, which pins that the type is held in
    // lower case.
    dialog.SetBatchType(QStringLiteral("TASK"));
    EXPECT_EQ(Child<QLabel>(dialog, "lblSessionFile")->text(), QStringLiteral("Task File"));
    EXPECT_EQ(dialog.Options().BatchType, QStringLiteral("task"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create Batch File"));
    // The doubled ampersand is Qt's escape for a literal one; a single one would mark a shortcut
    // key. text() returns the escaped form.
    EXPECT_EQ(Child<QPushButton>(dialog, "btnScheduleTask")->text(), QStringLiteral("Create && Schedule Task"));
    EXPECT_TRUE(Child<QPushButton>(dialog, "btnOK")->isDefault());
}

TEST_F(BatchDialogGuiTest, OkStaysOpenOnAMissingNameThenWritesShowsAndClosesWithTheLogonsHidden)
{
    WriteSession();
    TLogonBatchFileCreator creator;
    creator.SourceLogon = &source;
    QStringList shownLabels;
    QString shownScript;
    // Handles the batch dialog. It presses OK twice: with the log name empty the dialog must not
    // be accepted, and with the name restored it must be. The captured locals are filled while
    // ExecuteForSession runs and checked after it.
    dialogs.Modals.push_back([&](QDialog& dialog) {
        shownLabels << Child<QLabel>(dialog, "lblSourceDBType")->text()
                    << Child<QLabel>(dialog, "lblSourceDBOptionString")->text()
                    << Child<QLabel>(dialog, "lblDestDBType")->text();
        Child<TFileNameEdit>(dialog, "edtLogFile")->SetFileName(QString());
        Click(dialog, "btnOK");
        EXPECT_NE(dialog.result(), int(QDialog::Accepted));
        Child<TFileNameEdit>(dialog, "edtLogFile")->SetFileName(dir.File(QStringLiteral("a.uld/daily.log")));
        Click(dialog, "btnOK");
        return dialog.result();
    });
    // Handles the viewer that opens on the finished script. Its Rejected result must not turn the
    // success of ExecuteForSession into a failure.
    dialogs.Modals.push_back([&](QDialog& viewer) {
        shownScript = Child<QPlainTextEdit>(viewer, "memText")->toPlainText();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(creator.ExecuteForSession(Session()));

    // The indexing below needs three entries, so a wrong count ends the test here.
    ASSERT_EQ(shownLabels.size(), 3);
    EXPECT_EQ(shownLabels[0], QStringLiteral("DB2 (Source DB)"));
    EXPECT_TRUE(shownLabels[1].contains(QStringLiteral("db2_password=\"******\" "))) << shownLabels[1].toStdString();
    EXPECT_FALSE(shownLabels[1].contains(QStringLiteral("cret")));
    // No destination logon was given to the creator, so its label stays empty.
    EXPECT_EQ(shownLabels[2], QString());
    const QString script = dir.File(QStringLiteral("a.uld/daily.sh"));
    // The order matters: the refusal comes from the first OK, the success message from the second.
    EXPECT_EQ(dialogs.Messages, (QStringList{QStringLiteral("Please enter log file name."),
                                             QStringLiteral("File ") + script + QStringLiteral(" Created.")}));
    EXPECT_EQ(dialogs.ModalTitles, (QStringList{QStringLiteral("Create Batch File"), script}));
    // The viewer must show exactly what was written, compared byte for byte with the file.
    EXPECT_EQ(shownScript.toUtf8(), ReadFileBytes(script));
    EXPECT_TRUE(ReadFileBytes(Session()).contains("[SourceDB]"));
}

// Runs the creator twice on a session file that was never written. The first dialog is cancelled,
// the second names the session itself as the batch file. In both cases ExecuteForSession must
// return false.
TEST_F(BatchDialogGuiTest, CancelWritesNothingAndAScriptOverTheSessionIsRefused)
{
    TLogonBatchFileCreator creator;
    dialogs.Modals.push_back(TestDialogs::Click(QStringLiteral("btnCancel")));
    EXPECT_FALSE(creator.ExecuteForSession(Session()));

    dialogs.Modals.push_back([&](QDialog& dialog) {
        Child<TFileNameEdit>(dialog, "edtBatchFile")->SetFileName(Session());
        Click(dialog, "btnOK");
        return dialog.result();
    });
    EXPECT_FALSE(creator.ExecuteForSession(Session()));
    // One message in all, so the cancelled round stayed silent. The session does not exist either,
    // yet the clash of names is what gets reported, so that check has to come before the one for
    // existence.
    EXPECT_EQ(dialogs.Messages, QStringList{QStringLiteral("The batch file must not be the session file.")});
    // The file was absent from the start; if it existed now, the refused script would have been
    // written over the session's path.
    EXPECT_FALSE(QFile::exists(Session()));
}

// Tools > Create Batch File: the user types a session file that is not
// there, and a log and script beside it, and presses either button.
TEST_F(BatchDialogGuiTest, ASessionFileThatDoesNotExistIsRefusedByNameAndNothingIsWritten)
{
    const QString jobs = dir.File(QStringLiteral("jobs"));
    QDir().mkpath(jobs);
    const QString missing = jobs + QStringLiteral("/nightly.uld");
    TLogonBatchFileCreator creator;
    creator.SourceLogon = &source;
    // Both buttons must pass the same check, so the whole scene runs once for each, and the trace
    // names the button in a failure.
    for (const char* button : {"btnOK", "btnScheduleTask"}) {
        SCOPED_TRACE(button);
        dialogs.Modals.push_back([&](QDialog& dialog) {
            // The handler has to show the dialog itself, for the mouse and key events and for the
            // isVisible check after the refusal.
            dialog.show();
            const std::pair<const char*, QString> typed[] = {{"edtSessionFile", missing},
                                                             {"edtLogFile", jobs + QStringLiteral("/nightly.log")},
                                                             {"edtBatchFile", jobs + QStringLiteral("/nightly.sh")}};
            for (const auto& [name, text] : typed) {
                QLineEdit* edit = Child<TFileNameEdit>(dialog, name)->Edit();
                // The click gives the field the focus, as a user would, before the keys are sent
                // to it.
                QTest::mouseClick(edit, Qt::LeftButton);
                QTest::keyClicks(edit, text);
            }
            QTest::mouseClick(Child<QPushButton>(dialog, button), Qt::LeftButton);
            // Still open with what was typed.
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(Child<TFileNameEdit>(dialog, "edtSessionFile")->FileName(), missing);
            // The refusal left the dialog open, so Cancel ends it and Execute returns false.
            QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
            return dialog.result();
        });
        EXPECT_FALSE(creator.Execute());
    }
    const QString refusal = QStringLiteral("session file: %1 not exists.").arg(missing);
    EXPECT_EQ(dialogs.Messages, (QStringList{refusal, refusal}));
    // One title per round: neither the script viewer nor the task form was opened after the
    // refusal.
    EXPECT_EQ(dialogs.ModalTitles,
              (QStringList{QStringLiteral("Create Batch File"), QStringLiteral("Create Batch File")}));
    // Hidden entries are listed too, so a leftover temporary dotfile would also fail the test.
    EXPECT_EQ(QDir(jobs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_EQ(Table(), QByteArray());
}

TEST_F(BatchDialogGuiTest, ScheduleTaskOpensANewTaskForTheScriptThenTheList)
{
    WriteSession();
    // A line that belongs to the user; it must still head the table after the task is added.
    WriteBytes(dir.File(QStringLiteral("table")), "MAILTO=me\n");
    TLogonBatchFileCreator creator;
    creator.SourceLogon = &source;
    QString proposedScript;
    QStringList listed;
    // Three dialogs follow one another: the batch dialog, the new task form and the task list. The
    // handlers are queued in that order, and the titles are checked against it below.
    dialogs.Modals.push_back(TestDialogs::Click(QStringLiteral("btnScheduleTask")));
    dialogs.Modals.push_back([&](QDialog& task) {
        proposedScript = Child<TFileNameEdit>(task, "edtScript")->FileName();
        // The task name is proposed from the script's name without folder and ending: daily.sh
        // gives "daily".
        EXPECT_EQ(Child<QLineEdit>(task, "edtName")->text(), QStringLiteral("daily"));
        Child<QComboBox>(task, "cboSchedule")->setCurrentText(QStringLiteral("30 2 * * *"));
        Click(task, "btnOK");
        return task.result();
    });
    dialogs.Modals.push_back([&](QDialog& list) {
        auto* tree = Child<QTreeWidget>(list, "lvTasks");
        // Joins name and schedule of a row into one string, such as "daily|30 2 * * *", so a
        // single comparison covers both columns and the number of rows.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            listed << tree->topLevelItem(i)->text(0) + u'|' + tree->topLevelItem(i)->text(1);
        Click(list, "btnClose");
        return list.result();
    });
    EXPECT_TRUE(creator.ExecuteForSession(Session()));

    const QString script = dir.File(QStringLiteral("a.uld/daily.sh"));
    EXPECT_EQ(proposedScript, script);
    EXPECT_EQ(dialogs.ModalTitles, (QStringList{QStringLiteral("Create Batch File"), QStringLiteral("New Task"),
                                                QStringLiteral("Task Scheduler")}));
    EXPECT_EQ(listed, QStringList{QStringLiteral("daily|30 2 * * *")});
    // A task takes two lines: a comment that carries its name, then the schedule with the quoted
    // script path. They are appended after the user's line.
    EXPECT_EQ(Table(), "MAILTO=me\n# Lantrovex task: daily\n30 2 * * * '" + script.toUtf8() + "'\n");
}

// Scheduled tasks live in the crontab of the cron package; a machine
// without it has no crontab program on the PATH.
TEST_F(BatchDialogGuiTest, WithoutCrontabTheTaskListSaysTheCronPackageIsNeededInsteadOfShowingNoTasks)
{
    const QString empty = dir.File(QStringLiteral("empty"));
    QDir().mkpath(empty);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", empty.toUtf8());
    // PATH belongs to the whole process, so the guard puts it back however the test ends.
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
    // The fixture set a full path, which would be found whatever PATH holds. The bare name forces
    // the lookup that has to fail.
    Crontab::SetDefaultProgram(QStringLiteral("crontab"));
    const QString needed = QStringLiteral("Scheduled tasks need the cron package (apt-get install cron): "
                                          "the program \"crontab\" was not found.");

    TTaskListForm list;
    list.Execute();
    EXPECT_EQ(dialogs.Messages, QStringList{needed});
    // No list window may open, as an empty one would look like a machine with no tasks.
    EXPECT_EQ(dialogs.ModalTitles, QStringList());

    // Create && Schedule Task says so before it writes anything, and the
    // dialog stays open with what was typed: nothing was scheduled.
    WriteSession();
    TLogonBatchFileCreator creator;
    creator.SourceLogon = &source;
    bool stayedOpen = false;
    dialogs.Modals.push_back([&](QDialog& dialog) {
        dialog.show();
        QTest::mouseClick(Child<QPushButton>(dialog, "btnScheduleTask"), Qt::LeftButton);
        // Recorded before Cancel is pressed, since that closes the dialog and the state could not
        // be read afterwards.
        stayedOpen = dialog.isVisible() && dialog.result() != QDialog::Accepted;
        QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
        return dialog.result();
    });
    EXPECT_FALSE(creator.ExecuteForSession(Session()));
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("a.uld/daily.sh"))));
    // The session was left alone as well: the check for crontab comes before the logons are added
    // to it.
    EXPECT_FALSE(ReadFileBytes(Session()).contains("[SourceDB]"));
    EXPECT_EQ(dialogs.Messages, (QStringList{needed, needed}));
    EXPECT_EQ(dialogs.ModalTitles, QStringList{QStringLiteral("Create Batch File")});
}

// cron starts the script with HOME and PATH alone: the data sources of the
// program that wrote it must travel in the script, or the run finds no
// driver. The user types the files and presses OK.
TEST_F(BatchDialogGuiTest, TheScriptCarriesTheDataSourceVariablesOfTheProgramThatWroteIt)
{
    WriteSession();
    // The space and the apostrophe in the folder name make the exported path depend on correct
    // shell quoting.
    const QString odbcFolder = dir.File(QStringLiteral("odbc it's"));
    QDir().mkpath(odbcFolder);
    EnvironmentScope environment;
    const QString startFolder = QDir::currentPath();
    // The current folder is also shared by the whole process and has to be restored. It is changed
    // here because a relative ODBCINI is resolved against it.
    const auto back = qScopeGuard([&] { QDir::setCurrent(startFolder); });
    QDir::setCurrent(odbcFolder);
    // nullptr leaves a variable unset and "" sets it to nothing; neither may produce an export
    // line. The third case has ODBCSYSINI empty and so expects the ODBCINI line alone. In the
    // second, the apostrophe of the folder appears as '\'' inside the single quotes.
    const struct {
        const char* name;
        const char* odbcIni;
        const char* odbcSysIni;
        QStringList exports;
    } cases[] = {
        {"neither set", nullptr, nullptr, {}},
        // A relative value names a file of the folder the program started in.
        {"both set, one relative",
         "odbc.ini",
         "/etc/odbc dir",
         {"export ODBCINI='" + QString(odbcFolder).replace(u'\'', QStringLiteral("'\\''")) + "/odbc.ini'",
          QStringLiteral("export ODBCSYSINI='/etc/odbc dir'")}},
        {"only ODBCINI", "/srv/odbc.ini", "", {QStringLiteral("export ODBCINI='/srv/odbc.ini'")}},
    };
    TLogonBatchFileCreator creator;
    creator.SourceLogon = &source;
    const QString script = dir.File(QStringLiteral("a.uld/daily.sh"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.odbcIni ? environment.Set("ODBCINI", c.odbcIni) : environment.Unset("ODBCINI");
        c.odbcSysIni ? environment.Set("ODBCSYSINI", c.odbcSysIni) : environment.Unset("ODBCSYSINI");
        dialogs.Modals.push_back([&](QDialog& dialog) {
            dialog.show();
            QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
            return dialog.result();
        });
        // The same session and script are used in each round, so a later run has to replace the
        // earlier script without keeping its exports.
        EXPECT_TRUE(creator.ExecuteForSession(Session()));
        const QStringList lines = QString::fromUtf8(ReadFileBytes(script)).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), c.exports.size() + 2) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines.mid(1, c.exports.size()), c.exports);
        EXPECT_TRUE(lines.last().contains(QStringLiteral("session='") + Session() + u'\''));
    }

    // The shell hands the values on exactly, in cron's bare environment.
    environment.Set("ODBCINI", "it's $HOME `x` 100%.ini");
    environment.Unset("ODBCSYSINI");
    dialogs.Modals.push_back(TestDialogs::Click(QStringLiteral("btnOK")));
    EXPECT_TRUE(creator.ExecuteForSession(Session()));
    QByteArray text = ReadFileBytes(script);
    // Drops the last line, which would start the program, and keeps the exports. The search starts
    // at size - 2 to step over the final newline: for "a\nb\n" it begins at 2, finds index 1 and
    // leaves "a\n".
    text.truncate(text.lastIndexOf('\n', text.size() - 2) + 1);
    // The %s format prints the value as it is; used as the format itself, the value would have its
    // percent sign interpreted.
    WriteBytes(script, text + "printf '%s' \"$ODBCINI\"\n");
    QProcess shell;
    // An empty environment keeps the test's own ODBCINI from reaching the shell, so the printed
    // value must come from the export line.
    shell.setProcessEnvironment(QProcessEnvironment());
    shell.start(QStringLiteral("/bin/sh"), {script});
    ASSERT_TRUE(shell.waitForFinished());
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()),
              odbcFolder + QStringLiteral("/it's $HOME `x` 100%.ini"));
}

TEST_F(BatchDialogGuiTest, TheTaskListEditsRunsAndDeletesAfterAsking)
{
    const QString marker = dir.File(QStringLiteral("ran"));
    const QString script = dir.File(QStringLiteral("job.sh"));
    WriteBytes(script, "#!/bin/sh\necho ran > '" + marker.toUtf8() + "'\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // One task with its name comment, and one plain entry without it. The second belongs to the
    // user: it must not be listed and must survive each change.
    WriteBytes(dir.File(QStringLiteral("table")),
               "# Lantrovex task: job\n@daily '" + script.toUtf8() + "'\n0 1 * * * other\n");

    TTaskListForm form;
    form.Refresh();
    QTreeWidget* tree = form.TaskList();
    // The plain entry is not counted. The test stops on another count, since item 0 is used next.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    // Nothing is selected yet, so there is nothing to edit; choosing the row enables the buttons.
    EXPECT_FALSE(Child<QPushButton>(form, "btnEdit")->isEnabled());
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_TRUE(Child<QPushButton>(form, "btnDelete")->isEnabled());

    // An invalid schedule keeps the task form open; a valid one is saved.
    dialogs.Modals.push_back([&](QDialog& task) {
        EXPECT_EQ(task.windowTitle(), QStringLiteral("Edit Task"));
        Child<QComboBox>(task, "cboSchedule")->setCurrentText(QStringLiteral("every day"));
        Click(task, "btnOK");
        EXPECT_NE(task.result(), int(QDialog::Accepted));
        Child<QComboBox>(task, "cboSchedule")->setCurrentText(QStringLiteral("@weekly"));
        Click(task, "btnOK");
        return task.result();
    });
    Click(form, "btnEdit");
    // Only the schedule changed: the name comment and the entry's place ahead of the user's line
    // are as before.
    EXPECT_TRUE(Table().startsWith("# Lantrovex task: job\n@weekly '"));
    EXPECT_TRUE(Table().endsWith("0 1 * * * other\n"));

    Click(form, "btnRun");
    QElapsedTimer waited;
    waited.start();
    // The run does not block the button, so the test polls for the file the script writes, for at
    // most ten seconds.
    while (!QFile::exists(marker) && waited.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(marker));

    // No must keep the task and Yes remove it, so the same button is pressed under both answers.
    dialogs.Answers = {mrNo};
    Click(form, "btnDelete");
    EXPECT_EQ(form.Tasks().size(), 1);
    dialogs.Answers = {mrYes};
    Click(form, "btnDelete");
    EXPECT_EQ(form.Tasks().size(), 0);
    // The name comment has to go together with its entry; left behind, it would stand above the
    // user's line.
    EXPECT_EQ(Table(), "0 1 * * * other\n");
    // Message 0 is the refused schedule, 1 and 2 are the two delete questions.
    EXPECT_EQ(dialogs.Messages.size(), 3);
    EXPECT_EQ(dialogs.Messages.value(1), QStringLiteral("Delete the task \"job\"?"));

    // A failing crontab shows its own message.
    WriteBytes(dir.File(QStringLiteral("table.refuse")), "");
    dialogs.Modals.push_back([&](QDialog& task) {
        Child<TFileNameEdit>(task, "edtScript")->SetFileName(script);
        Child<QLineEdit>(task, "edtName")->setText(QStringLiteral("again"));
        Click(task, "btnOK");
        return task.result();
    });
    Click(form, "btnNew");
    // Index 3 is the fourth message; it has to be the text crontab wrote to stderr.
    EXPECT_EQ(dialogs.Messages.value(3), QStringLiteral("crontab: bad minute"));
}

// Run Now as a person uses it: select a task, press the button, keep using
// the window, read how it ended; close while one runs.
TEST_F(BatchDialogGuiTest, RunNowSaysTheRunStartedAndHowItEndedWhileTheWindowKeepsAnswering)
{
    const QString gate = dir.File(QStringLiteral("gate"));
    const QString child = dir.File(QStringLiteral("child.pid"));
    // Writes an executable script into the test folder and returns its path as bytes, ready to be
    // placed in the table.
    const auto script = [&](const char* name, const QByteArray& body) {
        const QString path = dir.File(QString::fromUtf8(name));
        WriteBytes(path, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path.toUtf8();
    };
    // Waits until the test opens the gate, then ends as the copy would.
    const QByteArray waits = "while [ ! -f '" + gate.toUtf8() + "' ]; do sleep 0.05; done\n";
    // Rows 0 to 2 cover three ways to end: a plain exit code, 3, once the gate is open; a script
    // that kills itself; and one that waits on a background sleep. The last writes the sleep's
    // process id to a file, so the test can tell whether a stop reached the child too.
    WriteBytes(dir.File(QStringLiteral("table")),
               "# Lantrovex task: partly\n@daily '" + script("partly.sh", waits + "exit 3\n") + "'\n" +
                   "# Lantrovex task: killed\n@daily '" + script("killed.sh", "kill -KILL $$\n") + "'\n" +
                   "# Lantrovex task: long\n@daily '" +
                   script("long.sh", "sleep 60 &\necho $! > '" + child.toUtf8() + "'\nwait\n") + "'\n");

    TTaskListForm form;
    form.Refresh();
    form.show();
    QTreeWidget* tree = form.TaskList();
    QPushButton* run = Child<QPushButton>(form, "btnRun");
    // Selects with a real click. The item's rectangle is in viewport coordinates, so the click
    // goes to the viewport and not to the tree.
    const auto choose = [&](int row) {
        const QRect cell = tree->visualItemRect(tree->topLevelItem(row));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
    };
    // The spaces are part of the match: it holds for "ended at" and for "was ended by a signal",
    // but not for a status that says "started".
    const auto ended = [&] { return form.RunStatus()->text().contains(QStringLiteral(" ended ")); };

    choose(0);
    QTest::mouseClick(run, Qt::LeftButton);
    EXPECT_TRUE(form.RunStatus()->text().startsWith(QStringLiteral("\"partly\" started at ")))
        << form.RunStatus()->text().toStdString();
    // One run at a time: the button stays disabled until the run ends, also when another row is
    // chosen below.
    EXPECT_FALSE(run->isEnabled());
    // The window answers while the script runs: another row is chosen.
    choose(1);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1));
    EXPECT_FALSE(run->isEnabled());
    // The gate opens after the checks on the running state, so the script cannot end before they
    // are made.
    WriteBytes(gate, "");
    // qWaitFor keeps handling events while it waits; the form needs them to learn that the process
    // ended.
    EXPECT_TRUE(QTest::qWaitFor(ended, 20000));
    EXPECT_TRUE(form.RunStatus()->text().startsWith(QStringLiteral("\"partly\" ended at ")));
    EXPECT_TRUE(form.RunStatus()->text().endsWith(QStringLiteral(" with exit code 3.")))
        << form.RunStatus()->text().toStdString();
    EXPECT_TRUE(run->isEnabled());

    // Row 1 is still selected, so this starts "killed". The new run must replace the status at
    // once, because the old text already satisfies the wait.
    QTest::mouseClick(run, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(ended, 20000));
    EXPECT_TRUE(form.RunStatus()->text().startsWith(QStringLiteral("\"killed\" was ended by a signal at ")))
        << form.RunStatus()->text().toStdString();

    // Closing while a run goes on asks; No keeps the window and the run,
    // Yes stops the script and what it started, and the window closes once
    // they have ended.
    choose(2);
    QTest::mouseClick(run, Qt::LeftButton);
    // Waits for content and not for the file alone: the shell creates it before echo writes the
    // number.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ReadFileBytes(child).trimmed().isEmpty(); }, 20000));
    const pid_t sleeper = pid_t(ReadFileBytes(child).trimmed().toLongLong());
    // The first answer goes to the Close button, the second to Escape, so both ways of closing
    // have to ask.
    dialogs.Answers = {mrNo, mrYes};
    QTest::mouseClick(Child<QPushButton>(form, "btnClose"), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    // Signal 0 is not delivered; it merely tests that the process exists. The sleep has to outlast
    // the No.
    EXPECT_EQ(::kill(sleeper, 0), 0);
    QTest::keyClick(&form, Qt::Key_Escape);
    // Closing is not immediate after Yes, so the test waits for the window to disappear and then
    // checks the child.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 20000));
    EXPECT_EQ(dialogs.Messages, (QStringList{QStringLiteral("The task \"long\" is still running. Stop it?"),
                                             QStringLiteral("The task \"long\" is still running. Stop it?")}));
    EXPECT_FALSE(ProcessLives(sleeper));
}

// Stop as a person uses it, on a script in the batch dialog's form and on
// one written before the dialog exec'd the program. The stand-in program
// takes its time after SIGTERM, as the program does while it rolls back,
// or ignores it: the end is told only once the program has ended, SIGKILL
// reaches one that does not end, and the window answers meanwhile.
TEST_F(BatchDialogGuiTest, RunNowsStopReachesTheProgramAndTheEndIsToldWhenTheProgramHasEnded)
{
    // The expected ending follows from the process the form started. With exec that is the program
    // itself, whose exit code 1 is reported. Without it the shell dies of the signal, so the
    // status says so even though the program later exits with 1. A program that ignores SIGTERM
    // ends by SIGKILL.
    const struct {
        const char* name;
        bool exec;       // the script as the dialog writes it now
        bool ignoreTerm; // the program never ends by itself
        const char* end;
    } cases[] = {
        {"batch", true, false, " with exit code 1."},
        {"older", false, false, "was ended by a signal at "},
        {"stuck", false, true, "was ended by a signal at "},
    };
    QByteArray table;
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        // Its process id and its parent's (the script's shell, or this
        // test when the script exec'd it), written once it takes signals.
        const QString program = dir.File(name + QStringLiteral("-program"));
        // The trap is set before the ids are published, so a signal sent after reading them cannot
        // come too early. They go to a temporary file first and are renamed, so a reader never
        // sees half a line. The loop then holds the program until the gate opens; it exits with 1
        // if SIGTERM came and 0 if not.
        WriteBytes(program, "#!/bin/sh\nexec 2>/dev/null\nf=" + ShellScript::Quote(dir.File(name)).toUtf8() + "\n" +
                                (c.ignoreTerm ? "trap '' TERM\n" : "trap 'echo > \"$f.termed\"' TERM\n") +
                                "echo \"$$ $PPID\" > \"$f.tmp\" && mv \"$f.tmp\" \"$f.pid\"\n"
                                "while [ ! -f \"$f.gate\" ]; do sleep 0.05; done\n"
                                "[ -f \"$f.termed\" ] && exit 1\n"
                                "exit 0\n");
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        TBatchOptions options;
        options.SessionFile = dir.File(name + QStringLiteral(".uld"));
        options.LogFile = dir.File(name + QStringLiteral(".log"));
        options.BatchFile = dir.File(name + QStringLiteral(".sh"));
        options.SaveBatchFile();
        QByteArray script = ReadFileBytes(options.BatchFile)
                                .replace(ShellScript::Quote(TBatchOptions::GetExeName()).toUtf8(),
                                         ShellScript::Quote(program).toUtf8());
        // If the script lost its exec, or the line took another form, the replacement below would
        // change nothing and "older" would no longer differ from "batch".
        ASSERT_TRUE(script.contains("\nexec '")) << script.toStdString();
        if (!c.exec)
            script.replace("\nexec '", "\n'");
        WriteBytes(options.BatchFile, script);
        table +=
            "# Lantrovex task: " + name.toUtf8() + "\n@daily " + ShellScript::Quote(options.BatchFile).toUtf8() + "\n";
    }
    WriteBytes(dir.File(QStringLiteral("table")), table);

    TTaskListForm form;
    // The stuck program ends by SIGKILL alone, so this grace period governs how long its case
    // takes. It must still leave the other programs time to see their gate open before they are
    // killed.
    form.SetStopGrace(1000);
    form.Refresh();
    form.show();
    QTreeWidget* tree = form.TaskList();
    QPushButton* run = Child<QPushButton>(form, "btnRun");
    QPushButton* stop = Child<QPushButton>(form, "btnStop");
    const auto choose = [&](int row) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(row)).center());
    };
    EXPECT_FALSE(stop->isEnabled());
    // A run that was not stopped leaves no stand-in behind.
    QList<pid_t> programs;
    // Also runs when an ASSERT leaves the test early. The list is declared before the guard and so
    // still exists when it fires. Checking first avoids signalling an id whose process has ended.
    const auto endPrograms = qScopeGuard([&] {
        for (pid_t program : std::as_const(programs))
            if (ProcessLives(program))
                ::kill(program, SIGKILL);
    });
    for (int row = 0; row < int(std::size(cases)); ++row) {
        const auto& c = cases[row];
        SCOPED_TRACE(c.name);
        const QString files = dir.File(QString::fromUtf8(c.name));
        choose(row);
        QTest::mouseClick(run, Qt::LeftButton);
        // The .pid file says that the program has its trap in place; stopping it sooner could end
        // it by the default action.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(files + QStringLiteral(".pid")); }, 20000));
        const QList<QByteArray> pids = ReadFileBytes(files + QStringLiteral(".pid")).trimmed().split(' ');
        ASSERT_EQ(pids.size(), 2);
        const pid_t program = pid_t(pids[0].toLongLong());
        programs << program;
        // The script's shell, when it did not exec the program.
        const pid_t shell = c.exec ? 0 : pid_t(pids[1].toLongLong());
        EXPECT_TRUE(stop->isEnabled());

        QTest::mouseClick(stop, Qt::LeftButton);
        // The click came back at once: the program is still there.
        EXPECT_TRUE(ProcessLives(program));
        EXPECT_TRUE(form.RunStatus()->text().contains(QStringLiteral(" is stopping.")))
            << form.RunStatus()->text().toStdString();
        EXPECT_FALSE(stop->isEnabled());
        EXPECT_FALSE(run->isEnabled());
        // The window takes clicks meanwhile.
        choose((row + 1) % int(std::size(cases)));
        EXPECT_EQ(tree->currentItem(), tree->topLevelItem((row + 1) % int(std::size(cases))));

        if (!c.ignoreTerm) {
            // The program got the signal and is rolling back; the script's
            // shell has ended (and was seen to end) meanwhile.
            ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(files + QStringLiteral(".termed")); }, 20000));
            if (shell != 0) {
                // Looks for the /proc entry itself, which a zombie still has. Its absence means
                // that the form has collected the shell, the moment at which it could wrongly
                // announce the end.
                ASSERT_TRUE(
                    QTest::qWaitFor([&] { return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(shell)); }, 20000));
            }
            // Lets events from the shell's end be handled, so that an early change of status would
            // show in the next checks.
            QCoreApplication::processEvents();
            EXPECT_TRUE(ProcessLives(program));
            EXPECT_TRUE(form.RunStatus()->text().contains(QStringLiteral(" is stopping.")))
                << form.RunStatus()->text().toStdString();
            // Releases the program: it leaves its loop, finds the .termed file and exits with 1.
            // The stuck case gets no gate.
            WriteBytes(files + QStringLiteral(".gate"), "");
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.RunStatus()->text().contains(QStringLiteral(" is stopping.")); },
                                    60000));
        // Checked straight after the status changed, with no further wait: the program must have
        // ended before the form says so.
        EXPECT_FALSE(ProcessLives(program));
        EXPECT_TRUE(form.RunStatus()->text().startsWith(u'"' + QString::fromUtf8(c.name) + u'"'))
            << form.RunStatus()->text().toStdString();
        EXPECT_TRUE(form.RunStatus()->text().contains(QString::fromUtf8(c.end)))
            << form.RunStatus()->text().toStdString();
        EXPECT_FALSE(stop->isEnabled());
    }
}

} // namespace
