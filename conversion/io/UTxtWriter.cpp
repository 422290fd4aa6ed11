/*
 * Builds each row in LineBuffer and hands it to the base class's WriteText as one piece.
 * BeforeWork opens the file and may write the header; after that each record runs BeginRecord,
 * SetValue per field in order, then Write. Skipping BeginRecord would repeat the previous row's
 * text, since Write does not clear the buffer.
 */
#include "conversion/io/UTxtWriter.h"

#include "database/dialect/UDataTypeUtil.h"
#include "platform/Exception.h"

namespace {
const QString LineEnd = QStringLiteral("\r\n");
}

void TTxtWriter::BeforeWork()
{
    OpenFile();
    if (!WriteHeader)
        return;
    // Names are written as they are, between quote characters.
    QString header;
    for (int i = 0; i < FieldNames.Count(); ++i) {
        header += QuoteChar + FieldNames[i] + QuoteChar;
        if (i < FieldNames.Count() - 1 || TrailingDelimiter)
            header += Delimiter;
    }
    WriteText(header + LineEnd);
}

void TTxtWriter::SetValue(int columnIndex, const QString& value)
{
    bool plain = false;
    if (!QuoteAll) {
        // An index outside FieldNames gives an empty name here, so the lookup below is what
        // decides whether to raise.
        const QString name = columnIndex >= 0 && columnIndex < FieldNames.Count() ? FieldNames[columnIndex] : QString();
        const auto type = FieldTypes.constFind(name);
        if (type == FieldTypes.cend())
            throw Exception(QStringLiteral("No field type for field %1 [%2].").arg(columnIndex).arg(name));
        plain = IsNumericFieldType(*type);
    }
    // NULL is an empty field, an empty text "": as CSV readers tell them apart.
    LineBuffer += plain || value.isNull() ? value : QuoteValue(value);
    AppendDelimiter(columnIndex);
}

void TTxtWriter::Write()
{
    WriteText(LineBuffer + LineEnd);
}

void TTxtWriter::AppendDelimiter(int columnIndex)
{
    // The last field is recognised by its index, not by the order of calls.
    if (columnIndex != FieldNames.Count() - 1 || TrailingDelimiter)
        LineBuffer += Delimiter;
}

QString TTxtWriter::QuoteValue(const QString& value) const
{
    QString text = value;
    // Doubling comes before the outer quotes are added, so a"b becomes "a""b".
    if (QuoteChar == u"\"")
        text.replace(u'"', QStringLiteral("\"\""));
    if (ReplaceLineBreaks) {
        // CR LF turns into a single blank, because the LF is dropped.
        text.replace(u'\r', u' ');
        text.remove(u'\n');
    }
    return QuoteChar + text + QuoteChar;
}
