/*
 * Separates plain SQL from quoted runs and comments in one forward pass, and builds parameter,
 * macro and statement handling on it through callbacks. Parameters and macros share a rewriter
 * that copies whatever it does not replace; the splitter follows the same stretches to find where
 * statements begin and end. The position map stands apart and compares two versions of a text line
 * by line. Positions are QString indexes, and an end is one past the last character.
 */
#include "platform/cli/SqlScanner.h"

namespace {

// A digit may start a name, so ":1" is a parameter called "1".
bool IsNameStart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// "$" and "#" are accepted after the first character but cannot start a name.
bool IsNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// The end (one past) of the quoted run that starts at `start` with `quote`;
// a doubled quote inside stays part of it.
qsizetype QuotedEnd(const QString& sql, qsizetype start, QChar quote)
{
    qsizetype i = start + 1;
    while (i < sql.size()) {
        if (sql[i] == quote) {
            // In 'it''s' the quote at index 3 is followed by another, so the scan jumps to 5; the
            // quote at 6 stands alone and the result is 7.
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

// The name that starts at `start` and ends before `limit`, empty when none does.
QString NameAt(const QString& sql, qsizetype start, qsizetype limit)
{
    // The limit is tested first, so a prefix at the very end of the text does not lead to a read
    // past it.
    if (start >= limit || !IsNameStart(sql[start]))
        return {};
    qsizetype end = start + 1;
    while (end < limit && IsNamePart(sql[end]))
        ++end;
    return sql.mid(start, end - start);
}

// Replaces each "<prefix>name" in plain SQL as `replace` says (it returns
// false to keep the text) and passes everything else through.
QString RewriteNames(const QString& sql, QChar prefix,
                     const std::function<bool(const QString& name, QString& replacement)>& replace)
{
    QString out;
    out.reserve(sql.size());
    ScanSql(
        sql,
        [&](qsizetype start, qsizetype length) {
            const qsizetype end = start + length;
            qsizetype i = start;
            while (i < end) {
                const QChar c = sql[i];
                // Both colons are consumed together; otherwise the second one in "x::int" would be
                // read as the parameter ":int". Macros have no such rule: in "&&a" the first "&"
                // is copied and "&a" is then looked up.
                if (c == prefix && i + 1 < end && sql[i + 1] == prefix && prefix == u':') {
                    out += u"::"; // a cast, not a parameter
                    i += 2;
                    continue;
                }
                if (c == prefix) {
                    const QString name = NameAt(sql, i + 1, end);
                    QString replacement;
                    // The replacement goes straight to the output and is not scanned again, so a
                    // macro value containing "&x" keeps it. When `replace` declines, the prefix is
                    // copied and the name follows in later rounds.
                    if (!name.isEmpty() && replace(name, replacement)) {
                        out += replacement;
                        i += 1 + name.size();
                        continue;
                    }
                }
                out += c;
                ++i;
            }
        },
        [&](qsizetype start, qsizetype length) { out += QStringView(sql).mid(start, length); });
    return out;
}

} // namespace

void ScanSql(const QString& sql, const std::function<void(qsizetype start, qsizetype length)>& code,
             const std::function<void(qsizetype start, qsizetype length)>& other)
{
    const qsizetype n = sql.size();
    qsizetype codeStart = 0;
    qsizetype i = 0;
    // Empty stretches are not reported, so two literals side by side cause two calls of `other`
    // with no call of `code` between them.
    auto flushCode = [&](qsizetype end) {
        if (end > codeStart)
            code(codeStart, end - codeStart);
    };
    while (i < n) {
        const QChar c = sql[i];
        // Stays -1 while the character at `i` is plain SQL.
        qsizetype end = -1;
        if (c == u'\'' || c == u'"') {
            end = QuotedEnd(sql, i, c);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            end = sql.indexOf(u'\n', i);
            end = end < 0 ? n : end; // the line break itself is plain SQL again
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            end = sql.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? n : end + 2;
        }
        if (end < 0) {
            ++i;
            continue;
        }
        // The plain SQL before this run must be reported first to keep the calls in text order,
        // which RewriteNames needs to rebuild the text.
        flushCode(i);
        other(i, end - i);
        i = end;
        codeStart = end;
    }
    flushCode(n);
}

// "a = :id and b = ':x'" gives "a = ? and b = ':x'" with the single name "id". Names are added in
// the order the markers are written, so the two stay in step.
TParsedParams ParseParamMarkers(const QString& sql)
{
    TParsedParams parsed;
    parsed.Sql = RewriteNames(sql, u':', [&](const QString& name, QString& replacement) {
        parsed.MarkerNames.append(name);
        replacement = QStringLiteral("?");
        return true;
    });
    return parsed;
}

QList<TSqlStatementSpan> SplitSqlStatementSpans(const QString& script)
{
    QList<TSqlStatementSpan> statements;
    // The statement's first and one past its last character that is neither
    // a blank nor a comment before it; -1 while it holds none.
    qsizetype first = -1;
    qsizetype last = -1;
    // A second ";" in a row finds `first` at -1 and adds nothing.
    auto finish = [&] {
        if (first >= 0)
            statements.append({script.mid(first, last - first), first, last});
        first = last = -1;
    };
    // The first call fixes the start and later ones only move the end, so blanks inside a
    // statement are kept and trailing ones dropped: "select 1 ;" gives "select 1" at [0, 8).
    auto take = [&](qsizetype start, qsizetype end) {
        if (first < 0)
            first = start;
        last = end;
    };
    ScanSql(
        script,
        [&](qsizetype start, qsizetype length) {
            for (qsizetype i = start; i < start + length; ++i) {
                const QChar c = script[i];
                if (c == u';')
                    finish();
                else if (!c.isSpace())
                    take(i, i + 1);
            }
        },
        [&](qsizetype start, qsizetype length) {
            const QChar c = script[start];
            // The run's first character tells its kind: a quote opens a literal or identifier,
            // anything else is a comment. Once a statement has begun, comments belong to it, even
            // after its last word.
            const bool comment = c != u'\'' && c != u'"';
            if (comment && first < 0)
                return; // comments before a statement are not part of it
            take(start, start + length);
        });
    // The last statement needs no ";".
    finish();
    return statements;
}

QStringList SplitSqlStatements(const QString& script)
{
    QStringList statements;
    for (const TSqlStatementSpan& statement : SplitSqlStatementSpans(script))
        statements.append(statement.Sql);
    return statements;
}

TPositionMap::TPositionMap(const QString& original, const QString& changed)
    : m_original(original), m_changed(changed), m_same(original == changed)
{
}

qsizetype TPositionMap::Original(qsizetype position)
{
    position = qBound<qsizetype>(0, position, m_changed.size());
    if (m_same)
        return position;
    // The remembered line only moves forward, so an earlier position starts again from the top.
    if (position < m_changedLine)
        m_changedLine = m_originalLine = 0;
    for (;;) {
        const qsizetype changedEnd = m_changed.indexOf(u'\n', m_changedLine);
        // A position on the line break itself belongs to the line before it.
        if (changedEnd < 0 || position <= changedEnd)
            break;
        const qsizetype originalEnd = m_original.indexOf(u'\n', m_originalLine);
        if (originalEnd < 0)
            return m_original.size();
        m_changedLine = changedEnd + 1;
        m_originalLine = originalEnd + 1;
    }
    auto line = [](const QString& text, qsizetype start) {
        const qsizetype end = text.indexOf(u'\n', start);
        return QStringView(text).mid(start, (end < 0 ? text.size() : end) - start);
    };
    const QStringView changedLine = line(m_changed, m_changedLine);
    const QStringView originalLine = line(m_original, m_originalLine);
    const qsizetype column = position - m_changedLine;
    const qsizetype shorter = qMin(changedLine.size(), originalLine.size());
    // With original "x = &ab + 1" and changed "x = 12345 + 1", prefix and suffix are both 4.
    // Column 10, the "+", lies in the suffix and maps to 11 - (13 - 10) = 8; column 6 lies inside
    // the value and maps to 4.
    qsizetype prefix = 0;
    while (prefix < shorter && changedLine[prefix] == originalLine[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // Limiting the suffix to what the prefix left over stops a character from being counted in
    // both.
    while (suffix < shorter - prefix &&
           changedLine[changedLine.size() - 1 - suffix] == originalLine[originalLine.size() - 1 - suffix])
        ++suffix;
    if (column <= prefix)
        return m_originalLine + column;
    if (column >= changedLine.size() - suffix)
        return m_originalLine + originalLine.size() - (changedLine.size() - column);
    return m_originalLine + prefix;
}

// Starts from the top of both texts at each call; for many positions, one TPositionMap asked in
// increasing order is cheaper.
qsizetype MapToOriginalPosition(const QString& original, const QString& changed, qsizetype position)
{
    return TPositionMap(original, changed).Original(position);
}

QStringList FindSqlMacros(const QString& sql)
{
    QStringList names;
    // Used only to visit the names: declining each one leaves the text alone, and the rewritten
    // copy is dropped. "&a" and "&A" count as two names.
    RewriteNames(sql, u'&', [&](const QString& name, QString&) {
        if (!names.contains(name))
            names.append(name);
        return false;
    });
    return names;
}

QString ExpandSqlMacros(const QString& sql, const std::function<bool(const QString& name, QString& value)>& value)
{
    return RewriteNames(sql, u'&', value);
}
