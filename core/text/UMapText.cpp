/*
 * Turns lists of entries into one line of text and back. Join quotes the parts that need it; Split
 * and SplitList both drive TPartScanner, calling NextPart and TakeSeparator in turn until the
 * latter returns a null character at the end. Split first finds out which part separator the text
 * uses and then cuts it. The flag functions work on parts that are already cut.
 */
#include "core/text/UMapText.h"

#include "platform/Exception.h"

namespace {

constexpr QChar EntrySeparator = u'|';
constexpr QChar Quote = u'"';

bool NeedsQuotes(const QString& part)
{
    if (part.isEmpty())
        return false;
    // Split trims the whole text, which would strip an unquoted blank from the start of the first
    // part or the end of the last. Control characters count as blanks here.
    if (part.front().unicode() <= 32 || part.back().unicode() <= 32)
        return true;
    return part.contains(u';') || part.contains(EntrySeparator) || part.contains(Quote);
}

// Reads the texts of a map text one part at a time.
class TPartScanner {
public:
    TPartScanner(const QString& text, QChar separator, QChar entrySeparator)
        : m_text(text), m_separator(separator), m_entrySeparator(entrySeparator)
    {
    }

    bool AtEnd() const { return m_at >= m_text.size(); }
    // The part that starts here; the scanner then stands on the separator
    // after it, or at the end.
    QString NextPart()
    {
        QString quoted;
        qsizetype end = 0;
        // When this fails m_at has not moved, so the same characters are read again as a plain
        // part, quotes included.
        if (ReadQuoted(&quoted, &end)) {
            m_at = end;
            return quoted;
        }
        const qsizetype start = m_at;
        while (!AtEnd() && !IsSeparator(m_text[m_at]))
            ++m_at;
        return m_text.mid(start, m_at - start);
    }
    // The separator the scanner stands on, which it passes; none at the end.
    QChar TakeSeparator() { return AtEnd() ? QChar() : m_text[m_at++]; }

private:
    bool IsSeparator(QChar c) const { return c == m_separator || c == m_entrySeparator; }

    // A quoted item from here to a separator or the end.
    bool ReadQuoted(QString* part, qsizetype* end) const
    {
        if (AtEnd() || m_text[m_at] != Quote)
            return false;
        QString item;
        for (qsizetype i = m_at + 1; i < m_text.size(); ++i) {
            if (m_text[i] != Quote) {
                item += m_text[i];
                continue;
            }
            // A doubled quote stands for one quote inside the item and does not end it: "a""b" in
            // the text gives a"b.
            if (i + 1 < m_text.size() && m_text[i + 1] == Quote) {
                item += Quote;
                ++i;
                continue;
            }
            // Text after the closing quote means the part is not one whole quoted item, so "ab"c
            // is taken as it stands, with its quotes.
            if (i + 1 < m_text.size() && !IsSeparator(m_text[i + 1]))
                return false;
            *part = item;
            *end = i + 1;
            return true;
        }
        // The closing quote is missing, so the opening one is an ordinary character.
        return false;
    }

    // Held by reference, so the text must outlive the scanner.
    const QString& m_text;
    const QChar m_separator;
    const QChar m_entrySeparator;
    qsizetype m_at = 0;
};

QList<QStringList> SplitWith(const QString& text, QChar separator)
{
    QList<QStringList> entries;
    if (text.isEmpty())
        return entries;
    TPartScanner scanner(text, separator, EntrySeparator);
    QStringList entry;
    for (;;) {
        // A part is read even at the end of the text, so "a;" gives "a" and an empty part.
        entry << scanner.NextPart();
        const QChar next = scanner.TakeSeparator();
        if (next == separator)
            continue;
        // Reached at "|" and at the end alike: "a;1|b;2" gives the entries a, 1 and b, 2.
        entries << entry;
        entry.clear();
        if (next.isNull())
            break;
    }
    return entries;
}

bool HasSeparatorOutsideQuotes(const QString& text, QChar separator)
{
    const QList<QStringList> entries = SplitWith(text, separator);
    for (const QStringList& entry : entries) {
        // A second part can arise only where the scanner met the separator outside quotes, so the
        // quoting rules need not be repeated here.
        if (entry.size() > 1)
            return true;
    }
    return false;
}

} // namespace

namespace MapText {

QString Part(const QString& part)
{
    if (!NeedsQuotes(part))
        return part;
    return Quote + QString(part).replace(Quote, QStringLiteral("\"\"")) + Quote;
}

QString Join(const QList<QStringList>& entries)
{
    QStringList lines;
    for (const QStringList& entry : entries) {
        QStringList parts;
        for (const QString& part : entry)
            parts << Part(part);
        lines << parts.join(u';');
    }
    return lines.join(EntrySeparator);
}

QList<QStringList> Split(const QString& text, QChar separator)
{
    const QString trimmed = text.trimmed();
    // "A#1|B#0" cut at ";" gives two entries of one part each, so it is cut again at "#" into A, 1
    // and B, 0.
    if (separator == u';' && !HasSeparatorOutsideQuotes(trimmed, separator))
        separator = u'#';
    return SplitWith(trimmed, separator);
}

QStringList SplitList(const QString& text, QChar delimiter)
{
    QStringList items;
    if (text.trimmed().isEmpty())
        return items;
    // With the delimiter in both roles "|" is an ordinary character: "a|b,c" gives "a|b" and "c".
    TPartScanner scanner(text, delimiter, delimiter);
    do
        items << scanner.NextPart();
    while (!scanner.TakeSeparator().isNull());
    return items;
}

bool ReadFlag(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    *ok = true;
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    // Sets *ok to false for text that is no whole number or does not fit, and the result is then
    // false as well.
    const long long n = t.toLongLong(ok);
    return *ok && n != 0;
}

bool EntryFlag(const QStringList& entry, int index, int parts, const QString& key)
{
    const QString shown = key + QStringLiteral(": the entry \"") + Join({entry}) + u'"';
    // Protects the access to entry[index] below, provided that the caller passes an index less
    // than parts.
    if (entry.size() < parts)
        throw Exception(shown + QStringLiteral(" has fewer than %1 parts.").arg(parts));
    bool ok = false;
    const bool flag = ReadFlag(entry[index], &ok);
    // The index counts from 0 but the message from 1, so index 2 is reported as part 3.
    if (!ok)
        throw Exception(shown + QStringLiteral(" has no true or false flag in part %1.").arg(index + 1));
    return flag;
}

QString FlagText(bool flag)
{
    return flag ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace MapText
