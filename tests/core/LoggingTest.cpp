/*
 * Follows log lines from a logger through its appenders to a file or to memory. A logger passes
 * each line to the attached appenders whose level it reaches, and the tests read the result back
 * from a recording appender, the file or the memory text. Lines in files and memory begin with the
 * current time, so those tests match a pattern or only the end of a line. The debug log hangs on
 * the global logger, which is shared, and its test therefore detaches it again with Finalize.
 */
#include "TestUtil.h"
#include "core/log/UDebugHelper.h"
#include "core/log/UFileLogAppender.h"
#include "core/log/ULog.h"
#include "core/log/ULogUtil.h"
#include "core/log/UMemoryLogAppender.h"
#include "platform/Exception.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Keeps every line it is given, without time stamps.
class RecordingAppender : public TLogAppender {
public:
    QStringList lines;
    void Append(const QString& line) override { lines << line; }
};

TEST(Logger, PassesLinesToAppendersWhoseLevelTheyReachInAttachOrder)
{
    TLogger logger;
    logger.LogError(QStringLiteral("nobody listens")); // no appenders: nothing happens

    RecordingAppender errors, all;
    errors.SetErrorLevel();
    QStringList order;
    // Both probes write their names into one shared list, which shows the order between appenders;
    // separate lists could not.
    struct Probe : TLogAppender {
        QStringList* order;
        QString name;
        void Append(const QString&) override { *order << name; }
    } first, second;
    first.order = second.order = &order;
    first.name = QStringLiteral("errors");
    second.name = QStringLiteral("all");
    first.SetErrorLevel();

    // The appenders are locals given by address, so the logger must not delete them.
    logger.AddAppender(&errors);
    logger.AddAppender(&all);
    logger.AddAppender(&first);
    logger.AddAppender(&second);

    logger.LogInfo(QStringLiteral("info"));
    logger.LogError(QStringLiteral("boom"));
    logger.Log(llWarn, QStringLiteral("w"));
    logger.Log(llFatal, QStringLiteral("f"));
    // An unknown level of 9 passes the error threshold as a high number, yet its line is labelled
    // [debug].
    logger.Log(9, QStringLiteral("odd"));

    EXPECT_EQ(errors.lines, (QStringList{"[error]\tboom", "[fatal]\tf", "[debug]\todd"}));
    EXPECT_EQ(all.lines, (QStringList{"[info]\tinfo", "[error]\tboom", "[warn]\tw", "[fatal]\tf", "[debug]\todd"}));
    // The info line reaches only the second probe, giving all; the error line then reaches both in
    // attach order, giving errors, all.
    EXPECT_EQ(order.mid(0, 3), (QStringList{"all", "errors", "all"}));
}

TEST(Logger, AppenderAttachedTwiceGetsEachLineTwiceAndRemoveTakesBoth)
{
    TLogger logger;
    RecordingAppender a;
    logger.AddAppender(&a);
    logger.AddAppender(&a);
    logger.LogDebug(QStringLiteral("x"));
    EXPECT_EQ(a.lines.size(), 2);
    // One call removes both entries, so the count stays at 2 after the next line.
    logger.RemoveAppender(&a);
    logger.LogDebug(QStringLiteral("y"));
    EXPECT_EQ(a.lines.size(), 2);
}

TEST(LogRegistry, NamesAreFoundWithoutRegardToCase)
{
    TLogger* cmdline = TLog::GetLogger(QStringLiteral("cmdline"));
    EXPECT_EQ(TLog::GetLogger(QStringLiteral("CMDLINE")), cmdline);
    EXPECT_EQ(TLog::GetLogger(QStringLiteral("global")), TLog::GetGlobalLogger());
    // A name must match in full; a beginning of it gets another logger.
    EXPECT_NE(TLog::GetLogger(QStringLiteral("cmdlin")), cmdline);
}

TEST(WriteLogLine, AppendsTimeStampedLinesWithCrLf)
{
    TestDir dir;
    const QString file = dir.File(QStringLiteral("run.log"));
    TFileLogAppender appender(file);
    TLogger logger;
    logger.AddAppender(&appender);
    logger.LogDebug(QStringLiteral("first ä"));
    logger.LogError(QStringLiteral("second"));

    const QString text = QString::fromUtf8(ReadFileBytes(file));
    // The anchors at both ends allow exactly these two lines and nothing else in the file. A
    // colon, not a point, stands before the milliseconds.
    static const QRegularExpression line(
        QStringLiteral(R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3}\] \[debug\]\tfirst ä\r\n)"
                       R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3}\] \[error\]\tsecond\r\n$)"));
    EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
}

TEST(WriteLogLine, EmptyFileNameWritesNothingAndMissingFolderRaises)
{
    // An empty file name means no log file, both for the function and for the appender. A folder
    // that does not exist is not created but raises.
    EXPECT_NO_THROW(WriteLogLine(QString(), QStringLiteral("x")));
    TFileLogAppender silent{QString()};
    EXPECT_NO_THROW(silent.Append(QStringLiteral("x")));

    TestDir dir;
    EXPECT_THROW(WriteLogLine(dir.File(QStringLiteral("no/such/folder.log")), QStringLiteral("x")), Exception);
}

TEST(WriteLogLine, ALineTheDiskHasNoRoomForRaisesNamingTheFileAndLeavesNoPartOfItself)
{
    TestDir dir;
    const QString file = dir.File(QStringLiteral("run.log"));
    WriteLogLine(file, QStringLiteral("fits"));
    const QByteArray before = ReadFileBytes(file);
    // Eight more bytes are fewer than the time stamp alone needs, so the line can be written in
    // part at most. That part has to be gone again afterwards.
    const FileSizeLimit full(QFileInfo(file).size() + 8);
    // Caught by hand because the message is checked too. EFBIG is the system's error for a write
    // beyond the file size limit.
    try {
        WriteLogLine(file, QStringLiteral("a line longer than the room that is left"));
        ADD_FAILURE() << "no failure";
    } catch (const Exception& e) {
        EXPECT_EQ(ExceptionMessage(e),
                  QStringLiteral("Cannot write file \"%1\". %2").arg(file, QString::fromLocal8Bit(strerror(EFBIG))));
    }
    EXPECT_EQ(ReadFileBytes(file), before);
}

TEST(LogTime, FormatsMillisecondsWithThreeDigits)
{
    // 42 milliseconds must come out as 042, or times would not sort as text.
    const QDateTime t(QDate(2024, 3, 1), QTime(9, 5, 7, 42));
    EXPECT_EQ(FormatLogTime(t), QStringLiteral("2024-03-01 09:05:07:042"));
}

TEST(MemoryAppender, WithoutLimitKeepsEveryLine)
{
    TMemoryLogAppender memory;
    for (int i = 0; i < 500; ++i)
        memory.Append(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(memory.Lines.size(), 500);
    EXPECT_TRUE(memory.Lines[0].endsWith(QStringLiteral("\tline 0")));
    // Every line in the text ends with CR LF, the last one too.
    EXPECT_TRUE(memory.GetText().endsWith(QStringLiteral("\tline 499\r\n")));
    memory.Clear();
    EXPECT_TRUE(memory.GetText().isEmpty());
}

TEST(MemoryAppender, CapKeepsTheLastCharactersBehindDots)
{
    TMemoryLogAppender memory;
    memory.MaxSize = 1024;
    // Even without their time stamps the 200 lines come to 3290 characters with line ends, well
    // over the limit of 1024.
    for (int i = 0; i < 200; ++i)
        memory.Append(QStringLiteral("line number %1").arg(i));
    const QString text = memory.GetText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("......")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\tline number 199\r\n")));
    // The six dots count towards the limit, which leaves 1018 characters for the newest text.
    EXPECT_EQ(text.size(), 1024);
}

TEST(DebugLog, KeepsEveryGlobalLineUntilFinalized)
{
    // Has to come before the line is logged: from here on the global logger's lines are kept in
    // memory.
    TDebugHelper::Initialize();
    TLog::GetGlobalLogger()->LogDebug(QStringLiteral("kept in memory"));
    EXPECT_TRUE(TDebugHelper::GetLogText().contains(QStringLiteral("[debug]\tkept in memory")));
    EXPECT_EQ(TDebugHelper::DebugLog()->MaxSize, 524288);
    // Emptied before Finalize, so that the last check shows that the line logged afterwards was
    // not kept. Asking for the text is still allowed then and gives an empty one.
    TDebugHelper::ClearLog();
    EXPECT_TRUE(TDebugHelper::GetLogText().isEmpty());
    TDebugHelper::Finalize();
    TLog::GetGlobalLogger()->LogDebug(QStringLiteral("after"));
    EXPECT_TRUE(TDebugHelper::GetLogText().isEmpty());
}

} // namespace
