#pragma once

#include <QString>

class TStringList;

// An INI file with the rules of the Windows private-profile functions that
// session files were made with: section and key names are found without
// regard to case; values come back trimmed and without one pair of
// enclosing quotes; every write goes to disk at once and keeps every other
// section, key, comment and their order. New files are UTF-8 and readable
// by the user only (session files may hold logons); an existing file keeps
// its encoding (Windows-1252 too, while it can hold the text), byte-order
// mark and permissions. A file that exists but cannot be read gives the
// defaults to reads, and every write to it fails with the reason, the file
// untouched.
class TIniFile {
public:
    explicit TIniFile(QString fileName);
    virtual ~TIniFile() = default;

    const QString& FileName() const { return m_fileName; }

    virtual bool SectionExists(const QString& section) const;
    // At most 2047 characters, the private-profile default.
    virtual QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    // Raises for a value with a line break, which an INI line cannot hold.
    virtual void WriteString(const QString& section, const QString& ident, const QString& value);
    // For names and texts that must come back exactly: a value that
    // ReadString would change (one that begins and ends with the same quote,
    // or with a blank) is written in one more pair of double quotes, which
    // the read takes off again; every other value is written as it is.
    void WriteExactString(const QString& section, const QString& ident, const QString& value);
    // Read through ReadString; "0x" hexadecimal is accepted.
    virtual int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    // As ReadInteger, for numbers a person may write by hand: a value that is
    // there and is no whole number raises, naming the key, section and file.
    int ReadCheckedInteger(const QString& section, const QString& ident, int defaultValue) const;
    virtual void WriteInteger(const QString& section, const QString& ident, int value);
    virtual bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    virtual void WriteBool(const QString& section, const QString& ident, bool value);
    // The key names of a section, in file order.
    virtual void ReadSection(const QString& section, TStringList& keys) const;
    virtual void ReadSections(TStringList& sections) const;
    // name=value of every key of a section, each value through ReadString.
    virtual void ReadSectionValues(const QString& section, TStringList& values) const;
    virtual void EraseSection(const QString& section);
    virtual void DeleteKey(const QString& section, const QString& ident);
    virtual bool ValueExists(const QString& section, const QString& ident) const;
    // Writes go to disk at once; nothing is pending.
    virtual void UpdateFile() {}

protected:
    // A maxLength of ReadValue that keeps the whole value.
    static constexpr int WholeValue = -1;
    // The value of a key as the private-profile read gives it, cut to
    // maxLength characters unless that is WholeValue; the default when the
    // file, section or key is missing.
    QString ReadValue(const QString& section, const QString& ident, const QString& defaultValue, int maxLength,
                      bool unquote = true) const;

private:
    QString m_fileName;
};
