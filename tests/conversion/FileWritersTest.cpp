/*
 * Checks the text writer by the bytes it leaves on disk. A writer is first given its file name,
 * encoding, fields and separators; BeforeWork then creates the file, each row goes through
 * BeginRecord, SetValue and Write, and AfterWork finishes. The tests read the file after AfterWork
 * and cover encodings, backup of an older file, date placeholders, quoting and the errors raised.
 */
#include "conversion/io/UTxtWriter.h"
#include "database/dictionary/UTableStruct.h"
#include "platform/Exception.h"

#include "TestUtil.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// One row "Aé", "1" through a header-less, comma-delimited writer.
QByteArray WriteOneRow(const QString& file, const QString& encoding)
{
    // SetWriteHeader is not called, and the result then has no header line. The file is read after
    // AfterWork, when the writer is done with it.
    TTxtWriter writer;
    writer.SetFileName(file);
    writer.SetEncoding(encoding);
    writer.SetFieldNames(TStringList{QStringLiteral("N"), QStringLiteral("V")});
    writer.SetDelimiter(QStringLiteral(","));
    writer.SetQuoteChar(u'"');
    writer.BeforeWork();
    writer.BeginRecord();
    writer.SetValue(0, QStringLiteral("A\u00e9"));
    writer.SetValue(1, QStringLiteral("1"));
    writer.Write();
    writer.AfterWork();
    return ReadFileBytes(file);
}

TEST(FlatFileWriterTest, EachEncodingWritesItsMarkAndItsCodeUnits)
{
    const QString text = QStringLiteral("\"A\u00e9\",\"1\"\r\n");
    const QByteArray utf8 = text.toUtf8();
    QByteArray le, be;
    // Splits each code unit into its two bytes: é is 00E9, so it adds E9 00 to the little-endian
    // text and 00 E9 to the big-endian one.
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        le.append(lo).append(hi);
        be.append(hi).append(lo);
    }
    struct Case {
        const char* encoding;
        QByteArray bytes;
    };
    // An empty encoding name gives the same little-endian units as "Unicode", but without the mark
    // in front.
    const Case cases[] = {
        {"ANSI", utf8}, // the ANSI code page is UTF-8 here
        {"UTF-8", utf8},
        {"UTF-8 + BOM", "\xEF\xBB\xBF" + utf8},
        {"Unicode", "\xFF\xFE" + le},
        {"Unicode Big Endian", "\xFE\xFF" + be},
        {"", le},
    };
    TestDir dir;
    for (const Case& c : cases) {
        // The encoding is part of the name, so each case writes a file of its own and none meets
        // an older one.
        const QString file = dir.File(QStringLiteral("out %1.csv").arg(QString::fromLatin1(c.encoding)));
        // Hex text makes a wrong mark or a swapped byte pair readable in a failure message.
        EXPECT_EQ(WriteOneRow(file, QString::fromLatin1(c.encoding)).toHex(' '), c.bytes.toHex(' ')) << c.encoding;
    }
}

TEST(FlatFileWriterTest, AnOlderFileIsKeptAsBakAndTheNewOneStartsEmpty)
{
    TestDir dir;
    const QString file = dir.File(QStringLiteral("sub/out.csv"));
    TTxtWriter writer;
    writer.SetFileName(file);
    writer.SetEncoding(QStringLiteral("ANSI"));
    writer.BeforeWork(); // makes the folder
    writer.AfterWork();
    // No stray line break: the file holds only what was written.
    EXPECT_EQ(ReadFileBytes(file), QByteArray());
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".bak")));

    // Now both an older file and an older backup exist. The run moves "second" into the backup, so
    // "first" is lost: one generation is kept. The same writer serves for both runs.
    WriteBytes(file, "second\r\n");
    WriteBytes(file + QStringLiteral(".bak"), "first\r\n");
    writer.BeforeWork();
    writer.AfterWork();
    EXPECT_EQ(ReadFileBytes(file), QByteArray());
    EXPECT_EQ(ReadFileBytes(file + QStringLiteral(".bak")), QByteArray("second\r\n"));
}

TEST(FlatFileWriterTest, DatePlaceholdersAreReplacedWhenTheNameIsSet)
{
    TestDir dir;
    TTxtWriter writer;
    writer.SetFileName(dir.File(QStringLiteral("run_#yyyy#.csv")));
    const QString expected = dir.File(QStringLiteral("run_%1.csv").arg(QDate::currentDate().year()));
    // The name as given stays in the template, while FileName holds the replaced one, which the
    // description and the created file use.
    EXPECT_EQ(writer.FileNameTemplate, dir.File(QStringLiteral("run_#yyyy#.csv")));
    EXPECT_EQ(writer.FileName, expected);
    EXPECT_EQ(writer.GetDesc(), QStringLiteral("To File: ") + expected);
    writer.BeforeWork();
    writer.AfterWork();
    EXPECT_TRUE(QFile::exists(expected));
}

TEST(FlatFileWriterTest, AFileThatCannotBeCreatedRaises)
{
    TestDir dir;
    // "plain" is a file, so no folder of that name can be made for out.csv and creating the file
    // must fail.
    WriteBytes(dir.File(QStringLiteral("plain")), "x");
    TTxtWriter writer;
    writer.SetFileName(dir.File(QStringLiteral("plain/out.csv")));
    EXPECT_THROW(writer.BeforeWork(), Exception);
    // After the failed start there is no open file, and writing must raise too instead of losing
    // the row silently.
    EXPECT_THROW(writer.Write(), Exception);
}

TEST(TxtWriterTest, HeaderQuotingAndTrailingDelimiter)
{
    TestDir dir;
    const QString file = dir.File(QStringLiteral("t.txt"));
    TTxtWriter writer;
    writer.SetFileName(file);
    writer.SetEncoding(QStringLiteral("UTF-8"));
    writer.SetFieldNames(TStringList{QStringLiteral("ID"), QStringLiteral("NOTE")});
    writer.SetDelimiter(QStringLiteral(";"));
    writer.SetQuoteChar(u'\'');
    writer.SetWriteHeader(true);
    writer.TrailingDelimiter = true;
    writer.BeforeWork();
    writer.BeginRecord();
    writer.SetValue(0, QStringLiteral("7"));
    // Only the double quote is doubled; line breaks are still replaced.
    writer.SetValue(1, QStringLiteral("it's \"x\"\r\nend\n"));
    writer.Write();
    writer.AfterWork();
    // The trailing delimiter ends the header as well as the row. With a single quote as the quote
    // character, the one in it's stays single. The inner line break becomes a space and the one at
    // the end of the value disappears.
    EXPECT_EQ(ReadFileBytes(file), QByteArray("'ID';'NOTE';\r\n'7';'it's \"x\" end';\r\n"));
}

TEST(TxtWriterTest, WithoutQuoteAllNumericFieldsArePlain)
{
    TestDir dir;
    const QString file = dir.File(QStringLiteral("t.csv"));
    TTableStruct source;
    source.TableName = QStringLiteral("ORDERS");
    source.SetFieldNames(TStringList{QStringLiteral("ID"), QStringLiteral("PRICE"), QStringLiteral("NAME")});
    source.FieldTypes.insert(QStringLiteral("ID"), ftInteger);
    source.FieldTypes.insert(QStringLiteral("PRICE"), ftBCD);
    source.FieldTypes.insert(QStringLiteral("NAME"), ftString);
    source.FieldTypes.insert(QString(), ftString);

    TTxtWriter writer;
    // Takes the table name, the field names and their types from the source, so no SetFieldNames
    // call is needed below.
    writer.InitBySourceTableStruct(source);
    EXPECT_EQ(writer.TableName, QStringLiteral("ORDERS"));
    EXPECT_EQ(writer.FieldTypes.size(), 3); // the pair without a name is skipped
    // Quoting now depends on the field type: the integer and BCD values are written bare, and the
    // string is still quoted.
    writer.QuoteAll = false;
    writer.SetFileName(file);
    writer.SetEncoding(QStringLiteral("UTF-8"));
    writer.SetDelimiter(QStringLiteral(","));
    writer.SetQuoteChar(u'"');
    writer.BeforeWork();
    writer.BeginRecord();
    writer.SetValue(0, QStringLiteral("1"));
    writer.SetValue(1, QStringLiteral("2.50"));
    writer.SetValue(2, QStringLiteral("Ann"));
    writer.Write();

    // The new field has a name but no type, and without QuoteAll the type is needed to decide on
    // quoting. The record begun here is never written, so the file ends with the first row.
    writer.FieldNames.Add(QStringLiteral("EXTRA"));
    writer.BeginRecord();
    EXPECT_THROW(writer.SetValue(3, QStringLiteral("x")), Exception); // no field type for it
    writer.AfterWork();
    EXPECT_EQ(ReadFileBytes(file), QByteArray("1,2.50,\"Ann\"\r\n"));
}

} // namespace
