#pragma once

#include <QByteArray>
#include <QString>

// How the bytes of a text file hold its text.
enum class TTextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };

// Decodes the bytes of a text file: by its byte-order mark (UTF-8, UTF-16 LE
// or BE), else as UTF-8, else as Windows-1252 (files made on Windows); the
// encoding found, when asked.
QString DecodeTextBytes(const QByteArray& bytes, TTextEncoding* encoding = nullptr);
QString DecodeWindows1252(const QByteArray& bytes);
// The text in the encoding, byte-order mark included, so a file is written
// back as it was read. A text that Windows-1252 cannot hold is written as
// UTF-8 with a byte-order mark, which every reader here recognises.
QByteArray EncodeTextBytes(const QString& text, TTextEncoding encoding);
// The decoded content of a file; raises when it cannot be read.
QString ReadTextFileContent(const QString& path);
// Creates or truncates the file and writes the bytes; raises on failure.
void WriteFileBytes(const QString& path, const QByteArray& bytes);

// Creates or truncates the file and writes the text and one line break
// (UTF-8, CR LF); nothing when the path is empty.
void WriteTextFile(const QString& text, const QString& path);
// Empty when the path can be written, else the system's reason. Leaves no
// file behind: an existing file is opened for writing and left unchanged, a
// missing one is made and removed again.
QString CanWriteFile(const QString& path);
// The file read as lines and joined with CR LF, a line break after the last.
QString ReadTextFile(const QString& path);
// "report" for ".../report.csv": the name without folder, the first
// occurrence of its extension (case-sensitive) removed.
QString FileNameWithoutExt(const QString& path);
// The path with the extension of its file name (from its last ".") replaced
// by ext (".log"), or with ext added when the file name has none; the
// folders are never touched ("a.uld/job" gives "a.uld/job.log").
QString ChangeFileExt(const QString& path, const QString& ext);
// Creates every missing folder of the path, one level at a time; a folder
// that cannot be created is passed over.
void ForceDirectoryPath(const QString& path);
// Makes a name that comes from data safe as one part of a path: no folder
// separators, no "..", no control characters.
QString CleanPathPart(const QString& name);
