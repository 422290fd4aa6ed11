#pragma once

#include <QString>

// True for a non-empty text of "0"-"9" and upper-case "A"-"F" holding at
// least one letter: "1A" yes; "19", "1a" and "" no.
bool IsHexNumberText(const QString& text);
