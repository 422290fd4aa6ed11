/*
 * Stores a file or folder destination as a path and an encoding in one section of an ini file.
 * Saving writes just the current keys, while loading also accepts the older ones, so a session in
 * the old form is read and then saved under the new names. Gaps are treated differently: a missing
 * path keeps the value the object already has, but the encoding is always replaced.
 */
#include "conversion/session/UDestFileOptions.h"

#include "core/rtti/URttiUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"
#include "core/system/USystemUtil.h"

#include <QDir>

namespace {

const QString EncodingKey = QStringLiteral("Encoding");

// The key's value; the older key's when it is empty; the current value
// when both are.
QString ReadWithFallback(const TIniFile& ini, const QString& section, const QString& key, const QString& olderKey,
                         const QString& current)
{
    // The empty default makes a missing key and an empty one look alike, so both lead to the older
    // key.
    const QString value = ini.ReadString(section, key, QString());
    return value.isEmpty() ? ini.ReadString(section, olderKey, current) : value;
}

} // namespace

QString ReadDestEncoding(const TIniFile& ini, const QString& section)
{
    const QString encoding = ini.ReadString(section, EncodingKey, QString());
    if (!encoding.isEmpty())
        return encoding;
    // Reached only without an Encoding value: UseUnicode true gives "Unicode", false or missing
    // gives "ANSI", so the result is never empty.
    return ini.ReadBool(section, QStringLiteral("UseUnicode"), false) ? QStringLiteral("Unicode")
                                                                      : QStringLiteral("ANSI");
}

void TDestFileOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TIniFile ini(fileName);
    ini.WriteString(section, QStringLiteral("DestFile"), DestFile);
    ini.WriteString(section, EncodingKey, Encoding);
}

void TDestFileOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    const TMyIniFile ini(ExpandFileName(fileName));
    DestFile = ReadWithFallback(ini, section, QStringLiteral("DestFile"), QStringLiteral("DataFile"), DestFile);
    Encoding = ReadDestEncoding(ini, section);
}

bool TDestFileOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TDestFileOptions>(&other);
    // The comparison is exact, so paths that differ only in letter case count as a change.
    return DestFile == o->DestFile && Encoding == o->Encoding;
}

TDestFolderOptions::TDestFolderOptions() : DestFolder(QDir(GetDocumentsDir()).filePath(QStringLiteral("export_tables")))
{
}

void TDestFolderOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TIniFile ini(fileName);
    ini.WriteString(section, QStringLiteral("DestFolder"), DestFolder);
    ini.WriteString(section, EncodingKey, Encoding);
}

void TDestFolderOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    const TMyIniFile ini(ExpandFileName(fileName));
    DestFolder = ReadWithFallback(ini, section, QStringLiteral("DestFolder"), QStringLiteral("DataFolder"), DestFolder);
    Encoding = ReadDestEncoding(ini, section);
}

bool TDestFolderOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TDestFolderOptions>(&other);
    return DestFolder == o->DestFolder && Encoding == o->Encoding;
}
