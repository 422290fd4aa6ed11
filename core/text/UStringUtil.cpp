/*
 * Cuts texts into pieces, takes quotes off them and converts between texts and bytes, numbers and
 * flags. The functions share no state. Unquoting comes in two kinds: a lenient one that strips
 * even unbalanced quotes, and a strict one that hands its input back unless a closing quote is
 * found.
 */
#include "core/text/UStringUtil.h"

#include "core/text/UStringList.h"
#include "platform/Exception.h"

#include <QStringList>

void SplitText(const QString& text, QChar delimiter, TStringList& list)
{
    list.Clear();
    // Outer blanks go before the cut, blanks beside inner delimiters stay: " a, b," gives "a", "
    // b" and an empty last item.
    const QString t = text.trimmed();
    qsizetype start = 0;
    qsizetype pos;
    while ((pos = t.indexOf(delimiter, start)) >= 0) {
        list.Add(t.mid(start, pos - start));
        start = pos + 1;
    }
    list.Add(t.mid(start));
}

QString DequoteText(const QString& text, QChar quote)
{
    QString result;
    // A leading quote starts a scan that ends at the first quote not doubled and drops what
    // follows; if none comes, the text is kept to its end. 'a''b'c gives a'b, and 'ab gives ab.
    if (text.startsWith(quote)) {
        qsizetype i = 1;
        bool closed = false;
        while (i < text.size()) {
            if (text[i] == quote) {
                if (i + 1 < text.size() && text[i + 1] == quote) {
                    result += quote;
                    i += 2;
                    continue;
                }
                closed = true;
                break;
            }
            result += text[i++];
        }
        Q_UNUSED(closed);
    } else if (text.endsWith(quote)) {
        result = text.left(text.size() - 1);
    } else {
        result = text;
    }
    // A result that is itself just a pair of quotes counts as empty, whichever quote was passed
    // in.
    if (result == QStringLiteral("\"\"") || result == QStringLiteral("''"))
        result.clear();
    return result;
}

bool IsEnclosedText(const QString& text, QChar quote)
{
    if (text.size() < 2 || !text.startsWith(quote) || !text.endsWith(quote))
        return false;
    for (qsizetype i = 1; i < text.size() - 1; ++i) {
        if (text[i] != quote)
            continue;
        // The partner of a doubled quote must lie before the closing one, so 'a'' is refused: its
        // last quote cannot serve as both.
        if (i + 1 >= text.size() - 1 || text[i + 1] != quote)
            return false;
        ++i;
    }
    return true;
}

QString DequoteEnclosedText(const QString& text, QChar quote)
{
    if (!text.startsWith(quote))
        return text;
    QString result;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] != quote) {
            result += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == quote) {
            result += quote;
            ++i;
            continue;
        }
        return result;
    }
    // No closing quote was met, so the collected text is discarded: 'ab stays 'ab.
    return text;
}

int IndexOfExactOrOnlyAlike(const QStringList& names, const QString& name, QStringList* alike)
{
    const qsizetype exact = names.indexOf(name);
    if (exact >= 0)
        return int(exact);
    QStringList found;
    int only = -1;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
            found << names[i];
            only = int(i);
        }
    }
    if (found.size() == 1)
        return only;
    // Reached with no match or with several; no match empties the caller's list. An exact or
    // single match leaves that list untouched.
    if (alike)
        *alike = found;
    return -1;
}

QString TrimControls(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() <= 32)
        ++start;
    while (end > start && text[end - 1].unicode() <= 32)
        --end;
    return start == 0 && end == text.size() ? text : text.mid(start, end - start);
}

QString BytesToHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

int HexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

QByteArray HexToBytes(const QString& hex, bool* ok)
{
    *ok = false;
    if (hex.size() % 2 != 0)
        return QByteArray();
    QByteArray bytes(hex.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = HexDigitValue(hex[2 * i]);
        const int low = HexDigitValue(hex[2 * i + 1]);
        // One bad digit discards the bytes decoded so far. For 4F the digits are 4 and 15, giving
        // 4 * 16 + 15 = 79.
        if (high < 0 || low < 0)
            return QByteArray();
        bytes[i] = static_cast<char>(high * 16 + low);
    }
    *ok = true;
    return bytes;
}

QString TextAfter(const QString& text, const QString& marker)
{
    const qsizetype pos = text.indexOf(marker);
    return pos < 0 ? QString() : text.mid(pos + marker.size());
}

QString TextBefore(const QString& text, const QString& marker)
{
    const qsizetype pos = text.indexOf(marker);
    return pos < 0 ? QString() : text.left(pos);
}

QString TextBetween(const QString& text, const QString& startMarker, const QString& endMarker)
{
    // The end marker is sought only behind the start marker: a]b[c] with [ and ] gives c.
    return TextBefore(TextAfter(text, startMarker), endMarker);
}

QString DropLastChars(const QString& text, int n)
{
    return n <= 0 ? text : text.left(std::max<qsizetype>(0, text.size() - n));
}

QString DropTrailingChar(const QString& text, QChar c)
{
    return text.endsWith(c) ? text.left(text.size() - 1) : text;
}

bool TextToBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const long long n = t.toLongLong(&ok);
    // Any non-zero integer is true, 2 as well as -1; a number too large for long long fails to
    // parse and is false.
    return ok && n != 0;
}

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << text.mid(start, i - start);
            // Without this skip the LF of a CR LF pair would end a second, empty line.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

int StrToInt(const QString& text)
{
    bool ok = false;
    // Base 10 is fixed, so 0x10 is refused and 010 is 10; a value outside the range of int raises
    // too.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw Exception(u'\'' + text + QStringLiteral("' is not a valid integer value"));
    return value;
}
