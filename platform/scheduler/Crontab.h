#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One scheduled run of a shell script.
struct CronTask {
    QString Name;
    // Five time fields ("30 2 * * 1-5") or an @-keyword ("@daily").
    QString Schedule;
    // Full path of the script that runs.
    QString Script;
};

// The scheduled tasks of this program, kept as entries of the user's
// crontab. An entry of ours is the line below a tag line
// "# Lantrovex task: <name>"; every other line of the crontab belongs to
// someone else and is written back byte for byte as it was read, whatever
// its encoding. The crontab
// program runs with argument lists ("-l" to read, "-" to write from
// standard input), never through a shell.
//
//     Crontab crontab;                       // or Crontab("/tmp/fake-crontab") in tests
//     crontab.Save({"nightly", "@daily", "/home/me/jobs/nightly.sh"});
//     for (const CronTask& task : crontab.Tasks()) ...
class Crontab {
public:
    explicit Crontab(QString program = DefaultProgram());

    // "crontab" until replaced (tests install a stand-in program).
    static QString DefaultProgram();
    static void SetDefaultProgram(const QString& program);

    // The tagged entries in file order. A user without a crontab has none;
    // any other failure of crontab raises its own message, and a crontab
    // program that is not there says the cron package is needed.
    QList<CronTask> Tasks() const;
    // Replaces the entry tagged with replacedName (the task's own name when
    // empty) in place, or appends a new one. Raises, writing nothing, when
    // the task is refused (CheckTask) or another task has its name.
    void Save(const CronTask& task, const QString& replacedName = QString()) const;
    // Removes the tag and entry of that name; nothing when there is none.
    void Remove(const QString& name) const;

    // Empty when the task can be written, else why not.
    static QString CheckTask(const CronTask& task);
    // True for five valid time fields or a known @-keyword.
    static bool IsValidSchedule(const QString& schedule);
    // The entry's command: the script path as one single-quoted word with
    // every "%" as "\%" (cron ends a command at a bare "%").
    static QString EntryCommand(const QString& script);
    // What cron hands to /bin/sh for an entry's command ("\%" back to "%").
    static QString ShellCommand(const QString& entryCommand);

    static const QString TagPrefix;

private:
    // The crontab's lines as bytes, which go back unchanged.
    QList<QByteArray> ReadLines() const;
    void WriteLines(const QList<QByteArray>& lines) const;
    // The index of the tag line of that name; -1 when there is none.
    static qsizetype FindTag(const QList<QByteArray>& lines, const QString& name);

    QString m_program;
};
