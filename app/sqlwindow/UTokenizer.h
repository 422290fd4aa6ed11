#pragma once

#include <QString>

// The words of a line as a program's command line is read: tokens are
// separated by characters at or below the blank; a double quote starts a
// run taken as it stands (blanks included) up to the next double quote,
// and both quotes are dropped; a pair of double quotes between tokens is
// passed over. A NUL character ends the text.

// Reads the token at or after `position` into `token` (empty at the end of
// the text) and returns the position after it.
qsizetype NextToken(const QString& text, qsizetype position, QString& token);
// The number of tokens after the first one.
int TokenCount(const QString& text);
// Token `n`, counted from 0; empty when the text has fewer.
QString TokenAt(const QString& text, int n);
