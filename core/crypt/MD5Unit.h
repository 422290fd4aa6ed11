#pragma once

#include <QString>

// The MD5 digest (RFC 1321) as the password scrambling keys from it.
//
// The bytes hashed are the first n bytes of the text's UTF-16 little-endian
// form, n being the number of characters: "abc" hashes 61 00 62. This is
// how the stored passwords were keyed from the start, so it must stay
// exactly so or no saved password reads back.
// The result is 32 upper-case hexadecimal digits, first byte first.
QString GetMD5HexText(const QString& text);
