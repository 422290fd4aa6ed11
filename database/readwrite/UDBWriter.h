#pragma once

#include "core/protocols/UDataWriter.h"

#include <memory>
#include <vector>

class TSqlCreator;
class TTableStruct;

// A writer of rows into a database table: the item's table structure (not
// owned; the written columns, their types, date formats and NULLIF texts,
// the load type and the update key) and the statement generator that turns
// it into SQL.
class TDBWriter : public TDataWriter {
    LVX_CLASS(TDBWriter)
public:
    TDBWriter();
    ~TDBWriter() override;

    // Stores the structure and hands it to the statement generator.
    void SetTableStruct(TTableStruct* tableStruct);
    TTableStruct* TableStruct() const { return m_tableStruct; }
    TSqlCreator& SqlCreator() const { return *m_sqlCreator; }
    QString GetLoadType() const;

    // The structure's written field names.
    const TStringList& GetFieldNames() override;
    // The structure comes from the destination; the source's tells only
    // which columns arrive as bytes.
    bool NeedInitBySourceTableStruct() override { return true; }
    // Notes the written positions whose source column holds bytes (by the
    // source's field types; the selected source columns are written in
    // order). A source without field types holds no bytes.
    void InitBySourceTableStruct(const TTableStruct& source) override;
    // The database readers give bytes as hexadecimal digits, two a byte;
    // any other value of a binary column is a text whose own bytes are
    // written.
    bool IsBinarySource(int column) const;
    // A sample is needed to detect the columns marked "auto detect".
    bool NeedReadSourceSample() override;
    void ReadSourceSample(const TSampleRows& rows) override;

protected:
    TTableStruct& Struct() const;

private:
    TTableStruct* m_tableStruct = nullptr;
    std::unique_ptr<TSqlCreator> m_sqlCreator;
    std::vector<bool> m_binarySource;
};
