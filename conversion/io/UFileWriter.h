#pragma once

#include "core/protocols/UDataWriter.h"
#include "core/text/UStringList.h"
#include "platform/cli/FieldType.h"

#include <QHash>
#include <QString>

// A writer bound to a file: its name (which may hold date placeholders such
// as #yyyy#), its field list and its text encoding ("ANSI", "UTF-8",
// "UTF-8 + BOM", "Unicode", "Unicode Big Endian").
class TFileWriter : public TDataWriter {
    LVX_CLASS(TFileWriter)
public:
    // The source table's name, from InitBySourceTableStruct.
    QString TableName;
    // Field name -> field type, from InitBySourceTableStruct.
    QHash<QString, TFieldType> FieldTypes;
    QString Encoding;
    // The name as given, placeholders and all.
    QString FileNameTemplate;
    // The template with its date placeholders replaced when it was set.
    QString FileName;
    TStringList FieldNames;

    // The encodings a file writer takes, in the order a choice list shows them.
    static QStringList EncodingNames();

    void SetFileName(const QString& name);
    void SetEncoding(const QString& encoding) { Encoding = encoding; }
    void SetFieldNames(const TStringList& names) { FieldNames = names; }

    const TStringList& GetFieldNames() override { return FieldNames; }
    // "To File: " + FileName.
    QString GetDesc() override;
    // Table name, field names and field types of the source.
    void InitBySourceTableStruct(const TTableStruct& tableStruct) override;

protected:
    // Creates every missing folder of FileName's path.
    void PrepareFolder();
};
