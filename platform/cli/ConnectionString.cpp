/*
 * Appends attributes in the order of the Add calls, quoting values but not keys.
 */
#include "platform/cli/ConnectionString.h"

void TConnectionString::Add(const QString& key, const QString& value)
{
    // QuoteValue calls front() and back(), which need a non-empty string.
    if (value.isEmpty())
        return;
    m_text += key + u'=' + QuoteValue(value) + u';';
}

QString TConnectionString::QuoteValue(const QString& value)
{
    const bool needsBraces = value.contains(u';') || value.contains(u'{') || value.contains(u'}') ||
                             value.contains(u'=') || value.front().isSpace() || value.back().isSpace();
    if (!needsBraces)
        return value;
    QString quoted = value;
    // With the outer braces, a}b;c becomes {a}}b;c}.
    quoted.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + quoted + u'}';
}
