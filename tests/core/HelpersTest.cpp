/*
 * Pins down the small helpers for text, lists, numbers, times, files, versions and system queries,
 * each test calling them directly with fixed input. Many of the expected values are edge rules
 * that callers may lean on: what an empty or missing input gives, which letter case counts, how
 * rounding goes. Files are written in a TestDir or in the application data folder. Failures come
 * back in three ways, as an empty or placeholder text, as an error text, or as an Exception whose
 * wording is checked.
 */
#include "TestUtil.h"
#include "core/system/USystemUtil.h"
#include "core/system/UVersionUtil.h"
#include "core/text/StrUtilsEx.h"
#include "core/text/UFileUtil.h"
#include "core/text/UMathUtil.h"
#include "core/text/UStringList.h"
#include "core/text/UStringUtil.h"
#include "core/text/UTimeUtil.h"
#include "core/ui/UFileNameEdit.h"
#include "core/ui/UUIUtil.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

TEST(TextHelpers, SplitTextTrimsOnceAndKeepsEmptyPieces)
{
    TStringList list;
    // The blanks are taken off the whole text before it is split, not off each piece, so " b"
    // keeps its blank. The list is replaced on each call, and an empty text still gives one empty
    // piece.
    SplitText(QStringLiteral("  a, b,,c  "), u',', list);
    EXPECT_EQ(list.Items(), (QStringList{"a", " b", "", "c"}));
    SplitText(QString(), u',', list);
    EXPECT_EQ(list.Items(), QStringList{QString()});
}

TEST(TextHelpers, DequoteText)
{
    struct Case {
        const char* text;
        char quote;
        const char* expected;
    };
    // A quote missing at either end is tolerated, a doubled one inside becomes one, and text after
    // the closing quote is dropped. Six quotes give an empty text, not the two that halving the
    // inner four would give.
    const Case cases[] = {
        {"'it''s'", '\'', "it's"},
        {"'open", '\'', "open"},
        {"close\"", '"', "close"},
        {"plain", '"', "plain"},
        {"\"a\" trailing", '"', "a"},
        {"\"\"\"\"\"\"", '"', ""},
        {"", '"', ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DequoteText(QString::fromUtf8(c.text), QChar(c.quote)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(TextHelpers, MarkersAreCaseSensitiveAndMissingMarkersGiveEmptyTexts)
{
    // The first marker splits, so later ones stay in the value. A marker that is not found gives
    // an empty text, not the whole input.
    EXPECT_EQ(TextAfter(QStringLiteral("key=value=x"), QStringLiteral("=")), QStringLiteral("value=x"));
    EXPECT_EQ(TextBefore(QStringLiteral("key=value"), QStringLiteral("=")), QStringLiteral("key"));
    EXPECT_EQ(TextAfter(QStringLiteral("abc"), QStringLiteral("B")), QString());
    EXPECT_EQ(TextBetween(QStringLiteral("a[b]c"), QStringLiteral("["), QStringLiteral("]")), QStringLiteral("b"));
    EXPECT_EQ(TextBetween(QStringLiteral("a b]c"), QStringLiteral("["), QStringLiteral("]")), QString());
    EXPECT_EQ(DropLastChars(QStringLiteral("abc,"), 1), QStringLiteral("abc"));
    EXPECT_EQ(DropTrailingChar(QStringLiteral("a,b,"), u','), QStringLiteral("a,b"));
    EXPECT_EQ(DropTrailingChar(QStringLiteral("a,b"), u','), QStringLiteral("a,b"));
    // The length is given because the first byte is zero and would otherwise end the literal at
    // once.
    EXPECT_EQ(BytesToHex(QByteArray("\x00\xAB\x7F", 3)), QStringLiteral("00AB7F"));
}

TEST(TextHelpers, TextToBoolAcceptsBothFlagForms)
{
    for (const char* t : {"-1", "1", "True", "true", " TRUE "})
        EXPECT_TRUE(TextToBool(QString::fromLatin1(t))) << t;
    for (const char* t : {"0", "False", "", "yes", "x"})
        EXPECT_FALSE(TextToBool(QString::fromLatin1(t))) << t;
}

TEST(StringList, NameValueAccessFollowsDelphiRules)
{
    TStringList list;
    list.SetValue(QStringLiteral("Port"), QStringLiteral("50000"));
    // Names match without regard to case. The entry is changed in place and keeps its first
    // spelling, so "Port" stays and the count does not grow.
    list.SetValue(QStringLiteral("port"), QStringLiteral("50001"));
    list.Add(QStringLiteral("Host=db=1"));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], QStringLiteral("Port=50001"));
    EXPECT_EQ(list.Values(QStringLiteral("HOST")), QStringLiteral("db=1"));
    // Setting an empty value removes the line.
    list.SetValue(QStringLiteral("PORT"), QString());
    EXPECT_EQ(list.Items(), QStringList{"Host=db=1"});

    // Reading takes CR LF, LF and CR alike as line ends; Text writes CR LF after each line, the
    // last one too.
    list.SetText(QStringLiteral("a\r\nb\nc\rd\r\n"));
    EXPECT_EQ(list.Items(), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(list.Text(), QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
}

TEST(StringList, CommaTextRoundTripsQuotedItems)
{
    TStringList list{QStringLiteral("plain"), QStringLiteral("with blank"), QStringLiteral("a,b"),
                     QStringLiteral("say \"hi\""), QString()};
    // Items with a blank, a comma or a quote are quoted, with inner quotes doubled. The empty last
    // item shows only as the comma at the end, which must read back as an item.
    const QString text = list.CommaText();
    EXPECT_EQ(text, QStringLiteral("plain,\"with blank\",\"a,b\",\"say \"\"hi\"\"\","));
    TStringList back;
    back.SetCommaText(text);
    EXPECT_EQ(back.Items(), list.Items());
}

TEST(FastStringReplace, FlagsChooseAllAndCase)
{
    // Flag 1 replaces all matches and 2 ignores case, so 3 does both; without the 2 the upper-case
    // X stays.
    EXPECT_EQ(FastStringReplace(QStringLiteral("aXbxc"), QStringLiteral("x"), QStringLiteral("yy"), 3),
              QStringLiteral("ayybyyc"));
    EXPECT_EQ(FastStringReplace(QStringLiteral("aXbxc"), QStringLiteral("x"), QStringLiteral("yy"), 1),
              QStringLiteral("aXbyyc"));
    EXPECT_EQ(FastStringReplace(QStringLiteral("aXbxc"), QStringLiteral("x"), QStringLiteral("yy"), 0),
              QStringLiteral("aXbyyc"));
    EXPECT_EQ(FastStringReplace(QStringLiteral(":a :a"), QStringLiteral(":a"), QStringLiteral("?"), 1),
              QStringLiteral("? ?"));
    // The search goes on behind a match, so the middle letter is not used twice.
    EXPECT_EQ(FastStringReplace(QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b"), 1),
              QStringLiteral("ba"));
    EXPECT_EQ(FastStringReplace(QStringLiteral("abc"), QStringLiteral("b"), QStringLiteral("X"), 1),
              QStringLiteral("aXc"));
    EXPECT_EQ(FastStringReplace(QStringLiteral("abc"), QString(), QStringLiteral("X"), 1), QStringLiteral("abc"));
    EXPECT_EQ(FastStringReplace(QString(), QStringLiteral("a"), QStringLiteral("X"), 1), QString());
}

TEST(MathHelpers, HexNumberTextNeedsAnUpperCaseLetter)
{
    // Digits alone do not count as hexadecimal, and a lower-case letter does not help.
    EXPECT_TRUE(IsHexNumberText(QStringLiteral("1A")));
    EXPECT_FALSE(IsHexNumberText(QStringLiteral("19")));
    EXPECT_FALSE(IsHexNumberText(QStringLiteral("1a")));
    EXPECT_FALSE(IsHexNumberText(QString()));
}

TEST(TimeHelpers, ElapsedTimeRoundsSecondsHalfToEven)
{
    EXPECT_EQ(FormatElapsedTime(3723000), QStringLiteral("01:02:03"));
    // 0.5 s lies between 0 and 1 and goes to the even 0, while 1.5 s goes to the even 2.
    EXPECT_EQ(FormatElapsedTime(500), QStringLiteral("00:00:00"));
    EXPECT_EQ(FormatElapsedTime(1500), QStringLiteral("00:00:02"));
    // The minutes are taken off first: 119.6 s is one minute and 59.6 s, which rounds to 60
    // without a carry. Hours likewise run on past 24.
    EXPECT_EQ(FormatElapsedTime(119600), QStringLiteral("00:01:60"));
    EXPECT_EQ(FormatElapsedTime(100 * 3600000.0), QStringLiteral("100:00:00"));
    // One of four steps took 10, so the three left take 30. With no step done there is nothing to
    // divide by, and the answer is 0.
    EXPECT_DOUBLE_EQ(EstimateRemainingTime(10, 1, 4), 30);
    EXPECT_DOUBLE_EQ(EstimateRemainingTime(10, 0, 4), 0);
}

TEST(TimeHelpers, DatePlaceholdersInAnyCase)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(7, 8, 9));
    // Month and minute differ by their letters, not their case: mm gives 03 and Mi gives 08.
    EXPECT_EQ(ExpandDatePlaceholders(QStringLiteral("log_#YYYY##mm##dd#_#HH##Mi##ss#.txt"), now),
              QStringLiteral("log_20240305_070809.txt"));
    EXPECT_EQ(ExpandDatePlaceholders(QStringLiteral("plain.txt"), now), QStringLiteral("plain.txt"));
}

TEST(TimeHelpers, SqlTimeStampsKeepLeadingZerosOfFractions)
{
    TSQLTimeStamp ts;
    ts.Year = 2024;
    ts.Month = 1;
    ts.Day = 2;
    ts.Hour = 12;
    ts.Minute = 0;
    ts.Second = 0;
    // The fractions are milliseconds, so 50 must be written as .050; .50 would mean 500.
    ts.Fractions = 50;
    EXPECT_EQ(FormatSqlTimeStamp(ts), QStringLiteral("2024-01-02 12:00:00.050"));
    TSQLTimeStampOffset off;
    // Assigning through the base reference copies the date and time fields; the offset is set on
    // its own, with its sign on the hour only.
    static_cast<TSQLTimeStamp&>(off) = ts;
    off.TimeZoneHour = -3;
    off.TimeZoneMinute = 30;
    EXPECT_EQ(FormatSqlTimeStampOffset(off), QStringLiteral("2024-01-02 12:00:00.050 -03:30"));
    const QDateTime t(QDate(2024, 3, 5), QTime(17, 8, 9));
    EXPECT_EQ(FormatDateText(t), QStringLiteral("2024-03-05"));
    EXPECT_EQ(FormatDateTimeText(t).size(), 19);
}

TEST(FileHelpers, WriteReadAndCanWrite)
{
    TestDir dir;
    const QString file = dir.File(QStringLiteral("a.txt"));
    WriteTextFile(QStringLiteral("héllo"), file);
    // The text is stored as UTF-8 without a byte order mark, and a line end is added that reading
    // does not remove.
    EXPECT_EQ(ReadFileBytes(file), QByteArray("h\xC3\xA9llo\r\n"));
    EXPECT_EQ(ReadTextFile(file), QStringLiteral("héllo\r\n"));

    // The test leaves no file behind and an existing one as it was.
    const QString fresh = dir.File(QStringLiteral("fresh.log"));
    // An empty result means the file can be written; otherwise the result is an error text, as for
    // a missing folder or a path that is itself a folder.
    EXPECT_EQ(CanWriteFile(fresh), QString());
    EXPECT_FALSE(QFileInfo::exists(fresh));
    const QDateTime written = QFileInfo(file).lastModified();
    EXPECT_EQ(CanWriteFile(file), QString());
    EXPECT_EQ(ReadFileBytes(file), QByteArray("h\xC3\xA9llo\r\n"));
    EXPECT_EQ(QFileInfo(file).lastModified(), written);
    EXPECT_FALSE(CanWriteFile(dir.File(QStringLiteral("missing/x.log"))).isEmpty());
    EXPECT_FALSE(CanWriteFile(dir.Path()).isEmpty());
}

TEST(FileHelpers, TextWithoutByteOrderMarkFallsBackToWindows1252)
{
    // E9 before a blank is not valid UTF-8, so the whole text is read as Windows-1252, where 80 is
    // the euro sign. The next input is valid UTF-8 and is read as such.
    EXPECT_EQ(DecodeTextBytes(QByteArray("caf\xE9 \x80")), QStringLiteral("café €"));
    EXPECT_EQ(DecodeTextBytes(QByteArray("caf\xC3\xA9")), QStringLiteral("café"));
    // The literal is split so that the letter a is not read as another hex digit of \xFE, and the
    // length of 4 keeps the zero byte.
    EXPECT_EQ(DecodeTextBytes(QByteArray("\xFF\xFE"
                                         "a\0",
                                         4)),
              QStringLiteral("a"));
}

TEST(FileHelpers, NamesAndFolders)
{
    EXPECT_EQ(FileNameWithoutExt(QStringLiteral("C:\\data\\report.csv")), QStringLiteral("report"));
    EXPECT_EQ(FileNameWithoutExt(QStringLiteral("/data/report.csv")), QStringLiteral("report"));
    EXPECT_EQ(FileNameWithoutExt(QStringLiteral("/data/noext")), QStringLiteral("noext"));

    TestDir dir;
    ForceDirectoryPath(dir.File(QStringLiteral("a/b/c")));
    EXPECT_TRUE(QFileInfo(dir.File(QStringLiteral("a/b/c"))).isDir());

    // Both ".." and the slash turn into an underscore, so the result stays a single name and
    // cannot lead to another folder.
    EXPECT_EQ(CleanPathPart(QStringLiteral("../etc/passwd")), QStringLiteral("__etc_passwd"));
    EXPECT_EQ(CleanPathPart(QStringLiteral("orders")), QStringLiteral("orders"));
    EXPECT_EQ(CleanPathPart(QStringLiteral("..")), QStringLiteral("_"));
}

TEST(FileHelpers, StoredFiltersBecomeQtFilters)
{
    // Stored filters are pairs of label and pattern. A label that already shows its pattern stays
    // as it is; otherwise the pattern is added in brackets, with blanks for semicolons.
    EXPECT_EQ(QtFileFilter(QStringLiteral("Import From Table Session(*.uld)|*.uld")),
              QStringLiteral("Import From Table Session(*.uld)"));
    EXPECT_EQ(QtFileFilter(QStringLiteral("Sessions|*.uld;*.ulq|All files|*.*")),
              QStringLiteral("Sessions (*.uld *.ulq);;All files (*.*)"));
    EXPECT_EQ(QtFileFilter(QString()), QString());
}

TEST(FileHelpers, ChangeFileExtTouchesOnlyTheFileName)
{
    // Only a dot behind the last separator starts an extension, so a.uld as a folder stays, and of
    // x.tar.uld only the last part changes.
    const std::pair<const char*, const char*> cases[] = {
        {"/jobs/daily.uld", "/jobs/daily.log"}, {"/jobs/a.uld/b.uld", "/jobs/a.uld/b.log"},
        {"/jobs/a.uld/b", "/jobs/a.uld/b.log"}, {"/jobs/x.tar.uld", "/jobs/x.tar.log"},
        {"C:\\a.uld\\b", "C:\\a.uld\\b.log"},   {"daily", "daily.log"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(ChangeFileExt(QString::fromUtf8(path), QStringLiteral(".log")), QString::fromUtf8(expected)) << path;
}

TEST(SystemHelpers, AppDataFolderIsCreatedOnceAndEndsInSeparator)
{
    const QString dir = GetAppDataDir(QStringLiteral("Lantrovex"));
    EXPECT_TRUE(dir.endsWith(u'/'));
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_EQ(GetAppDataDir(QStringLiteral("Lantrovex")), dir);
    EXPECT_EQ(GetExceptionLogPath(QStringLiteral("lantrovex")),
              GetAppDataRoot() + QStringLiteral("/lantrovex/exception.log"));

    // A folder that cannot be created: its parent is a file.
    WriteTextFile(QString(), GetAppDataRoot() + QStringLiteral("/blocker"));
    try {
        GetAppDataDir(QStringLiteral("blocker/inner"));
        // FAIL returns from the test instead of throwing an Exception, so the handler below sees
        // only the helper's own error.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot create \"%1/blocker/inner\"").arg(GetAppDataRoot()));
    }
}

TEST(SystemHelpers, SystemTexts)
{
    EXPECT_EQ(GetBuildArchText(), sizeof(void*) == 8 ? QStringLiteral("x64") : QStringLiteral("x86"));
    EXPECT_TRUE(GetOSVersionText().contains(QStringLiteral("(Version ")));
    EXPECT_FALSE(GetSystemLanguageName().isEmpty());
    EXPECT_EQ(GetAccessPath(), QString());
    // A file that cannot be read counts as x86.
    EXPECT_EQ(GetFileArchText(QStringLiteral("/no/such/file")), QStringLiteral("x86"));
    EXPECT_EQ(GetFileArchText(ApplicationFilePath()), GetBuildArchText());
}

TEST(SystemHelpers, PortListeningAndCommandCapture)
{
    QTcpServer server;
    // Port 0 lets the system choose a free port, so the test does not clash with other programs.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    EXPECT_TRUE(IsPortListening(server.serverPort()));
    // Kept before the close, after which serverPort gives 0.
    const quint16 port = server.serverPort();
    server.close();
    EXPECT_FALSE(IsPortListening(port));

    // The argument reaches the program without a shell, so the semicolon and the bar are printed,
    // not acted on. A program that cannot start gives an empty text.
    EXPECT_EQ(RunCommandCapture(QStringLiteral("echo"), {QStringLiteral("a;b|c")}, QString()),
              QStringLiteral("a;b|c\n"));
    EXPECT_EQ(RunCommandCapture(QStringLiteral("/no/such/program"), {}, QString()), QString());
}

TEST(VersionHelpers, SplitAndMajorMinor)
{
    const TVersionParts v = SplitVersionText(QStringLiteral("1.7.1.180905"));
    EXPECT_EQ(v.Major, QStringLiteral("1"));
    EXPECT_EQ(v.Minor, QStringLiteral("7"));
    EXPECT_EQ(v.Release, QStringLiteral("1"));
    EXPECT_EQ(v.Build, QStringLiteral("180905"));
    // A file without version data gives placeholders instead of an error.
    EXPECT_EQ(GetFileVersionText(QStringLiteral("/bin/sh")), QStringLiteral("x.x.x.x"));
    EXPECT_EQ(GetMajorMinorVersion(QStringLiteral("/bin/sh")), QStringLiteral("x.x"));
    EXPECT_EQ(GetFileVersionText(ApplicationFilePath()), QStringLiteral(LVX_VERSION_TEXT));
    EXPECT_EQ(SplitVersionText(QStringLiteral("12.30.1.5")).Minor, QStringLiteral("30"));
}

TEST(ComponentLookup, FindsChildrenByNameOrRaises)
{
    QObject owner;
    owner.setObjectName(QStringLiteral("frmSource"));
    // The child sits below an unnamed object, so the lookup has to search deeper than the owner's
    // direct children.
    auto* inner = new QObject(new QObject(&owner));
    inner->setObjectName(QStringLiteral("edtTable"));
    EXPECT_EQ(FindComponentOrRaise(&owner, QStringLiteral("edtTable")), inner);
    EXPECT_EQ(FindComponentByName(&owner, QStringLiteral("nothing")), nullptr);
    try {
        FindComponentOrRaise(&owner, QStringLiteral("btnGo"));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Can not find 'btnGo' in 'frmSource'"));
    }
}

} // namespace
