/*
 * Splits text into words by repeated calls of NextToken, each starting where the last one stopped;
 * no state is kept in between. An empty token is the end signal that TokenCount and TokenAt stop
 * on.
 */
#include "app/sqlwindow/UTokenizer.h"

namespace {

// The character at `i`, NUL past the end.
QChar At(const QString& text, qsizetype i)
{
    return i < text.size() ? text[i] : QChar();
}

} // namespace

qsizetype NextToken(const QString& text, qsizetype position, QString& token)
{
    qsizetype p = position;
    for (;;) {
        while (!At(text, p).isNull() && At(text, p) <= u' ')
            ++p;
        // The outer loop repeats because a dropped pair may be followed by more blanks or another
        // pair.
        if (At(text, p) == u'"' && At(text, p + 1) == u'"')
            p += 2;
        else
            break;
    }
    token.clear();
    // NUL is below the blank, so this test also stops at the end of the text. Quotes may sit
    // inside a token: ab"c d"e gives abc de.
    while (At(text, p) > u' ') {
        if (At(text, p) == u'"') {
            ++p;
            while (!At(text, p).isNull() && At(text, p) != u'"')
                token += text[p++];
            if (!At(text, p).isNull())
                ++p;
        } else {
            token += text[p++];
        }
    }
    return p;
}

int TokenCount(const QString& text)
{
    QString token;
    // The first token is read and thrown away: "prog a b" counts 2.
    qsizetype p = NextToken(text, 0, token);
    int count = 0;
    for (;;) {
        p = NextToken(text, p, token);
        if (token.isEmpty())
            return count;
        ++count;
    }
}

QString TokenAt(const QString& text, int n)
{
    QString token;
    qsizetype p = 0;
    for (int i = 0; i <= n; ++i) {
        p = NextToken(text, p, token);
        if (token.isEmpty())
            break;
    }
    return token;
}
