#pragma once

#include "core/UIniFile.h"

// The INI reader of session files: reads values of up to 307200 characters
// (field maps, SQL texts, lists of tables), where the plain INI file keeps 2047.
class TMyIniFile : public TIniFile {
public:
    static constexpr int MaxValueLength = 307200;

    using TIniFile::TIniFile;

    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const override;
    // As ReadString, but one pair of enclosing quotes stays: for values that
    // are lists quoting their own items ("A B","C D" would otherwise lose
    // its outer quotes and read as three items).
    QString ReadStringAsWritten(const QString& section, const QString& ident, const QString& defaultValue) const;
};
