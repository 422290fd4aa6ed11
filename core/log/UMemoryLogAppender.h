#pragma once

#include "core/log/ULogAppender.h"

#include <QStringList>

// Keeps lines in memory: time stamp, TAB, line. With a MaxSize other than
// 0 the text is cut to "......" and its last MaxSize - 6 characters whenever
// it grows longer, so memory stays bounded however long the process runs.
class TMemoryLogAppender : public TLogAppender {
public:
    QStringList Lines;
    qint32 MaxSize = 0;

    void Append(const QString& line) override;
    // Every entry followed by CR LF.
    QString GetText() const;
    void Clear();

private:
    // Length of GetText(), kept so that appending below the cap is cheap.
    qsizetype m_textLength = 0;
};
