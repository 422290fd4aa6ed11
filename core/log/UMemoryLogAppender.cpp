/*
 * Stamps and stores log lines in a list, and keeps a running length so that the full text is built
 * only when the cap is passed or a reader asks.
 */
#include "core/log/UMemoryLogAppender.h"

#include "core/log/ULogUtil.h"
#include "core/text/UStringUtil.h"

#include <QDateTime>

void TMemoryLogAppender::Append(const QString& line)
{
    QString entry = FormatLogTime(QDateTime::currentDateTime()) + u'\t' + line;
    // The 2 stands for the CR LF that GetText adds to each entry.
    m_textLength += entry.size() + 2;
    Lines << std::move(entry);
    if (MaxSize == 0 || m_textLength <= MaxSize)
        return;
    const QString text = GetText();
    const QString kept = QStringLiteral("......") + text.right(MaxSize - 6);
    Lines = SplitTextLines(kept);
    // The list was rebuilt from the cut text, so its length is counted afresh.
    m_textLength = 0;
    for (const QString& l : Lines)
        m_textLength += l.size() + 2;
}

QString TMemoryLogAppender::GetText() const
{
    QString text;
    text.reserve(m_textLength);
    for (const QString& l : Lines) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    return text;
}

void TMemoryLogAppender::Clear()
{
    Lines.clear();
    m_textLength = 0;
}
