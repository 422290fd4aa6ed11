#pragma once

// One copy item into a database table, run by the conversion engine with
// the database writer, for the end-to-end tests and the whole-copy
// benchmark. The sources are the product's (a table source reads the chosen
// columns of a table with the DB2 reader); the product's table destination
// comes later, and these minimal options do what it will do for a run:
//
//   dest:   the structure of the target table from a probe query (field
//           types) and the catalog (column types), date and time columns
//           marked "auto detect" as the wizard marks them, the load type
//           and update key; a TUniDBWriter from the target side's factory.
//
//     TTableSourceOptions source;              // on the published source side
//     source.SetTableName("ORDERS");
//     db_copy::TTableDestOptions dest(targetFactory, "LVX", "ORDERS_COPY");
//     dest.LoadType = "Append";
//     db_copy::TCopyRun run(source, dest);
//     QString error = run.Run();       // empty when the item ran to its end
//
// Header-only, so the benchmark uses it without the test framework.

#include "conversion/UConvertItem.h"
#include "conversion/UConvertMiscOptions.h"
#include "conversion/UConvertRowsSelectOptions.h"
#include "conversion/UDestOptions.h"
#include "conversion/UGridDataConverter.h"
#include "conversion/USourceOptions.h"
#include "database/UDBConvertObjectFactory.h"
#include "database/UDBDictionary.h"
#include "database/UDBHelper.h"
#include "database/UDBObjectFactory.h"
#include "database/UDataTypeUtil.h"
#include "database/UTableStruct.h"
#include "database/UUniDBWriter.h"
#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"

#include <memory>

namespace db_copy {

inline QString QualifiedName(const QString& schema, const QString& table)
{
    return TDBObjectFactory::CreateDBHelper(QStringLiteral("DB2"))->GetQualifiedName(schema, table);
}

class TTableDestOptions : public TDestOptions {
    LVX_CLASS(TTableDestOptions)
public:
    TTableDestOptions(TDBConvertObjectFactory& factory, QString schema, QString table)
        : Factory(factory), Schema(std::move(schema)), Table(std::move(table))
    {
    }

    TDBConvertObjectFactory& Factory;
    QString Schema;
    QString Table;
    QString LoadType = QStringLiteral("Append");
    QString UpdateKey;
    // The date format of the date and time columns; empty: none.
    QString DateFormat = TTableStruct::AutoDetectDateFormat;
    TTableStruct Struct;
    TUniDBWriter* LastWriter = nullptr;
    // The writer's rows in blocks (false: each row on its own).
    bool QueueRows = true;

    void InitDest() override {}
    void NewDataWriter() override
    {
        FillStruct();
        auto writer = Factory.NewDataWriter();
        writer->SetTableStruct(&Struct);
        writer->QueueRows = QueueRows;
        LastWriter = writer.get();
        SetDataWriter(std::move(writer));
    }
    QString GetDestDesc() const override { return QStringLiteral("Table: ") + Table; }
    QString GetItemName() const override { return Table; }
    void FillAutoDetectFields() override {}
    void SaveToFile(const QString&, const QString&) override {}
    void LoadFromFile(const QString&, const QString&) override {}

    void FillStruct()
    {
        TUniConnection& connection = *Factory.Connection();
        Struct.Clear();
        Struct.SetDBType(QStringLiteral("DB2"));
        Struct.SchemaName = Schema;
        Struct.TableName = Table;
        Struct.LoadType = LoadType;
        Struct.UpdateKey = UpdateKey;
        TUniQuery probe(&connection);
        probe.SetSQL(QStringLiteral("select * from ") + QualifiedName(Schema, Table) + QStringLiteral(" where 1=0"));
        probe.Open();
        for (int i = 0; i < probe.FieldCount(); ++i) {
            const QString name = probe.Fields(i).FieldName();
            const TFieldType type = probe.Fields(i).DataType();
            Struct.FieldNames.Add(name);
            Struct.AllFieldNames.Add(name);
            Struct.FieldTypes.insert(name, type);
            if (IsDateTimeFieldType(type) && !DateFormat.isEmpty())
                Struct.DateFormats.Add(name + QStringLiteral("=") + DateFormat);
            const QString nullIf = NullIfs.Values(name);
            if (!nullIf.isEmpty())
                Struct.NullIfs.Add(name + QStringLiteral("=") + nullIf);
        }
        Struct.FieldDBTypes = TDBObjectFactory::CreateDBDictionary(connection)->GetDBFieldTypes(Schema, Table);
    }
};

// The item and the engine around one source and one destination.
struct TCopyRun {
    TCopyRun(TSourceOptions& source, TDestOptions& dest)
    {
        item.SourceOptions = &source;
        item.DestOptions = &dest;
        item.RowsSelectOptions = &rows;
        item.MiscOptions = &misc;
        converter.ConvertItem = &item;
    }

    // Runs the item; the error that ended it, empty when it ran to its end.
    QString Run()
    {
        try {
            converter.Execute();
        } catch (const std::exception& e) {
            return ExceptionMessage(e);
        }
        return QString();
    }
    TConvertStatus& Status() { return *converter.Status; }

    TConvertRowsSelectOptions rows;
    TConvertMiscOptions misc;
    TConvertItem item;
    TGridDataConverter converter;
};

} // namespace db_copy
