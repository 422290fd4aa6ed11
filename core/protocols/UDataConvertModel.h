#pragma once

#include "core/rtti/UObject.h"

// An option model of a session: writes itself into one section of a session
// file, reads itself back, compares itself with another model of its class
// and describes itself for the log.
class TDataConvertModel : public TObject {
    LVX_CLASS(TDataConvertModel)
public:
    virtual void SaveToFile(const QString& fileName, const QString& section) = 0;
    virtual void LoadFromFile(const QString& fileName, const QString& section) = 0;
    // True when the other model (always of the same class) holds the same
    // settings: the change test of a session.
    virtual bool IsSame(const TDataConvertModel& other) const = 0;
    // Runs once after LoadFromFile when a session is opened.
    virtual void AfterLoad() {}
    virtual QString GetDescription() const;

protected:
    // Models read the file by its full path (relative names against the
    // current folder) and write it by the name as given.
    static QString ExpandFileName(const QString& fileName);
};
