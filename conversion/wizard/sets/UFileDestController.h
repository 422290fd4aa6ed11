#pragma once

#include "conversion/wizard/sets/UDestController.h"

#include <memory>

class IConvertPartFactory;
class TDestFileOptions;
class TDestFileView;
class TFileDestOptions;
class TFileExportController;

// Binds a file destination's file and encoding to their controls.
class TDestFileController : public TDataConvertController {
    LVX_CLASS(TDestFileController)
public:
    TDestFileOptions* DestFileOptions = nullptr;

    // The model must be a TDestFileOptions.
    void SetModel(TDataConvertModel* model) override;
    // The package must be a TDestFileUIPackage. A model without a file
    // takes the control's.
    void InitUI(TPartUIPackage* package) override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;
    void SetDefaultFileName(const QString& itemName);
    void SetFileFormat(const QString& formatName);

    TDestFileView& FileView() const;
};

// A copy item written to a file: the file part, then the format part of
// the destination type (made by the session object factory). A new file
// name reaches the format part; a format with a file format of its own
// sets the file's extension; the file is named after the source item, and
// never after the source file itself.
class TFileDestController : public TDestController {
    LVX_CLASS(TFileDestController)
public:
    TFileDestController(const QString& destType, IConvertPartFactory& factory);
    ~TFileDestController() override;

    const QString DestType;
    const std::unique_ptr<TDestFileController> DestFileController;
    const std::unique_ptr<TFileExportController> ExportController;
    TFileDestOptions* FileDestOptions = nullptr;

    // The model must be a TFileDestOptions.
    void SetModel(TDataConvertModel* model) override;
    // The package must be a TFileDestUIPackage; the file is then named
    // "query" with the format's extension until a source names it.
    void InitUIForSubControllers() override;
    void SourceChanged() override;
    // The written file in the file viewer; a spreadsheet or web page with
    // the user's program for it.
    void ShowDestData() override;

private:
    void ExportChanged(QObject* sender);
};
