#pragma once

#include <QString>

// DES (FIPS 46-3) over texts, one 64-bit block at a time in ECB mode, as
// the saved passwords are scrambled.
//
// Only the low 8 bits of each character take part, both of the text and of
// the key text. The key is the first 8 characters of the key text (padded
// with U+0000 when shorter); parity bits are ignored. A text result holds
// one character per byte (U+0000 to U+00FF).

// Pads the text with U+0000 to a multiple of 8 characters and encrypts it.
// Raises "Error: the last char is NULL char." for a text ending in U+0000,
// which could not be told from the padding.
QString DesEncryptText(const QString& text, const QString& keyText);
// Decrypts each whole group of 8 characters (a shorter rest is ignored) and
// removes every U+0000 from the end.
QString DesDecryptText(const QString& text, const QString& keyText);

// DesEncryptText written as two lower-case hexadecimal digits per byte.
QString DesEncryptToHex(const QString& text, const QString& keyText);
// Reads the hex text two digits at a time (an odd last digit is ignored;
// upper- and lower-case digits are accepted), then DesDecryptText.
// Raises "Error: not a Hex String" for any other character.
QString DesDecryptFromHex(const QString& hexText, const QString& keyText);
