#pragma once

#include <QString>

constexpr int rfReplaceAll = 1;
constexpr int rfIgnoreCase = 2;

// Replaces the first, or with rfReplaceAll every, non-overlapping
// occurrence of old; rfIgnoreCase compares without regard to case. The
// result is built with one allocation; the statement builder calls it for
// every statement text.
QString FastStringReplace(const QString& text, const QString& oldText, const QString& newText, int flags);
