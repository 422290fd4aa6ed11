/*
 * Scrambles and unscrambles saved passwords by chaining the pass phrase, its MD5 text and DES. The
 * key is derived anew on each call, so a changed pass phrase takes effect at once, also for
 * passwords stored earlier.
 */
#include "core/crypt/UCryptUtil.h"

#include "core/crypt/DESUnit.h"
#include "core/crypt/MD5Unit.h"
#include "core/settings/URegistryUtil.h"
#include "platform/Exception.h"
#include "platform/settings/Registry.h"

namespace {
// 16 hexadecimal digits for each scrambled block of 8 characters.
constexpr qsizetype HexBlockLength = 16;
} // namespace

QString GetPassPhrase()
{
    // Reads the registry directly, because ReadRegistryString would create the missing value.
    const QString phrase =
        Registry::ReadString(ProductRegistryKey(), QString::fromUtf16(PassPhraseValueName)).value_or(QString());
    return phrase.isEmpty() ? QString::fromUtf16(DefaultPassPhrase) : phrase;
}

QString EncryptPassword(const QString& password)
{
    // DES keeps only the low 8 bits: U+0141 would come back as U+0041, "A".
    for (QChar c : password)
        if (c.unicode() > 0xFF)
            throw Exception(
                QStringLiteral("Error: the password holds a character above U+00FF, which cannot be saved."));
    return DesEncryptToHex(password, GetMD5HexText(GetPassPhrase()));
}

QString DecryptPassword(const QString& scrambled)
{
    // A length of 24 is refused, since decryption would silently drop the half block; 0 passes and
    // gives an empty password.
    if (scrambled.size() % HexBlockLength != 0)
        throw Exception(QStringLiteral("Error: the saved password has a wrong length."));
    return DesDecryptFromHex(scrambled, GetMD5HexText(GetPassPhrase()));
}

QString DecryptStoredPassword(const QString& stored, bool encrypted)
{
    return encrypted && !stored.isEmpty() ? DecryptPassword(stored) : stored;
}
