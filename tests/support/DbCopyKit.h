#pragma once

// One copy item run by the conversion engine, for the end-to-end tests and
// the whole-copy benchmark, with the product's sources and its table
// destination on the process's target side (TargetDBObjectFactory and
// TargetConvertObjectFactory set, as TestDatabaseSides does):
//
//     TTableSourceOptions source;              // on the published source side
//     source.SetTableName("ORDERS");
//     auto dest = db_copy::NewTableDest("LVX", "ORDERS_COPY");
//     dest->SetLoadType("Append");
//     db_copy::TCopyRun run(source, *dest);
//     QString error = run.Run();       // empty when the item ran to its end
//
// Header-only, so the benchmark uses it without the test framework.

#include "app/dest/UTableDestOptions.h"
#include "conversion/engine/UGridDataConverter.h"
#include "conversion/session/UConvertItem.h"
#include "conversion/session/UConvertMiscOptions.h"
#include "conversion/session/UConvertRowsSelectOptions.h"
#include "conversion/session/USourceOptions.h"
#include "database/dictionary/UTableStruct.h"
#include "database/readwrite/UUniDBWriter.h"
#include "platform/Exception.h"

#include <memory>

namespace db_copy {

// Every column of the destination's table in its field list with the date
// format (kept for date and time columns only; empty: none), as the
// wizard's field page leaves it. The table must exist.
inline void SetDateFormat(TTableDestOptions& dest, const QString& dateFormat)
{
    dest.ClearFields();
    dest.AfterLoad();
    for (const QString& name : dest.GetStructFieldNames().Items())
        dest.AddField({name, dateFormat, QString()});
}

// The database writer's rows in blocks (multi-row statements) or each row
// on its own; the writer is the one the destination made in InitDest and
// keeps for its runs.
inline void SetQueueRows(TTableDestOptions& dest, bool queueRows)
{
    dest.Initialize();
    dest.DBWriter()->QueueRows = queueRows;
}

// The destination into schema.table, loaded by Append, date and time
// columns "auto detect" as the wizard marks them.
inline std::unique_ptr<TTableDestOptions> NewTableDest(const QString& schema, const QString& table)
{
    auto dest = std::make_unique<TTableDestOptions>();
    dest->SetSchemaName(schema);
    dest->SetTableName(table);
    dest->SetLoadType(TDestTableOptions::Append);
    SetDateFormat(*dest, TTableStruct::AutoDetectDateFormat);
    return dest;
}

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
