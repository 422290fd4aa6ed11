#pragma once

#include "core/protocols/UDataConvertModel.h"

// Whether large-object columns are exported.
class TLobConvertOptions : public TDataConvertModel {
    LVX_CLASS(TLobConvertOptions)
public:
    bool ExportClob = false;
    bool ExportBlob = false;

    // Writes ExportBlob, then ExportClob, as "1" or "0".
    void SaveToFile(const QString& fileName, const QString& section) override;
    // Missing keys read as false.
    void LoadFromFile(const QString& fileName, const QString& section) override;
    // Raises the cast error when the other model is not a TLobConvertOptions.
    bool IsSame(const TDataConvertModel& other) const override;
    // Copies both flags; subclasses extend it.
    virtual void Assign(const TLobConvertOptions& other);
};
