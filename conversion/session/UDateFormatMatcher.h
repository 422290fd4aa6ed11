#pragma once

#include "core/protocols/USampleRows.h"
#include "core/rtti/UObject.h"

#include <QStringList>

class TDateFormatParser;

// Decides whether a destination field takes dates and which format a
// column of sample values is written in. The base matches nothing; the
// table and file destinations answer with their structure's parser.
class TDateFormatMatcher : public TObject {
    LVX_CLASS(TDateFormatMatcher)
public:
    // Not owned; none in the base.
    TDateFormatParser* DateFormatParser = nullptr;

    virtual TDateFormatParser* GetDateFormatParser() { return DateFormatParser; }
    // The format the parser detects for the column in the sample rows.
    virtual QString DetectDateFormat(int columnIndex, const TSampleRows& rows);
    virtual bool CanMatch() { return false; }
    // Only for a field the destination has (KnowsField).
    virtual bool IsDateField(const QString& fieldName) { return false; }
    // The destination has the field, so IsDateField can tell; not so for
    // a field of a table dropped or changed since its fields were read.
    virtual bool KnowsField(const QString& fieldName) { return true; }

    // Empty unless the matcher can match, the field takes dates and there
    // is a parser; then DetectDateFormat.
    QString GetDateFormat(const QString& fieldName, int columnIndex, const TSampleRows& rows);
    // "Auto Detect" and the parser's format names, for a choice list; empty
    // without a parser. A copy: the caller keeps it.
    QStringList GetDateFormatList();
};
