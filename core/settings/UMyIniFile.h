#pragma once

#include "core/settings/UIniFile.h"

// The INI reader of session files: reads every value whole, where the
// plain INI file keeps 2047 characters. The private-profile read that
// session files were first read with kept 307200 and dropped the rest
// without a word; the field maps of a few hundred tables are longer, and a
// session must run with what was written into it.
class TMyIniFile : public TIniFile {
public:
    using TIniFile::TIniFile;

    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const override;
    // As ReadString, but one pair of enclosing quotes stays: for values that
    // are lists quoting their own items ("A B","C D" would otherwise lose
    // its outer quotes and read as three items).
    QString ReadStringAsWritten(const QString& section, const QString& ident, const QString& defaultValue) const;
};
