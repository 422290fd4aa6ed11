#pragma once

#include <QDateTime>
#include <QString>

// "yyyy-mm-dd hh:mm:ss:zzz" with every ":" printed as the user locale's time
// separator, the time stamp of every log line.
QString FormatLogTime(const QDateTime& time);

// Appends "[" + time + "] " + text + CR LF to the file, creating it
// readable by the user only when missing; nothing when the file name is
// empty. The file is opened and
// closed for each line under one process-wide lock, so lines from any
// thread never interleave. Raises when the file cannot be written; a line
// that fitted only in part (a full disk, a file-size limit) is taken out.
// A run log with a fallback (TLogFileFallback) goes to standard error
// instead once it failed.
void WriteLogLine(const QString& fileName, const QString& text);

// A run log that, once it cannot take a line, hands what is left to
// standard error, so that what a run still has to say (why it ends, the
// end of its item, the rows committed) is never lost with the log: the
// file's reason first, then the line that failed and every later line of
// the file, as standard error shows lines (without time stamp and level
// tag; the reason is not repeated when it is logged again). The write
// that failed still raises, so the run ends there; later ones do not.
// For as long as the object lives.
class TLogFileFallback {
public:
    explicit TLogFileFallback(QString fileName);
    ~TLogFileFallback();
    TLogFileFallback(const TLogFileFallback&) = delete;
    TLogFileFallback& operator=(const TLogFileFallback&) = delete;

    // Whether the file could not take a line since the object was made.
    bool Failed() const { return HasFailed(m_fileName); }
    // Whether the file has a fallback and its lines go to standard error.
    static bool HasFailed(const QString& fileName);

private:
    const QString m_fileName;
};
