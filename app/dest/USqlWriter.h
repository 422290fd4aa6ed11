#pragma once

#include "conversion/io/UFlatFileWriter.h"

#include <QStringList>

#include <memory>

class TSqlCreator;
class TTableStruct;

// Writes the statements a database writer would run into a text file, one
// per row with the row's values as literals, each ending in ";" CR LF;
// "Replace" starts with the delete statement. An empty encoding writes
// "Unicode" (UTF-16 little-endian after its byte-order mark), so a reader
// can tell the file's encoding.
class TSqlWriter : public TFlatFileWriter {
    LVX_CLASS(TSqlWriter)
public:
    TSqlWriter();
    ~TSqlWriter() override;

    // The destination structure (not owned): its statements and written fields.
    void SetTableStruct(TTableStruct* tableStruct);
    TSqlCreator& SqlCreator() const { return *m_sqlCreator; }

    // Builds the statement first, so a statement that cannot be made leaves
    // an existing file (and its .bak) untouched; then opens the file and
    // writes the delete statement of "Replace".
    void BeforeWork() override;
    void BeginRecord() override;
    // Keeps the value; rendering waits for Write.
    void SetValue(int columnIndex, const QString& value) override;
    // Renders the row's statement in one pass and writes it; a value that
    // cannot be rendered raises and nothing of the row is written.
    void Write() override;
    // The source's table name, field names and field types; the numeric
    // source columns are written without quotes.
    void InitBySourceTableStruct(const TTableStruct& tableStruct) override;
    bool NeedReadSourceSample() override { return false; }

private:
    std::unique_ptr<TSqlCreator> m_sqlCreator;
    QString m_template;
    QStringList m_values;
};
