#pragma once

#include <QString>

// The one password scrambling of the program: saved passwords are stored as
// lower-case hexadecimal text of their DES encryption (ECB, the low 8 bits
// of each character), keyed with the first 8 digits of GetMD5HexText of the
// pass phrase. Registry logons and session files from other installations
// read back only under the same pass phrase.

// The setting under the product's key that holds the pass phrase, and its
// default, which every installation shares unless it is changed.
inline constexpr const char16_t* PassPhraseValueName = u"PassPhrase";
inline constexpr const char16_t* DefaultPassPhrase = u"75916";
QString GetPassPhrase();

// An empty password gives an empty text. Raises for a password ending in
// U+0000 and for one holding a character above U+00FF, which the
// scrambling would store altered.
QString EncryptPassword(const QString& password);
// An empty text gives an empty password; digits may be of either case.
// Raises "Error: not a Hex String" for a text that is not hexadecimal, and
// raises for a text that is not a whole number of scrambled blocks instead
// of reading it as a different password.
QString DecryptPassword(const QString& scrambled);
// The password a stored text stands for: unscrambled when the store marks
// it scrambled and it is not empty, else the text as it stands (entries
// written before passwords were scrambled).
QString DecryptStoredPassword(const QString& stored, bool encrypted);
