#pragma once

#include "conversion/session/UDestSetContainOptions.h"

#include <memory>

class TDestFolderOptions;
class TFileExportOptions;

// A folder receiving one file per item: item "orders" of a csv export
// goes to DestFolder + "/orders.csv", in the folder's encoding and with the
// folder's export settings.
//
// Session keys: those of FolderOptions, then the export options' own.
class TFolderContainOptions : public TDestSetContainOptions {
    LVX_CLASS(TFolderContainOptions)
public:
    explicit TFolderContainOptions(const QString& destType);
    ~TFolderContainOptions() override;

    const QString DestType;
    const std::unique_ptr<TDestFolderOptions> FolderOptions;
    // Made for DestType by the session object factory.
    const std::unique_ptr<TFileExportOptions> ExportOptions;

    // The destination options (a TFileDestOptions) write the item's file.
    void ConfigItem(TDestOptions& destOptions, const QString& itemName) override;
    QString GetSetName() override;
    // Every "/" becomes "_", so no item names a subfolder ("\" is a plain
    // character of a file name here).
    QString CleanItemName(const QString& name) override;

    void SaveToFile(const QString& fileName, const QString& section) override;
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
};
