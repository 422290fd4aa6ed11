#pragma once

#include <QString>

// True for a non-empty text of "0"-"9" and upper-case "A"-"F" holding at
// least one letter: "1A" yes; "19", "1a" and "" no.
bool IsHexNumberText(const QString& text);

// True for a whole text that reads as a decimal number in the invariant
// form: leading blanks, an optional sign, digits with an optional "." and
// fraction, an optional exponent ("e" or "E", optional sign, digits), and
// nothing after it. "1E20", " -.5" and "3." yes; "", "1,5", "1e" and "0x1" no.
bool IsDecimalNumberText(const QString& text);
