#pragma once

#include "conversion/io/UFlatFileWriter.h"

// Writes delimited rows, each ending in CR LF, with an optional header line
// of the field names. A value is quoted (inner quote characters doubled
// when the quote is the double quote; with ReplaceLineBreaks a CR becomes
// a blank and an LF is removed) unless QuoteAll is off and its field is
// numeric. A NULL (a null text) is an empty field without quotes, so it
// reads back apart from an empty text ("").
class TTxtWriter : public TFlatFileWriter {
    LVX_CLASS(TTxtWriter)
public:
    // The row being built.
    QString LineBuffer;
    QString Delimiter;
    QString QuoteChar;
    bool WriteHeader = false;
    // A delimiter also after the last field.
    bool TrailingDelimiter = false;
    bool QuoteAll = true;
    bool ReplaceLineBreaks = true;

    void SetDelimiter(const QString& delimiter) { Delimiter = delimiter; }
    void SetQuoteChar(char16_t code) { QuoteChar = QChar(code); }
    void SetWriteHeader(bool value) { WriteHeader = value; }

    // Opens the file, then writes the header line when WriteHeader.
    void BeforeWork() override;
    void BeginRecord() override { LineBuffer.clear(); }
    // Appends field i. With QuoteAll off, a field whose name has no field
    // type raises.
    void SetValue(int columnIndex, const QString& value) override;
    // Writes the row and CR LF.
    void Write() override;

private:
    void AppendDelimiter(int columnIndex);
    QString QuoteValue(const QString& value) const;
};
