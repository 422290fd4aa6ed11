/*
 * Encrypts and decrypts texts with nettle's DES, treating each character as one byte. Both
 * directions narrow the text to bytes, build a fresh key schedule, process whole blocks and widen
 * the bytes back to characters. The hex functions wrap this pair, so their padding and trimming
 * rules are the same.
 */
#include "core/crypt/DESUnit.h"

#include "core/text/UStringUtil.h"

#include "platform/Exception.h"

#include <nettle/des.h>

#include <QByteArray>

namespace {

// The round keys belong to the call that computed them: no state is kept
// between calls.
des_ctx KeySchedule(const QString& keyText)
{
    // The zero fill pads a key text shorter than 8 characters; characters after the eighth are not
    // read.
    uint8_t key[DES_KEY_SIZE] = {};
    for (int i = 0; i < DES_KEY_SIZE && i < keyText.size(); ++i)
        key[i] = static_cast<uint8_t>(keyText[i].unicode() & 0xFF);
    des_ctx ctx;
    // The schedule is computed for weak keys too; only the result says so.
    des_set_key(&ctx, key);
    return ctx;
}

QByteArray LowBytes(const QString& text, qsizetype count)
{
    // Starts as zeros, so a count beyond the text's end yields the U+0000 padding, and a smaller
    // count cuts the text.
    QByteArray bytes(count, '\0');
    for (qsizetype i = 0; i < count && i < text.size(); ++i)
        bytes[i] = static_cast<char>(text[i].unicode() & 0xFF);
    return bytes;
}

QString ByteChars(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

int HexDigit(QChar c)
{
    const int value = HexDigitValue(c);
    if (value < 0)
        throw Exception(QStringLiteral("Error: not a Hex String"));
    return value;
}

} // namespace

QString DesEncryptText(const QString& text, const QString& keyText)
{
    // Decryption strips trailing U+0000, so such a text would come back shorter than it went in.
    if (!text.isEmpty() && text.back() == QChar(u'\0'))
        throw Exception(QStringLiteral("Error: the last char is NULL char."));
    // Rounds up to whole blocks: 9 characters give (9 + 7) / 8 * 8 = 16, 8 stay 8, and an empty
    // text stays 0 without an extra block.
    const qsizetype padded = (text.size() + DES_BLOCK_SIZE - 1) / DES_BLOCK_SIZE * DES_BLOCK_SIZE;
    const QByteArray plain = LowBytes(text, padded);
    QByteArray cipher(padded, '\0');
    des_ctx ctx = KeySchedule(keyText);
    des_encrypt(&ctx, static_cast<size_t>(padded), reinterpret_cast<uint8_t*>(cipher.data()),
                reinterpret_cast<const uint8_t*>(plain.constData()));
    return ByteChars(cipher);
}

QString DesDecryptText(const QString& text, const QString& keyText)
{
    // Rounds down, as DES can only decrypt full blocks: 19 characters give 16.
    const qsizetype whole = text.size() / DES_BLOCK_SIZE * DES_BLOCK_SIZE;
    const QByteArray cipher = LowBytes(text, whole);
    QByteArray plain(whole, '\0');
    des_ctx ctx = KeySchedule(keyText);
    des_decrypt(&ctx, static_cast<size_t>(whole), reinterpret_cast<uint8_t*>(plain.data()),
                reinterpret_cast<const uint8_t*>(cipher.constData()));
    qsizetype end = plain.size();
    // Stops at the last nonzero byte, so U+0000 inside the text is kept.
    while (end > 0 && plain[end - 1] == '\0')
        --end;
    plain.truncate(end);
    return ByteChars(plain);
}

QString DesEncryptToHex(const QString& text, const QString& keyText)
{
    // The encrypted text holds only U+0000 to U+00FF, so toLatin1 gives back the exact cipher
    // bytes.
    return QString::fromLatin1(DesEncryptText(text, keyText).toLatin1().toHex());
}

QString DesDecryptFromHex(const QString& hexText, const QString& keyText)
{
    QString bytes;
    bytes.reserve(hexText.size() / 2);
    // Requiring i + 1 inside the text leaves out an odd last digit: "4aF" gives the single byte 4
    // * 16 + 10 = 74.
    for (qsizetype i = 0; i + 1 < hexText.size(); i += 2)
        bytes += QChar(static_cast<char16_t>(HexDigit(hexText[i]) * 16 + HexDigit(hexText[i + 1])));
    return DesDecryptText(bytes, keyText);
}
