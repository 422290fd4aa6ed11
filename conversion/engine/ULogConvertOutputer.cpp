/*
 * Prints an item's failures as they happen and its summary when it ends, reading names, texts and
 * counts from the status that raised the event. EndOfItemLines builds the summary from a status
 * alone, so it can be used without an outputer.
 */
#include "conversion/engine/ULogConvertOutputer.h"

#include "conversion/engine/UConvertStatus.h"
#include "core/text/UTimeUtil.h"

void TLogConvertOutputer::OnError(TConvertStatus& sender)
{
    PrintError(sender.ErrorMessage);
}

// The engine's one message: the error limit cut the item short.
void TLogConvertOutputer::OnMessage(TConvertStatus& sender)
{
    PrintError(sender.Message);
}

void TLogConvertOutputer::OnEnd(TConvertStatus& sender)
{
    for (const QString& line : EndOfItemLines(sender))
        Print(line);
}

QStringList TLogConvertOutputer::EndOfItemLines(const TConvertStatus& status)
{
    QString line = QString::number(status.ConvertedRows) + QStringLiteral(" records") +
                   QStringLiteral("    Elapsed: ") + FormatElapsedTime(status.GetElapsed());
    if (status.ErrorCount > 0)
        line += QStringLiteral(".  ") + QString::number(status.ErrorCount) + QStringLiteral(" rows can not convert.");
    QStringList lines;
    // Both names or neither: with one of them empty, the count line comes first.
    if (!status.SourceName.isEmpty() && !status.DestName.isEmpty())
        lines << status.SourceName << status.DestName;
    lines << line;
    if (status.UnmatchedRows > 0)
        lines << QString::number(status.UnmatchedRows) + QStringLiteral(" rows matched no target row.");
    return lines;
}
