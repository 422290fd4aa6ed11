#pragma once

#include "core/protocols/UDataConvertModel.h"
#include "core/text/UStringList.h"

#include <memory>

class TFileDateFormatMatcher;
class TFileWriter;
class TTableStruct;

// The format part of a file destination (delimited text, a spreadsheet, a
// markup file): a subclass per format makes and sets up the writer and
// keeps the format's own session keys. The file name, encoding and field
// list come from the destination it belongs to.
class TFileExportOptions : public TDataConvertModel {
    LVX_CLASS(TFileExportOptions)
public:
    TFileExportOptions();
    ~TFileExportOptions() override;
    TFileExportOptions(const TFileExportOptions&) = delete;
    TFileExportOptions& operator=(const TFileExportOptions&) = delete;

    // The file the writer writes.
    QString FileName;
    // Made by NewDataWriter, freed by FreeDataWriter.
    std::unique_ptr<TFileWriter> FileWriter;
    // The items of a many-to-one copy go through one writer.
    bool SharedWriter = false;
    // The destination's marked fields (SetFields); the structure has no
    // place for them.
    TStringList MarkedFields;

    // The destination's field names, date formats and NULL texts (SetFields).
    TTableStruct& TableStruct() { return *m_tableStruct; }

    // --- Virtual operations
    // Takes the format settings of another export of the same class (a
    // folder's items take the folder's).
    virtual void CopySettings(const TFileExportOptions& other) = 0;
    // Makes FileWriter.
    virtual void NewDataWriter() = 0;
    // Sets FileWriter up from the settings and TableStruct.
    virtual void ConfigDataWriter() = 0;
    // The item a folder's export writes; ignored in the base.
    virtual void SetItemName(const QString& name) {}
    // The format's part of the destination's description.
    virtual QString GetExportDesc() const { return QString(); }
    // A format name of FormatToExt ("csv"); the file control follows it.
    virtual QString GetFileFormat() const { return QString(); }
    // The extension without its dot.
    virtual QString GetFileExt() const { return QString(); }

    void FreeDataWriter();
    // Copies of the four lists go into TableStruct and MarkedFields.
    void SetFields(const TStringList& fieldNames, const TStringList& dateFormats, const TStringList& nullIfs,
                   const TStringList& markedFields);
    // A matcher over TableStruct; the caller owns it.
    std::unique_ptr<TFileDateFormatMatcher> NewDateFormatMatcher();

private:
    std::unique_ptr<TTableStruct> m_tableStruct;
};
