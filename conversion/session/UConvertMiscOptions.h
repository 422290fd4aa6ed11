#pragma once

#include "core/protocols/UDataConvertModel.h"

// The error limit and the run-log file of a session.
class TConvertMiscOptions : public TDataConvertModel {
    LVX_CLASS(TConvertMiscOptions)
public:
    // The default of a session file without the key. A new session holds 0.
    static constexpr int DefaultErrorsToAllow = 50;

    // Failed records an item may have before it stops; 0 means no limit.
    qint32 ErrorsToAllow = 0;
    // The run-log file of a run.
    QString LogFile;

    // ErrorsToAllow, then LogFile.
    void SaveToFile(const QString& fileName, const QString& section) override;
    // A missing ErrorsToAllow reads as 50, a missing LogFile as empty.
    void LoadFromFile(const QString& fileName, const QString& section) override;
    bool IsSame(const TDataConvertModel& other) const override;
};
