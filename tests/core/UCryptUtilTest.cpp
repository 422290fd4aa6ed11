/*
 * Pins the hash, the cipher and the password functions to fixed results, so that a change which
 * would make saved passwords unreadable shows up here. The MD5 and DES tests call the lower
 * functions directly, while the password tests go through EncryptPassword and DecryptPassword,
 * whose results depend on the phrase from GetPassPhrase. That phrase is a registry value with a
 * built-in default. The known answers therefore need the value unset, and the test that changes it
 * has to remove it again.
 */
#include "core/crypt/UCryptUtil.h"
#include "TestUtil.h"
#include "core/crypt/DESUnit.h"
#include "core/crypt/MD5Unit.h"
#include "core/settings/URegistryUtil.h"
#include "platform/Exception.h"
#include "platform/settings/Registry.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Deletes the phrase setting when the scope ends, also when the test leaves early, so later tests
// get the default phrase again. A value that was set before is not restored.
class PassPhraseGuard {
public:
    ~PassPhraseGuard() { Registry::DeleteValue(ProductRegistryKey(), QString::fromUtf16(PassPhraseValueName)); }
};

TEST(MD5Unit, HashesTheFirstBytesOfTheUtf16Form)
{
    // "abc" hashes the three bytes 61 00 62, not "abc" itself.
    EXPECT_EQ(GetMD5HexText(QStringLiteral("abc")), QStringLiteral("70350F6027BCE3713F6B76473084309B"));
    // No characters means no bytes, which gives the well-known MD5 of the empty message.
    EXPECT_EQ(GetMD5HexText(QString()), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    // By the same rule five characters hash five of their ten bytes: 37 00 35 00 39.
    EXPECT_EQ(GetMD5HexText(QStringLiteral("75916")), QStringLiteral("3F62D12E8F9C97FF873309E3074F77F9"));
}

TEST(DESUnit, ReproducesTheStandardTestVectors)
{
    // FIPS test vector: key 133457799BBCDFF1, block 0123456789ABCDEF.
    const QString key = QString::fromLatin1(QByteArray::fromHex("133457799BBCDFF1"));
    // Latin-1 turns each byte into the character with the same code, so bytes such as CD and EF
    // pass through unchanged; decoding them as UTF-8 would not keep them.
    const QString block = QString::fromLatin1(QByteArray::fromHex("0123456789ABCDEF"));
    EXPECT_EQ(DesEncryptToHex(block, key), QStringLiteral("85e813540f0ab405"));
    // Encryption writes lower-case digits, but decryption must take upper-case ones as well.
    EXPECT_EQ(DesDecryptFromHex(QStringLiteral("85E813540F0AB405"), key), block);
    // A weak key still encrypts (parity bits ignored, 0x00 read as 0x01).
    EXPECT_EQ(DesEncryptToHex(block, QString(8, QChar(u'\0'))), DesEncryptToHex(block, QString(8, QChar(1))));
    EXPECT_EQ(DesEncryptToHex(block, QString(8, QChar(1))), QStringLiteral("617b3a0ce8f07100"));
}

TEST(DESUnit, KeyTextIsPaddedAndCut)
{
    const QString text = QStringLiteral("password");
    // A short key is filled up to eight characters with NUL, so "ab" equals "ab" plus six NULs.
    EXPECT_EQ(DesEncryptText(text, QStringLiteral("ab")),
              DesEncryptText(text, QStringLiteral("ab") + QString(6, QChar(u'\0'))));
    // Characters after the eighth have no effect on the key.
    EXPECT_EQ(DesEncryptText(text, QStringLiteral("12345678")), DesEncryptText(text, QStringLiteral("12345678ZZZZ")));
    // Only the low 8 bits of a key character count.
    EXPECT_EQ(DesEncryptText(text, QStringLiteral("\u0141")), DesEncryptText(text, QStringLiteral("A")));
}

TEST(DESUnit, DecryptIgnoresAnOddDigitAndAShortRest)
{
    const QString key = QStringLiteral("KEY");
    // Eight characters fill one block, which is 16 digits. Adding "f" leaves half a byte over and
    // adding "0011" leaves two bytes over; neither makes a further block, so both are dropped
    // without an error.
    const QString hex = DesEncryptToHex(QStringLiteral("abcdefgh"), key);
    EXPECT_EQ(DesDecryptFromHex(hex + QStringLiteral("f"), key), QStringLiteral("abcdefgh"));
    EXPECT_EQ(DesDecryptFromHex(hex + QStringLiteral("0011"), key), QStringLiteral("abcdefgh"));
}

TEST(DESUnit, ErrorTexts)
{
    // Text that ends in NUL is refused, because it could not be told from the fill of the last
    // block when it is read back.
    EXPECT_EQ(ErrorOf([] { DesEncryptText(QStringLiteral("abc") + QChar(u'\0'), QStringLiteral("k")); }),
              QStringLiteral("Error: the last char is NULL char."));
    // Both texts are 16 characters long, a full block, so it is the "g" and then the blank that
    // are refused, not the length.
    EXPECT_EQ(ErrorOf([] { DesDecryptFromHex(QStringLiteral("0123456789abcdeg"), QStringLiteral("k")); }),
              QStringLiteral("Error: not a Hex String"));
    EXPECT_EQ(ErrorOf([] { DesDecryptFromHex(QStringLiteral("01 3456789abcdef"), QStringLiteral("k")); }),
              QStringLiteral("Error: not a Hex String"));
}

TEST(UCryptUtil, KnownAnswersUnderTheDefaultPassPhrase)
{
    // Checked first, because the answers below hold for this phrase alone; a leftover setting then
    // shows here as the cause.
    EXPECT_EQ(GetPassPhrase(), QStringLiteral("75916"));
    EXPECT_EQ(EncryptPassword(QStringLiteral("secret")), QStringLiteral("bcb590b21b2a612c"));
    EXPECT_EQ(EncryptPassword(QStringLiteral("db2admin")), QStringLiteral("c18a525636a07552"));
    // Nine characters need a second block, hence 32 digits.
    EXPECT_EQ(EncryptPassword(QStringLiteral("Passw0rd!")), QStringLiteral("e05e1061a6432bb2ab645fb8a0ac4a11"));
    // Seven characters fit one block because each is stored as one byte. In UTF-8 the two accented
    // letters would take two bytes each, nine in all, and the result would be 32 digits long.
    EXPECT_EQ(EncryptPassword(QStringLiteral("caf\u00e9 \u00ff ")), QStringLiteral("64a9a8539a3dd3d4"));
    // Saved elsewhere, possibly with upper-case digits: reads back.
    EXPECT_EQ(DecryptPassword(QStringLiteral("E096F32211A759A429F0E6326873B6FF")), QStringLiteral("Passw0rd!"));
}

TEST(UCryptUtil, RoundTripsEveryLengthClass)
{
    // Empty, short, one block exactly, one over, several blocks; blanks at
    // the end are kept, characters up to U+00FF are kept.
    struct Case {
        QString password;
        // Every started block of eight characters gives 16 digits: 8 characters give 16, 9 give
        // 32.
        int hexLength;
    };
    QString allBytes;
    // Codes 1 to 255 make 255 characters, which start 32 blocks and so give 512 digits.
    for (int c = 1; c <= 0xFF; ++c)
        allBytes += QChar(c);
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("a"), 16},
        {QStringLiteral("1234567"), 16},
        {QStringLiteral("12345678"), 16},
        {QStringLiteral("123456789"), 32},
        {QStringLiteral("pass  "), 16},
        {QStringLiteral("        "), 16},
        {QStringLiteral("a\u0000b"), 16},
        {allBytes, 512},
    };
    for (const Case& c : cases) {
        const QString scrambled = EncryptPassword(c.password);
        EXPECT_EQ(scrambled.size(), c.hexLength) << c.password.toStdString();
        EXPECT_EQ(scrambled, scrambled.toLower());
        EXPECT_EQ(DecryptPassword(scrambled), c.password) << c.password.toStdString();
    }
}

TEST(UCryptUtil, RefusesWhatItCannotKeep)
{
    EXPECT_EQ(ErrorOf([] { EncryptPassword(QStringLiteral("abc") + QChar(u'\0')); }),
              QStringLiteral("Error: the last char is NULL char."));
    // The first and last letters, U+0142 and U+017A, cause the refusal; U+00F3 between them is
    // within the range.
    EXPECT_EQ(ErrorOf([] { EncryptPassword(QStringLiteral("\u0142\u00f3d\u017a")); }),
              QStringLiteral("Error: the password holds a character above U+00FF, which cannot be saved."));
    EXPECT_EQ(ErrorOf([] { DecryptPassword(QStringLiteral("xyz0000000000000")); }),
              QStringLiteral("Error: not a Hex String"));
    // A cut or lengthened saved text is an error, never a different password.
    const QString scrambled = EncryptPassword(QStringLiteral("123456789"));
    // The right text has 32 digits; these have 31, 18 and 33, none a multiple of 16.
    // DesDecryptFromHex would drop such a rest silently, so DecryptPassword has to report the
    // length itself.
    for (const QString& wrong :
         {scrambled.left(31), scrambled.left(16) + QStringLiteral("00"), scrambled + QStringLiteral("0")})
        EXPECT_EQ(ErrorOf([&] { DecryptPassword(wrong); }),
                  QStringLiteral("Error: the saved password has a wrong length."));
}

TEST(UCryptUtil, PassPhraseIsASetting)
{
    // Declared before the setting is written, so the value is removed however the test ends.
    PassPhraseGuard guard;
    // Taken under the default phrase as the reference for both later comparisons.
    const QString underDefault = EncryptPassword(QStringLiteral("secret"));
    WriteRegistryString(ProductRegistryKey(), QString::fromUtf16(PassPhraseValueName), QStringLiteral("other phrase"));
    EXPECT_EQ(GetPassPhrase(), QStringLiteral("other phrase"));
    const QString underOther = EncryptPassword(QStringLiteral("secret"));
    EXPECT_NE(underOther, underDefault);
    EXPECT_EQ(DecryptPassword(underOther), QStringLiteral("secret"));
    // A text scrambled under another phrase does not read back as the password.
    EXPECT_NE(DecryptPassword(underDefault), QStringLiteral("secret"));
    // An empty setting means the default.
    WriteRegistryString(ProductRegistryKey(), QString::fromUtf16(PassPhraseValueName), QString());
    // Getting the first text again also shows that scrambling has no random part: the same phrase
    // and password give the same digits.
    EXPECT_EQ(EncryptPassword(QStringLiteral("secret")), underDefault);
}

} // namespace
