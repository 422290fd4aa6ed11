/*
 * Classifies texts by scanning their characters without converting them, so a number too large for
 * a numeric type is judged like any other. Only ASCII digits count.
 */
#include "core/text/UMathUtil.h"

bool IsHexNumberText(const QString& text)
{
    if (text.isEmpty())
        return false;
    bool letter = false;
    for (QChar c : text) {
        if (c >= u'A' && c <= u'F')
            letter = true;
        else if (!(c >= u'0' && c <= u'9'))
            return false;
    }
    return letter;
}

bool IsDecimalNumberText(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto digits = [&] {
        const qsizetype start = i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i - start;
    };
    while (i < n && text[i] == u' ')
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype mantissa = digits();
    if (i < n && text[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    // Digits on both sides of the point are counted together: "3." has 1 + 0 and ".5" has 0 + 1,
    // while "." has none and fails.
    if (mantissa == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == n;
}
