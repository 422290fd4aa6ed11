#pragma once

#include "conversion/session/UDateFormatMatcher.h"

class TTableStruct;

// The date formats of a file export: every field may take dates, and a
// column's format is the one its sample values show, in the notation of the
// structure's parser. Formats a file cannot state (none detected, Excel
// serial numbers, "yyyymm") give none.
class TFileDateFormatMatcher : public TDateFormatMatcher {
    LVX_CLASS(TFileDateFormatMatcher)
public:
    // Not owned: the export options' structure.
    explicit TFileDateFormatMatcher(TTableStruct& tableStruct) : m_tableStruct(tableStruct) {}

    TDateFormatParser* GetDateFormatParser() override;
    QString DetectDateFormat(int columnIndex, const TSampleRows& rows) override;
    bool CanMatch() override { return true; }
    bool IsDateField(const QString&) override { return true; }

private:
    TTableStruct& m_tableStruct;
};
