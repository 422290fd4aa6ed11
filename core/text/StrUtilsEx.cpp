/*
 * Replaces text in two passes: the first collects the match positions, the second builds the
 * result from them, so the final length is known before copying starts.
 */
#include "core/text/StrUtilsEx.h"

#include <vector>

QString FastStringReplace(const QString& text, const QString& oldText, const QString& newText, int flags)
{
    if (text.isEmpty())
        return QString();
    if (oldText.isEmpty())
        return text;
    const Qt::CaseSensitivity cs = (flags & rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    std::vector<qsizetype> positions;
    positions.reserve(32);
    qsizetype from = 0;
    while (true) {
        const qsizetype pos = text.indexOf(oldText, from, cs);
        if (pos < 0)
            break;
        positions.push_back(pos);
        // Searching on behind the match keeps matches from overlapping: "aa" is found once in
        // "aaa".
        from = pos + oldText.size();
        if (!(flags & rfReplaceAll))
            break;
    }
    if (positions.empty())
        return text;
    // With equal lengths no replacement shifts the positions after it.
    if (oldText.size() == newText.size()) {
        QString result = text;
        for (qsizetype pos : positions)
            result.replace(pos, newText.size(), newText);
        return result;
    }
    QString result;
    // Replacing "a" by "xyz" in "banana" finds 1, 3 and 5 and reserves 6 + 3 * 2 = 12 characters.
    result.reserve(text.size() + static_cast<qsizetype>(positions.size()) * (newText.size() - oldText.size()));
    qsizetype copied = 0;
    for (qsizetype pos : positions) {
        result.append(QStringView(text).mid(copied, pos - copied));
        result.append(newText);
        copied = pos + oldText.size();
    }
    result.append(QStringView(text).mid(copied));
    return result;
}
