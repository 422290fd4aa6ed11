#pragma once

#include "core/protocols/UDataConvertModel.h"

class TIniFile;

// The data part of a file destination: the file and its encoding, one of
// the file writer's ("ANSI", "UTF-8", "UTF-8 + BOM", "Unicode", "Unicode
// Big Endian"). Keys DestFile (older sessions: DataFile) and Encoding
// (older sessions: the flag UseUnicode, "Unicode" or "ANSI").
class TDestFileOptions : public TDataConvertModel {
    LVX_CLASS(TDestFileOptions)
public:
    QString DestFile;
    QString Encoding;

    void SaveToFile(const QString& fileName, const QString& section) override;
    void LoadFromFile(const QString& fileName, const QString& section) override;
    // The same file and encoding.
    bool IsSame(const TDataConvertModel& other) const override;
};

// The data part of a folder destination: one file per item in DestFolder
// (the documents folder's "export_tables" at first), all in one encoding.
// Keys DestFolder (older sessions: DataFolder) and Encoding as above.
class TDestFolderOptions : public TDataConvertModel {
    LVX_CLASS(TDestFolderOptions)
public:
    TDestFolderOptions();

    QString DestFolder;
    QString Encoding;

    void SaveToFile(const QString& fileName, const QString& section) override;
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
};

// The encoding key of both, with the fallback of older sessions.
QString ReadDestEncoding(const TIniFile& ini, const QString& section);
