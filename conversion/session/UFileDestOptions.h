#pragma once

#include "conversion/session/UDestOptions.h"

#include <memory>

class TDestFileOptions;
class TFileDateFormatMatcher;
class TFileExportOptions;

// A copy item written to a data file: the file and its encoding
// (DestFileOptions) and the format part of the destination type
// (ExportOptions, made by the session object factory), which makes the
// writer.
//
// Session keys: those of DestFileOptions, then the export options' own,
// then Fields: one entry per field, "name;;date format;NULL text", joined
// by "|", read back as written.
class TFileDestOptions : public TDestOptions {
    LVX_CLASS(TFileDestOptions)
public:
    explicit TFileDestOptions(const QString& destType);
    ~TFileDestOptions() override;

    const QString DestType;
    const std::unique_ptr<TDestFileOptions> DestFileOptions;
    const std::unique_ptr<TFileExportOptions> ExportOptions;

    const QString& GetDestFile() const;

    // --- Destination options
    void InitDest() override {}
    void FreeDataWriter() override;
    // The export options make and set up the writer of DestFile.
    void NewDataWriter() override;
    // "File: " + DestFile + " " + the export's description.
    QString GetDestDesc() const override;
    // The file's name without its folder.
    QString GetItemName() const override;
    // A file has no fields of its own: it takes the fields it is given.
    void FillAutoDetectFields() override {}

    // --- Option model
    void SaveToFile(const QString& fileName, const QString& section) override;
    // An entry of Fields with fewer than four parts raises
    // "TFileDestOptions.LoadFromFile, Parse Fields Error.".
    void LoadFromFile(const QString& fileName, const QString& section) override;
    // The same file, encoding, export settings and fields.
    bool IsSame(const TDataConvertModel& other) const override;

private:
    std::unique_ptr<TFileDateFormatMatcher> m_dateFormatMatcher;
};
