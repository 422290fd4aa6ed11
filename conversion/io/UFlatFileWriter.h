#pragma once

#include "conversion/io/UFileWriter.h"

#include <QFile>
#include <QStringEncoder>

#include <memory>

// A file writer that writes text: OpenFile keeps an older file of the same
// name as name + ".bak" and starts the new one with the byte-order mark of
// its encoding; WriteText encodes by the encoding; AfterWork closes it.
//
// Encodings: "ANSI" and every name holding "UTF-8" write UTF-8 ("UTF-8 +
// BOM" after EF BB BF); "Unicode Big Endian" writes UTF-16 big-endian after
// FE FF; any other name writes UTF-16 little-endian, after FF FE for
// "Unicode" and without a mark otherwise (an empty name too).
class TFlatFileWriter : public TFileWriter {
    LVX_CLASS(TFlatFileWriter)
public:
    // The open file while a run writes; owned, so a writer freed in the
    // middle of a run closes it.
    std::unique_ptr<QFile> Stream;
    // The file is created readable and writable by its owner only (it
    // holds copied data).
    bool UserOnly = false;
    // Every WriteText reaches the system before it returns (no buffer in
    // between), so after a failed write CutBack can take the file back to
    // where it was.
    bool WriteThrough = false;
    // The file must be new: OpenFile makes it only where nothing has that
    // name (created exclusively, so two processes cannot both take it) and
    // raises otherwise, leaving what is there untouched; no ".bak" is made.
    bool CreateNew = false;

    // Creates the folders of FileName, moves an existing file to FileName +
    // ".bak" (replacing an older one; not with CreateNew), creates the file
    // empty and writes the byte-order mark. Raises when the file cannot be
    // created, or when an existing one cannot be kept as ".bak" (it is then
    // left untouched).
    void OpenFile();
    // Closes the file; raises when what was written could not be saved.
    void AfterWork() override;
    // Closes the file, keeping what reached it.
    void AbortWork() override;
    // Hands what was written to the system; raises when it cannot take it
    // (a full disk).
    void Flush();
    // The text in the file's encoding, without a line end added. A failed
    // write raises with the system's reason (a full disk, a file too large).
    void WriteText(const QString& text);
    // The bytes in the file so far.
    qint64 WrittenSize() const;
    // Takes the file back to `size` bytes, dropping what was written after.
    void CutBack(qint64 size);

    // Moves a file of that name (also a link) to name + ".bak", replacing an
    // older one; nothing when there is none or it is a folder. Raises,
    // leaving the file where it is, when it cannot be moved.
    static void KeepAsBackup(const QString& fileName);
    // The byte-order mark written at the start of a file in that encoding.
    static QByteArray ByteOrderMark(const QString& encoding);
    // The encoding's text converter ("ANSI" is UTF-8 here).
    static QStringConverter::Encoding TextEncoding(const QString& encoding);

private:
    void CloseStream();

    QStringEncoder m_encoder;
};
