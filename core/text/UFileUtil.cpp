/*
 * Converts between file bytes and text and does the path and folder work around it.
 * DecodeTextBytes reports the encoding it settled on, and EncodeTextBytes takes that value to
 * write the same form again. The functions that read or write content raise an Exception with the
 * system's reason, whereas CanWriteFile returns the reason as text and ForceDirectoryPath reports
 * nothing.
 */
#include "core/text/UFileUtil.h"

#include "core/text/UStringList.h"
#include "core/text/UStringUtil.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// 0x80..0x9F differ from Latin-1; the rest of the code page is Latin-1.
constexpr char16_t Windows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// False when a character has no byte in the code page.
bool EncodeWindows1252(const QString& text, QByteArray& bytes)
{
    bytes.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int b = -1;
        // These characters have the same value as their byte. Others must be in the table: 0x20AC
        // stands at index 0 and becomes 0x80.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b = c;
        } else {
            for (int h = 0; h < 32; ++h)
                if (Windows1252High[h] == c)
                    b = 0x80 + h;
        }
        // The bytes are only partly filled at this point, so the caller must not use them after
        // false.
        if (b < 0)
            return false;
        bytes[i] = static_cast<char>(b);
    }
    return true;
}

QByteArray EncodeUtf16(const QString& text, QStringEncoder::Encoding encoding)
{
    // Without the flag the encoder writes no byte-order mark, and DecodeTextBytes would not
    // recognise the result as UTF-16.
    QStringEncoder e(encoding, QStringEncoder::Flag::WriteBom);
    return e(text);
}

} // namespace

// Cannot fail, since each byte gives exactly one character, 0x80 to 0x9F through the table and the
// others by their own value. That makes it fit to be the last resort of DecodeTextBytes.
QString DecodeWindows1252(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(Windows1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

QString DecodeTextBytes(const QByteArray& bytes, TTextEncoding* encoding)
{
    TTextEncoding found = TTextEncoding::Utf8;
    QString text;
    // The marks are tested first and cut off before decoding, so they do not become part of the
    // text.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        found = TTextEncoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        found = TTextEncoding::Utf16LE;
        QStringDecoder d(QStringDecoder::Utf16LE);
        text = d(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        found = TTextEncoding::Utf16BE;
        QStringDecoder d(QStringDecoder::Utf16BE);
        text = d(bytes.mid(2));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8(bytes);
        // The decoder knows of an error only after the assignment above has run it. One invalid
        // sequence, such as byte 0xE9 followed by a plain letter, makes the whole content be
        // decoded again as Windows-1252; pure ASCII stays Utf8.
        if (utf8.hasError()) {
            found = TTextEncoding::Windows1252;
            text = DecodeWindows1252(bytes);
        }
    }
    if (encoding)
        *encoding = found;
    return text;
}

QByteArray EncodeTextBytes(const QString& text, TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::Utf8: return text.toUtf8();
    case TTextEncoding::Utf16LE: return EncodeUtf16(text, QStringEncoder::Utf16LE);
    case TTextEncoding::Utf16BE: return EncodeUtf16(text, QStringEncoder::Utf16BE);
    case TTextEncoding::Windows1252: {
        QByteArray bytes;
        if (EncodeWindows1252(text, bytes))
            return bytes;
        // Leaves the switch for the UTF-8 form with a mark, so a character outside the code page
        // is kept instead of being replaced.
        break;
    }
    case TTextEncoding::Utf8Bom: break;
    }
    return "\xEF\xBB\xBF" + text.toUtf8();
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
    // A short write counts as a failure too, not only an error result.
    if (file.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

void WriteTextFile(const QString& text, const QString& path)
{
    if (path.isEmpty())
        return;
    WriteFileBytes(path, (text + QStringLiteral("\r\n")).toUtf8());
}

QString CanWriteFile(const QString& path)
{
    QFile file(path);
    if (file.exists()) {
        // Opened, not written: content and time stamp stay as they are.
        if (!file.open(QIODevice::ReadWrite))
            return file.errorString();
        return QString();
    }
    // The file that would be made is made and removed again, so the test
    // meets every reason the system has to refuse it, and leaves nothing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return file.errorString();
    file.close();
    // NewOnly makes the open fail when the file has appeared since the exists test, so what is
    // removed here is the file this call made.
    if (!file.remove())
        return file.errorString();
    return QString();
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
    // The search runs from the front, so "a.csv.old.csv" loses the ".csv" at index 1 and gives
    // "a.old.csv".
    return name.remove(name.indexOf(ext), ext.size());
}

QString ChangeFileExt(const QString& path, const QString& ext)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    // In "a.uld/job" the dot at 1 lies before the slash at 5, so it belongs to a folder and the
    // extension is added. With neither dot nor slash both are -1, which also adds it.
    return (dot > slash ? path.left(dot) : path) + ext;
}

void ForceDirectoryPath(const QString& path)
{
    TStringList pieces;
    SplitText(QDir::fromNativeSeparators(path), u'/', pieces);
    QString prefix;
    for (int i = 0; i < pieces.Count(); ++i) {
        prefix = i == 0 ? pieces[0] : prefix + u'/' + pieces[i];
        // When the first piece is empty nothing is created, and the next round makes the prefix
        // "/" plus the second piece, which keeps an absolute path absolute.
        if (prefix.isEmpty())
            continue;
        if (!QFileInfo(prefix).isDir())
            QDir().mkdir(prefix);
    }
}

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
    // "a...b" becomes "a_.b": a pair of dots turns into one "_", and a single dot may stay.
    while (clean.contains(QStringLiteral("..")))
        clean.replace(QStringLiteral(".."), QStringLiteral("_"));
    // An empty name would add no level to the path and "." would mean the folder itself, so both
    // become "_".
    if (clean.isEmpty() || clean == u".")
        clean = QStringLiteral("_");
    return clean;
}
