/*
 * Pins down how INI files are read and written, byte for byte where the layout on disk matters.
 * Each test starts in a fresh folder where the file does not exist yet, puts known bytes there or
 * lets the first write create it, and then goes through TMyIniFile and looks at the values or the
 * raw file. Names are found without regard to case, and a write must leave alone whatever it was
 * not asked to change. Unreadable files, other encodings and values that do not fit on a line have
 * tests of their own.
 */
#include "TestUtil.h"
#include "core/settings/UMyIniFile.h"
#include "core/text/UStringList.h"
#include "platform/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// File permissions that hold for this process while it lives: the
// administrator's override of them is off (tests may run as root), and
// back on after.
class OwnFilePermissions {
public:
    OwnFilePermissions() { SetOverride(false); }
    ~OwnFilePermissions() { SetOverride(true); }

private:
    // Reads the capability sets, changes only the effective bits of two capabilities and writes
    // the sets back. The permitted bits stay as they are, which is what allows the destructor to
    // raise the effective ones again.
    static void SetOverride(bool on)
    {
        // The 0 means the calling thread, so the file access under test has to happen on the same
        // thread.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // Version 3 has 64 capability bits in two words of 32, hence two elements. The index is
        // cap / 32 and the bit cap % 32: capability 2 is bit 2 of element 0.
        __user_cap_data_struct data[2]{};
        if (syscall(SYS_capget, &header, data) != 0)
            return;
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
            const unsigned bit = 1u << (cap % 32);
            // The kernel refuses effective bits that are not permitted, so switching on takes only
            // the permitted ones. For an ordinary user without them, both directions change
            // nothing.
            data[cap / 32].effective =
                on ? data[cap / 32].effective | (data[cap / 32].permitted & bit) : data[cap / 32].effective & ~bit;
        }
        syscall(SYS_capset, &header, data);
    }
};

class IniFileTest : public ::testing::Test {
protected:
    // Must stay declared before file, whose initializer uses it: members are initialized in the
    // order of their declaration.
    TestDir dir;
    QString file = dir.File(QStringLiteral("session.uld"));
};

TEST_F(IniFileTest, WritesInPlaceKeepingEveryOtherSectionKeyAndComment)
{
    WriteBytes(file,
               "; made by hand\r\n[Load]\r\nSourceType=Table\r\nOther=keep me\r\n\r\n[SourceDB]\r\nServer=db1\r\n");
    TMyIniFile ini(file);
    // Section and key are found despite the other case, and the file keeps its own spelling; only
    // the value changes.
    ini.WriteString(QStringLiteral("LOAD"), QStringLiteral("sourcetype"), QStringLiteral("Query"));
    // A new key goes behind the last key of its section, before the blank line that separates the
    // next one.
    ini.WriteString(QStringLiteral("Load"), QStringLiteral("New"), QStringLiteral("1"));
    // A section that is not there yet is added at the end of the file.
    ini.WriteString(QStringLiteral("Target"), QStringLiteral("Table"), QStringLiteral("T1"));
    EXPECT_EQ(ReadFileBytes(file),
              QByteArray("; made by hand\r\n[Load]\r\nSourceType=Query\r\nOther=keep me\r\nNew=1\r\n\r\n"
                         "[SourceDB]\r\nServer=db1\r\n[Target]\r\nTable=T1\r\n"));
}

TEST_F(IniFileTest, ReadsLikeThePrivateProfileFunctions)
{
    WriteBytes(file, "[Load]\r\n  Key One = spaced value  \r\nQuoted=\"  inner  \"\r\nSingle='x'\r\nHalf=\"open\r\n"
                     "Num=0x1F\r\nBad=12a\r\nFlag=1\r\n[load]\r\nKey One=second section is ignored\r\n");
    TMyIniFile ini(file);
    // Blanks around key and value do not count. Of two sections whose names differ only in case,
    // the first one answers.
    EXPECT_EQ(ini.ReadString(QStringLiteral("LOAD"), QStringLiteral("key one"), QString()),
              QStringLiteral("spaced value"));
    // One pair of matching quotes is taken off, single or double, and the blanks inside it stay. A
    // quote without its partner, as in Half, is part of the value.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("Quoted"), QString()), QStringLiteral("  inner  "));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("Single"), QString()), QStringLiteral("x"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("Half"), QString()), QStringLiteral("\"open"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("Missing"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Nope"), QStringLiteral("Key One"), QStringLiteral("d")),
              QStringLiteral("d"));
    // Hexadecimal is accepted: 0x1F is 16 + 15 = 31. The text 12a is not read as 12 but gives the
    // default.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Load"), QStringLiteral("Num"), 0), 31);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Load"), QStringLiteral("Bad"), 50), 50);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Load"), QStringLiteral("Missing"), 50), 50);
    // Checked: a number as before, a text that is none named.
    EXPECT_EQ(ini.ReadCheckedInteger(QStringLiteral("Load"), QStringLiteral("Num"), 0), 31);
    EXPECT_EQ(ini.ReadCheckedInteger(QStringLiteral("Load"), QStringLiteral("Missing"), 50), 50);
    // The message names the section as the caller wrote it, not as the file's first section spells
    // it.
    EXPECT_EQ(ErrorOf([&] { ini.ReadCheckedInteger(QStringLiteral("load"), QStringLiteral("Bad"), 50); }),
              QStringLiteral("The key Bad of [load] in %1 is not a whole number: \"12a\".").arg(file));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Load"), QStringLiteral("Flag"), false));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("load")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Nope")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("Load"), QStringLiteral("FLAG")));

    TStringList values;
    ini.ReadSectionValues(QStringLiteral("Load"), values);
    // The seven keys of the first section only; the Key One of the second is not added.
    EXPECT_EQ(values.Count(), 7);
    EXPECT_EQ(values[0], QStringLiteral("Key One=spaced value"));
    TStringList sections;
    ini.ReadSections(sections);
    // The list of sections, unlike a lookup, shows both spellings.
    EXPECT_EQ(sections.Items(), (QStringList{"Load", "load"}));
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndNewFileIsPrivate)
{
    // Neither creating the object nor reading creates the file; the first write does.
    TMyIniFile ini(file);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("A"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(QFileInfo::exists(file));
    ini.WriteBool(QStringLiteral("Load"), QStringLiteral("A"), true);
    EXPECT_EQ(ReadFileBytes(file), QByteArray("[Load]\r\nA=1\r\n"));
    // In Qt's permission flags the mask 0x0077 covers group and others, so only the owner may have
    // access.
    EXPECT_EQ(QFileInfo(file).permissions() & 0x0077, 0);
}

TEST_F(IniFileTest, LongValuesReadBackWholeAtAnyLength)
{
    // Field maps of many tables pass the 307200 characters of the buffer
    // the private-profile read had: what is written comes back whole.
    TMyIniFile ini(file);
    // One value exactly as long as the old buffer and one a character longer, to catch an error at
    // the boundary.
    const QString exact(307200, u'x');
    ini.WriteString(QStringLiteral("Load"), QStringLiteral("Exact"), exact);
    ini.WriteString(QStringLiteral("Load"), QStringLiteral("Longer"), exact + u'y');
    // Compared whole, without printing 300000 characters when they differ.
    const QString readExact = ini.ReadString(QStringLiteral("Load"), QStringLiteral("Exact"), QString());
    EXPECT_TRUE(readExact == exact) << readExact.size();
    const QString readLonger = ini.ReadString(QStringLiteral("Load"), QStringLiteral("Longer"), QString());
    EXPECT_TRUE(readLonger == exact + u'y') << readLonger.size();

    // The same for a file written by hand, a quoted value and the section's
    // values.
    const QByteArray longer(400000, 'z');
    WriteBytes(file, "[Load]\r\nA=" + longer + "\r\nQ=\"" + longer + "\"\r\n");
    // The file was replaced while the object lived, so this read must see the new content and not
    // an earlier copy.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("A"), QString()).size(), 400000);
    const QString quoted = ini.ReadString(QStringLiteral("Load"), QStringLiteral("Q"), QString());
    EXPECT_TRUE(quoted == QString::fromLatin1(longer)) << quoted.size();
    // Read as written, the value keeps its two quotes: 400000 + 2 characters.
    EXPECT_EQ(ini.ReadStringAsWritten(QStringLiteral("Load"), QStringLiteral("Q"), QString()).size(), 400002);
    TStringList values;
    ini.ReadSectionValues(QStringLiteral("Load"), values);
    EXPECT_EQ(values.Values(QStringLiteral("A")).size(), 400000);

    // The plain INI file, which reads no session key, keeps at most 2047.
    TIniFile plain(file);
    EXPECT_EQ(plain.ReadString(QStringLiteral("Load"), QStringLiteral("A"), QString()).size(), 2047);
}

TEST_F(IniFileTest, EraseAndDeleteKeepTheRest)
{
    WriteBytes(file, "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n[C]\r\nw=4\r\n");
    TMyIniFile ini(file);
    // Both names are given in the other case than in the file. Erasing a section takes its header
    // and its keys up to the next header.
    ini.DeleteKey(QStringLiteral("a"), QStringLiteral("X"));
    ini.EraseSection(QStringLiteral("b"));
    EXPECT_EQ(ReadFileBytes(file), QByteArray("[A]\r\ny=2\r\n[C]\r\nw=4\r\n"));
}

TEST_F(IniFileTest, KeepsTheEncodingOfAnExistingFile)
{
    // A UTF-16 file with byte-order mark, as Windows writes Unicode INI files.
    WriteBytes(file, QByteArray("\xFF\xFE[\0L\0]\0\r\0\n\0k\0=\0\xE9\0\r\0\n\0", 22));
    // The length 22 is given above because the text contains zero bytes, which would otherwise end
    // it: 2 bytes for the mark and 2 for each of 10 characters.
    TMyIniFile ini(file);
    EXPECT_EQ(ini.ReadString(QStringLiteral("L"), QStringLiteral("k"), QString()), QStringLiteral("é"));
    ini.WriteString(QStringLiteral("L"), QStringLiteral("k2"), QStringLiteral("ü"));
    EXPECT_TRUE(ReadFileBytes(file).startsWith("\xFF\xFE[\0L\0]\0"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("L"), QStringLiteral("k2"), QString()), QStringLiteral("ü"));

    // A file in Windows-1252 without byte-order mark reads back too.
    const QString ansi = dir.File(QStringLiteral("ansi.ini"));
    WriteBytes(ansi, "[L]\r\nk=caf\xE9\r\n");
    // E9 followed by a line end is not valid UTF-8, so a reader that knew only UTF-8 would lose
    // the é.
    EXPECT_EQ(TMyIniFile(ansi).ReadString(QStringLiteral("L"), QStringLiteral("k"), QString()), QStringLiteral("café"));
}

TEST_F(IniFileTest, AWindows1252FileIsWrittenBackInWindows1252WhileItCanHoldTheText)
{
    // The byte 80 is the euro sign in Windows-1252 but a control character in Latin-1, so this
    // value tells the two apart.
    WriteBytes(file, "[L]\r\nk=caf\xE9 \x80\r\n");
    TMyIniFile ini(file);
    ini.WriteString(QStringLiteral("L"), QStringLiteral("k2"), QStringLiteral("Grüße"));
    // The literal is split before the e because \xDF would otherwise take it as a further
    // hexadecimal digit.
    EXPECT_EQ(ReadFileBytes(file), QByteArray("[L]\r\nk=caf\xE9 \x80\r\nk2=Gr\xFC\xDF"
                                              "e\r\n"));
    // A character the code page lacks: UTF-8 with a byte-order mark, every
    // value still the same text.
    ini.WriteString(QStringLiteral("L"), QStringLiteral("k3"), QStringLiteral("Ω"));
    // The whole file is converted, old lines included: the é from E9 to C3 A9, the euro sign from
    // 80 to E2 82 AC.
    EXPECT_EQ(ReadFileBytes(file), QByteArray("\xEF\xBB\xBF[L]\r\nk=caf\xC3\xA9 \xE2\x82\xAC\r\nk2=Gr\xC3\xBC\xC3\x9F"
                                              "e\r\nk3=\xCE\xA9\r\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("L"), QStringLiteral("k"), QString()), QStringLiteral("café €"));
}

TEST_F(IniFileTest, AFileThatCannotBeReadFailsTheWriteAndStaysUntouched)
{
    const QByteArray logon("[SourceDB]\r\nServer=db1\r\n");
    WriteBytes(file, logon);
    // Writable but not readable: a write that took the unreadable file for an empty one would wipe
    // out the logon.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
    {
        OwnFilePermissions permissions;
        TMyIniFile ini(file);
        // Reading does not report the failure but gives the default; only writing raises.
        EXPECT_EQ(ini.ReadString(QStringLiteral("SourceDB"), QStringLiteral("Server"), QStringLiteral("d")),
                  QStringLiteral("d"));
        const QString error =
            ErrorOf([&] { ini.WriteString(QStringLiteral("Load"), QStringLiteral("K"), QStringLiteral("1")); });
        EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot read file \"") + file + QStringLiteral("\". ")))
            << error.toStdString();
    }
    // Reading is allowed again so that the check below can look at the file.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(ReadFileBytes(file), logon);
}

TEST_F(IniFileTest, ValueWithLineBreakIsRefusedNotSplit)
{
    TMyIniFile ini(file);
    // A good value is stored first, so that the refused write has something it could damage.
    ini.WriteString(QStringLiteral("Load"), QStringLiteral("Sql"), QStringLiteral("select 1"));
    EXPECT_THROW(ini.WriteString(QStringLiteral("Load"), QStringLiteral("Sql"), QStringLiteral("select\n2")),
                 Exception);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("Sql"), QString()), QStringLiteral("select 1"));
}

} // namespace
