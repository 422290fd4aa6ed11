#pragma once

#include "core/protocols/UDataConvertModel.h"

#include <memory>

// The first model of every session: the convert type ("TableToTable") split
// into the source type before the first "To" and the destination type after
// it, and the source store type (empty in this product). Each field is
// stored under its own name.
class TConvertTypeOptions : public TDataConvertModel {
    LVX_CLASS(TConvertTypeOptions)
public:
    QString ConvertType;
    QString SourceType;
    QString DestType;
    QString SourceStoreType;

    static std::unique_ptr<TConvertTypeOptions> CreateFromConvertType(const QString& name);
    // The convert type stored in a session file, or none (an empty pointer)
    // when the file has none of the known sections or its section names no
    // source or destination type. Raises when the file cannot be read.
    static std::unique_ptr<TConvertTypeOptions> CreateFromSessionFile(const QString& fileName);
    // The section of a session file that holds its session ("Load",
    // "Unload", "Import", "Export" or "Convert"): the first of these found
    // anywhere in the file, whatever the order of the sections; empty when
    // the file has none. Raises when the file cannot be read.
    static QString SessionSection(const QString& fileName);
    // The destination file type of a file-export session, from [Unload].
    static QString GetUnloadDestType(const QString& fileName);

    // A copy whose empty source and destination types are filled from the
    // convert type: the type of a new, empty session.
    std::unique_ptr<TConvertTypeOptions> CloneWithDefaults() const;

    bool IsOneToOne() const;
    bool IsManyToOne() const;
    bool IsManyToMany() const;
    QString AsText() const;

    void SaveToFile(const QString& fileName, const QString& section) override;
    void LoadFromFile(const QString& fileName, const QString& section) override;
    // Raises the cast error when the other model is not a TConvertTypeOptions.
    bool IsSame(const TDataConvertModel& other) const override;
};
