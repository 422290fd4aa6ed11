#pragma once

#include "platform/Exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <ostream>
#include <vector>

// A fresh folder for one test, removed with it.
class TestDir {
public:
    TestDir();
    QString Path() const { return m_dir.path(); }
    QString File(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

QByteArray ReadFileBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

// The message of the Exception the action raises, "(no error)" when it
// raises none.
QString ErrorOf(const std::function<void()>& action);
// The Exception itself (SQLSTATE, loss of the transaction); one with the
// message "(no error)" when the action raises none.
Exception FailureOf(const std::function<void()>& action);

// The process's local time zone set to another one ("America/Sao_Paulo")
// for the scope's life, the earlier one restored after.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone);
    ~TimeZoneScope();
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    QByteArray m_earlier;
    bool m_hadZone;
};

// Environment variables set or unset for the scope's life; each is restored
// to what it was before the scope first changed it.
class EnvironmentScope {
public:
    EnvironmentScope() = default;
    ~EnvironmentScope();
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

    void Set(const char* name, const QByteArray& value);
    void Unset(const char* name);

private:
    void Remember(const char* name);

    struct Earlier {
        QByteArray Name;
        QByteArray Value;
        bool WasSet;
    };
    std::vector<Earlier> m_earlier;
};

// A file system that takes no more than `bytes` of any file, as a full
// disk does, for the scope's life: writes past it fail (with "File too
// large") instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long m_oldLimit = 0;
    void (*m_oldHandler)(int) = nullptr;
};

// The usual file-creation mask 022 (new files readable by all) for the
// scope's life, so a file's mode is the program's doing, not the mask's.
class UmaskScope {
public:
    UmaskScope();
    ~UmaskScope();
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    unsigned m_old;
};

// The permission bits of the file as stat(2) gives them (0600); -1 when
// there is no such file.
int FileMode(const QString& path);

// A copy of the runnable file in a folder of its own that every user may
// enter, for a test that runs it as another user: the checkout may lie in
// a folder only its owner enters (/root, a mktemp -d folder). The folder
// goes with the object. Path() is empty when no such copy can be made, and
// Why() then says what stands in the way.
class CopyForEveryUser {
public:
    explicit CopyForEveryUser(const QString& file);
    QString Path() const { return m_path; }
    QString Why() const { return m_why; }

private:
    TestDir m_dir;
    QString m_path;
    QString m_why;
};

// The rejected-row files kept for a reader's rejected-row file name: for
// ".../orders_bad.csv" every ".../orders_bad_<date>_<time>[_<n>].csv", in
// the order they were made.
QStringList KeptBadFiles(const QString& badFileName);
// The bytes of the one file kept for that name, which is removed then; no
// bytes when there is none, and a test failure when there are more.
QByteArray TakeKeptBadFile(const QString& badFileName);

// The folder replaced by a file for the scope's life, so nothing can be
// made in it (not even by root, whom permissions do not stop); what the
// folder held is back after.
class FolderBlocked {
public:
    explicit FolderBlocked(const QString& folder);
    ~FolderBlocked();
    FolderBlocked(const FolderBlocked&) = delete;
    FolderBlocked& operator=(const FolderBlocked&) = delete;

private:
    QString m_folder;
    QString m_aside;
};

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
