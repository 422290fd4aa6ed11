/*
 * Reads and writes whole files, decodes bytes of unknown encoding and edits path text.
 * ReadTextFileContent decodes through DecodeTextBytes, while WriteTextFile and CanWriteFile's
 * probe of a new path end in WriteFileBytes. Those reads and writes raise an Exception naming the
 * path; CanWriteFile instead returns the message, empty meaning writable.
 */
#include "core/UFileUtil.h"

#include "core/UStringList.h"
#include "core/UStringUtil.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

QString DecodeWindows1252(const QByteArray& bytes)
{
    // 0x80..0x9F differ from Latin-1; the rest of the code page is Latin-1.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString out;
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Byte 0x80 takes entry 0, the euro sign. One byte makes one character, which is why the
        // size is set beforehand.
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(high[b - 0x80]) : QChar(b);
    }
    return out;
}

// A byte order mark decides the encoding and is dropped. Without one, UTF-8 is tried first because
// it can report errors, whereas Windows-1252 accepts any byte and so must come last.
QString DecodeTextBytes(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeWindows1252(bytes);
}

QString ReadTextFileContent(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    return DecodeTextBytes(file.readAll());
}

void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    // A short count is a failure too, not just -1.
    if (file.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

// An empty path is silently ignored. The line end is added to any text, so an empty text still
// makes a two-byte file.
void WriteTextFile(const QString& text, const QString& path)
{
    if (path.isEmpty())
        return;
    WriteFileBytes(path, (text + QStringLiteral("\r\n")).toUtf8());
}

QString CanWriteFile(const QString& path)
{
    try {
        // A missing file is created by the check and stays, holding just a line end.
        if (!QFileInfo::exists(path)) {
            WriteTextFile(QString(), path);
            return QString();
        }
        QFile file(path);
        // ReadWrite does not truncate, so an existing file keeps its contents.
        if (!file.open(QIODevice::ReadWrite))
            return file.errorString();
        return QString();
    } catch (const Exception& e) {
        return e.Message();
    }
}

QString ReadTextFile(const QString& path)
{
    TStringList lines;
    lines.LoadFromFile(path);
    return lines.Text();
}

QString FileNameWithoutExt(const QString& path)
{
    QString name = path;
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (slash >= 0)
        name = name.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return name;
    const QString ext = name.mid(dot);
    return name.remove(name.indexOf(ext), ext.size());
}

// A dot counts only after the last slash: "a/b.csv" with ".txt" gives "a/b.txt", but "dir.v1/name"
// gives "dir.v1/name.txt". With neither present both positions are -1 and the extension is
// appended.
QString ChangeFileExt(const QString& path, const QString& ext)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    return (dot > slash ? path.left(dot) : path) + ext;
}

void ForceDirectoryPath(const QString& path)
{
    TStringList pieces;
    SplitText(QDir::fromNativeSeparators(path), u'/', pieces);
    QString prefix;
    for (int i = 0; i < pieces.Count(); ++i) {
        // Grows by one piece per pass, so a parent is made before its child: "a/b" tries "a", then
        // "a/b".
        prefix = i == 0 ? pieces[0] : prefix + u'/' + pieces[i];
        if (prefix.isEmpty())
            continue;
        if (!QFileInfo(prefix).isDir())
            QDir().mkdir(prefix);
    }
}

// Makes a name fit to be a single path component. "../a" first becomes ".._a", then "__a".
QString CleanPathPart(const QString& name)
{
    QString clean;
    clean.reserve(name.size());
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 32)
            clean += u'_';
        else
            clean += c;
    }
    while (clean.contains(QStringLiteral("..")))
        clean.replace(QStringLiteral(".."), QStringLiteral("_"));
    // An empty name would leave no component, and "." would mean the current folder.
    if (clean.isEmpty() || clean == u".")
        clean = QStringLiteral("_");
    return clean;
}
