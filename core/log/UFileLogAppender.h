#pragma once

#include "core/log/ULogAppender.h"

// Appends each line to a file with WriteLogLine; an empty file name drops
// every line.
class TFileLogAppender : public TLogAppender {
public:
    explicit TFileLogAppender(QString fileName) : FileName(std::move(fileName)) {}

    const QString FileName;

    void Append(const QString& line) override;
};
