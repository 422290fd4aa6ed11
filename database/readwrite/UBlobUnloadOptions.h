#pragma once

#include "core/protocols/ULobConvertOptions.h"

// Large objects of a database source written to files of their own, one a
// value, instead of into the copied row: FolderRoot/<row div
// FolderFileCount, 8 digits>/<row, 8 digits>.<column>.blob; the row then
// carries the file's path.
class TBlobUnloadOptions : public TLobConvertOptions {
    LVX_CLASS(TBlobUnloadOptions)
public:
    bool ToSeparateFile = false;
    QString FolderRoot;
    // Files a numbered subfolder; values below 1 count as 1.
    int FolderFileCount = 1000;

    // The flags of the base, then ToSeparateFile, FolderRoot, FolderFileCount.
    void SaveToFile(const QString& fileName, const QString& section) override;
    // Missing keys read as false, empty and 1000.
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
    // The base flags; the three of this class when the other has them.
    void Assign(const TLobConvertOptions& other) override;
};
