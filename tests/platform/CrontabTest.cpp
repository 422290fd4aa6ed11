/*
 * Checks how scheduled tasks are read from, edited in and removed from a crontab, without touching
 * the user's own table. The fixture writes a small shell script that plays the crontab program and
 * hands its path to the Crontab under test, so Tasks, Save and Remove work on a plain file that
 * the tests can seed and compare byte for byte. The tests without the fixture cover what the
 * stored entries rest on: the schedule syntax, and the quoting and writing of shell scripts.
 */
#include "platform/scheduler/Crontab.h"
#include "TestUtil.h"
#include "platform/Exception.h"
#include "platform/scheduler/ShellScript.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A stand-in for crontab that keeps the table in a file beside itself; it
// fails "-" when a file named "refuse" holds the message to print.
class CrontabTest : public ::testing::Test {
protected:
    CrontabTest()
    {
        // The script finds its folder from $0, so it needs no fixed path. Listing without a table
        // prints the "no crontab for" message and exits with 1, which the first test expects to be
        // read as an empty table.
        WriteBytes(Program(), "#!/bin/sh\n"
                              "dir=$(dirname \"$0\")\n"
                              "case \"$1\" in\n"
                              "-l) [ -f \"$dir/table\" ] || { echo \"no crontab for tester\" >&2; exit 1; }\n"
                              "    cat \"$dir/table\" ;;\n"
                              "-) [ -f \"$dir/refuse\" ] && { cat \"$dir/refuse\" >&2; exit 1; }\n"
                              "   cat > \"$dir/table\" ;;\n"
                              "*) exit 2 ;;\n"
                              "esac\n");
        // Without the execute permission the script could not be started, as with the file "plain"
        // further down.
        QFile::setPermissions(Program(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString Program() const { return dir.File(QStringLiteral("crontab")); }
    QByteArray Table() const { return ReadFileBytes(dir.File(QStringLiteral("table"))); }

    // Must stay declared before crontab: members are initialized in this order, and the
    // initializer of crontab calls Program(), which reads dir.
    TestDir dir;
    Crontab crontab{Program()};
};

TEST_F(CrontabTest, NoCrontabYetReadsAsEmptyAndTheFirstTaskCreatesIt)
{
    EXPECT_TRUE(crontab.Tasks().isEmpty());
    crontab.Save({QStringLiteral("nightly"), QStringLiteral("@daily"), QStringLiteral("/jobs/nightly.sh")});
    EXPECT_EQ(Table(), "# Lantrovex task: nightly\n@daily '/jobs/nightly.sh'\n");
}

TEST_F(CrontabTest, OnlyTaggedEntriesAreOursAndEveryOtherLineIsKeptAsItWas)
{
    // Latin-1 and a lone CR in lines of others: not UTF-8, kept as bytes.
    const QByteArray foreign = "MAILTO=me\n"
                               "# my own backup, \xe9t\xe9 \r\n"
                               "0 3 * * *   /usr/bin/backup  --all /srv/caf\xe9\n"
                               "\n"
                               "# Lantrovex task: a\n"
                               "0 1 * * * '/jobs/a.sh'\n"
                               "@reboot /usr/bin/other\n";
    WriteBytes(dir.File(QStringLiteral("table")), foreign);

    // The @reboot line directly below the entry of "a" is not taken for a task, so a tag covers
    // just the one line after it.
    const QList<CronTask> tasks = crontab.Tasks();
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0].Name, QStringLiteral("a"));
    EXPECT_EQ(tasks[0].Schedule, QStringLiteral("0 1 * * *"));
    EXPECT_EQ(tasks[0].Script, QStringLiteral("/jobs/a.sh"));

    // Edited in place under a new name, another one added, then the first removed.
    crontab.Save({QStringLiteral("b"), QStringLiteral("30 6 * * 1-5"), QStringLiteral("/jobs/b.sh")},
                 QStringLiteral("a"));
    // Without a former name the task goes to the end of the table; the call before named "a" and
    // so replaced that entry where it stood.
    crontab.Save({QStringLiteral("c"), QStringLiteral("@weekly"), QStringLiteral("/jobs/c.sh")});
    EXPECT_EQ(Table(), QByteArray(foreign).replace("# Lantrovex task: a\n0 1 * * * '/jobs/a.sh'",
                                                   "# Lantrovex task: b\n30 6 * * 1-5 '/jobs/b.sh'") +
                           "# Lantrovex task: c\n@weekly '/jobs/c.sh'\n");
    crontab.Remove(QStringLiteral("b"));
    // The tag goes together with its entry. A tag left behind would claim the next line, here the
    // @reboot entry of someone else.
    EXPECT_EQ(Table(), QByteArray(foreign).replace("# Lantrovex task: a\n0 1 * * * '/jobs/a.sh'\n", "") +
                           "# Lantrovex task: c\n@weekly '/jobs/c.sh'\n");
    // The former name "d" differs from "c", which the table already holds, so this counts as a
    // clash and not as an edit of "c" itself.
    EXPECT_EQ(ErrorOf([&] {
                  crontab.Save({QStringLiteral("c"), QStringLiteral("@daily"), QStringLiteral("/jobs/d.sh")},
                               QStringLiteral("d"));
              }),
              QStringLiteral("A task named \"c\" already exists."));
}

TEST_F(CrontabTest, ScriptPathsAreOneShellWordWithPercentEscapedForCron)
{
    const QString script = QStringLiteral("/jobs/it's 100% ready/run.sh");
    crontab.Save({QStringLiteral("odd"), QStringLiteral("@hourly"), script});
    // Without the C++ escapes the entry reads 'it'\''s 100\% ready/run.sh' after the folder. The
    // apostrophe closes the quotes, stands escaped by itself and opens them again; cron would turn
    // a bare percent sign into a line break.
    EXPECT_EQ(Table(), "# Lantrovex task: odd\n@hourly '/jobs/it'\\''s 100\\% ready/run.sh'\n");
    EXPECT_EQ(crontab.Tasks().value(0).Script, script);

    // What cron hands to the shell runs the script itself.
    TestDir jobs;
    const QString runnable = jobs.File(QStringLiteral("it's 100% \"ready\".sh"));
    ShellScript::Write(runnable, {QStringLiteral("echo ran")});
    QProcess shell;
    // ShellCommand takes the percent escapes off again, as cron does before it calls the shell.
    // Inside single quotes the shell would keep the backslash, and the file would not be found.
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), Crontab::ShellCommand(Crontab::EntryCommand(runnable))});
    ASSERT_TRUE(shell.waitForFinished());
    EXPECT_EQ(shell.readAllStandardOutput(), "ran\n");
}

TEST_F(CrontabTest, RefusedTasksWriteNothingAndCrontabFailuresShowItsMessage)
{
    // The path with a line break would otherwise put a second entry into the table. The path
    // /a\%b.sh already holds the sequence that escaping a percent sign produces.
    const struct {
        CronTask task;
        const char* message;
    } cases[] = {
        {{"", "@daily", "/a.sh"}, "Please enter a task name."},
        {{"x\ny", "@daily", "/a.sh"}, "A task name must be one line."},
        {{"x", "@often", "/a.sh"}, "is not a schedule"},
        {{"x", "@daily", ""}, "Please choose the script to run."},
        {{"x", "@daily", "/a\n* * * * * rm -rf ~.sh"}, "A script path with a line break cannot be scheduled."},
        {{"x", "@daily", "/a\\%b.sh"}, "cannot be scheduled"},
        {{"x", "@daily", "jobs/a.sh"}, "Please choose the script by its full path."},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ErrorOf([&] { crontab.Save(c.task); }).contains(QString::fromUtf8(c.message))) << c.message;
    // The script creates the table on a "-" call, so its absence shows that none of the refused
    // tasks got as far as writing.
    EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("table"))));

    // Listing still reads as an empty table, so the failure comes from the write. The message is
    // expected without its final line break.
    WriteBytes(dir.File(QStringLiteral("refuse")), "crontab: installing new crontab failed: bad minute\n");
    EXPECT_EQ(ErrorOf([&] {
                  crontab.Save({"x", "@daily", "/a.sh"});
              }),
              QStringLiteral("crontab: installing new crontab failed: bad minute"));
    EXPECT_EQ(ErrorOf([&] { Crontab(dir.File(QStringLiteral("missing"))).Tasks(); }),
              QStringLiteral("Scheduled tasks need the cron package (apt-get install cron): the program \"%1\" was "
                             "not found.")
                  .arg(dir.File(QStringLiteral("missing"))));
    // Found but not runnable: the system's reason.
    WriteBytes(dir.File(QStringLiteral("plain")), "not a program\n");
    // Compares just the 11 characters of "Cannot run ", as the rest holds the system's own text.
    EXPECT_EQ(ErrorOf([&] { Crontab(dir.File(QStringLiteral("plain"))).Tasks(); }).left(11),
              QStringLiteral("Cannot run "));
}

TEST(CrontabSchedule, FiveFieldsOrAKeyword)
{
    for (const char* good : {"* * * * *", "0 2 * * *", "*/15 0-6,22 1 jan-mar mon-fri", "5 4 * * sun", "@daily",
                             "@reboot", " 0  2 * * * "})
        EXPECT_TRUE(Crontab::IsValidSchedule(QString::fromUtf8(good))) << good;
    // Four fields, six fields, an unknown keyword, shell characters and a double range are
    // refused, while extra blanks around and between the fields are accepted above.
    for (const char* bad : {"", "* * * *", "* * * * * *", "@sometimes", "0 2 * * ;", "0 2 * * 'x'", "a-b-c * * * *"})
        EXPECT_FALSE(Crontab::IsValidSchedule(QString::fromUtf8(bad))) << bad;
}

TEST(ShellScriptTest, QuotedWordsRoundTripAndScriptsAreUserOnlyWithLfLines)
{
    // The empty text has to come back as a value too, which differs from the missing value that
    // Unquote gives for malformed input.
    for (const char* text : {"", "plain", "it's", "''", "a b\"c$d`e\\f%g", "ünï"}) {
        const QString original = QString::fromUtf8(text);
        EXPECT_EQ(ShellScript::Unquote(ShellScript::Quote(original)), original) << text;
    }
    EXPECT_EQ(ShellScript::Quote(QStringLiteral("it's")), QStringLiteral("'it'\\''s'"));
    // The quotes close after a, and the last one opens a word that never ends.
    EXPECT_FALSE(ShellScript::Unquote(QStringLiteral("'a'b'")).has_value());
    EXPECT_FALSE(ShellScript::Unquote(QStringLiteral("plain")).has_value());

    TestDir dir;
    const QString path = dir.File(QStringLiteral("job.sh"));
    // These 27 bytes are longer than the 20 of the new script, so a write that did not truncate
    // would leave a tail.
    WriteBytes(path, "old content that is longer\n");
    ShellScript::Write(path, {QStringLiteral("echo 'ü'")});
    EXPECT_EQ(ReadFileBytes(path), "#!/bin/sh\necho '\xc3\xbc'\n");
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Masked because permissions() also reports the rights of the current user as separate flags,
    // which would spoil a plain comparison.
    EXPECT_EQ(QFileInfo(path).permissions() & (others | owner), owner);
}

} // namespace
