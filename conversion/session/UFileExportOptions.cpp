/*
 * Keeps what all file formats share: one structure with the field names, date formats and NULL
 * texts, filled by SetFields and read by the date format matcher as well as by the subclass that
 * configures the writer.
 */
#include "conversion/session/UFileExportOptions.h"

#include "conversion/io/UFileWriter.h"
#include "conversion/session/UFileDateFormatMatcher.h"
#include "database/dictionary/UTableStruct.h"

TFileExportOptions::TFileExportOptions() : m_tableStruct(std::make_unique<TTableStruct>()) {}

TFileExportOptions::~TFileExportOptions()
{
    // The writer may hold the file open; it goes before the structure.
    FreeDataWriter();
}

void TFileExportOptions::FreeDataWriter()
{
    // Does nothing when there is no writer, so repeated calls are harmless.
    FileWriter.reset();
}

void TFileExportOptions::SetFields(const TStringList& fieldNames, const TStringList& dateFormats,
                                   const TStringList& nullIfs, const TStringList& markedFields)
{
    TTableStruct& table = TableStruct();
    table.SetFieldNames(fieldNames);
    table.DateFormats = dateFormats;
    table.NullIfs = nullIfs;
    MarkedFields = markedFields;
}

std::unique_ptr<TFileDateFormatMatcher> TFileExportOptions::NewDateFormatMatcher()
{
    // The matcher keeps a reference to this object's structure and must not be used after this
    // object is gone.
    return std::make_unique<TFileDateFormatMatcher>(TableStruct());
}
