#pragma once

#include "conversion/session/USourceOptions.h"

// The source options of a data file, which may first be fetched from an
// address (http:// or https://). The reader and its configuration belong
// to a subclass per file format.
//
// Session keys after those of the source options: SourceFile (read from the
// older key DataFile when empty) and SourceUrl. In window mode the URL page
// fetches the file before the copy; a command-line copy fetches it before
// the item runs (BeforePrepareConvert), logging on the "cmdline" logger.
class TFileSourceOptions : public TSourceOptions {
    LVX_CLASS(TFileSourceOptions)
public:
    // The data file's path.
    QString SourceFile;
    // The address the data file comes from; empty for a plain file source.
    QString SourceUrl;

    // SourceFile; BaseName follows it (SetDataFile).
    virtual QString GetDataFile() const { return SourceFile; }
    // SourceFile := path; BaseName := its file name without folder and extension.
    virtual void SetDataFile(const QString& path);
    // Fetches SourceUrl into SourceFile. A failure raises "Download
    // exception: " + its reason, after "End download" is logged.
    void DownloadSource();

    // --- Source options
    // A command-line copy fetches its file first; the window mode has done it.
    void BeforePrepareConvert() override;
    // All columns, named in the structure, their field types guessed from
    // the sample rows.
    void RefreshTableStruct() override;
    // SourceUrl when there is one, else SourceFile.
    QString GetSourceDesc() const override;
    // The data file's name without its folder, extension kept.
    QString GetItemName() const override;
    void SetItemName(const QString& name) override { SetDataFile(name); }
    // "url" (any case) sets SourceUrl; other names are ignored.
    void SetParam(const QString& name, const QString& value) override;
    // "url" gives SourceUrl, "datafile" SourceFile (any case); others nothing.
    QString GetParam(const QString& name) const override;

    // --- Option model
    // Reads the samples; a file still to be downloaded has none yet (a
    // command-line session is opened before its download runs).
    void AfterLoad() override;
    void SaveToFile(const QString& fileName, const QString& section) override;
    void LoadFromFile(const QString& fileName, const QString& section) override;
    // A single file source differs by its address, or without one by its
    // data file; otherwise the column selections decide.
    bool IsSame(const TDataConvertModel& other) const override;
};
