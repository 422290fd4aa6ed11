#pragma once

#include "conversion/session/UDateFormatMatcher.h"
#include "conversion/session/UDestOptions.h"
#include "core/protocols/UDataConvertModel.h"
#include "core/text/UStringList.h"

#include <memory>

class TDBObjectFactory;
class TDBTableStruct;
class TSqlWriter;
class TUniDBWriter;

// The target schema of a copy into a table. Session key DestSchema (legacy Schema).
class TDestSchemaOptions : public TDataConvertModel {
    LVX_CLASS(TDestSchemaOptions)
public:
    // Starts at the target side's current schema.
    TDestSchemaOptions();

    QString DestSchema;

    void SaveToFile(const QString& fileName, const QString& section) override;
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
};

// The target table, how rows are loaded into it, and the SQL file that may
// take the statements instead. Session keys DestTable (legacy Table),
// LoadType (an integer), UpdateKey, SaveToSqlFile and SqlToSqlEncoding.
class TDestTableOptions : public TDataConvertModel {
    LVX_CLASS(TDestTableOptions)
public:
    static inline const QString Append = QStringLiteral("Append");
    static inline const QString Replace = QStringLiteral("Replace");
    static inline const QString Update = QStringLiteral("Update");
    static inline const QString Upsert = QStringLiteral("Upsert");
    // Copies no rows; only a set of tables gives it.
    static inline const QString StructOnly = QStringLiteral("Struct Only");
    // The load types by their number in a session file.
    static const QStringList& LoadTypes();

    // The schema options' value, copied.
    QString Schema;
    QString DestTable;
    QString LoadType;
    QString UpdateKey;
    QString SaveToSqlFile;
    QString SqlToSqlEncoding;

    // An empty load type is saved, and becomes, "Replace"; a load type that
    // has no number ("Struct Only") writes no LoadType key. UpdateKey only
    // for Update and Upsert.
    void SaveToFile(const QString& fileName, const QString& section) override;
    // LoadType 0-3 as above (missing: 0); another number leaves it as it is.
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
    // Update and Upsert need a key.
    static bool NeedsUpdateKey(const QString& loadType);
};

// Date fields and formats of a target table: its structure's parser and
// date/time columns.
class TTableDateFormatMatcher : public TDateFormatMatcher {
    LVX_CLASS(TTableDateFormatMatcher)
public:
    // Not owned.
    explicit TTableDateFormatMatcher(TDBTableStruct& tableStruct);

    TDateFormatParser* GetDateFormatParser() override;
    bool CanMatch() override { return true; }
    bool IsDateField(const QString& fieldName) override;
    // The structure as last read lists the field.
    bool KnowsField(const QString& fieldName) override;

private:
    TDBTableStruct& m_struct;
};

// A table of the target database as the destination of a copy, or an SQL
// file of the statements that would load it (SaveToSqlFile). The structure
// follows the chosen table (AfterLoad); the writer of a run is the
// database writer or the SQL file writer, both owned here.
class TTableDestOptions : public TDestOptions {
    LVX_CLASS(TTableDestOptions)
public:
    // On the process's target side; raises when it has none.
    TTableDestOptions();
    ~TTableDestOptions() override;

    TDBObjectFactory* const DBObjectFactory;
    const std::unique_ptr<TDestSchemaOptions> SchemaOptions;
    const std::unique_ptr<TDestTableOptions> TableOptions;
    const std::unique_ptr<TDBTableStruct> DestTableStruct;
    const std::unique_ptr<TTableDateFormatMatcher> TableDateFormatMatcher;

    // DestSchema, DestTable, LoadType, UpdateKey, SaveToSqlFile,
    // SqlToSqlEncoding, DestFields; none of the base's.
    void SaveToFile(const QString& fileName, const QString& section) override;
    // An entry of DestFields (legacy Fields) with fewer than 3 parts raises
    // "TTableDestOptions.LoadFromFile, Parse Fields Error.".
    void LoadFromFile(const QString& fileName, const QString& section) override;
    // Schema, table options and the destination field list.
    bool IsSame(const TDataConvertModel& other) const override;
    // The structure follows the table: cleared, then filled from the
    // catalog and a probe when a table is named; the field list, when it
    // has entries, chooses and formats its fields.
    void AfterLoad() override;
    QString GetDescription() const override;

    void InitDest() override;
    void FreeDataWriter() override;
    void NewDataWriter() override;
    bool NeedConvert() override;
    QString GetDestDesc() const override;
    QString GetItemName() const override;
    // Every column of the structure with "auto detect" (kept for dates only).
    void FillAutoDetectFields() override;
    // Every field of the chosen table, whatever the field list writes.
    QStringList GetOwnFieldNames() const override;

    QString GetSchemaName() const;
    // Also the table options' copy.
    void SetSchemaName(const QString& schema);
    QString GetTableName() const;
    void SetTableName(const QString& table);
    QString GetLoadType() const;
    void SetLoadType(const QString& loadType);
    QString GetUpdateKey() const;
    void SetUpdateKey(const QString& key);
    QString GetSqlFile() const;
    QString GetSqlEncoding() const;
    const TStringList& GetFieldDBTypes() const;
    const TStringList& GetStructFieldNames() const;
    TSqlWriter* SqlWriter() const { return m_sqlWriter.get(); }
    TUniDBWriter* DBWriter() const { return m_dbWriter.get(); }

    // The DestFields text of the field list.
    QString FieldsText() const;
    // Replaces nothing; adds the fields of a DestFields text.
    void ReadFieldsText(const QString& text);

private:
    void CreateWriters();

    std::unique_ptr<TUniDBWriter> m_dbWriter;
    std::unique_ptr<TSqlWriter> m_sqlWriter;
};
