/*
 * Edits the user's crontab by reading all of it, changing the lines of one task and writing the
 * whole back. Tasks, Save and Remove each start from a fresh ReadLines, and a change ends in
 * WriteLines; a Crontab object keeps nothing between calls but the program's name. RunProgram
 * serves both directions. Save checks the task and its name before it writes, and ParseEntry
 * undoes the escaping of EntryCommand when the entry is read again.
 */
#include "platform/scheduler/Crontab.h"

#include "platform/Exception.h"
#include "platform/scheduler/ShellScript.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QString& InstalledProgram()
{
    static QString program = QStringLiteral("crontab");
    return program;
}

struct ProcessResult {
    int exitCode = 0;
    QString errorText;
    QByteArray output;
};

// Found as the system would look for it: a path as it stands, a bare name on
// the PATH.
bool ProgramExists(const QString& program)
{
    return program.contains(u'/') ? QFileInfo::exists(program) : !QStandardPaths::findExecutable(program).isEmpty();
}

// Closing the write channel gives the program the end of its input; without it, one that reads
// standard input to the end would wait until the 60-second limit. Raises when the program does not
// start or finish; a non-zero exit code is left to the caller.
ProcessResult RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        // The system's "execvp: No such file or directory" does not tell
        // what is missing: a machine without the cron package.
        if (!ProgramExists(program))
            throw Exception(QStringLiteral("Scheduled tasks need the cron package (apt-get install cron): the "
                                           "program \"%1\" was not found.")
                                .arg(program));
        throw Exception(QStringLiteral("Cannot run %1: %2").arg(program, process.errorString()));
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        throw Exception(QStringLiteral("%1 did not finish").arg(program));
    }
    ProcessResult result;
    // A crash becomes -1, so callers that test for non-zero take it as a failure.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.errorText = QString::fromUtf8(process.readAllStandardError()).trimmed();
    result.output = process.readAllStandardOutput();
    return result;
}

// Lines stay bytes: another entry may hold a path or comment in any
// encoding, and must go back as it came. Ours are UTF-8.
bool IsTag(const QByteArray& line)
{
    return line.startsWith(Crontab::TagPrefix.toUtf8());
}

QByteArray TagLine(const QString& name)
{
    return (Crontab::TagPrefix + name).toUtf8();
}

CronTask ParseEntry(const QString& name, const QString& entry)
{
    // For "30 2 * * 1-5 '/jobs/a.sh'" the first capture is "30 2 * * 1-5" and the second
    // "'/jobs/a.sh'"; a word starting with "@" stands for all five fields.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*(@\S+|\S+\s+\S+\s+\S+\s+\S+\s+\S+)\s+(.*?)\s*$)"));
    CronTask task;
    task.Name = name;
    const QRegularExpressionMatch match = pattern.match(entry);
    if (!match.hasMatch()) {
        // An entry of another form, or an empty one, is kept whole as the script with no schedule,
        // so the task still appears in the list.
        task.Script = entry;
        return task;
    }
    task.Schedule = match.captured(1).simplified();
    const QString command = Crontab::ShellCommand(match.captured(2));
    // A command that is not one word in the form of Quote, such as one edited by hand to take
    // arguments, is shown as it stands.
    task.Script = ShellScript::Unquote(command).value_or(command);
    return task;
}

} // namespace

// Entries are recognised by this exact text, the final space included; tags written with a
// different prefix would no longer be found.
const QString Crontab::TagPrefix = QStringLiteral("# Lantrovex task: ");

Crontab::Crontab(QString program) : m_program(std::move(program)) {}

QString Crontab::DefaultProgram()
{
    return InstalledProgram();
}

void Crontab::SetDefaultProgram(const QString& program)
{
    InstalledProgram() = program;
}

QList<CronTask> Crontab::Tasks() const
{
    const QList<QByteArray> lines = ReadLines();
    QList<CronTask> tasks;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!IsTag(lines[i]))
            continue;
        const QString name = QString::fromUtf8(lines[i]).mid(TagPrefix.size());
        // A tag at the end of the crontab or directly above another tag has no entry of its own;
        // the next tag must not be read as its command.
        const bool hasEntry = i + 1 < lines.size() && !IsTag(lines[i + 1]);
        tasks << ParseEntry(name, hasEntry ? QString::fromUtf8(lines[i + 1]) : QString());
    }
    return tasks;
}

void Crontab::Save(const CronTask& task, const QString& replacedName) const
{
    const QString problem = CheckTask(task);
    if (!problem.isEmpty())
        throw Exception(problem);
    QList<QByteArray> lines = ReadLines();
    const QString oldName = replacedName.isEmpty() ? task.Name : replacedName;
    const qsizetype same = FindTag(lines, task.Name);
    const qsizetype old = FindTag(lines, oldName);
    if (same >= 0 && same != old)
        throw Exception(QStringLiteral("A task named \"%1\" already exists.").arg(task.Name));
    const QList<QByteArray> entry{TagLine(task.Name),
                                  (task.Schedule.simplified() + u' ' + EntryCommand(task.Script)).toUtf8()};
    if (old < 0) {
        lines << entry;
    } else {
        // When the entry line is missing the new one is inserted, as overwriting would destroy the
        // tag of the next task.
        const bool hasEntry = old + 1 < lines.size() && !IsTag(lines[old + 1]);
        lines[old] = entry[0];
        if (hasEntry)
            lines[old + 1] = entry[1];
        else
            lines.insert(old + 1, entry[1]);
    }
    WriteLines(lines);
}

void Crontab::Remove(const QString& name) const
{
    QList<QByteArray> lines = ReadLines();
    const qsizetype at = FindTag(lines, name);
    if (at < 0)
        return;
    // Only the tag goes when it has no entry, so the next task's tag stays.
    const bool hasEntry = at + 1 < lines.size() && !IsTag(lines[at + 1]);
    lines.remove(at, hasEntry ? 2 : 1);
    WriteLines(lines);
}

QString Crontab::CheckTask(const CronTask& task)
{
    if (task.Name.trimmed().isEmpty())
        return QStringLiteral("Please enter a task name.");
    // A line break would split the tag, and the rest of the name would become a crontab line of
    // its own.
    if (task.Name.contains(u'\n') || task.Name.contains(u'\r'))
        return QStringLiteral("A task name must be one line.");
    if (!IsValidSchedule(task.Schedule))
        return QStringLiteral("\"%1\" is not a schedule: five time fields (minute hour day month weekday) "
                              "or one of @hourly, @daily, @weekly, @monthly, @yearly, @reboot.")
            .arg(task.Schedule);
    if (task.Script.isEmpty())
        return QStringLiteral("Please choose the script to run.");
    if (task.Script.contains(u'\n') || task.Script.contains(u'\r'))
        return QStringLiteral("A script path with a line break cannot be scheduled.");
    // cron gives no way to pass on a backslash that stands before a "%".
    if (task.Script.contains(QStringLiteral("\\%")))
        return QStringLiteral("A script path holding \"\\%\" cannot be scheduled.");
    if (QFileInfo(task.Script).isRelative())
        return QStringLiteral("Please choose the script by its full path.");
    return QString();
}

bool Crontab::IsValidSchedule(const QString& schedule)
{
    static const QStringList keywords{"@reboot", "@yearly", "@annually", "@monthly",
                                      "@weekly", "@daily",  "@midnight", "@hourly"};
    const QStringList fields = schedule.simplified().split(u' ', Qt::SkipEmptyParts);
    if (fields.size() == 1)
        return keywords.contains(fields[0]);
    static const QString item = QStringLiteral(R"((\*|\d+(-\d+)?|[A-Za-z]{3}(-[A-Za-z]{3})?)(/\d+)?)");
    static const QRegularExpression field(u'^' + item + QStringLiteral("(,") + item + QStringLiteral(")*$"));
    return fields.size() == 5 &&
           std::all_of(fields.begin(), fields.end(), [](const QString& f) { return field.match(f).hasMatch(); });
}

QString Crontab::EntryCommand(const QString& script)
{
    // For example, /jobs/50%.sh becomes '/jobs/50\%.sh', quotes included.
    return ShellScript::Quote(script).replace(u'%', QStringLiteral("\\%"));
}

QString Crontab::ShellCommand(const QString& entryCommand)
{
    // Exact inverse of the escaping only because CheckTask refuses paths that already hold "\%".
    return QString(entryCommand).replace(QStringLiteral("\\%"), QStringLiteral("%"));
}

QList<QByteArray> Crontab::ReadLines() const
{
    const ProcessResult result = RunProgram(m_program, {QStringLiteral("-l")}, {});
    if (result.exitCode != 0) {
        // A missing crontab also exits with an error, so the message has to tell the cases apart.
        // Other failures must raise: taken as empty, they would let Save replace a crontab it
        // could not read.
        if (result.errorText.startsWith(QStringLiteral("no crontab for")))
            return {};
        throw Exception(result.errorText.isEmpty() ? QStringLiteral("%1 -l failed").arg(m_program) : result.errorText);
    }
    // "a\nb\n" splits into "a", "b" and an empty piece after the last line end; dropping that
    // piece keeps a blank line from being added at each save.
    QList<QByteArray> lines = result.output.split('\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

void Crontab::WriteLines(const QList<QByteArray>& lines) const
{
    // The last line gets its line end back here; an empty list gives empty text, not one blank
    // line.
    const QByteArray text = lines.isEmpty() ? QByteArray() : lines.join('\n') + '\n';
    const ProcessResult result = RunProgram(m_program, {QStringLiteral("-")}, text);
    if (result.exitCode != 0)
        throw Exception(result.errorText.isEmpty() ? QStringLiteral("%1 - failed").arg(m_program) : result.errorText);
}

qsizetype Crontab::FindTag(const QList<QByteArray>& lines, const QString& name)
{
    // Compares whole lines as bytes, so "night" does not find "nightly"; of duplicate tags the
    // first counts.
    return lines.indexOf(TagLine(name));
}
