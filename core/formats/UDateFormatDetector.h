#pragma once

#include "core/rtti/UObject.h"

#include <QString>

// The program's vocabulary of date formats: an ordered table of 88 rows,
// each a regular expression and the name of the format it recognises, in
// the program's own notation (yyyy, mm, dd, mon, dy, hh24, hh, mi, ss, f...,
// AM, TZR) plus "ISODate" and the three Excel serial forms. Detect names
// the format of one value: the first row whose pattern matches decides.
class TDateFormatDetector : public TObject {
    LVX_CLASS(TDateFormatDetector)
public:
    static const QString CannotDetect; // "Cannot Detect"

    TDateFormatDetector();

    // The format name of the first matching row, or "Cannot Detect". The
    // value is examined trimmed, upper-cased (a to z only) and dequoted
    // with the double, then the single quotation mark.
    QString Detect(const QString& value) const;

    // The table, in the order of trial.
    static int RowCount();
    static const QString& RowPattern(int row); // with the sub-patterns expanded
    static const QString& RowFormatName(int row);
    // The examined form of a value, as Detect matches it.
    static QString ExaminedText(const QString& value);
};
