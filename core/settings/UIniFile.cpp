/*
 * Reads and edits INI files as lists of text lines. Each call loads the whole file again, finds
 * the section header and then the key below it; an edit changes the lines in memory and replaces
 * the file through Save. No content is kept between calls, so the next call sees what another
 * program wrote meanwhile. The typed reads and writes go through the virtual ReadString and
 * WriteString, so overriding those changes the typed ones too.
 */
#include "core/settings/UIniFile.h"

#include "core/text/UFileUtil.h"
#include "core/text/UStringList.h"
#include "core/text/UStringUtil.h"
#include "platform/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The lines of an INI file as they stand, with the encoding to write them
// back in.
struct IniDocument {
    QStringList lines;
    TTextEncoding encoding = TTextEncoding::Utf8;
    bool exists = false;
    // Why an existing file could not be read: a write would replace what
    // it holds with the keys just written.
    QString readError;
};

IniDocument Load(const QString& fileName)
{
    IniDocument doc;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // Reads of a file that cannot be read give the defaults, as the
        // private-profile functions do; writes fail.
        doc.exists = QFileInfo::exists(fileName);
        // A missing file leaves readError empty, so Save may create it; a file that is there but
        // does not open carries the reason, and Save refuses.
        if (doc.exists)
            doc.readError = file.errorString();
        return doc;
    }
    doc.exists = true;
    const QByteArray bytes = file.readAll();
    // A read that breaks off still yields the lines so far. The reason kept here stops Save from
    // replacing the file with that part.
    if (file.error() != QFileDevice::NoError)
        doc.readError = file.errorString();
    doc.lines = SplitTextLines(DecodeTextBytes(bytes, &doc.encoding));
    return doc;
}

// QSaveFile writes to a temporary file and commit puts it in place of the target, so a failure on
// the way leaves the old file whole. Every line, the last one too, ends in CR LF.
void Save(const QString& fileName, const IniDocument& doc)
{
    if (!doc.readError.isEmpty())
        throw Exception(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, doc.readError));
    QString text;
    for (const QString& line : doc.lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    const QByteArray bytes = EncodeTextBytes(text, doc.encoding);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
    // Narrowed before the text is written, so that a new file does not hold its content under
    // wider permissions first.
    if (!doc.exists)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A failed write needs no test here: QSaveFile remembers it and commit returns false.
    file.write(bytes);
    if (!file.commit())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}

// A first non-blank "[" is enough, even without a "]": "[Main" and "[ Main ] x" both give the name
// "Main".
bool IsSectionLine(const QString& line, QString* name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return false;
    if (name) {
        const qsizetype close = t.indexOf(u']');
        *name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    }
    return true;
}

// A key line "name=value"; comments and lines without "=" are no keys.
bool IsKeyLine(const QString& line, QString* key, QString* value = nullptr)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'['))
        return false;
    // Split at the first "=", so a value may hold more of them: " Url = a=b " gives the key "Url"
    // and the value "a=b".
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return false;
    *key = t.left(eq).trimmed();
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return true;
}

// Index of the first section line of that name, or -1.
int FindSection(const IniDocument& doc, const QString& section)
{
    QString name;
    for (int i = 0; i < doc.lines.size(); ++i)
        if (IsSectionLine(doc.lines[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// One past the last line of the section that starts at the header line.
int SectionEnd(const IniDocument& doc, int header)
{
    // Blank lines and comments above the next header count as part of this section, so erasing the
    // section removes them as well.
    int i = header + 1;
    while (i < doc.lines.size() && !IsSectionLine(doc.lines[i]))
        ++i;
    return i;
}

// Gives the line of the first key of that name, without regard to case, or -1. IsKeyLine fills
// value for each key line passed on the way, so after -1 it may hold another key's value and must
// not be used.
int FindKey(const IniDocument& doc, int header, const QString& ident, QString* value = nullptr)
{
    QString key;
    const int end = SectionEnd(doc, header);
    for (int i = header + 1; i < end; ++i)
        if (IsKeyLine(doc.lines[i], &key, value) && key.compare(ident, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString Unquote(const QString& value)
{
    // Only one pair of the same quote goes, so "'a'" in double quotes keeps its single ones. The
    // length test stops a lone quote from matching itself.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

TIniFile::TIniFile(QString fileName) : m_fileName(std::move(fileName)) {}

QString TIniFile::ReadValue(const QString& section, const QString& ident, const QString& defaultValue, int maxLength,
                            bool unquote) const
{
    const IniDocument doc = Load(m_fileName);
    const int header = FindSection(doc, section);
    QString value;
    // A key that is there with nothing after "=" gives an empty text, not the default. The default
    // is never unquoted, but it is cut to maxLength like a found value.
    if (header < 0 || FindKey(doc, header, ident, &value) < 0)
        value = defaultValue;
    else if (unquote)
        value = Unquote(value);
    return maxLength == WholeValue ? value : value.left(maxLength);
}

bool TIniFile::SectionExists(const QString& section) const
{
    return FindSection(Load(m_fileName), section) >= 0;
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    return ReadValue(section, ident, defaultValue, 2047);
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    // A second line would be read back as a key or section of its own. Tested before the load, so
    // a refused value leaves the file alone.
    if (value.contains(u'\r') || value.contains(u'\n'))
        throw Exception(
            QStringLiteral("Cannot write \"%1\" to \"%2\": the value holds a line break.").arg(ident, m_fileName));
    IniDocument doc = Load(m_fileName);
    const int header = FindSection(doc, section);
    if (header < 0) {
        doc.lines << u'[' + section + u']' << ident + u'=' + value;
    } else {
        const int line = FindKey(doc, header, ident);
        if (line >= 0) {
            QString key;
            // The key keeps the spelling it has in the file: writing 2 to "PORT" turns "Port = 1"
            // into "Port=2".
            IsKeyLine(doc.lines[line], &key);
            doc.lines[line] = key + u'=' + value;
        } else {
            // After the last non-blank line of the section.
            int at = SectionEnd(doc, header);
            // With the header at 0, keys at 1 and 2, a blank line at 3 and the next header at 4,
            // at moves from 4 to 3 and the new key lands right below the last one. The bound keeps
            // it below the header when the section holds only blank lines.
            while (at > header + 1 && doc.lines[at - 1].trimmed().isEmpty())
                --at;
            doc.lines.insert(at, ident + u'=' + value);
        }
    }
    Save(m_fileName, doc);
}

void TIniFile::WriteExactString(const QString& section, const QString& ident, const QString& value)
{
    // Applies the same trimming and unquoting as a read and compares. A value with a leading blank
    // needs the added quotes because IsKeyLine trims the text after "=" before Unquote sees it.
    const bool changedByRead = value.trimmed() != value || Unquote(value) != value;
    WriteString(section, ident, changedByRead ? u'"' + value + u'"' : value);
}

namespace {

// "0x1F" gives 31, while a bare "0x" goes to the decimal parse and fails. A number beyond the
// range of int fails in both bases, so "0xFFFFFFFF" is not read as -1.
int ParseInteger(const QString& text, bool& ok)
{
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
        return text.mid(2).toInt(&ok, 16);
    return text.toInt(&ok);
}

} // namespace

int TIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const
{
    bool ok = false;
    // The empty default fails the parse, so a missing key, an empty value and a malformed one all
    // lead to defaultValue.
    const int value = ParseInteger(ReadString(section, ident, QString()), ok);
    return ok ? value : defaultValue;
}

int TIniFile::ReadCheckedInteger(const QString& section, const QString& ident, int defaultValue) const
{
    const QString text = ReadString(section, ident, QString());
    // A key without a value counts as absent here; only text that is there and does not parse
    // raises.
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    const int value = ParseInteger(text, ok);
    if (!ok)
        throw Exception(QStringLiteral("The key %1 of [%2] in %3 is not a whole number: \"%4\".")
                            .arg(ident, section, m_fileName, text));
    return value;
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    // Any non-zero number is true. A word such as "True" is not a number, so it gives the default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::ReadSection(const QString& section, TStringList& keys) const
{
    keys.Clear();
    const IniDocument doc = Load(m_fileName);
    const int header = FindSection(doc, section);
    if (header < 0)
        return;
    QString key;
    const int end = SectionEnd(doc, header);
    for (int i = header + 1; i < end; ++i)
        if (IsKeyLine(doc.lines[i], &key))
            keys.Add(key);
}

void TIniFile::ReadSections(TStringList& sections) const
{
    sections.Clear();
    QString name;
    for (const QString& line : Load(m_fileName).lines)
        if (IsSectionLine(line, &name))
            sections.Add(name);
}

void TIniFile::ReadSectionValues(const QString& section, TStringList& values) const
{
    values.Clear();
    TStringList keys;
    ReadSection(section, keys);
    // Looked up by name again, so a key that stands twice in the section is listed twice with its
    // first value.
    for (const QString& key : keys)
        values.Add(key + u'=' + ReadString(section, key, QString()));
}

void TIniFile::EraseSection(const QString& section)
{
    IniDocument doc = Load(m_fileName);
    const int header = FindSection(doc, section);
    // Nothing to erase means no Save, so the call neither creates a missing file nor rewrites an
    // existing one.
    if (header < 0)
        return;
    doc.lines.erase(doc.lines.begin() + header, doc.lines.begin() + SectionEnd(doc, header));
    Save(m_fileName, doc);
}

void TIniFile::DeleteKey(const QString& section, const QString& ident)
{
    IniDocument doc = Load(m_fileName);
    const int header = FindSection(doc, section);
    if (header < 0)
        return;
    const int line = FindKey(doc, header, ident);
    if (line < 0)
        return;
    doc.lines.removeAt(line);
    Save(m_fileName, doc);
}

// Goes by the key names alone, so a key with an empty value exists, which a ReadString with an
// empty default could not tell.
bool TIniFile::ValueExists(const QString& section, const QString& ident) const
{
    TStringList keys;
    ReadSection(section, keys);
    return keys.IndexOf(ident) >= 0;
}
