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
void WriteLogLine(const QString& fileName, const QString& text);
