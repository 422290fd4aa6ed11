/*
 * Writes encoded text to one file, from its creation to its close. OpenFile either insists on a
 * new file or first moves the existing one to a ".bak" name, then writes the byte-order mark.
 * WriteText appends, and a caller can note WrittenSize before a record and pass it to CutBack to
 * take a broken one out. AfterWork and AbortWork both close the file, but only AfterWork reports a
 * failed flush.
 */
#include "conversion/io/UFlatFileWriter.h"

#include "platform/Exception.h"

#include <QFileInfo>

QByteArray TFlatFileWriter::ByteOrderMark(const QString& encoding)
{
    if (encoding == u"UTF-8 + BOM")
        return QByteArrayLiteral("\xEF\xBB\xBF");
    if (encoding == u"Unicode")
        return QByteArrayLiteral("\xFF\xFE");
    if (encoding == u"Unicode Big Endian")
        return QByteArrayLiteral("\xFE\xFF");
    return QByteArray();
}

QStringConverter::Encoding TFlatFileWriter::TextEncoding(const QString& encoding)
{
    // The system ANSI code page of Windows is UTF-8 here.
    if (encoding == u"ANSI" || encoding.contains(u"UTF-8"))
        return QStringConverter::Utf8;
    if (encoding == u"Unicode Big Endian")
        return QStringConverter::Utf16BE;
    // Every name not matched above, "Unicode" among them, is written as UTF-16 little endian.
    return QStringConverter::Utf16LE;
}

void TFlatFileWriter::OpenFile()
{
    CloseStream();
    PrepareFolder();
    const QFileInfo existing(FileName);
    // A folder of that name is never moved aside.
    if (FileName.isEmpty() || existing.isDir())
        throw Exception(QStringLiteral("Cannot create file \"%1\". It is a folder.").arg(FileName));
    // Never truncate a file that could not be kept.
    if (!CreateNew)
        KeepAsBackup(FileName);
    auto file = std::make_unique<QFile>(FileName);
    // NewOnly makes the open itself fail when the name is taken, even if another process took it
    // just before. Unbuffered hands each write straight to the system; NotOpen is zero and adds
    // nothing.
    const QIODevice::OpenMode mode = QIODevice::ReadWrite | (CreateNew ? QIODevice::NewOnly : QIODevice::Truncate) |
                                     (WriteThrough ? QIODevice::Unbuffered : QIODevice::NotOpen);
    const bool opened =
        UserOnly ? file->open(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner) : file->open(mode);
    if (!opened)
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file->errorString()));
    // Stateless: nothing of one text, such as half a surrogate pair, is carried into the next.
    m_encoder = QStringEncoder(TextEncoding(Encoding), QStringConverter::Flag::Stateless);
    // Set before the mark is written, so that after a failed mark a caller can tell from Stream
    // that the file was made.
    Stream = std::move(file);
    const QByteArray bom = ByteOrderMark(Encoding);
    if (!bom.isEmpty() && Stream->write(bom) != bom.size())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, Stream->errorString()));
}

void TFlatFileWriter::KeepAsBackup(const QString& fileName)
{
    const QFileInfo existing(fileName);
    // A folder of that name is never moved aside.
    if ((!existing.exists() && !existing.isSymLink()) || existing.isDir())
        return;
    const QString backup = fileName + QStringLiteral(".bak");
    // QFile::rename does not replace an existing file, so the older backup has to go first; one
    // generation is kept.
    QFile::remove(backup);
    if (!QFile::rename(fileName, backup))
        throw Exception(QStringLiteral("Cannot rename file \"%1\" to \"%2\".").arg(fileName, backup));
}

void TFlatFileWriter::AfterWork()
{
    CloseStream();
}

void TFlatFileWriter::AbortWork()
{
    try {
        CloseStream();
    } catch (const std::exception&) {
        // Given up: what could not be saved is not waited for.
    }
}

void TFlatFileWriter::Flush()
{
    if (Stream && !Stream->flush())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, Stream->errorString()));
}

void TFlatFileWriter::WriteText(const QString& text)
{
    if (!Stream)
        throw Exception(QStringLiteral("File \"%1\" is not open.").arg(FileName));
    const QByteArray bytes = m_encoder.encode(text);
    // A write the system took only in part is tried on with the rest, so a
    // failure comes with the system's reason rather than a short count.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 n = Stream->write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, Stream->errorString()));
        done += n;
    }
}

qint64 TFlatFileWriter::WrittenSize() const
{
    return Stream ? Stream->pos() : 0;
}

void TFlatFileWriter::CutBack(qint64 size)
{
    // The seek matters as much as the resize: a position left beyond the new end would put a gap
    // before the next record.
    if (!Stream || !Stream->resize(size) || !Stream->seek(size))
        throw Exception(QStringLiteral("Cannot cut file \"%1\" back. %2")
                            .arg(FileName, Stream ? Stream->errorString() : QString()));
}

void TFlatFileWriter::CloseStream()
{
    if (!Stream)
        return;
    // Stream is emptied first, so it is null even when this raises, and a second close does
    // nothing.
    const std::unique_ptr<QFile> file = std::move(Stream);
    const bool flushed = file->flush();
    // Read before close, which can clear the error text.
    const QString error = file->errorString();
    file->close();
    if (!flushed)
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, error));
}
